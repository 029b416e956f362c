#pragma once
// The file-drop list of the clipboard and drag and drop (format CF_HDROP):
// a 20-byte header (offset of the names, drop point x and y, non-client
// flag, wide flag; little-endian 32-bit each), then the names, each ending
// in NUL, and one more NUL after the last.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

// The format number of a file-drop list.
const uint32_t FILE_DROP_FORMAT = 15;
const uint32_t FILE_DROP_HEADER_SIZE = 20;

// The block for local paths, ANSI names, drop point 0, 0.
string makeFileDropList(const vector<string>& paths);

enum FileDropReadResult {
    FILE_DROP_OK,
    FILE_DROP_SHORT,        // shorter than the header
    FILE_DROP_BAD_OFFSET,   // the names start inside the header or past the end
    FILE_DROP_UNTERMINATED, // a name or the list runs to the end of the block
};

const char* describe(FileDropReadResult result);

// Reads the names of a dropped list of `size` bytes into `paths`. Wide
// names (UTF-16) are kept when every unit is ASCII; others are skipped and
// counted in `skipped` (the program's paths are ANSI). On a refusal
// `paths` is left empty.
FileDropReadResult readFileDropList(const unsigned char* data, uint32_t size, vector<string>& paths, uint32_t& skipped);
