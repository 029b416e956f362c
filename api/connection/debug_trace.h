#pragma once
// The debug switch and the objects whose views write extra log lines.
void enableDebug(bool on);
bool isDebugging();
void traceObject(const void* object);
bool isTraced(const void* object);
