// The framed pane, labels, static box, hyperlink label and filler: sizes
// from the measured em, frames and lines read back from an off-screen
// capture, the static box's selection and copies through the clipboard.
#include <gtest/gtest.h>

#include <string>

#include "kwt/gdi/dpi.h"
#include "kwt/panes/field_table.h"
#include "kwt/widget/clipboard_text.h"
#include "kwt/widget/framed_pane.h"
#include "kwt/widget/hyperlink_label.h"
#include "kwt/widget/label.h"
#include "kwt/widget/static_box.h"
#include "kwt/widget/static_text.h"
#include "kwt/widget/tooltip.h"
#include "tests/kwt_widget/widget_board.h"

namespace {

// A child that answers a fixed size and remembers what it was offered.
class Sized : public IWindow {
public:
    // The size passed in is the one every computeSize call answers, so a test knows the child's
    // contribution in advance.
    explicit Sized(Point size) : size(size) {}
    void realize(IWindow* parent) override { createLightweight(parent); }
    // Keeps the offer before answering, and the answer ignores it. A test can therefore check
    // separately what the container passed down and what it made of the child's size.
    Point computeSize(int w, int h) override
    {
        offered = Point(w, h);
        return size;
    }
    Point size;
    // Holds the latest offer only, since a second computeSize overwrites the first.
    Point offered;
};

// A center that is also a field table: it asks for a label column of 30 and records the width it
// is given, so both directions of the pane's forwarding can be read.
class SizedTable : public Sized, public IFieldTable {
public:
    SizedTable() : Sized(Point(50, 20)) {}
    // The result is a void pointer, so the conversion to IFieldTable has to happen here. With two
    // bases that subobject need not start where the object does, and a caller casting the raw
    // address back would use the wrong one. Other ids go on to Sized.
    void* cast(unsigned int id) override
    {
        return id == IFieldTable::TYPE_ID ? static_cast<IFieldTable*>(this) : Sized::cast(id);
    }
    unsigned int minimumColumnWidth() override { return 30; }
    void setColumnWidth(unsigned int w) override { imposed = w; }
    // Starts at a width no test expects, so a setColumnWidth that never arrives cannot pass for a
    // real one.
    unsigned int imposed = 12345;
};

std::string clipboardText()
{
    string text;
    if (!readClipboardText(nullptr, &text))
        return "<none>";
    // The explicit length keeps a zero byte inside the text from cutting the result short and
    // hiding a difference.
    return std::string(text.c_str(), text.length());
}

std::string tooltipText(IWindow* tip)
{
    if (!tip)
        return "<none>";
    // The cast result is used without a check, so the window passed in must answer id 2 with a
    // Tooltip.
    Tooltip* t = static_cast<Tooltip*>(tip->cast(2));
    std::string all;
    for (uint32_t i = 0; i < t->getLines().size(); ++i)
        all += (i ? "\n" : "") + std::string(t->getLines()[i].c_str());
    // Taken last: the lines are already copied into the string when this reference is released on
    // return.
    Reference<IWindow> drop(tip);
    return all;
}

TEST(FramedPane, PreferredSizes)
{
    Reference<IFramedPane> probe(createFramedPane(string("Group")));
    const Point hd = probe->getHeadingSize();
    // The title is measured with a space on both sides, then 8 pixels are added.
    EXPECT_EQ(guiTextSize(" Group ").x + 8, hd.x);
    EXPECT_EQ(getEMSize(1.1f), hd.y);
    Reference<IFramedPane> empty(createFramedPane(string()));
    // An empty title still measures its two spaces, so the heading never shrinks to the 8 pixels
    // alone.
    EXPECT_EQ(guiTextSize("  ").x + 8, empty->getHeadingSize().x);

    // What the pane takes around its center: 6 left and 5 right make 11 across, and 6 above and 5
    // below plus the heading make the height. The layout test further down checks the same insets
    // one by one.
    const Point pad(11, 11 + hd.y);
    struct Case {
        bool center;
        Point offered;
        Point expected;
        // Compared only in the cases with a center, as the child is not attached in the others.
        Point centerOffered;
    };
    // With a center, an offer of 400 by 200 reaches the child as 389 by 189 less the heading. The
    // pane then answers the full 389 wide but only the child's 50 plus the padding high. Offers of
    // -1, 0 and 16384 reach the child unreduced, and 5 by 5 is held at zero instead of going
    // negative. In those cases the width is the larger of the heading and 100 + 11.
    const Case cases[] = {
        {false, Point(-1, -1), Point(hd.x + 8, hd.y), Point()},
        {false, Point(500, 300), Point(500 - pad.x, 300 - pad.y), Point()},
        {true, Point(-1, -1), Point(hd.x > 100 + pad.x ? hd.x : 100 + pad.x, 50 + pad.y), Point(-1, -1)},
        {true, Point(0, 16384), Point(hd.x > 100 + pad.x ? hd.x : 100 + pad.x, 50 + pad.y), Point(0, 16384)},
        {true, Point(400, 200), Point(400 - pad.x, 50 + pad.y), Point(400 - pad.x, 200 - pad.y)},
        {true, Point(5, 5), Point(hd.x > 100 + pad.x ? hd.x : 100 + pad.x, 50 + pad.y), Point(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offered " << c.offered.x << "," << c.offered.y << " center " << c.center);
        Reference<IFramedPane> pane(createFramedPane(string("Group")));
        // A new child for each case, so an offer recorded earlier cannot satisfy a later check.
        Reference<Sized> child(new Sized(Point(100, 50)));
        if (c.center)
            pane->setCenter(child);
        const Point got = pane->computeSize(c.offered.x, c.offered.y);
        EXPECT_EQ(c.expected, got);
        if (c.center) {
            EXPECT_EQ(c.centerOffered, child->offered);
        }
    }
}

TEST(FramedPane, LabelColumnsPassThroughToAFieldTableCenter)
{
    Reference<IFramedPane> plain(createFramedPane(string("A")));
    plain->setCenter(new Sized(Point(10, 10)));
    // A center that is no field table makes the pane deny being one too, and its column width is
    // 0.
    EXPECT_EQ(nullptr, plain->cast(IFieldTable::TYPE_ID));
    EXPECT_EQ(0u, plain->minimumColumnWidth());
    EXPECT_NE(nullptr, plain->cast(6));

    Reference<IFramedPane> pane(createFramedPane(string("A")));
    Reference<SizedTable> table(new SizedTable());
    pane->setCenter(table);
    // The pane answers with its own interface and not the table's, which lets it add its margin to
    // the widths on their way through.
    EXPECT_EQ(static_cast<IFieldTable*>(pane.get()), pane->cast(IFieldTable::TYPE_ID));
    // The margin is 6 + 2 = 8, added going up (30 becomes 38) and taken off going down (100
    // becomes 92).
    EXPECT_EQ(30u + 6 + 2, pane->minimumColumnWidth());
    pane->setColumnWidth(100);
    EXPECT_EQ(92u, table->imposed);
    pane->setColumnWidth(5); // narrower than the margin: never negative
    // The widths are unsigned, so a plain 5 - 8 would wrap to a huge column instead of stopping at
    // 0.
    EXPECT_EQ(0u, table->imposed);
}

TEST(FramedPane, DrawsItsEtchedLineAndShowsTheTopOnlyWithTheCenter)
{
    Reference<Board> board = showBoard();
    Reference<IFramedPane> pane(createFramedPane(string("Interface")));
    Reference<Sized> center(new Sized(Point(100, 50)));
    Reference<Sized> top(new Sized(Point(14, 14)));
    pane->setCenter(center);
    pane->setTop(top);
    place(board, pane, Rect(10, 10, 410, 150));
    EXPECT_TRUE(top->isVisible());
    // The heading row is as high as the taller of the title line and the 14-pixel top window.
    const int h = getEMSize(1.1f) > 14 ? getEMSize(1.1f) : 14;
    EXPECT_EQ(Rect(10 + 6, 10 + 6 + h, 410 - 5, 150 - 5), center->getBounds());
    // The top window keeps its own size, starts 8 pixels in from the pane's left edge and is
    // centered vertically in the heading row.
    EXPECT_EQ(Rect(Point(18, 10 + (h - 14) / 2), Point(14, 14)), top->getBounds());

    const Rect f = pane->getFrameRect();
    // The frame's upper line runs through the middle of the heading row, not along the pane's top
    // edge.
    EXPECT_EQ(10 + h / 2, f.top);
    Capture shot(board);
    // Etched: a shadow line with a highlight under it, right of the title.
    EXPECT_EQ(sys(COLOR_BTNSHADOW), shot.at(380, f.top));
    EXPECT_EQ(sys(COLOR_BTNHIGHLIGHT), shot.at(380, f.top + 1));
    // The line is taken out behind the top window.
    EXPECT_EQ(sys(COLOR_BTNFACE), shot.at(10 + 8, f.top));

    center->setVisible(false);
    // The top's visibility is read after a new layout pass, where it follows the center's.
    pane->layout();
    EXPECT_FALSE(top->isVisible());
    clearBoard(board);
}

TEST(Label, PreferredSizesAndTooltips)
{
    // The label adds one getEMSize(0.1f) + 2 above the text and one below. The baseline check
    // takes off only the lower one.
    const int extra = 2 * getEMSize(0.1f) + 4;
    const Point name = guiTextSize("Name");
    // An offered width of 0 gives the text's width plus 1, while 300 is taken as it is. Empty text
    // is measured as "X", so the label keeps a line's height.
    const struct {
        const char* text;
        int offered;
        Point expected;
    } cases[] = {
        {"Name", 0, Point(name.x + 1, name.y + extra)},
        {"Name", 300, Point(300, name.y + extra)},
        {"", 0, Point(guiTextSize("X").x + 1, guiTextSize("X").y + extra)},
    };
    for (const auto& c : cases) {
        Reference<Label> label(createLabel(string(c.text), false));
        EXPECT_EQ(c.expected, label->computeSize(c.offered, -1)) << c.text << " " << c.offered;
        EXPECT_EQ(c.expected.y - (getEMSize(0.1f) + 2), label->getBaseline(0));
    }

    Reference<Board> board = showBoard();
    Reference<Label> fits(createLabel(string("Address"), false));
    Reference<Label> cut(createLabel(string("A rather long field name that is cut"), true));
    place(board, fits, Rect(10, 10, 200, 40));
    place(board, cut, Rect(10, 50, 60, 80));
    EXPECT_EQ(std::string("Address"), fits->getText().c_str());
    EXPECT_EQ("<none>", tooltipText(fits->getTooltipWindow(Point(20, 20))));
    EXPECT_NE(fits->getText(), cut->getText());
    // Fifty pixels cannot hold this text, so the tip has to supply all of it.
    EXPECT_EQ("A rather long field name that is cut", tooltipText(cut->getTooltipWindow(Point(20, 60))));
    // The expected side is converted to IStatic first because cast returns the address of that
    // base, which may differ from the label's own.
    EXPECT_EQ(static_cast<IStatic*>(cut.get()), cut->cast(6));
    EXPECT_EQ(nullptr, cut->cast(107));
    clearBoard(board);
}

TEST(StaticBox, SizesFrameAndTooltip)
{
    const int e = getEMSize(0.1f);
    const Insets in(e + 2, e + 1, e + 2, e + 2);
    Reference<StaticBox> twelve(createStaticBox(string("short"), 12));
    // The expected height comes from the result itself, so only the width is checked: twelve times
    // "W" plus the insets, whatever the text "short" measures.
    EXPECT_EQ(Point(12 * guiTextSize("W").x + in.left + in.right, twelve->computeSize(0, 0).y),
              twelve->computeSize(0, 0));
    Reference<StaticBox> empty(createStaticBox(string(), 0));
    EXPECT_EQ(guiTextSize("X") + in.size(), empty->computeSize(0, 0));
    EXPECT_EQ(empty->computeSize(0, 0).y - in.bottom, empty->getBaseline(0));

    Reference<Board> board = showBoard();
    Reference<StaticBox> box(createStaticBox(string("00:0C:42:12:34:56 on bridge-local, a long value"), 0));
    place(board, box, Rect(20, 20, 120, 44));
    Capture shot(board);
    // Right and bottom are exclusive: a box ending at 120 and 44 has its last column at 119 and
    // its last row at 43. The highlight lies there, and the shadow outline stops one pixel further
    // in.
    EXPECT_EQ(sys(COLOR_BTNHIGHLIGHT), shot.at(119, 30)); // right edge
    EXPECT_EQ(sys(COLOR_BTNHIGHLIGHT), shot.at(60, 43));  // bottom edge
    EXPECT_EQ(sys(COLOR_BTNSHADOW), shot.at(20, 30));     // left of the inner outline
    EXPECT_EQ(sys(COLOR_BTNSHADOW), shot.at(60, 20));     // its top
    EXPECT_EQ(sys(COLOR_BTNSHADOW), shot.at(118, 30));    // its right, inside the highlight
    EXPECT_EQ("00:0C:42:12:34:56 on bridge-local, a long value", tooltipText(box->getTooltipWindow(Point(30, 30))));
    // A provider's text goes under the full text, or alone when the box fits.
    class Source : public ITooltipSource {
    public:
        string tooltipText() override { return string("bridge port"); }
    };
    box->setTooltipProvider(new Source());
    EXPECT_EQ("00:0C:42:12:34:56 on bridge-local, a long value\nbridge port",
              tooltipText(box->getTooltipWindow(Point(30, 30))));
    Reference<StaticBox> fits(createStaticBox(string("ether2"), 0));
    place(board, fits, Rect(20, 60, 220, 84));
    EXPECT_EQ("<none>", tooltipText(fits->getTooltipWindow(Point(30, 70))));
    fits->setTooltipProvider(new Source());
    EXPECT_EQ("bridge port", tooltipText(fits->getTooltipWindow(Point(30, 70))));
    clearBoard(board);
}

TEST(StaticBox, DoubleClickAndEllipsisSelectionsCopyTheFullText)
{
    Reference<Board> board = showBoard();
    const char* full = "ether1-gateway with a comment long enough to be shortened";
    Reference<StaticBox> box(createStaticBox(string(full), 0));
    place(board, box, Rect(20, 20, 160, 44));
    // The rest needs a shortened text. Without an ellipsis, the press near the right edge would
    // test nothing.
    ASSERT_NE(box->getShownText(), string(full));
    // Anchor and caret count characters of the shown text, not of the full one.
    const uint32_t shown = box->getShownText().length();

    // Known contents first, so text left by another test cannot pass for a copy made here.
    putClipboardText(nullptr, "before", 6);
    sendMouse(board, WM_LBUTTONDBLCLK, Point(40, 30));
    EXPECT_EQ(full, clipboardText());
    EXPECT_EQ(0u, box->getAnchor());
    EXPECT_EQ(shown, box->getCaret());

    // Press on the ellipsis, drag left to the third character.
    sendMouse(board, WM_LBUTTONDOWN, Point(157, 30));
    EXPECT_EQ(shown, box->getAnchor());
    const int x0 = 20 + getEMSize(0.1f) + 2;
    // The right edge of "eth", measured from the text's origin inside the left inset. The drag
    // ends one pixel beyond it, which still falls to position 3.
    const int third = x0 + guiTextSize("eth").x;
    sendMouse(board, WM_MOUSEMOVE, Point(third + 1, 30));
    sendMouse(board, WM_LBUTTONUP, Point(third + 1, 30));
    EXPECT_EQ(3u, box->getCaret());
    setModifiers(false, true);
    box->onKeyDown('C', 0);
    setModifiers(false, false);
    // The selection runs from 3 to the end of the shown text. As it includes the ellipsis, the
    // copy continues to the end of the full text, starting "er1-gateway".
    EXPECT_EQ(std::string(full).substr(3), clipboardText());

    // A shorter text clamps the selection; the same text keeps it.
    box->setText(string(full));
    EXPECT_EQ(3u, box->getCaret());
    box->setText(string("ab"));
    // Both ends lay beyond the new length of 2, so they meet there and nothing stays selected.
    EXPECT_EQ(2u, box->getAnchor());
    EXPECT_EQ(2u, box->getCaret());
    clearBoard(board);
}

// A timer callback carries no user data, so the window and the keys reach it through these two
// globals. Both must be set before the timer starts.
HWND menuOwner = nullptr;
const WPARAM* menuKeys = nullptr;

// Runs from the message loop that the open menu keeps going while onRButtonUp has not yet
// returned.
void CALLBACK postMenuKeys(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer repeats until it is killed. Stopping it first makes the keys go out once.
    KillTimer(nullptr, id);
    // The list ends at the first zero.
    for (const WPARAM* k = menuKeys; *k; ++k)
        PostMessageA(menuOwner, WM_KEYDOWN, *k, 0);
}

TEST(StaticBox, CopyAllFromTheMenuCopiesEverythingAndClearsTheSelection)
{
    Reference<Board> board = showBoard();
    Reference<StaticBox> box(createStaticBox(string("192.168.88.1/24 on ether1, a long description"), 0));
    place(board, box, Rect(20, 20, 120, 44));
    putClipboardText(nullptr, "before", 6);
    // VK_UP in a freshly opened menu wraps round to the last item, and VK_RETURN chooses it.
    static const WPARAM keys[] = {VK_UP, VK_RETURN, 0}; // the last item: "Copy All"
    menuOwner = board->getHandle();
    menuKeys = keys;
    // Armed before the click, because the call below comes back only once the menu has closed. The
    // 300 ms leave the menu time to open.
    SetTimer(nullptr, 0, 300, postMenuKeys);
    box->onRButtonUp(0, Point(40, 30));
    EXPECT_EQ("192.168.88.1/24 on ether1, a long description", clipboardText());
    EXPECT_EQ(0u, box->getAnchor());
    EXPECT_EQ(0u, box->getCaret());
    clearBoard(board);
}

TEST(HyperlinkAndFiller, SizesAndClicks)
{
    Reference<IWindow> filler(createStaticText());
    // An offer of -1 counts as no width, while 30 is taken over. The height stays 0 in both cases.
    EXPECT_EQ(Point(0, 0), filler->computeSize(-1, -1));
    EXPECT_EQ(Point(30, 0), filler->computeSize(30, -1));
    EXPECT_EQ(0, filler->getBaseline(20));

    Reference<Board> board = showBoard();
    Reference<HyperlinkLabel> link(new HyperlinkLabel(string("Open the log")));
    // The link keeps to its text's size however much room it is offered.
    EXPECT_EQ(guiTextSize("Open the log"), link->computeSize(500, 500));
    Reference<Recorder> clicks(new Recorder());
    link->setClickListener(clicks);
    place(board, link, Rect(Point(30, 30), link->computeSize(0, 0)));
    Capture idle(board);
    const Rect b = link->getBounds();
    EXPECT_EQ(Color(0, 0, 255), idle.at(b.left + 2, b.bottom - 1)); // the underline
    sendMouse(board, WM_LBUTTONDOWN, Point(b.left + 2, b.top + 2));
    EXPECT_TRUE(link->isPressed());
    // A second capture is needed, as the first still holds the idle colours.
    Capture pressed(board);
    EXPECT_EQ(Color(255, 0, 255), pressed.at(b.left + 2, b.bottom - 1));
    sendMouse(board, WM_LBUTTONUP, Point(400, 300)); // released elsewhere: still a click
    EXPECT_EQ(1u, clicks->events.size());
    clearBoard(board);
}

} // namespace
