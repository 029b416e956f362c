#pragma once
// The native windows of a copy's source and of its target, carried in the
// data object so that a window can tell data coming back to itself.
#include <windows.h>
#include <objidl.h>

#include "foundation/base.h"

// The window's handle, or 0 for a null object or one that is not a window.
bool addSource(IDataObject* data, IBase* source);
bool addTarget(IDataObject* data, IBase* target);

// True only when both handles are there in this build's width, the source
// is a window and the target is the same window.
bool isLocalCopy(IDataObject* data);

// The native window of a toolkit window object; null otherwise.
HWND nativeWindowOf(IBase* object);
