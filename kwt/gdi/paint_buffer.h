#pragma once
// The one off-screen bitmap that windows' paints draw into, kept from one
// paint to the next. A bitmap made for each paint was new memory every time
// (the system gives a large bitmap pages of its own and takes them back when
// it goes), and touching new pages is most of such a paint's cost.
#include <windows.h>

// A bitmap of at least width x height, compatible with the window context
// `target`, its first width x height pixels black as a new bitmap's are; null
// when the target is no window's context (a memory context has formats of
// its own) or the buffer is already lent (a paint inside a paint). Give it
// back with returnPaintBuffer, with nothing selected into it.
HBITMAP lendPaintBuffer(HDC target, int width, int height);
void returnPaintBuffer(HBITMAP buffer);
