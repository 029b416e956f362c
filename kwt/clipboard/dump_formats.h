#pragma once
#include <windows.h>
#include <objidl.h>

// Logs one line per format the data object offers.
void dumpFormats(IDataObject* data);
