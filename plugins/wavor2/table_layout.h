#pragma once
// The layout a tool window saves with its settings and restores when the
// host reopens it: the column widths under "colw" (packArray16, one per
// column) and the sort order under "sort" (packArray8, by priority: the
// column's index, SORT_DESCENDING added for a descending column). Saved
// settings are file data: a restore takes them only when they fit the
// table as it is built now, and otherwise leaves the table's own layout.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

static const char* const WIDTHS_KEY = "colw";
static const char* const SORT_KEY = "sort";
static const unsigned int SORT_DESCENDING = 0x80;

byte_vector packColumnWidths(const vector<unsigned int>& widths);
byte_vector packSortOrder(const vector<unsigned int>& order);

// The widths when the bytes unpack to exactly one per column; otherwise
// false and no widths.
bool savedColumnWidths(const byte_vector& saved, unsigned int columns, vector<unsigned int>& widths);
// The sort order when every entry names a column of the table, none twice;
// otherwise false and no order.
bool savedSortOrder(const byte_vector& saved, unsigned int columns, vector<unsigned int>& order);

// The settings of one of a window's several tables: its keys are the
// table's name, a dot and the key ("net.colw").
class TableSettings : public ISettings {
public:
    TableSettings(ISettings* all, const char* table) : all(all), table(table) {}
    bool get(const char* key, byte_vector& value) override;
    void set(const char* key, const byte_vector& value) override;

private:
    string keyOf(const char* key) const;
    ISettings* all;
    const char* table;
};

// A window's layout into its settings: the widths under WIDTHS_KEY, the
// order under SORT_KEY.
void saveTableLayout(ISettings* settings, const vector<unsigned int>& widths, const vector<unsigned int>& order);
// The saved layout of a table of that many columns: each part only when it
// fits (as above); answers TAKE_WIDTHS and TAKE_SORT for the parts taken.
static const unsigned int TAKE_WIDTHS = 1;
static const unsigned int TAKE_SORT = 2;
unsigned int loadTableLayout(ISettings* settings, unsigned int columns, vector<unsigned int>& widths,
                             vector<unsigned int>& order);

// A table pane of that many columns takes what fits of its saved layout;
// a missing table takes nothing and saves an empty layout.
void loadPaneLayout(ISettings* settings, ITablePane* table, unsigned int columns);
void savePaneLayout(ISettings* settings, ITablePane* table);

WAVOR2_END
