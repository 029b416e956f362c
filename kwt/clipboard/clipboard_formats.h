#pragma once
// The registered clipboard formats of the toolkit, each registered on first
// use.
unsigned int getSourceFormat();        // "Zorvel DataSource"
unsigned int getTargetFormat();        // "Zorvel DataTarget"
unsigned int getDropEffectFormat();    // "Preferred DropEffect"
unsigned int getShellDragLoopFormat(); // "InShellDragLoop"
