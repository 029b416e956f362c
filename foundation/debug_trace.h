#pragma once
// The process's debug switches: the debug flag, and the set of traced
// objects for which extra log lines are written (a descriptor slot whose
// name begins with '!' traces its field packer and its views; the list
// editor logs its loads when traced). Kept by address: a traced object that
// goes leaves the set, so that a later object at its address is not taken
// for it. Emptied at exit.
void enableDebug(bool on);
bool isDebugging();
void traceObject(const void* object);
void untraceObject(const void* object);
bool isTraced(const void* object);
// Whether any object is traced: lets the many untraced owners skip the test
// of their own name.
bool tracesAny();
