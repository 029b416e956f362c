#pragma once
// The rows as text for the clipboard: one line per row in the table's
// order, the texts of its visible columns (system columns left out)
// separated by tabs, lines ended by CR LF.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class TableModel;

// The rows whose ids are given; ids of no shown row are skipped.
string rowsText(const TableModel& model, const vector<uint32_t>& ids);
