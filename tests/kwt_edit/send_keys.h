#pragma once
// Keys through the system's input queue, so that GetKeyState sees Shift and
// Ctrl, pumped until the queue is empty.
#include <windows.h>

#include <vector>

// Makes the window the foreground window with the keyboard focus, waiting
// (bounded) until the system agrees, and keeps tooltips from popping up
// over it while keys and clicks are sent.
void bringToFront(HWND window);
void sendKeys(const std::vector<WORD>& keys, bool shift = false, bool ctrl = false);
// Pumps until the input queue is empty (bounded), then a little longer.
void settleInput();
// A press and release of the left button at a screen point, never part of
// a double click.
void clickAt(POINT screen);
// A press and release of the left button where the cursor is, then the
// input settled.
void pressAndRelease();
