#pragma once
// The process's debug switches: the debug flag, and the set of traced
// objects for which extra log lines are written (a descriptor slot whose
// name begins with '!' traces its field packer and its views; the list
// editor logs its loads when traced). Kept by address; the set never
// shrinks and is emptied at exit.
void enableDebug(bool on);
bool isDebugging();
void traceObject(const void* object);
bool isTraced(const void* object);
