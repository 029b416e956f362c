// The stored table layout: the name hash, byte-exact "cols", "order" and
// "mode" values for the cases that matter, and round trips into fresh tables
// with the same or with changed column sets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kwt/persist/settings_message.h"
#include "kwt/table/column_hash.h"
#include "tests/support/fake_table_source.h"
#include "tests/support/log_capture.h"
#include "tests/table/table_test_host.h"

namespace {

// Copies by the stored size. Hashes and flags put zero bytes inside these values, and a copy from
// c_str() alone would end at the first of them.
std::string bytes(const string& s) { return std::string(s.c_str(), s.size()); }

// Turns bytes into text such as "a0 00 1e", so that a failed comparison shows which byte differs.
// The loop variable has to be unsigned: a negative char shifted right by 4 would index before the
// digits.
std::string hex(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A table with the data columns of the given names (each with column data,
// default width 50 and shown), as a descriptor would add them.
struct PersistenceFixture {
    // The data columns land between the four system columns "#", "", "_name", "_value" and the
    // closing "Comment", so the first given name has index 4. They all share one column data
    // object, since the layout depends on names, widths and flags and not on cell contents.
    explicit PersistenceFixture(const std::vector<std::string>& names) : model(false, &host)
    {
        model.enableComments(true);
        for (const auto& n : names)
            model.addColumn(data.get(), n.c_str(), 50, "", true, nullptr, false);
    }
    // Gives the first column of that name, system columns included: "" finds index 1. A missing
    // name gives -1.
    int index(const std::string& name) const
    {
        for (uint32_t i = 0; i < model.columnCount(); ++i)
            if (std::string(model.column(i)->name.c_str()) == name)
                return static_cast<int>(i);
        return -1;
    }
    // The name has to exist. A -1 from index() would become 0xFFFFFFFF here and be passed on as a
    // column number.
    Column* column(const std::string& name) const { return model.column(static_cast<uint32_t>(index(name))); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < model.columnCount(); ++i)
            out.push_back(model.column(i)->name.c_str());
        return out;
    }
    // The chain as name and ascending flag, head first.
    std::vector<std::pair<std::string, int>> keys() const
    {
        std::vector<std::pair<std::string, int>> out;
        for (const SortKey* k = model.sortKeys(); k; k = k->next)
            out.push_back({k->column->name.c_str(), k->ascending});
        return out;
    }
    void write(std::string& cols, std::string& order, std::string& mode)
    {
        string c, o, m;
        model.writeLayout(c, o, m);
        cols = bytes(c);
        order = bytes(o);
        mode = bytes(m);
    }
    // Saves into a message and restores into the other table.
    void copyTo(PersistenceFixture& other)
    {
        Reference<IMessage> settings(createMessage());
        model.saveLayout(settings);
        // Restoring succeeds even if the source was untouched and its "cols" value is empty; it is
        // an absent "cols" that makes restoreLayout return false.
        EXPECT_TRUE(other.model.restoreLayout(settings));
    }

    // Members are built in this order and destroyed in reverse. The model is given the host's
    // address, so the host has to come first in order to exist before it and outlive it.
    CountingHost host;
    Reference<KeyColumnData> data{new KeyColumnData()};
    TableModel model;
};

// Builds the expected six-byte unit: hash with the low byte first, flags, width code, two zeros.
// In the flags, bits 0-1 are the visibility state, bits 2-4 the sort key position (7, or 0x1C in
// place, for no key), bit 5 is set for ascending, and bits 6-7 are the low two bits of a ten-bit
// width code whose upper eight fill the next byte. Width 30 is 7 * 4 + 2, so 0x80 and 0x07. Code
// 1023 (0xC0 and 0xFF) means the default width.
std::string columnRecord(uint16_t hash, uint8_t flags, uint8_t code)
{
    return std::string{static_cast<char>(hash & 0xFF),
                       static_cast<char>(hash >> 8),
                       static_cast<char>(flags),
                       static_cast<char>(code),
                       0,
                       0};
}

// Builds one entry of the "order" value: the hash of a moved column, then the hash of the column
// it stands directly right of, each with the low byte first.
std::string pair(uint16_t first, uint16_t second)
{
    return std::string{static_cast<char>(first & 0xFF), static_cast<char>(first >> 8), static_cast<char>(second & 0xFF),
                       static_cast<char>(second >> 8)};
}

// The expected values fit a running value that is shifted left by one and XORed with each byte,
// its two halves then XORed together. "ab" gives 0xC2 ^ 0x62 = 0xA0 and "bd" gives 0xC4 ^ 0x64 =
// 0xA0. A result of zero becomes 1, which keeps a column record distinct from an extension unit,
// as that starts with two zero bytes where the hash would be.
TEST(ColumnHash, FoldsTheShiftedBytesIntoSixteenBitsNeverZero)
{
    // The 1 in front is shifted 16 times and the last byte adds another, giving 0x10001. Both
    // halves are 1 and cancel out, so this reaches the zero case with a text that is not empty.
    // The explicit length keeps the embedded zeros.
    std::string folded("\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01", 17);
    struct Case {
        std::string name;
        uint16_t hash;
    } const cases[] = {
        {"", 0x0001}, // lo == hi == 0
        {"a", 0x0061},        {"#", 0x0023},
        {"ab", 0x00A0},       {"bd", 0x00A0},                               // collides with "ab"
        {"_name", 0x07BB},    {"Interface Name With A Long Title", 0x9C3A}, // bits above 16 fold back
        {folded, 0x0001},                                                   // lo == hi == 1
        {"\xff\xfe", 0x0100},                                               // bytes taken unsigned
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnHash(string(c.name.data(), static_cast<uint32_t>(c.name.size()))), c.hash) << hex(c.name);
}

TEST(LayoutWrite, AnUntouchedTableWritesEmptyColumnsAndOrder)
{
    PersistenceFixture t({"A", "B", "C"});
    // Without any click the first data column is the ascending sort key. That is the default
    // state, so it produces no record below, while "mode" is written as four bytes even when no
    // bit is set.
    ASSERT_EQ(t.keys(), (std::vector<std::pair<std::string, int>>{{"A", 1}}));
    std::string cols, order, mode;
    t.write(cols, order, mode);
    EXPECT_EQ(hex(cols), "");
    EXPECT_EQ(hex(order), "");
    EXPECT_EQ(hex(mode), "00 00 00 00");
}

// Only columns that differ from their defaults get a record, in column order. A width above 1022
// does not fit the ten-bit code: the record then holds 1022 and a second unit follows with the low
// 16 bits of the real width in its bytes 2 and 3. For 70000 (0x11170) these are 0x1170, stored as
// 70 11.
TEST(LayoutWrite, RecordsOfChangedColumnsByteForByte)
{
    struct Case {
        const char* what;
        void (*change)(PersistenceFixture&);
        std::string cols;
    } const cases[] = {
        {"hidden by the user", [](PersistenceFixture& t) { t.column("B")->visible = 0; },
         columnRecord(columnHash("B"), 0x00 | 0x1C | 0xC0, 0xFF)},
        {"widened to 1022, no extension", [](PersistenceFixture& t) { t.column("B")->width = 1022; },
         columnRecord(columnHash("B"), 0x02 | 0x1C | 0x80, 0xFF)},
        {"narrowed to 7", [](PersistenceFixture& t) { t.column("C")->width = 7; },
         columnRecord(columnHash("C"), 0x02 | 0x1C | 0xC0, 0x01)},
        {"1500 wide: code 1022 and a whole extension unit",
         [](PersistenceFixture& t) {
             t.column("B")->width = 1500;
             // A second changed column puts a record behind the extension unit, which shows that
             // the unit takes a full six bytes and the next record starts after it.
             t.column("C")->visible = 0;
         },
         columnRecord(columnHash("B"), 0x02 | 0x1C | 0x80, 0xFF) + std::string("\0\0\xdc\x05\0\0", 6) +
             columnRecord(columnHash("C"), 0x00 | 0x1C | 0xC0, 0xFF)},
        {"70000 wide: the extension keeps 16 bits", [](PersistenceFixture& t) { t.column("A")->width = 70000; },
         columnRecord(columnHash("A"), 0x02 | 0x1C | 0x80, 0xFF) + std::string("\0\0\x70\x11\0\0", 6)},
        {"a descending key: position 0, direction 0",
         [](PersistenceFixture& t) { t.model.headerDoubleClick(static_cast<uint32_t>(t.index("A"))); },
         columnRecord(columnHash("A"), 0x02 | 0x00 | 0xC0, 0xFF)},
        {"the second column as the only key",
         [](PersistenceFixture& t) { t.model.headerClick(static_cast<uint32_t>(t.index("B"))); },
         // B is key 0; A stays in the chain as key 1.
         columnRecord(columnHash("A"), 0x02 | (1 << 2) | 0x20 | 0xC0, 0xFF) +
             columnRecord(columnHash("B"), 0x02 | 0x20 | 0xC0, 0xFF)},
        {"a widened system column keeps state 2", [](PersistenceFixture& t) { t.model.column(1)->width = 30; },
         columnRecord(columnHash(""), 0x02 | 0x1C | 0x80, 0x07)},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh table, so the records come from its one change alone. None of the
        // changes moves a column, hence the empty order.
        PersistenceFixture t({"A", "B", "C"});
        c.change(t);
        std::string cols, order, mode;
        t.write(cols, order, mode);
        EXPECT_EQ(hex(cols), hex(c.cols)) << c.what;
        EXPECT_EQ(hex(order), "") << c.what;
    }
}

// Inline comments take two bits: 0x08 is the current value and 0x10 says that it was chosen
// explicitly. Chosen off is therefore 0x10 alone, which differs from never chosen.
TEST(LayoutWrite, ModeBits)
{
    struct Case {
        const char* what;
        void (*change)(TableModel&);
        uint8_t bits;
    } const cases[] = {
        {"strict ordering", [](TableModel& m) { m.setStrictOrdering(true); }, 0x01},
        {"detail mode", [](TableModel& m) { m.setDetailMode(true); }, 0x02},
        {"categories", [](TableModel& m) { m.setShowCategories(true); }, 0x04},
        {"inline comments following the default", [](TableModel& m) { m.setInlineComments(true); }, 0x08},
        {"inline comments chosen on", [](TableModel& m) { m.chooseInlineComments(true, false); }, 0x18},
        {"inline comments chosen off", [](TableModel& m) { m.chooseInlineComments(false, true); }, 0x10},
    };
    for (const auto& c : cases) {
        PersistenceFixture t({"A", "B"});
        c.change(t.model);
        std::string cols, order, mode;
        t.write(cols, order, mode);
        EXPECT_EQ(hex(mode), hex(std::string{static_cast<char>(c.bits), 0, 0, 0})) << c.what;
        PersistenceFixture back({"A", "B"});
        t.copyTo(back);
        EXPECT_EQ(back.model.isStrictOrdering(), t.model.isStrictOrdering()) << c.what;
        EXPECT_EQ(back.model.getDetailMode(), t.model.getDetailMode()) << c.what;
        EXPECT_EQ(back.model.getShowCategories(), t.model.getShowCategories()) << c.what;
        EXPECT_EQ(back.model.inlineCommentsChosen(), t.model.inlineCommentsChosen()) << c.what;
        // The value bit counts on restore only together with the chosen bit. With 0x08 alone the
        // new table stays at its own setting, which is off here.
        if (t.model.inlineCommentsChosen())
            EXPECT_EQ(back.model.getInlineComments(), t.model.getInlineComments()) << c.what;
        else
            EXPECT_FALSE(back.model.getInlineComments()) << c.what;
    }
}

// Covers both sides of the limit: 1022 is the largest width that fits a record, and 1023 is
// already the code for "default", so storing it directly would bring D back as 50. C and D come
// after B's extension unit and would be misread if the reader did not step over it.
TEST(LayoutRoundTrip, WidthsAndVisibilityIncludingWideColumnsAndThoseAfterThem)
{
    PersistenceFixture t({"A", "B", "C", "D"});
    t.column("A")->width = 1022;
    t.column("B")->width = 4000;
    t.column("C")->visible = 0;
    t.column("D")->width = 1023;
    PersistenceFixture back({"A", "B", "C", "D"});
    t.copyTo(back);
    EXPECT_EQ(back.column("A")->width, 1022u);
    EXPECT_EQ(back.column("B")->width, 4000u);
    EXPECT_EQ(back.column("C")->visible, 0);
    EXPECT_EQ(back.column("C")->width, 50u); // hidden keeps its default width
    EXPECT_EQ(back.column("D")->width, 1023u);
    EXPECT_EQ(back.column("D")->visible, 1);
    // The scaled width has to follow the restored width; in this table the two are equal.
    EXPECT_EQ(back.column("B")->scaledWidth, 4000u);
}

TEST(LayoutRoundTrip, FourKeysWithDirectionsAndNoFifth)
{
    PersistenceFixture t({"A", "B", "C", "D", "E"});
    // A clicked column goes to the head of the chain, so clicking from E down to A leaves A first
    // and E last.
    for (const char* n : {"E", "D", "C", "B", "A"})
        t.model.headerClick(static_cast<uint32_t>(t.index(n)));
    // A double click on the head key reverses its direction, here to descending.
    t.model.headerDoubleClick(static_cast<uint32_t>(t.index("A")));
    // Chain A(desc) B C D E, then B made descending by a direct edit.
    const_cast<SortKey*>(t.model.sortKeys()->next)->ascending = 0;
    PersistenceFixture back({"A", "B", "C", "D", "E"});
    t.copyTo(back);
    // E was the fifth key, at position 4, and does not come back.
    EXPECT_EQ(back.keys(), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 0}, {"C", 1}, {"D", 1}}));
}

TEST(LayoutRoundTrip, KeysOfVanishedColumnsShiftUpOrFallBackToTheFirstColumn)
{
    PersistenceFixture t({"A", "B", "C"});
    t.model.headerClick(static_cast<uint32_t>(t.index("C")));
    t.model.headerClick(static_cast<uint32_t>(t.index("B")));
    t.model.headerDoubleClick(static_cast<uint32_t>(t.index("B")));
    ASSERT_EQ(t.keys(), (std::vector<std::pair<std::string, int>>{{"B", 0}, {"C", 1}, {"A", 1}}));

    // B's record finds no column here, which leaves a gap at position 0. C and A, stored at 1 and
    // 2, move up and keep their directions.
    PersistenceFixture withoutB({"A", "C", "X"});
    t.copyTo(withoutB);
    EXPECT_EQ(withoutB.keys(), (std::vector<std::pair<std::string, int>>{{"C", 1}, {"A", 1}}));

    // None of the stored keys has a column here, so the chain falls back to the first data column,
    // ascending, rather than being left empty.
    PersistenceFixture onlyNew({"X", "Y"});
    t.copyTo(onlyNew);
    EXPECT_EQ(onlyNew.keys(), (std::vector<std::pair<std::string, int>>{{"X", 1}}));
}

TEST(LayoutRoundTrip, TheUntouchedDefaultKeyFollowsANewFirstColumn)
{
    PersistenceFixture t({"A", "B"});
    // The width makes B the only column with a record. A's role as the default key is not stored,
    // so the newer table keeps its own default, N.
    t.column("B")->width = 70;
    PersistenceFixture newer({"N", "A", "B"});
    t.copyTo(newer);
    EXPECT_EQ(newer.keys(), (std::vector<std::pair<std::string, int>>{{"N", 1}}));
    EXPECT_EQ(newer.column("B")->width, 70u);
    EXPECT_EQ(newer.column("N")->width, 50u);
}

TEST(LayoutRoundTrip, SurvivingColumnsKeepTheirStateByName)
{
    PersistenceFixture t({"A", "B", "C", "D"});
    t.column("B")->visible = 0;
    t.column("C")->width = 99;
    // D does not exist in the other table, so this record must be skipped without affecting the
    // columns that do.
    t.column("D")->width = 11;

    PersistenceFixture changed({"C", "New", "B"}); // A and D removed, New added, order differs
    t.copyTo(changed);
    EXPECT_EQ(changed.column("B")->visible, 0);
    EXPECT_EQ(changed.column("C")->width, 99u);
    EXPECT_EQ(changed.column("New")->width, 50u);
    EXPECT_EQ(changed.column("New")->visible, 1);
    // No column was moved in the source, so no order is stored and the receiving table keeps its
    // own, with C before B.
    EXPECT_EQ(changed.names(), (std::vector<std::string>{"#", "", "_name", "_value", "C", "New", "B", "Comment"}));
}

// Records carry only the hash, so "ab" and "bd", both 0xA0, cannot be told apart on reading. Both
// records go to the first column with that hash: "ab" gets 60, then 70, and "bd" keeps its
// default.
TEST(LayoutRoundTrip, CollidingNamesWarnAndTheLaterRecordWinsOnTheFirst)
{
    PersistenceFixture t({"ab", "x", "bd"});
    t.column("ab")->width = 60;
    t.column("bd")->width = 70;
    std::string cols, order, mode;
    {
        LogCapture log;
        t.write(cols, order, mode);
        EXPECT_TRUE(log.contains("WARNING: column bd collides with ab\n")) << log.text();
    }
    EXPECT_EQ(hex(cols),
              hex(columnRecord(0xA0, 0x02 | 0x1C | 0x00, 0x0F) + columnRecord(0xA0, 0x02 | 0x1C | 0x80, 0x11)));
    // Untouched, both still get records.
    t.column("ab")->width = 50;
    t.column("bd")->width = 50;
    t.write(cols, order, mode);
    // Two records of six bytes: a column whose hash collides is written even at its defaults.
    EXPECT_EQ(cols.size(), 12u);
    t.column("ab")->width = 60;
    t.column("bd")->width = 70;
    PersistenceFixture back({"ab", "x", "bd"});
    t.copyTo(back);
    EXPECT_EQ(back.column("ab")->width, 70u);
    EXPECT_EQ(back.column("bd")->width, 50u);
}

TEST(LayoutOrder, AMovedColumnWritesOnePairAndRestoresBetweenItsNeighbours)
{
    PersistenceFixture t({"A", "B", "C", "D"});
    // D goes from index 7 to B's index 5. Its new left neighbour is A, and that single pair, 44 00
    // 41 00, describes the move; B and C need none, as their order among themselves is unchanged.
    t.model.moveColumn(static_cast<uint32_t>(t.index("D")), static_cast<uint32_t>(t.index("B")));
    ASSERT_EQ(t.names(), (std::vector<std::string>{"#", "", "_name", "_value", "A", "D", "B", "C", "Comment"}));
    std::string cols, order, mode;
    t.write(cols, order, mode);
    EXPECT_EQ(hex(order), hex(pair(columnHash("D"), columnHash("A"))));

    PersistenceFixture back({"A", "B", "C", "D"});
    t.copyTo(back);
    EXPECT_EQ(back.names(), t.names());
    // Moved back where it came from, nothing differs any more.
    back.model.moveColumn(static_cast<uint32_t>(back.index("D")), back.model.columnCount() - 1);
    back.write(cols, order, mode);
    EXPECT_EQ(hex(order), "");
}

TEST(LayoutOrder, SeveralMovesGiveOnePairPerMovedColumn)
{
    PersistenceFixture t({"A", "B", "C", "D", "E"});
    t.model.moveColumn(static_cast<uint32_t>(t.index("A")), static_cast<uint32_t>(t.index("E")));
    t.model.moveColumn(static_cast<uint32_t>(t.index("E")), static_cast<uint32_t>(t.index("B")));
    ASSERT_EQ(t.names(), (std::vector<std::string>{"#", "", "_name", "_value", "E", "B", "C", "D", "A", "Comment"}));
    std::string cols, order, mode;
    t.write(cols, order, mode);
    // B, C and D keep their relative order, so only E and A count as moved: two pairs of four
    // bytes.
    EXPECT_EQ(order.size(), 8u);
    PersistenceFixture back({"A", "B", "C", "D", "E"});
    t.copyTo(back);
    EXPECT_EQ(back.names(), t.names());
}

// The order value comes from storage and may hold anything, so the restore has to keep the data
// columns between "_value" and "Comment". A pair that would move a system column is ignored; a
// data column aimed to the left of that range becomes the first one, and one aimed behind
// "Comment" the last one.
TEST(LayoutOrder, DamagedPairsNeverMoveSystemColumnsNorPutDataAmongThem)
{
    const uint16_t a = columnHash("A"), c = columnHash("C"), hash = columnHash("#");
    const uint16_t flags = columnHash(""), comment = columnHash("Comment"), name = columnHash("_name");
    struct Case {
        const char* what;
        std::string order;
        std::vector<std::string> names;
    } const cases[] = {
        {"a system column named first",
         pair(hash, c) + pair(flags, a) + pair(comment, a),
         {"#", "", "_name", "_value", "A", "B", "C", "Comment"}},
        {"left of a system column", pair(c, hash), {"#", "", "_name", "_value", "C", "A", "B", "Comment"}},
        {"left of the name column", pair(c, name), {"#", "", "_name", "_value", "C", "A", "B", "Comment"}},
        {"after Comment", pair(a, comment), {"#", "", "_name", "_value", "B", "C", "A", "Comment"}},
        {"unknown hashes and a trailing piece",
         pair(0x7777, a) + pair(a, 0x7777) + std::string("\x41\0", 2),
         {"#", "", "_name", "_value", "A", "B", "C", "Comment"}},
    };
    for (const auto& k : cases) {
        PersistenceFixture t({"A", "B", "C"});
        Reference<IMessage> settings(createMessage());
        // An empty "cols" has to be present, because without the entry the restore would stop
        // before it applies the order.
        settings->set("cols", string());
        settings->set("order", string(k.order.data(), static_cast<uint32_t>(k.order.size())));
        EXPECT_TRUE(t.model.restoreLayout(settings));
        EXPECT_EQ(t.names(), k.names) << k.what;
    }
}

TEST(LayoutRead, AbsentColumnsStopTheRestoreAndShortModesAreIgnored)
{
    PersistenceFixture t({"A", "B", "C"});
    Reference<IMessage> settings(createMessage());
    // Holds the detail mode bit 0x02, but in three bytes where a written mode has four.
    settings->set("mode", string("\x02\0\0", 3));
    // Applied, this pair would put C in front of A. The unchanged names below show that nothing is
    // moved once "cols" is missing.
    settings->set("order", string(pair(columnHash("C"), columnHash("_value")).c_str(), 4));
    EXPECT_FALSE(t.model.restoreLayout(settings));
    EXPECT_FALSE(t.model.getDetailMode());
    EXPECT_EQ(t.names(), (std::vector<std::string>{"#", "", "_name", "_value", "A", "B", "C", "Comment"}));
}

TEST(LayoutRead, UnitsOfUnknownColumnsAndTheirExtensionsAreSkipped)
{
    PersistenceFixture t({"A", "B"});
    // 1022 is also the code that can announce an extension. A has no record in this value, so its
    // width must stay as it is.
    t.column("A")->width = 1022;
    // A record of an unknown hash with its extension (0x1010, or 4112), then one for B, then three
    // bytes that begin like another record for B but are too short for a unit and are dropped.
    std::string cols = columnRecord(0x7777, 0x02 | 0x1C | 0x80, 0xFF) + std::string("\0\0\x10\x10\0\0", 6) +
                       columnRecord(columnHash("B"), 0x03 | 0x1C | 0xC0, 0xFF) + std::string("\x42\0\x01", 3);
    // Hidden beforehand, so that B's record has a visible effect.
    t.column("B")->visible = 0;
    Reference<IMessage> settings(createMessage());
    settings->set("cols", string(cols.data(), static_cast<uint32_t>(cols.size())));
    EXPECT_TRUE(t.model.restoreLayout(settings));
    EXPECT_EQ(t.column("A")->width, 1022u); // the extension belonged to the unknown column
    EXPECT_EQ(t.column("B")->visible, 1);   // state 3 counts as shown
}

TEST(LayoutMoveDeathTest, MovingASystemColumnStops)
{
    PersistenceFixture t({"A", "B"});
    // Index 3 is "_value", the last of the four system columns. moveColumn requires a data column
    // as its source and ends the process otherwise, so callers have to check the index first.
    EXPECT_DEATH(t.model.moveColumn(3, 5), "col >= SYS_COLUMNS_CNT");
}

} // namespace
