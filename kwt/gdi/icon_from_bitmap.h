#pragma once
// Masked icons from the program's own 4- and 8-bit bitmap resources, their
// greys recoloured to follow the current Windows colour scheme.
#include <stdint.h>
#include <windows.h>

// One icon image from the bytes of a bitmap resource (a BITMAPINFOHEADER,
// its colour table and bottom-up rows); null when it cannot be built. The id
// only names the resource in log lines.
HICON iconFromBitmapBytes(const unsigned char* bytes, uint32_t size, int id);
