#pragma once
// Reader of the icon sheets' PNG files: 8-bit RGBA, not interlaced, nothing
// else. The answer is malloc'd RGBA rows, top-down, freed by the caller with
// free(); null on any failure (the reason is logged).
#include <stdio.h>

// Reads from the file's current position; the file stays open where reading
// stopped. Width and height are 0 until a header was read, then its values.
unsigned char* loadPNG(FILE* file, unsigned int* width, unsigned int* height);

// The same over bytes in memory.
unsigned char* decodePNG(const unsigned char* data, unsigned int length, unsigned int* width, unsigned int* height);

// Only the header of a PNG in memory: true when it is one this reader takes
// (width and height then hold its size); the image data is not looked at.
bool readPNGHeader(const unsigned char* data, unsigned int length, unsigned int* width, unsigned int* height);
