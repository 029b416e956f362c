#pragma once
// Find as you type over the table's rows: the texts of the searched columns,
// lower-cased, are matched against the find text from a start row, wrapping
// once around. A history of matches lets typing continue from where a
// shorter text was found and lets deleting back return there.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/table/table_model.h"

class TableFind {
public:
    enum : uint32_t { NONE = TableModel::NONE };

    struct Match {
        string text;
        uint32_t row;
    };

    explicit TableFind(TableModel& model);

    // Searches text (any case) from the history, or after the last match
    // when next is set and the text is unchanged. A match becomes the
    // focused row and is answered; NONE leaves the focus and history alone
    // (the history empties for an empty text or a table without rows).
    // topVisible stands in for a missing focused row.
    uint32_t find(const string& text, bool next, uint32_t topVisible);
    void clear() { find(string(), false, NONE); }

    const string& text() const { return findText; }
    const vector<Match>& history() const { return matches; }
    // Whether the row's searched texts contain the (lower-case) text.
    bool rowContains(uint32_t row, const string& lowerText);

private:
    uint32_t startRow(bool next, uint32_t topVisible);

    TableModel& model;
    string findText;
    vector<Match> matches;
};
