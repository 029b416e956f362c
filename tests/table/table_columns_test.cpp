// The cell text drawer and the column classes over a fake convertor: texts,
// orders, values, categories, fonts, tooltips, and the bars measured at the
// pixels their geometry gives (never on glyphs).
#include <gtest/gtest.h>

#include <windows.h>

#include <stddef.h>

#include <string>
#include <vector>

#include "foundation/member.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/model/empty_event.h"
#include "kwt/model/event_source.h"
#include "kwt/table/highlighted_text.h"
#include "kwt/widget/tooltip.h"
#include "tests/support/dib_canvas.h"
#include "views/convertor.h"
#include "views/hide_passwords.h"
#include "views/table_columns.h"

namespace {

struct Record {
    uint32_t a = 0;
    uint32_t b = 0;
    uint8_t state = 0;
    int32_t ratio = 0;
    vector<uint32_t> samples;
};

// Record is not an IObject. The cast only carries its address, to which the columns add a member's
// offset, so no IObject method may be called through this pointer.
IObject* row(Record& r) { return reinterpret_cast<IObject*>(&r); }

member field(uint32_t offset, uint32_t size)
{
    member m;
    init(m, offset, mbr_type_generic(size));
    return m;
}

struct Field {
    Field(uint32_t offset, uint32_t size) : m(field(offset, size)) {}
    ~Field() { destroy(m); }
    member m;
};

// u32 values shown as "v<n>" (none for 0), ordered by number, grouped by
// tens, bold for n % 3 == 1 and italic for n % 3 == 2; odd values describe
// themselves in a tooltip.
class FakeConvertor : public IConvertor {
public:
    FakeConvertor() : events(createEventSource()) {}
    string format(const void* value) override
    {
        uint32_t n = at(value);
        return n ? string(("v" + std::to_string(n)).c_str()) : string();
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return true; }
    bool hasValue(const void* value) override { return at(value) != 0; }
    string getTooltip(const string& text) override
    {
        if (text.empty())
            return string();
        // Skips the "v": "v13" gives 13, which is odd, so the tip is "about v13"; "v12" gives
        // none.
        int n = atoi(text.c_str() + 1);
        return n % 2 ? string(("about " + std::string(text.c_str())).c_str()) : string();
    }
    void setDefault(void*) override {}
    string describe() override { return string("fake"); }
    IListener* notifier() override { return events.get(); }
    bool less(const void* a, const void* b) override { return at(a) < at(b); }
    uint32_t getCategory(void* value) override { return at(value) / 10; }
    string getCategoryName(void* value) override { return string(("c" + std::to_string(at(value) / 10)).c_str()); }
    uint32_t getFontStyle(const void* value) override { return at(value) % 3; }

    Reference<EventSource> events;

private:
    // Reads four bytes, so only a column over a four-byte field may be given this convertor.
    static uint32_t at(const void* value) { return *static_cast<const uint32_t*>(value); }
};

std::string text(const string& s) { return std::string(s.c_str(), s.size()); }

// The tooltip's lines joined by line feeds; "-" when there is none.
std::string tipOf(IWindow* window)
{
    if (!window)
        return "-";
    // Holds the window while its lines are read and lets it go on return, so callers can pass the
    // result of createTooltip() directly.
    Reference<IWindow> keep(window);
    Tooltip* tip = static_cast<Tooltip*>(window);
    std::string out;
    for (uint32_t i = 0; i < tip->getLines().size(); ++i)
        out += (i ? "\n" : "") + text(tip->getLines()[i]);
    return out;
}

struct Canvas {
    // The IDC draws on the bitmap's own device context, so dib is declared before dc and outlives
    // it. The white ground and the transparent text background leave a pixel white unless
    // something was drawn there, and the font is the one the expected widths are measured with.
    Canvas(int w, int h) : dib(w, h), dc(new IDC(nullptr, dib.dc()))
    {
        Reference<IBrush> white(createSolidBrush(Color(255, 255, 255)));
        dc->fillRect(Rect(0, 0, w, h), white);
        dc->setBkMode(TRANSPARENT);
        dc->selectFont(getDefaultGUIFont());
    }
    int width(const std::string& s) { return dc->getTextSize(string(s.c_str())).x; }
    DibCanvas dib;
    Reference<IDC> dc;
};

const Color WHITE(255, 255, 255);
const Color LIGHT_BLUE(63, 187, 239);

TEST(HighlightedText, AlignmentEllipsisAndTheMatchUnderlay)
{
    struct Case {
        const char* what;
        std::string text;
        int cellWidth; // 0: exactly the text's width + 40
        std::string find;
        bool left;
    } const cases[] = {
        {"empty", "", 0, "", false},
        {"fits, right-aligned", "Ether12", 0, "", false},
        {"fits, match underlaid", "Ether12", 0, "her", false},
        {"left-aligned", "Ether12", 0, "12", true},
        {"upper case found by the lower-case find text", "ETHER", 0, "the", true},
        {"too wide: ellipsis, match clipped at the edge", "bridge-local-interface", -1, "interface", false},
        {"no match", "Ether12", 0, "xyz", false},
    };
    for (const auto& c : cases) {
        Canvas canvas(400, 30);
        int textWidth = canvas.width(c.text);
        // Any value but 0 gives the width of "bridge-local-in", too narrow for
        // "bridge-local-interface", so that case has to be cut.
        int cellWidth = c.cellWidth == 0 ? textWidth + 40 : canvas.width("bridge-local-in");
        Rect cell(10, 5, 10 + cellWidth, 25);
        uint32_t used =
            drawHighlightedText(canvas.dc, string(c.text.c_str()), cell, WHITE, string(c.find.c_str()), c.left);
        // A right-aligned text that fits uses up the whole cell width, a left-aligned one only its
        // own width; a text that is cut may use less than the cell but not more.
        bool fits = textWidth < cellWidth;
        if (c.text.empty())
            EXPECT_EQ(used, 0u) << c.what;
        else if (fits && !c.left)
            EXPECT_EQ(used, static_cast<uint32_t>(cellWidth)) << c.what;
        else if (fits)
            EXPECT_EQ(used, static_cast<uint32_t>(textWidth)) << c.what;
        else
            EXPECT_LE(used, static_cast<uint32_t>(cellWidth)) << c.what;

        // The underlay: its top row (one below the text's top) is shaded
        // from the match's left to its right, clipped at the cell.
        int offset = fits && !c.left ? cellWidth - textWidth : 0;
        // Only the text is lowered. The find text is expected in lower case already: "the" is
        // found in "ETHER" at position 1, while an upper-case find text would match nothing here.
        std::string lower = c.text;
        for (char& ch : lower)
            ch = static_cast<char>(tolower(ch));
        // An empty find text has to be caught first, because std::string::find() answers 0 for it
        // and the test would then expect an underlay.
        size_t at = c.find.empty() ? std::string::npos : lower.find(c.find);
        Color shade = WHITE.brightness(75);
        if (at == std::string::npos) {
            for (int x = 0; x < 400; ++x)
                ASSERT_NE(canvas.dib.at(x, cell.top + 1), shade) << c.what << " x=" << x;
            continue;
        }
        // For "her" in "Ether12" the match is at position 2: left is 10 + 40 + the width of "Et",
        // as the text stands against the right edge with 40 pixels free before it.
        int left = cell.left + offset + canvas.width(c.text.substr(0, at));
        // "interface" begins at position 13, but the cell ends after the width of
        // "bridge-local-in", so its underlay stops at cell.right.
        int right = std::min<int>(left + canvas.width(c.text.substr(at, c.find.size())), cell.right);
        EXPECT_EQ(canvas.dib.at(left, cell.top + 1), shade) << c.what;
        EXPECT_EQ(canvas.dib.at(right - 1, cell.top + 1), shade) << c.what;
        EXPECT_NE(canvas.dib.at(left - 1, cell.top + 1), shade) << c.what;
        EXPECT_NE(canvas.dib.at(right, cell.top + 1), shade) << c.what;
        EXPECT_NE(canvas.dib.at(left, cell.top), shade) << c.what << ": starts a pixel down";
    }
}

// The tests hold their columns in local variables, so these are gone before the fixture's fields
// destroy their members and the convertor is let go.
struct ColumnFixture : ::testing::Test {
    ColumnFixture() : conv(new FakeConvertor()) {}
    Reference<FakeConvertor> conv;
    Field a{offsetof(Record, a), 4};
    Field b{offsetof(Record, b), 4};
    Field state{offsetof(Record, state), 1};
    Field ratio{offsetof(Record, ratio), 4};
};

TEST_F(ColumnFixture, TextColumnFollowsItsConvertor)
{
    Reference<IColumnData> col(colText(a.m, conv, false));
    Record r1, r2;
    r1.a = 25;
    r2.a = 7;
    EXPECT_EQ(text(col->getText(row(r1))), "v25");
    EXPECT_TRUE(col->less(row(r2), row(r1)));
    EXPECT_FALSE(col->less(row(r1), row(r2)));
    EXPECT_TRUE(col->alwaysHasValue());
    EXPECT_TRUE(col->hasValue(row(r1)));
    EXPECT_EQ(col->getCategory(row(r1)), 2u);
    EXPECT_EQ(text(col->getCategoryName(row(r1))), "c2");
    EXPECT_EQ(col->notifier(), conv->events.get());
    EXPECT_EQ(col->getConvertor(), conv.get());
    // 3, 4 and 5 leave the remainders 0, 1 and 2. The fonts are compared by address, so the column
    // has to return the shared default fonts.
    struct FontCase {
        uint32_t value;
        IFont* font;
    } const fonts[] = {{3, getDefaultGUIFont()}, {4, getDefaultBoldFont()}, {5, getDefaultItalicFont()}};
    for (const auto& f : fonts) {
        r1.a = f.value;
        EXPECT_EQ(col->getFont(row(r1)), f.font) << f.value;
    }
}

TEST_F(ColumnFixture, TextTooltipsJoinTheCutTextAndTheConvertorsTip)
{
    Reference<IColumnData> col(colText(a.m, conv, false));
    Canvas canvas(10, 10);
    // The width alone decides whether the text is cut: three pixels cannot hold "v12". The cut
    // text then comes first, followed by the convertor's tip if there is one.
    struct Case {
        uint32_t value;
        int width;
        std::string tip;
    } const cases[] = {
        {12, 400, "-"},            // fits, no description
        {12, 3, "v12"},            // cut
        {13, 400, "about v13"},    // fits, described
        {13, 3, "v13\nabout v13"}, // cut and described
    };
    for (const auto& c : cases) {
        Record r;
        r.a = c.value;
        EXPECT_EQ(tipOf(col->createTooltip(canvas.dc, row(r), Rect(0, 0, c.width, 15))), c.tip)
            << c.value << " " << c.width;
    }
}

TEST_F(ColumnFixture, OptionalTextHasNoValueWhereTheConvertorSaysSo)
{
    Reference<IColumnData> col(optColText(a.m, conv, true));
    Record none, some;
    some.a = 4;
    EXPECT_FALSE(col->alwaysHasValue());
    EXPECT_FALSE(col->hasValue(row(none)));
    EXPECT_TRUE(col->hasValue(row(some)));
    EXPECT_EQ(text(col->getText(row(none))), "");
    EXPECT_EQ(col->getFont(row(none)), getDefaultGUIFont());
    EXPECT_EQ(col->getFont(row(some)), getDefaultBoldFont());
    // Absent values still sort by the convertor's order.
    EXPECT_TRUE(col->less(row(none), row(some)));
    Canvas canvas(50, 20);
    EXPECT_EQ(col->paint(canvas.dc, row(none), Rect(0, 0, 50, 15), WHITE, string(), false), 0);
}

// One column object is read before and after "on" changes, so the test sees whether it asks the
// switch again rather than keeping the first answer.
class TestSwitch : public HidePasswordsSwitch {
public:
    TestSwitch() : source(createEventSource()) {}
    bool hidden() override { return on; }
    EventSource* notifier() override { return source.get(); }
    bool on = true;
    Reference<EventSource> source;
};

TEST_F(ColumnFixture, PasswordColumnMasksWhileHidePasswordsIsOn)
{
    TestSwitch hide;
    // The setting reaches beyond this test while hide is a local object, so the previous switch
    // must be put back before hide goes. The inner block ends the column's life before that.
    HidePasswordsSwitch* previous = setHidePasswordsSwitch(&hide);
    {
        Reference<IColumnData> col(colPassword(a.m, conv));
        Record r1, r2;
        r1.a = 31;
        r2.a = 2;
        EXPECT_EQ(col->notifier(), static_cast<IListener*>(hide.source.get()));
        EXPECT_EQ(text(col->getText(row(r1))), "*****");
        EXPECT_EQ(text(col->getCategoryName(row(r1))), "*****");
        // While masked, a row has no category of its own and neither row comes before the other,
        // so grouping and sorting do not give away the order of 31 and 2.
        EXPECT_EQ(col->getCategory(row(r1)), 0xFFFFFFFFu);
        EXPECT_FALSE(col->less(row(r1), row(r2)));
        EXPECT_FALSE(col->less(row(r2), row(r1)));
        hide.on = false;
        EXPECT_EQ(text(col->getText(row(r1))), "v31");
        EXPECT_EQ(col->getCategory(row(r1)), 3u);
        EXPECT_TRUE(col->less(row(r2), row(r1)));
    }
    setHidePasswordsSwitch(previous);
}

TEST_F(ColumnFixture, PairJoinsTwoPartsAndOrdersByTheFirstThenTheSecond)
{
    Reference<IColumnData> col(colPair(colText(a.m, conv, false), optColText(b.m, conv, false), string(" / ")));
    // The separator stands only between two texts: with a = 0 the result is "v2", not " / v2".
    struct Case {
        uint32_t a, b;
        std::string text;
    } const cases[] = {
        {0, 0, ""},
        {0, 2, "v2"},
        {3, 0, "v3"},
        {3, 2, "v3 / v2"},
    };
    for (const auto& c : cases) {
        Record r;
        r.a = c.a;
        r.b = c.b;
        EXPECT_EQ(text(col->getText(row(r))), c.text) << c.a << " " << c.b;
    }
    // x has the largest b but the smallest a and comes first; y and z are equal in a, so b decides
    // between 1 and 5.
    Record x, y, z;
    x.a = 1;
    x.b = 9;
    y.a = 2;
    y.b = 1;
    z.a = 2;
    z.b = 5;
    EXPECT_TRUE(col->less(row(x), row(y)));
    EXPECT_TRUE(col->less(row(y), row(z)));
    EXPECT_FALSE(col->less(row(z), row(y)));
    EXPECT_TRUE(col->alwaysHasValue());
    EXPECT_EQ(col->getCategory(row(x)), 0xFFFFFFFFu);
    EXPECT_EQ(col->getConvertor(), nullptr);
    IListener* joined = col->notifier();
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(col->notifier(), joined);

    Canvas canvas(10, 10);
    // Once one part describes itself the other adds its plain text: 3 and 4 give "about v3" and
    // "v4". If the joined text is cut, it goes on top as a line of its own.
    struct TipCase {
        uint32_t a, b;
        int width;
        std::string tip;
    } const tips[] = {
        {2, 4, 400, "-"},                   // no part describes itself
        {3, 4, 400, "about v3\nv4"},        // the first does
        {2, 5, 3, "v2 / v5\nv2\nabout v5"}, // cut, and the second does
    };
    for (const auto& t : tips) {
        Record r;
        r.a = t.a;
        r.b = t.b;
        EXPECT_EQ(tipOf(col->createTooltip(canvas.dc, row(r), Rect(0, 0, t.width, 15))), t.tip) << t.a << " " << t.b;
    }
}

TEST_F(ColumnFixture, PostfixFollowsANonEmptyText)
{
    Reference<IColumnData> col(colPostfix(optColText(a.m, conv, false), string(" ms")));
    Record none, some;
    some.a = 42;
    EXPECT_EQ(text(col->getText(row(some))), "v42 ms");
    EXPECT_EQ(text(col->getText(row(none))), "");
    EXPECT_EQ(text(col->getCategoryName(row(some))), "c4 ms");
    EXPECT_EQ(col->getCategory(row(some)), 4u);
    EXPECT_FALSE(col->hasValue(row(none)));
    EXPECT_EQ(col->getConvertor(), nullptr);
    EXPECT_EQ(col->notifier(), conv->events.get());
}

// An inner column that notes the text colour it was painted with.
class ColourProbe : public IColumnData {
public:
    int paint(IDC* dc, IObject*, const Rect&, const Color&, const string&, bool) override
    {
        painted.push_back(dc->getTextColor());
        return 7;
    }
    IWindow* createTooltip(IDC*, IObject*, const Rect&) override { return createTooltip(string("inner")); }
    bool alwaysHasValue() override { return true; }
    bool hasValue(IObject*) override { return true; }
    string getText(IObject* r) override { return string(reinterpret_cast<Record*>(r)->a); }
    bool less(IObject* x, IObject* y) override
    {
        return reinterpret_cast<Record*>(x)->a < reinterpret_cast<Record*>(y)->a;
    }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject*) override { return 1; }
    string getCategoryName(IObject*) override { return string("one"); }
    IFont* getFont(IObject*) override { return getDefaultBoldFont(); }
    std::vector<Color> painted;

private:
    using IColumnData::createTooltip;
    // Without the leading :: the call would find the class's own createTooltip first and call
    // itself without end.
    static IWindow* createTooltip(const string& s) { return ::createTooltip(s); }
};

bool evenA(IObject* r) { return reinterpret_cast<Record*>(r)->a % 2 == 0; }

TEST_F(ColumnFixture, OptionalColumnsShowTheInnerColumnOnlyForTheirRows)
{
    Reference<ColourProbe> probe(new ColourProbe());
    // Three conditions over one probe: a state byte other than 0, b equal to 9, and a test
    // function answering true.
    Reference<IColumnData> byState(optCol(state.m, probe));
    Reference<IColumnData> byValue(optColIf(b.m, 9, probe));
    Reference<IColumnData> byTest(optCol(evenA, probe));
    // The fields a column does not look at can speak against its result: "value differs" has state
    // 1 and an even a, which would pass the other two columns, and still shows nothing.
    struct Case {
        const char* what;
        IColumnData* col;
        uint8_t state;
        uint32_t b;
        uint32_t a;
        bool shown;
    } const cases[] = {
        {"state 0", byState, 0, 9, 2, false},    {"state 1", byState, 1, 0, 1, true},
        {"state 2", byState, 2, 0, 1, true},     {"value differs", byValue, 1, 8, 2, false},
        {"value equal", byValue, 0, 9, 1, true}, {"test fails", byTest, 1, 9, 1, false},
        {"test passes", byTest, 0, 0, 4, true},
    };
    Canvas canvas(20, 20);
    for (const auto& c : cases) {
        Record r;
        r.state = c.state;
        r.b = c.b;
        r.a = c.a;
        EXPECT_FALSE(c.col->alwaysHasValue()) << c.what;
        EXPECT_EQ(c.col->hasValue(row(r)), c.shown) << c.what;
        EXPECT_EQ(text(c.col->getText(row(r))), c.shown ? std::to_string(c.a) : "") << c.what;
        EXPECT_EQ(text(c.col->getCategoryName(row(r))), c.shown ? "one" : "") << c.what;
        EXPECT_EQ(c.col->getCategory(row(r)), c.shown ? 1u : 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(c.col->getFont(row(r)), c.shown ? getDefaultBoldFont() : getDefaultGUIFont()) << c.what;
        EXPECT_EQ(tipOf(c.col->createTooltip(canvas.dc, row(r), Rect(0, 0, 5, 5))), c.shown ? "inner" : "-") << c.what;
        EXPECT_EQ(c.col->getConvertor(), nullptr) << c.what;

        // The probe is shared by the cases, so its notes are cleared to leave only this paint's
        // colour.
        probe->painted.clear();
        Color before(1, 2, 3);
        canvas.dc->setTextColor(before);
        int used = c.col->paint(canvas.dc, row(r), Rect(0, 0, 20, 15), WHITE, string(), false);
        EXPECT_EQ(used, c.shown ? 7 : 0) << c.what;
        // ASSERT rather than EXPECT, because painted[0] is read next and must exist.
        ASSERT_EQ(probe->painted.size(), c.shown ? 1u : 0u) << c.what;
        // Only state 2 of the state column is painted in grey; state 1 and the other two columns
        // keep the colour the dc had.
        bool grey = c.col == byState.get() && c.state == 2;
        if (c.shown) {
            EXPECT_EQ(probe->painted[0], grey ? Color(SysColor(COLOR_BTNSHADOW)) : before) << c.what;
        }
        EXPECT_EQ(canvas.dc->getTextColor(), before) << c.what << ": the colour is put back";
    }
    // Rows without a state come first; rows with one follow the inner order.
    Record off, low, high;
    low.state = 1;
    low.a = 1;
    high.state = 2;
    high.a = 5;
    off.a = 0;
    EXPECT_TRUE(byState->less(row(off), row(high)));
    EXPECT_FALSE(byState->less(row(high), row(off)));
    EXPECT_TRUE(byState->less(row(low), row(high)));
    // A row without a state does not come before another such row, as a sort needs for equal rows.
    EXPECT_FALSE(byState->less(row(off), row(off)));
}

TEST_F(ColumnFixture, OptionalStateColumnOverAWideMemberStopsWhenPainted)
{
    Reference<ColourProbe> probe(new ColourProbe());
    Reference<IColumnData> col(optCol(a.m, probe));
    Record r;
    r.a = 1;
    EXPECT_EQ(text(col->getText(row(r))), "1");
    Canvas canvas(20, 20);
    // Over the four-byte a the text is still readable, but painting ends the process. EXPECT_DEATH
    // runs it in a child process, so the test program goes on.
    EXPECT_DEATH(col->paint(canvas.dc, row(r), Rect(0, 0, 20, 15), WHITE, string(), false), "");
}

// The pixels of one row of the canvas that have the colour.
int countOf(Canvas& canvas, int y, Color colour, int from, int to)
{
    int n = 0;
    for (int x = from; x < to; ++x)
        n += canvas.dib.at(x, y) == colour;
    return n;
}

TEST_F(ColumnFixture, RatioBarsCategoriesAndCaptions)
{
    // The filled share is (base + value) / full: 100 + 0 of 200 fills half the area. A share below
    // 0 counts as 0, one above the full scale as 100%. The large case needs 64 bits, as 2000000000
    // times the area's pixels does not fit in 32. The category is a step rather than the exact
    // share: 25% gives 30, and 0 gives 5.
    struct Case {
        const char* what;
        int32_t base;
        uint32_t full;
        int32_t value;
        bool detail;
        int cellWidth;
        // -2 asks for half the bar area and -3 for the whole of it.
        int bar; // -1: a quarter of the bar area computed below; else pixels
        uint32_t category;
        std::string caption;
    } const cases[] = {
        {"a quarter", 0, 200, 50, false, 300, -1, 30, "30%"},
        {"a value of 1 still shows", 0, 200, 1, false, 300, 2, 5, "5%"},
        {"0 shows nothing", 0, 200, 0, false, 300, 0, 5, "5%"},
        {"negative counts as 0", 0, 200, -5, false, 300, 0, 5, "5%"},
        {"base added", 100, 200, 0, false, 300, -2, 50, "50%"},
        {"over the full scale fills", 0, 200, 900, false, 300, -3, 100, "100%"},
        {"detail mode: at most 100", 0, 200, 200, true, 400, 100, 100, "100%"},
        {"no full scale: no bar", 0, 0, 50, false, 300, 0, 0xFFFFFFFFu, ""},
        {"large values in 64 bits", 0, 4000000000u, 2000000000, false, 300, -2, 50, "50%"},
    };
    for (const auto& c : cases) {
        Reference<IColumnData> col(colRatio(ratio.m, 1, c.base, c.full));
        Record r;
        r.ratio = c.value;
        EXPECT_EQ(col->getCategory(row(r)), c.category) << c.what;
        EXPECT_EQ(text(col->getCategoryName(row(r))), c.caption) << c.what;
        EXPECT_EQ(text(col->getText(row(r))), std::to_string(c.value)) << c.what;

        Canvas canvas(c.cellWidth + 20, 30);
        Rect cell(10, 5, 10 + c.cellWidth, 20);
        int used = col->paint(canvas.dc, row(r), cell, WHITE, string(), c.detail);
        EXPECT_EQ(used, c.cellWidth) << c.what;
        // The bar starts 5 pixels after the room for the full scale's digits, not after the row's
        // own number, so bars of different rows start at the same x.
        int w = canvas.width(std::to_string(static_cast<int32_t>(c.full)));
        int barLeft = cell.left + w + 5;
        int area = cell.right - barLeft;
        // In detail mode a full bar is 100 pixels long even in a cell of 400.
        if (c.detail && area > 100)
            area = 100;
        int expected = c.bar == -1 ? area / 4 : c.bar == -2 ? area / 2 : c.bar == -3 ? area : c.bar;
        // The bar covers the pixel rows from cell.top + 1 to cell.bottom - 2, so the middle one
        // crosses it.
        int y = (cell.top + cell.bottom) / 2;
        EXPECT_EQ(countOf(canvas, y, LIGHT_BLUE, 0, canvas.dib.width), expected) << c.what;
        if (expected) {
            EXPECT_EQ(canvas.dib.at(barLeft, cell.top + 1), LIGHT_BLUE) << c.what;
            EXPECT_EQ(canvas.dib.at(barLeft, cell.bottom - 2), LIGHT_BLUE) << c.what;
            EXPECT_NE(canvas.dib.at(barLeft, cell.top), LIGHT_BLUE) << c.what;
            EXPECT_NE(canvas.dib.at(barLeft, cell.bottom - 1), LIGHT_BLUE) << c.what;
        }
    }
    Reference<IColumnData> col(colRatio(ratio.m, 1, 0, 200));
    Record lo, hi;
    lo.ratio = -3;
    hi.ratio = 2;
    EXPECT_TRUE(col->less(row(lo), row(hi)));
    EXPECT_FALSE(col->less(row(hi), row(lo)));
    Canvas canvas(10, 10);
    EXPECT_EQ(tipOf(col->createTooltip(canvas.dc, row(hi), Rect(0, 0, 400, 15))), "2");
    // The gap before the bar alone takes up the five pixels, which leaves no bar area, and the
    // width used is 0.
    EXPECT_EQ(col->paint(canvas.dc, row(hi), Rect(0, 0, 5, 15), WHITE, string(), false), 0);
    // The second argument divides the number shown: 2 with 100 reads as 0.02.
    Reference<IColumnData> fixed(colRatio(ratio.m, 100, 0, 200));
    EXPECT_EQ(text(fixed->getText(row(hi))), "0.02");
}

TEST_F(ColumnFixture, HistoryBarsStepBackEverySecondSampleColouredByThreshold)
{
    // A sample takes the colour of the first threshold above it: 5 and 9 are under 10, 15 is under
    // 20, 25 under 30. 35 is above all three and keeps the last colour.
    static const int32_t thresholds[] = {10, 20, 30};
    static const Color colours[] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255)};
    Field samples(offsetof(Record, samples), sizeof(vector<uint32_t>));
    Reference<IColumnData> col(colBar(samples.m, 0, 40, thresholds, colours, 3));
    Record r;
    // Last first: 35, 5, 25, 15, 9 are drawn; the others are skipped.
    for (uint32_t v : {9u, 99u, 15u, 99u, 25u, 99u, 5u, 99u, 35u})
        r.samples.add(v);
    Canvas canvas(100, 40);
    // Bars are 3 pixels wide with a gap of 1, so they start at 57, 53, 49, 45 and 41. A sixth
    // would start at 37, left of the cell.
    Rect cell(40, 10, 60, 32); // room for 5 bars from x = 57 down to 41
    EXPECT_EQ(col->paint(canvas.dc, row(r), cell, WHITE, string(), false), 20);
    // One pixel stays free above and below, which leaves 22 - 2 = 20 for the full scale of 40. A
    // sample of 35 gives 35 * 20 / 40 = 17 pixels, and 9 gives 4, rounded down.
    int height = cell.bottom - cell.top - 2;
    struct Bar {
        int x;
        uint32_t value;
        Color colour;
    } const bars[] = {
        {57, 35, colours[2]}, {53, 5, colours[0]}, {49, 25, colours[2]}, {45, 15, colours[1]}, {41, 9, colours[0]},
    };
    for (const auto& b : bars) {
        int barHeight = std::max<int>(1, static_cast<int>(b.value) * height / 40);
        int bottom = cell.bottom - 1;
        // The bar's lowest left pixel and its highest right one have the colour; the pixels just
        // above, below and to the right of it stay white.
        EXPECT_EQ(canvas.dib.at(b.x, bottom - 1), b.colour) << b.x;
        EXPECT_EQ(canvas.dib.at(b.x + 2, bottom - barHeight), b.colour) << b.x;
        EXPECT_EQ(canvas.dib.at(b.x, bottom - barHeight - 1), WHITE) << b.x;
        EXPECT_EQ(canvas.dib.at(b.x, bottom), WHITE) << b.x;
        EXPECT_EQ(canvas.dib.at(b.x + 3, bottom - 1), WHITE) << b.x;
    }
    EXPECT_EQ(countOf(canvas, cell.bottom - 2, WHITE, 0, 40), 40) << "nothing left of the cell";

    EXPECT_EQ(text(col->getText(row(r))), "35");
    // The text shows a sample as a signed number, whereas less() below compares it as unsigned.
    r.samples.back() = 0xFFFFFFFFu;
    EXPECT_EQ(text(col->getText(row(r))), "-1");
    Record empty;
    EXPECT_FALSE(col->hasValue(row(empty)));
    EXPECT_TRUE(col->hasValue(row(r)));
    EXPECT_EQ(text(col->getText(row(empty))), "");
    Record shortOne, longer, bigger;
    shortOne.samples.add(3);
    longer.samples.add(3);
    longer.samples.add(1);
    bigger.samples.add(0x80000000u);
    // Samples are compared one by one from the first: an empty list comes before {3}, and {3}
    // before {3, 1}, which begins with it. As a signed number 0x80000000 would be negative and
    // come before 3.
    EXPECT_TRUE(col->less(row(empty), row(shortOne)));
    EXPECT_TRUE(col->less(row(shortOne), row(longer)));
    EXPECT_TRUE(col->less(row(longer), row(bigger))) << "compared unsigned";
    EXPECT_FALSE(col->less(row(bigger), row(longer)));

    // A full scale of 0 cannot be divided by, so no bar may be drawn; thresholds and colours can
    // be null because their count is 0.
    Reference<IColumnData> open(colBar(samples.m, 0, 0, nullptr, nullptr, 0));
    Canvas blank(100, 40);
    open->paint(blank.dc, row(r), cell, WHITE, string(), false);
    EXPECT_EQ(countOf(blank, cell.bottom - 2, WHITE, 0, 100), 100) << "no full scale, no bars";
}

} // namespace
