/*
 * Turns a table's column widths and sort order into byte vectors for the settings, and checks them
 * on the way back. The pane functions move the values between an ITablePane and the settings
 * through loadTableLayout and saveTableLayout. Widths and order are judged separately, so one can
 * be restored when the other is refused. TableSettings puts a table's name before each key, so
 * several tables can share one settings object.
 */
#include "plugins/wavor2/table_layout.h"

WAVOR2_BEGIN

byte_vector packColumnWidths(const vector<unsigned int>& widths) { return packArray16(widths); }

byte_vector packSortOrder(const vector<unsigned int>& order) { return packArray8(order); }

bool savedColumnWidths(const byte_vector& saved, unsigned int columns, vector<unsigned int>& widths)
{
    if (unpackArray16(saved, widths) && widths.size() == columns)
        return true;
    // A failed unpack or a wrong count must not leave widths behind for the caller.
    widths.clear();
    return false;
}

bool savedSortOrder(const byte_vector& saved, unsigned int columns, vector<unsigned int>& order)
{
    bool fits = unpackArray8(saved, order) && order.size() <= columns;
    // One bit per column seen; a table has far fewer than 128 columns and
    // an index is at most 0x7F.
    unsigned int seen[4] = {0, 0, 0, 0};
    for (unsigned int i = 0; fits && i < order.size(); ++i) {
        // With 3 columns, 0x82 then 0x00 means column 2 descending, then column 0. 0x02 then 0x82
        // is refused, since both name column 2 once the flag is masked off.
        unsigned int column = order[i] & ~SORT_DESCENDING;
        if (column >= columns || (seen[column / 32] & (1u << (column % 32))))
            fits = false;
        else
            seen[column / 32] |= 1u << (column % 32);
    }
    if (!fits)
        order.clear();
    return fits;
}

void saveTableLayout(ISettings* settings, const vector<unsigned int>& widths, const vector<unsigned int>& order)
{
    if (!settings)
        return;
    settings->set(WIDTHS_KEY, packColumnWidths(widths));
    settings->set(SORT_KEY, packSortOrder(order));
}

unsigned int loadTableLayout(ISettings* settings, unsigned int columns, vector<unsigned int>& widths,
                             vector<unsigned int>& order)
{
    // Cleared first, so a part that is not taken comes back empty even without settings.
    widths.clear();
    order.clear();
    if (!settings)
        return 0;
    unsigned int taken = 0;
    byte_vector saved;
    if (settings->get(WIDTHS_KEY, saved) && savedColumnWidths(saved, columns, widths))
        taken |= TAKE_WIDTHS;
    if (settings->get(SORT_KEY, saved) && savedSortOrder(saved, columns, order))
        taken |= TAKE_SORT;
    return taken;
}

void loadPaneLayout(ISettings* settings, ITablePane* table, unsigned int columns)
{
    if (!table)
        return;
    vector<unsigned int> widths, order;
    unsigned int taken = loadTableLayout(settings, columns, widths, order);
    // Only a part that was taken reaches the table; calling the setter with the emptied vector
    // would replace the table's own layout.
    if (taken & TAKE_WIDTHS)
        table->setColumnWidths(widths);
    if (taken & TAKE_SORT)
        table->setSortOrder(order);
}

void savePaneLayout(ISettings* settings, ITablePane* table)
{
    vector<unsigned int> widths, order;
    if (table) {
        table->columnWidths(widths);
        table->sortOrder(order);
    }
    saveTableLayout(settings, widths, order);
}

string TableSettings::keyOf(const char* key) const
{
    string full(table);
    full += ".";
    full += key;
    return full;
}

bool TableSettings::get(const char* key, byte_vector& value)
{
    if (!all) {
        value.clear();
        return false;
    }
    // The temporary string lives until the call returns, so the callee may use the key only during
    // the call.
    return all->get(keyOf(key).c_str(), value);
}

void TableSettings::set(const char* key, const byte_vector& value)
{
    if (all)
        all->set(keyOf(key).c_str(), value);
}

WAVOR2_END
