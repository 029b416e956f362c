// The status bar in a real top-level window: field edges where the weights
// put them, colours, cut texts offered as tooltips, double clicks and the
// status text handle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/gdi/dpi.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/status_bar/status_text.h"
#include "kwt/window/window_event.h"
#include "tests/kwt_tabs/tab_host.h"

namespace {

// One field as seen on a pixel row, both columns inclusive, so a field 98 wide at 0 is 0..97.
struct Edges {
    int left;
    int lastColumn; // right - 1
    bool operator==(const Edges& o) const { return left == o.left && lastColumn == o.lastColumn; }
};

// The weights' shares written out: room A = W - (6 n + 3); every field but
// the last weight x A / sum + 4 wide, the last up to the right edge - 1.
std::vector<Edges> expectedEdges(const std::vector<unsigned int>& weights, int left, int width)
{
    // Callers with two or more weights must pass a sum above zero, as the loop divides by it.
    unsigned long long sum = 0;
    for (unsigned int w : weights)
        sum += w;
    long long room = width - (6 * static_cast<long long>(weights.size()) + 3);
    // Clamped before the cast to unsigned below, where a negative room would become a huge number.
    if (room < 0)
        room = 0;
    std::vector<Edges> out;
    int x = left;
    for (size_t i = 0; i + 1 < weights.size(); ++i) {
        // Rounds down: three weights of 6 in 303 leave a room of 282, so 6 x 282 / 18 + 4 = 98
        // wide, and the fields start at 0, 100 and 200.
        int w = static_cast<int>(weights[i] * static_cast<unsigned long long>(room) / sum) + 4;
        out.push_back(Edges{x, x + w - 1});
        x += w + 2;
    }
    out.push_back(Edges{x, left + width - 2});
    return out;
}

// Owns a shown host with the status bar as its only child. The destructor destroys the native
// window and pumps its messages while both references are still held, since members are released
// after the destructor body.
struct Bar {
    Bar() : bar(createStatusBar()) { host = showHost(Rect(30, 30, 730, 330), {bar.get()}); }
    ~Bar()
    {
        host->destroy();
        pumpPending();
    }
    // Places the bar at the top-left of the host, width x 30.
    Rect place(int width)
    {
        Rect r(0, 10, width, 40);
        bar->setBounds(nullptr, r, 0);
        // Laid out at once, so the field bounds fit the new width before a test captures or hits
        // them.
        bar->layout();
        return r;
    }
    Reference<IStatusBar> bar;
    Reference<Host> host;
};

// Field edges found on one row: the shadow of a left edge, the light line of
// a right edge.
std::vector<Edges> edgesOnRow(const Capture& image, int y, int from, int to)
{
    Color shadow = SysColor(COLOR_BTNSHADOW);
    Color light = Color(SysColor(COLOR_BTNFACE)).brightness(140);
    std::vector<Edges> out;
    for (int x = from; x < to; ++x) {
        // A last column of -1 marks a field whose right edge isn't found yet. Each shadow pixel
        // opens a new field, so a stray one shows up as an extra entry.
        if (image.at(x, y) == shadow)
            out.push_back(Edges{x, -1});
        else if (image.at(x, y) == light && !out.empty() && out.back().lastColumn < 0)
            out.back().lastColumn = x;
    }
    return out;
}

void PrintTo(const Edges& e, std::ostream* out) { *out << "[" << e.left << ".." << e.lastColumn << "]"; }

} // namespace

TEST(StatusBar, TypeQueriesAndSize)
{
    Reference<IStatusBar> bar(createStatusBar());
    EXPECT_EQ(bar->cast(7), static_cast<void*>(bar.get()));
    EXPECT_NE(bar->cast(1), nullptr);
    EXPECT_EQ(bar->computeSize(-1, -1), Point(0, 0));
    EXPECT_EQ(bar->computeSize(120, -1), Point(120, 0));
    bar->addField(1);
    bar->addField(2);
    Point x = guiTextSize("X");
    // m is added once per field and once for the bar. If getEMSize gives 1 and an X is 7 x 13, m
    // is 6 and two fields give 32 x 19.
    int m = 2 * getEMSize(0.1f) + 4;
    EXPECT_EQ(bar->computeSize(-1, -1), Point((x.x + m) * 2 + m, x.y + m));
    EXPECT_EQ(bar->computeSize(1000, -1), Point(1000, x.y + m));
}

TEST(StatusBar, FieldsShareTheWidthByWeight)
{
    struct Case {
        const char* what;
        std::vector<unsigned int> weights; // set with setFieldWeight
        int width;
        Insets margins;
        std::vector<unsigned int> removed;
        std::vector<unsigned int> kept; // weights of the fields left
    } cases[] = {
        {"three of the default weight in 303", {6, 6, 6}, 303, Insets(), {}, {6, 6, 6}},
        {"three of the default weight in 600", {6, 6, 6}, 600, Insets(), {}, {6, 6, 6}},
        {"1:2:3 in 400", {1, 2, 3}, 400, Insets(), {}, {1, 2, 3}},
        {"1:2:3 in 251", {1, 2, 3}, 251, Insets(), {}, {1, 2, 3}},
        {"2:1 inside margins", {2, 1}, 500, Insets(6, 3, 6, 3), {}, {2, 1}},
        {"a field removed", {3, 9, 1}, 400, Insets(), {2}, {3, 1}},
        {"one field", {4}, 300, Insets(), {}, {4}},
    };
    Bar b;
    for (const Case& c : cases) {
        // The cases share one window, so the fields of the case before are dropped first.
        b.bar->removeAllFields();
        for (size_t i = 0; i < c.weights.size(); ++i) {
            // Ids are index + 1, so removing 2 from weights 3, 9, 1 leaves 3 and 1.
            b.bar->addField(static_cast<unsigned int>(i + 1));
            b.bar->setFieldWeight(static_cast<unsigned int>(i + 1), c.weights[i]);
        }
        for (unsigned int id : c.removed)
            b.bar->removeField(id);
        b.bar->setMargins(c.margins);
        Rect r = b.place(c.width);
        Capture image(b.host);
        int innerWidth = c.width - c.margins.left - c.margins.right;
        // Row 15 is the middle of the bar, clear of the top edges, which have the same shadow
        // colour. Scanning 20 columns past the bar also catches edges drawn beyond it. For 2:1 in
        // 500 with margins of 6, the inner 488 give 6..324 and 327..492.
        EXPECT_EQ(edgesOnRow(image, r.top + 15, 0, c.width + 20), expectedEdges(c.kept, c.margins.left, innerWidth))
            << c.what;
        // The fields' top edges run along the top margin.
        EXPECT_EQ(image.at(c.margins.left + 2, r.top + c.margins.top), SysColor(COLOR_BTNSHADOW)) << c.what;
        if (c.margins.top > 0) {
            EXPECT_EQ(image.at(c.margins.left + 2, r.top + c.margins.top - 1), SysColor(COLOR_BTNFACE)) << c.what;
        }
    }
}

TEST(StatusBar, WeightsSummingToZeroShareTheWidthEvenly)
{
    Bar b;
    for (unsigned int id = 1; id <= 3; ++id) {
        b.bar->addField(id);
        b.bar->setFieldWeight(id, 0);
    }
    Rect r = b.place(303);
    Capture image(b.host);
    // Weights of 1 stand for the even split, as expectedEdges can't divide by a sum of 0.
    EXPECT_EQ(edgesOnRow(image, r.top + 15, 0, 320), expectedEdges({1, 1, 1}, 0, 303));
}

TEST(StatusBar, TextsInTheirColoursStayInTheirFields)
{
    Bar b;
    b.bar->addField(1);
    b.bar->addField(2);
    b.bar->setFieldColor(1, Color(255, 0, 0));
    b.bar->setFieldColor(7, Color(0, 0, 255)); // no such field
    b.bar->setFieldText(1, string("Connected to 192.168.88.1 as admin, uptime 3 days 4 hours"));
    b.bar->setFieldText(2, string("Safe Mode"));
    Rect r = b.place(300);
    std::vector<Edges> fields = expectedEdges({6, 6}, 0, 300);
    Capture image(b.host);
    Color red(255, 0, 0);
    EXPECT_GT(image.count(Rect(fields[0].left, r.top, fields[0].lastColumn, r.bottom), red), 10);
    // The cut text ends inside its own field.
    EXPECT_EQ(image.count(Rect(fields[0].lastColumn, r.top, 320, r.bottom), red), 0);
    EXPECT_GT(image.count(Rect(fields[1].left, r.top, fields[1].lastColumn, r.bottom), Color(0, 0, 0)), 10);
}

TEST(StatusBar, CutTextsAreOfferedAsTooltips)
{
    Bar b;
    for (unsigned int id = 1; id <= 3; ++id)
        b.bar->addField(id);
    std::string longText = "Connected to 192.168.88.1 as admin, uptime 3 days 4 hours";
    b.bar->setFieldText(1, string(longText.c_str()));
    b.bar->setFieldText(2, string("OK"));
    Rect r = b.place(303);
    std::vector<Edges> fields = expectedEdges({6, 6, 6}, 0, 303);
    int y = r.top + 15;
    Reference<IWindow> tip(b.bar->getTooltipWindow(Point(fields[0].left + 10, y)));
    ASSERT_NE(tip.get(), nullptr);
    // The tooltip is made for the whole text.
    EXPECT_GE(tip->computeSize(-1, -1).x, guiTextSize(longText.c_str()).x);
    EXPECT_EQ(b.bar->getTooltipWindow(Point(fields[1].left + 10, y)), nullptr);
    EXPECT_EQ(b.bar->getTooltipWindow(Point(fields[2].left + 10, y)), nullptr); // empty
    // The bar's second row is outside the hit area, though the column is right for the cut field.
    EXPECT_EQ(b.bar->getTooltipWindow(Point(fields[0].left + 10, r.top + 1)), nullptr);
    EXPECT_EQ(b.bar->getTooltipWindow(Point(fields[0].lastColumn + 2, y)), nullptr); // the gap

    // A text just too wide for its field counts as cut; the status text
    // handle sets it.
    Reference<IStatusText> status(createStatusText(b.bar, 2));
    std::string text = "W";
    // A text counts as cut from the field's width less 4: a field of 98 has 94, so the loop stops
    // at the first run of W that is 94 or wider.
    int room = fields[1].lastColumn + 1 - fields[1].left - 4;
    while (guiTextSize(text.c_str()).x < room)
        text += "W";
    status->setText(string(text.c_str()));
    Reference<IWindow> second(b.bar->getTooltipWindow(Point(fields[1].left + 10, y)));
    EXPECT_NE(second.get(), nullptr);
    // One letter less fits.
    ASSERT_GT(text.size(), 1u);
    // At least one letter must remain, as an empty text gives no tooltip either and the last check
    // would prove nothing.
    text.pop_back();
    status->setText(string(text.c_str()));
    EXPECT_EQ(b.bar->getTooltipWindow(Point(fields[1].left + 10, y)), nullptr);
}

TEST(StatusBar, DoubleClickTellsTheFieldsListener)
{
    Bar b;
    b.bar->addField(1);
    b.bar->addField(2);
    Reference<Recorder> recorder(new Recorder());
    Reference<Recorder> other(new Recorder());
    b.bar->setFieldListener(2, recorder);
    b.bar->setFieldListener(9, other); // no such field
    Rect r = b.place(400);
    std::vector<Edges> fields = expectedEdges({6, 6}, 0, 400);
    Point onSecond(fields[1].left + 20, r.top + 15);
    Point onFirst(fields[0].left + 20, r.top + 15);
    sendMouse(b.host, WM_LBUTTONDBLCLK, onSecond);
    ASSERT_EQ(recorder->events.size(), 1u);
    WindowEvent* event = static_cast<WindowEvent*>(recorder->events[0].get());
    EXPECT_EQ(event->getWindow(), static_cast<IWindow*>(b.bar.get()));
    // 515 is WM_LBUTTONDBLCLK, the message sent above.
    EXPECT_EQ(event->getCode(), 515u);
    EXPECT_EQ(event->getArgument(), 0u);
    sendMouse(b.host, WM_LBUTTONDBLCLK, onFirst);
    // Called directly to see the return value: a double click in the gap is reported as handled
    // but reaches no listener.
    EXPECT_TRUE(b.bar->onLButtonDblClick(0, Point(fields[0].lastColumn + 1, r.top + 15))); // the gap
    EXPECT_EQ(recorder->events.size(), 1u);
    EXPECT_TRUE(other->events.empty());

    // Removing a listener that isn't the field's changes nothing, so the next double click still
    // arrives as the second event; once the right one is removed, the count stays at 2.
    b.bar->removeFieldListener(2, other); // not its listener
    sendMouse(b.host, WM_LBUTTONDBLCLK, onSecond);
    EXPECT_EQ(recorder->events.size(), 2u);
    b.bar->removeFieldListener(2, recorder);
    sendMouse(b.host, WM_LBUTTONDBLCLK, onSecond);
    EXPECT_EQ(recorder->events.size(), 2u);
    b.bar->removeAllFields();
    EXPECT_FALSE(b.bar->getTooltipWindow(onSecond));
}
