#pragma once
// Global-memory data of one clipboard format in a data object
// (DVASPECT_CONTENT, lindex -1, TYMED_HGLOBAL).
#include <windows.h>
#include <objidl.h>

// Copies the bytes into a new global block that the data object takes over;
// false when the block cannot be made or the data object refuses it.
bool setData(IDataObject* data, unsigned int format, void* bytes, unsigned int size);
bool hasData(IDataObject* data, unsigned int format);
// Fills the caller's STGMEDIUM, which the caller releases.
bool getData(IDataObject* data, unsigned int format, void* medium);
// Copies the first size bytes; false when the block holds fewer.
bool getData(IDataObject* data, unsigned int format, void* bytes, unsigned int size);

FORMATETC globalFormat(unsigned int format);

// A new shareable global block holding a copy of the bytes; null when it
// cannot be made.
HGLOBAL copyToGlobal(const void* bytes, SIZE_T size);
