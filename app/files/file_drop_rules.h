#pragma once
// Where files dropped on the file list go, and where dragged rows move: the
// folder at a row, found by walking the rows' containers. Window-free; the
// walks stop at the top, at a missing row and at a cycle of containers that
// a device may send.
#include <stdint.h>

#include "app/files/file_rows.h"
#include "foundation/string.h"

// What a drop over the table tells besides the effect: the row under the
// point is a folder, or a file.
enum : uint32_t { DROP_OVER_FOLDER = 64, DROP_OVER_FILE = 128 };

// The row id where there is none.
const uint32_t NO_ROW = 0xFFFFFFFFu;

// The device prefix of an upload dropped at a row: the first folder among the
// row and its containers, as its "File Name" and "/"; "" (the top folder)
// when there is no row or no folder above it.
string uploadPrefixAt(IFileRows* rows, uint32_t rowId);

// The folder that rows dropped at a row move into: the row when it is a
// folder, its container when it is a file, the top when there is no row.
uint32_t moveTargetAt(IFileRows* rows, uint32_t rowId);

// Whether the object may go into the folder: not into itself, not into a
// folder inside it, and not where it already is.
bool mayMoveInto(IFileRows* rows, uint32_t id, uint32_t folder);

// The flag of the row under the point (0 for no row).
uint32_t rowKindFlag(IFileRows* rows, uint32_t rowId);
