// What a table keeps of its layout between runs: the records of changed
// columns ("cols"), the moved columns ("order") and the modes ("mode").
// Columns are found again by the hash of their names, so a newer column set
// keeps the state of the columns that survive.
#include "foundation/stream.h"
#include "kwt/persist/settings_message.h"
#include "kwt/table/column_hash.h"
#include "kwt/table/table_model.h"

namespace {

// A record is six bytes: the name hash (two), a flags byte, the upper eight bits of the width
// code, and two zeros. The flags byte has the visibility in bits 0-1, the sort position in bits
// 2-4, ascending in bit 5 and the low two width bits in bits 6-7.
enum : uint32_t {
    RECORD = 6,
    PAIR = 4,
    WIDTH_DEFAULT = 1023,
    WIDTH_EXTENDED = 1022,
    SORT_NONE = 7,
    STORED_KEYS = 4,
};

enum : uint8_t {
    MODE_STRICT = 1,
    MODE_DETAIL = 2,
    MODE_CATEGORIES = 4,
    MODE_INLINE = 8,
    MODE_INLINE_CHOSEN = 16,
};

void putU16(string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Reads the low byte first, as putU16 writes it. The caller makes sure that at + 1 is inside the
// value.
uint32_t u16At(const string& bytes, uint32_t at)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.c_str()) + at;
    return p[0] | (p[1] << 8);
}

} // namespace

// Answers the lowest index when several names share a hash, and -1 when no column has it.
int32_t TableModel::findColumnByHash(uint16_t hash) const
{
    for (uint32_t i = 0; i < columns.size(); ++i) {
        if (columnHash(columns[i]->name) == hash)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Here "to" is an insertion point counted before the column is taken out. A column's anchor names
// the one it follows when unmoved, so the neighbours are re-anchored and only the dragged column
// counts as moved: with A B C D, moving B behind D gives C the anchor A, while B keeps A and now
// differs from its predecessor D.
void TableModel::moveColumn(uint32_t from, uint32_t to)
{
    if (from < SYSTEM_COLUMNS) {
        // The assertion's text, kept verbatim.
        logStream << "ASSERT: col >= SYS_COLUMNS_CNT" << endl;
        fatalStop("col >= SYS_COLUMNS_CNT");
    }
    if (from >= columns.size() || to > columns.size() || to == from)
        return;
    Reference<Column> moved(columns[from]);
    if (from + 1 < columns.size() && columns[from + 1]->anchor == moved->name)
        columns[from + 1]->anchor = columns[from - 1]->name;
    if (to < columns.size() && to > 0 && columns[to]->anchor == columns[to - 1]->name)
        columns[to]->anchor = moved->name;
    columns.insert(columns.begin() + to, moved);
    // An insertion in front of the old entry has pushed that entry up by one.
    columns.erase(columns.begin() + (to < from ? from + 1 : from));
}

// Fills a record for each column, lets the later passes mark more of them as changed, and copies
// out only the marked ones. Sort keys and hash clashes can therefore bring in a column whose width
// and visibility are at their defaults.
void TableModel::writeLayout(string& cols, string& order, string& mode)
{
    uint32_t n = columns.size();
    vector<uint8_t> changed(n, 0);
    vector<uint32_t> extension(n, 0);
    vector<uint16_t> hashes(n, 0);
    string records(n * RECORD, '\0');
    char* record = const_cast<char*>(records.c_str());
    vector<uint32_t> moved;

    for (uint32_t i = 0; i < n; ++i) {
        Column* c = columns[i];
        uint32_t code = WIDTH_DEFAULT;
        if (c->width != c->defaultWidth) {
            changed[i] = 1;
            // The code has ten bits and 1023 means the default, so larger widths store 1022 and
            // put the real width in an extra unit. A width of 200 gives the code 200, split into
            // low bits 0 and upper byte 50.
            if (c->width <= WIDTH_EXTENDED) {
                code = c->width;
            } else {
                code = WIDTH_EXTENDED;
                extension[i] = c->width & 0xFFFFu;
            }
        }
        // "Comment" shows by the comment modes, which "mode" keeps: only a
        // state apart from them is the user's.
        uint8_t defaultVisible = i + 1 == n ? (comments && inlineComments) : c->defaultVisible;
        // 2 stands for "no stored state"; 0 is hidden and 1 is shown.
        uint32_t visibility = 2;
        if (i >= SYSTEM_COLUMNS && c->visible != defaultVisible) {
            changed[i] = 1;
            visibility = c->visible & 3;
        }
        if (i >= SYSTEM_COLUMNS && c->anchor != columns[i - 1]->name)
            moved.add(i);
        hashes[i] = columnHash(c->name);
        char* r = record + i * RECORD;
        r[0] = static_cast<char>(hashes[i] & 0xFF);
        r[1] = static_cast<char>(hashes[i] >> 8);
        r[2] = static_cast<char>(visibility | (SORT_NONE << 2) | ((code & 3) << 6));
        r[3] = static_cast<char>(code >> 2);
    }

    // The key that the first data column got when it was added is the one a
    // restore makes again without a record; storing it would pin it there
    // when a newer column set brings another first column.
    bool defaultChain = false;
    // With moved columns, the first data column now may not be the first one when a restore picks
    // its default key, so the key is then stored.
    if (chain && !chain->next && chain->ascending && moved.empty()) {
        for (uint32_t i = SYSTEM_COLUMNS; i + 1 < n; ++i) {
            if (columns[i]->data) {
                defaultChain = columns[i].get() == chain->column.get();
                break;
            }
        }
    }
    uint32_t position = 0;
    // The position advances even for a key that gets no record; the reader skips such gaps.
    for (const SortKey* key = defaultChain ? nullptr : chain; key && position < STORED_KEYS; key = key->next) {
        for (uint32_t i = SYSTEM_COLUMNS; i < n; ++i) {
            if (columns[i].get() == key->column.get()) {
                changed[i] = 1;
                char* r = record + i * RECORD;
                // The mask clears the position and direction bits and leaves visibility and width
                // alone. A second key, ascending, sets 1 << 2 | 0x20 = 0x24.
                r[2] = static_cast<char>((r[2] & ~0x3C) | (position << 2) | (key->ascending ? 0x20 : 0));
                break;
            }
        }
        ++position;
    }

    // Stopping at the first clash still marks all columns that share a hash: a third one stops at
    // the first, and the second was marked on its own turn.
    for (uint32_t i = 1; i < n; ++i) {
        for (uint32_t j = 0; j < i; ++j) {
            if (hashes[j] == hashes[i]) {
                changed[i] = 1;
                changed[j] = 1;
                logStream << "WARNING: column " << columns[i]->name << " collides with " << columns[j]->name << endl;
                break;
            }
        }
    }

    cols.clear();
    for (uint32_t i = 0; i < n; ++i) {
        if (!changed[i])
            continue;
        cols.append(record + i * RECORD, RECORD);
        // A whole unit, so that readers walking the value in records stay
        // in step after a wide column.
        if (extension[i]) {
            // The zero in the hash field tells the reader that this unit continues the record
            // before it. A width of 1500 is written as the bytes 00 00 DC 05 00 00.
            putU16(cols, 0);
            putU16(cols, extension[i]);
            putU16(cols, 0);
        }
    }

    order.clear();
    // Each pair is the moved column and the column now before it. Pairs go out in ascending
    // position, so a predecessor that moved as well is placed before the column that follows it.
    for (uint32_t k = 0; k < moved.size(); ++k) {
        putU16(order, hashes[moved[k]]);
        putU16(order, hashes[moved[k] - 1]);
    }

    // The inline bit is written in any case, but a restore heeds it only together with the chosen
    // bit; otherwise the table keeps the state it already has.
    uint8_t bits = (strictOrdering ? MODE_STRICT : 0) | (detailMode ? MODE_DETAIL : 0) |
                   (showCategories ? MODE_CATEGORIES : 0) | (inlineComments ? MODE_INLINE : 0) |
                   (inlineChosen ? MODE_INLINE_CHOSEN : 0);
    mode = string(4, '\0');
    const_cast<char*>(mode.c_str())[0] = static_cast<char>(bits);
}

void TableModel::saveLayout(IMessage* settings)
{
    string cols, order, mode;
    writeLayout(cols, order, mode);
    settings->set("cols", cols);
    settings->set("order", order);
    settings->set("mode", mode);
}

// A value shorter than four bytes leaves the modes untouched.
void TableModel::readLayoutMode(const string& mode)
{
    if (mode.size() < 4)
        return;
    uint8_t bits = static_cast<uint8_t>(mode.c_str()[0]);
    strictOrdering = (bits & MODE_STRICT) != 0;
    setDetailMode((bits & MODE_DETAIL) != 0);
    setShowCategories((bits & MODE_CATEGORIES) != 0);
    inlineChosen = (bits & MODE_INLINE_CHOSEN) != 0;
    if (inlineChosen) {
        bool on = (bits & MODE_INLINE) != 0;
        if (comments)
            setInlineComments(on);
        else
            startInlineComments(on);
    }
}

// Works in three steps: the records, the sort chain, then the moves. The moves come last because
// the noted sort columns are indexes, which a move would shift.
void TableModel::readLayoutColumns(const string& cols, const string* order)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(cols.c_str());
    uint32_t noted[STORED_KEYS] = {NONE, NONE, NONE, NONE};
    uint8_t ascending[STORED_KEYS] = {1, 1, 1, 1};
    // The column of the latest record, to which a continuation unit belongs. An unknown hash
    // resets it, so that the unit of a vanished column is not applied to another one.
    uint32_t last = NONE;
    // An incomplete record at the end is ignored, which also keeps the reads below inside the
    // value.
    for (uint32_t at = 0; at + RECORD <= cols.size(); at += RECORD) {
        uint32_t hash = u16At(cols, at);
        if (hash == 0) {
            if (last != NONE && columns[last]->width == WIDTH_EXTENDED) {
                columns[last]->width = u16At(cols, at + 2);
                columns[last]->scaledWidth = scaleWidth(columns[last]->width);
            }
            continue;
        }
        int32_t found = findColumnByHash(static_cast<uint16_t>(hash));
        if (found < 0) {
            last = NONE;
            continue;
        }
        last = static_cast<uint32_t>(found);
        Column* c = columns[last];
        if (!c->data)
            continue;
        uint8_t flags = bytes[at + 2];
        uint32_t position = (flags >> 2) & 7;
        // The system columns follow their modes, never a stored state.
        bool dataColumn = last >= SYSTEM_COLUMNS;
        // Positions 4 to 7 mean no sort key. When two records claim one position, the later one
        // wins.
        if (position < STORED_KEYS && dataColumn) {
            noted[position] = last;
            ascending[position] = (flags >> 5) & 1;
        }
        uint32_t visibility = flags & 3;
        if (visibility != 2 && dataColumn)
            c->visible = visibility != 0;
        // Joins the ten bits again: low bits 2 and upper byte 255 give 2 + 1020 = 1022, which
        // stays as the width until a continuation unit replaces it.
        uint32_t code = (flags >> 6) | (static_cast<uint32_t>(bytes[at + 3]) << 2);
        if (code != WIDTH_DEFAULT) {
            c->width = code;
            c->scaledWidth = scaleWidth(code);
        }
    }

    deleteSortKeys(chain);
    chain = nullptr;
    // Runs from position 3 down to 0, so the primary key is pushed last and ends up at the head,
    // where writeLayout starts counting.
    for (uint32_t p = STORED_KEYS; p-- > 0;) {
        if (noted[p] == NONE || noted[p] >= columns.size() || !columns[noted[p]]->data)
            continue;
        Column* c = columns[noted[p]];
        ITableData* columnSource =
            c->sourceIndex != 0 && c->sourceIndex < sources.size() ? sources[c->sourceIndex].get() : nullptr;
        chain = pushSortKey(chain, c, getSource(), columnSource);
        if (!ascending[p])
            chain->ascending ^= 1;
    }
    // No usable key was stored: sort by the first data column, the same default that writeLayout
    // leaves out. The last column is not considered.
    if (!chain) {
        for (uint32_t i = SYSTEM_COLUMNS; i + 1 < columns.size(); ++i) {
            Column* c = columns[i];
            if (!c->data)
                continue;
            ITableData* columnSource =
                c->sourceIndex != 0 && c->sourceIndex < sources.size() ? sources[c->sourceIndex].get() : nullptr;
            chain = pushSortKey(nullptr, c, getSource(), columnSource);
            break;
        }
    }

    if (order) {
        for (uint32_t at = 0; at + PAIR <= order->size(); at += PAIR) {
            int32_t first = findColumnByHash(static_cast<uint16_t>(u16At(*order, at)));
            // Only data columns move, and only among data columns: "Comment"
            // stays last and nothing goes before the system columns.
            if (first < static_cast<int32_t>(SYSTEM_COLUMNS) || first + 1 >= static_cast<int32_t>(columns.size()))
                continue;
            int32_t second = findColumnByHash(static_cast<uint16_t>(u16At(*order, at + 2)));
            if (second < 0)
                continue;
            // The insertion point is just behind the predecessor: a column at 8 that follows 5
            // gets 6, and its old entry, by then at 9, is erased.
            uint32_t to = static_cast<uint32_t>(second) + 1;
            if (to < SYSTEM_COLUMNS)
                to = SYSTEM_COLUMNS;
            // Inserting at the last index puts the column in front of "Comment".
            if (to > columns.size() - 1)
                to = columns.size() - 1;
            moveColumn(static_cast<uint32_t>(first), to);
        }
    }
}

// Modes are applied even when "cols" is absent. The answer false therefore means that no columns
// were read, not that nothing changed, and the reload and repaint are then not done here.
bool TableModel::restoreLayout(IMessage* settings)
{
    if (string* mode = settings->get("mode"))
        readLayoutMode(*mode);
    string* cols = settings->get("cols");
    if (!cols)
        return false;
    readLayoutColumns(*cols, settings->get("order"));
    reload();
    host->relayout();
    host->invalidate();
    return true;
}
