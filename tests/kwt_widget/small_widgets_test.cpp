// Separator, header, meter and number bar: sizes from the measured em,
// lines and colours read back from a capture, the header's one click
// listener, the meter's lit segments and the number bar's history.
#include <gtest/gtest.h>

#include <string>

#include "kwt/gdi/dpi.h"
#include "kwt/panes/field_table.h"
#include "kwt/widget/header.h"
#include "kwt/widget/meter.h"
#include "kwt/widget/number_bar.h"
#include "kwt/widget/separator.h"
#include "kwt/widget/tooltip.h"
#include "tests/kwt_widget/widget_board.h"

namespace {

// Serves as a child whose size is known in advance: it answers the size it was built with,
// whatever it is offered, so the header's sums can be checked exactly. Apart from the death test,
// the tests here compare computed sizes with expected numbers, place the widgets on a Board, then
// read pixels through a Capture or post mouse messages, and clear the board at the end.
class Fixed : public IWindow {
public:
    explicit Fixed(Point size) : size(size) {}
    void realize(IWindow* parent) override { createLightweight(parent); }
    Point computeSize(int, int) override { return size; }
    Point size;
};

TEST(Separator, SizesAndEtchedLines)
{
    // Two one-pixel lines with a margin of 0.1 em on either side.
    const int thick = 2 * getEMSize(0.1f) + 2;
    const struct {
        bool vertical;
        Point offered, expected;
    } cases[] = {
        {true, Point(50, 80), Point(thick, 80)},
        {true, Point(50, -1), Point(thick, 0)},
        {false, Point(120, 9), Point(120, thick)},
        {false, Point(-7, 9), Point(0, thick)},
    };
    // Only the extent along the line is taken from the offer, and a negative one becomes 0. Across
    // the line the thickness wins: a vertical separator offered 50 x 80 answers thick x 80.
    for (const auto& c : cases) {
        Reference<Separator> s(createSeparator(c.vertical));
        EXPECT_EQ(c.expected, s->computeSize(c.offered.x, c.offered.y)) << c.vertical;
    }

    Reference<Board> board = showBoard();
    Reference<Separator> across(createSeparator(false)), down(createSeparator(true));
    place(board, across, Rect(10, 10, 210, 10 + thick));
    place(board, down, Rect(250, 10, 250 + thick, 110));
    Capture shot(board);
    const Color face = sys(COLOR_BTNFACE);
    // The margin comes first, so the two lines lie at offsets e and e + 1. Their shades are
    // derived from the button face and so follow the system colours.
    const int e = getEMSize(0.1f);
    EXPECT_EQ(face.brightness(150), shot.at(100, 10 + e));
    EXPECT_EQ(face.brightness(80), shot.at(100, 10 + e + 1));
    EXPECT_EQ(face.brightness(150), shot.at(250 + e, 50));
    EXPECT_EQ(face.brightness(80), shot.at(250 + e + 1, 50));
    clearBoard(board);
}

TEST(Header, SizesLayoutAndClicks)
{
    Reference<Header> header(createHeader(string("Status")));
    const Point hd(guiTextSize(" Status ").x + 8, getEMSize(1.1f));
    EXPECT_EQ(hd, header->headingSize());
    // Without a child the header is 8 wider than its heading and has no bottom margin. With one,
    // 0.5 em is added below the child, and an offered width of 500 beats the child's 300.
    EXPECT_EQ(Point(hd.x + 8, hd.y), header->computeSize(-1, -1));
    Reference<Fixed> child(new Fixed(Point(300, 40)));
    header->add(child);
    EXPECT_EQ(Point(300, 40 + hd.y + getEMSize(0.5f)), header->computeSize(-1, -1));
    EXPECT_EQ(Point(500, 40 + hd.y + getEMSize(0.5f)), header->computeSize(500, -1));
    EXPECT_EQ(nullptr, header->cast(IFieldTable::TYPE_ID));

    Reference<Board> board = showBoard();
    place(board, header, Rect(10, 10, 410, 150));
    EXPECT_EQ(Rect(10, 10 + hd.y, 410, 150 - getEMSize(0.5f)), child->getBounds());
    Reference<Recorder> clicks(new Recorder());
    header->setClickListener(clicks);
    // Both clicks go to the board's window in its coordinates, where y = 12 lies 2 pixels inside
    // the band. They are only queued here, so nothing is counted until pumpPending runs.
    PostMessageA(board->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 12));
    PostMessageA(board->getHandle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 12));
    PostMessageA(board->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 12));
    PostMessageA(board->getHandle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 120)); // released below the band
    pumpPending();
    EXPECT_EQ(1u, clicks->events.size());
    header->removeClickListener(new Recorder()); // not the one set: nothing happens
    header->removeClickListener(clicks);
    // This works only if the removal freed the single slot: setting a listener over one still held
    // ends the program, as the death test shows.
    header->setClickListener(clicks);

    // Without a text there is no band: the child takes the whole area and
    // clicks never reach the listener.
    Reference<Header> bare(createHeader(string()));
    Reference<Fixed> inner(new Fixed(Point(100, 30)));
    bare->add(inner);
    place(board, bare, Rect(10, 200, 410, 300));
    // The bottom margin of 0.5 em stays even when there is no band.
    EXPECT_EQ(Rect(10, 200, 410, 300 - getEMSize(0.5f)), inner->getBounds());
    Reference<Recorder> none(new Recorder());
    bare->setClickListener(none);
    // One pixel below the top edge, where a heading would have taken the click.
    PostMessageA(board->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 201));
    PostMessageA(board->getHandle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 201));
    pumpPending();
    EXPECT_EQ(0u, none->events.size());
    clearBoard(board);
}

TEST(HeaderDeathTest, ASecondClickListenerStopsTheProgram)
{
    // The block runs in a child process, so the test program itself survives. The empty pattern
    // accepts whatever the dying process prints.
    EXPECT_DEATH(
        {
            Reference<Header> header(createHeader(string("Twice")));
            header->setClickListener(new Recorder());
            header->setClickListener(new Recorder());
        },
        "");
}

TEST(Meter, LightsSegmentsFromTheBottom)
{
    Reference<Meter> meter(createMeter());
    const Point size(getEMSize(1.0f) - 1, getEMSize(1.0f) + 1);
    EXPECT_EQ(size, meter->computeSize(500, 500));
    Reference<Board> board = showBoard();
    place(board, meter, Rect(Point(20, 20), size));
    const Rect r(21, 21, 20 + size.x - 1, 20 + size.y - 1);
    // The frame takes one pixel on each side and a segment is three rows high. An em of 13, for
    // example, makes the meter 14 high and r 12 high, which gives 4 segments.
    const int segments = r.height() / 3;
    const Color lit(66, 223, 66), unlit(49, 109, 25);
    const struct {
        unsigned int percent;
        int lit;
    } levels[] = {{0, 0}, {1, 1}, {50, segments / 2}, {100, segments}, {150, segments}};
    // 1 percent still lights one segment, half of an odd count rounds down (5 segments light 2),
    // and 150 counts as 100.
    for (const auto& l : levels) {
        meter->setLevel(l.percent);
        Capture shot(board);
        int count = 0;
        // Segments fill upwards while rows count downwards, hence the reversed index: with 4
        // segments, s = 0 reads row 10 of the inside and s = 3 reads row 1.
        for (int s = 0; s < segments; ++s) {
            // The middle row of segment s, counted from the bottom.
            const Color c = shot.at(r.left + 1, r.top + (segments - 1 - s) * 3 + 1);
            EXPECT_TRUE(c == lit || c == unlit) << l.percent;
            count += c == lit;
        }
        EXPECT_EQ(l.lit, count) << l.percent << "%";
    }
    // The level is still 150 here, so the gap has to show even in a fully lit meter.
    EXPECT_EQ(Color(49, 81, 25), Capture(board).at(r.left + 1, r.top)); // the gap line
    // Until a text is set the meter offers no tooltip window.
    EXPECT_EQ(nullptr, meter->getTooltipWindow(Point(21, 21)));
    meter->setTooltip(string("CPU"));
    Reference<IWindow> tip(meter->getTooltipWindow(Point(21, 21)));
    EXPECT_NE(nullptr, tip.get());
    clearBoard(board);
}

TEST(NumberBar, HistoryColumnsAndTooltip)
{
    vector<unsigned int> limits;
    limits.add(20);
    limits.add(60);
    vector<string> names;
    names.add(string("low"));
    names.add(string("mid"));
    vector<Color> colours;
    colours.add(Color(0, 160, 0));
    colours.add(Color(220, 160, 0)); // one short of the bands: the last serves above 60
    // The limits make three bands but only two have names, so 10 reads as "low" while 90 leaves
    // the brackets empty.
    Reference<NumberBar> bar(createNumberBar(string("Signal"), 0, 0, 100, limits, names, colours));
    EXPECT_EQ(guiTextSize("Signal") + Point(4, 6), bar->computeSize(0, 0));
    EXPECT_EQ(Point(300, guiTextSize("Signal").y + 6), bar->computeSize(300, 0));
    // With no value added yet there is no band to name, so no brackets follow the text.
    EXPECT_EQ(std::string("Signal"), bar->tooltipText().c_str());

    // These are 101 values for a history that holds 100: the 0 is pushed out and 1 becomes the
    // oldest.
    for (unsigned int v = 0; v < 101; ++v)
        bar->addValue(v);
    ASSERT_EQ(100u, bar->getValues().size());
    EXPECT_EQ(1u, bar->getValues()[0]); // the oldest went
    bar->addValue(10);
    EXPECT_EQ(std::string("Signal (low)"), bar->tooltipText().c_str());
    bar->addValue(90);
    EXPECT_EQ(std::string("Signal ()"), bar->tooltipText().c_str()); // above every threshold
    bar->addValue(0xFFFFFFFF);                                       // a gap
    bar->addValue(100);

    Reference<Board> board = showBoard();
    place(board, bar, Rect(10, 10, 310, 40));
    Capture shot(board);
    // The newest column stands here and older ones step 4 pixels to the left: 100 at right, the
    // gap at right - 4, 90 at right - 8 and 10 at right - 12. Sampling 2 pixels above the bottom
    // lets even the short column of 10 be seen.
    const int right = 310 - 3 - getEMSize(0.3f);
    const int bottom = 40 - 3;
    // The newest (100) fills the inner height; the gap draws nothing; 90
    // uses the last colour; all columns stand on the same line.
    EXPECT_EQ(Color(220, 160, 0), shot.at(right + 1, bottom - 2));
    // This point is 4 pixels below the bar's top edge, so a much shorter column would not reach
    // it.
    EXPECT_EQ(Color(220, 160, 0), shot.at(right + 1, 10 + 4));
    EXPECT_EQ(sys(COLOR_BTNFACE), shot.at(right - 4 + 1, bottom - 2));
    EXPECT_EQ(Color(220, 160, 0), shot.at(right - 8 + 1, bottom - 2));
    EXPECT_EQ(Color(0, 160, 0), shot.at(right - 12 + 1, bottom - 2));
    EXPECT_EQ(sys(COLOR_BTNHIGHLIGHT), shot.at(309, 25)); // the sunken frame
    EXPECT_EQ(sys(COLOR_BTNSHADOW), shot.at(10, 25));

    // A maximum of 0 and no colours at all still draw.
    Reference<NumberBar> odd(createNumberBar(string("W"), 4, -50, 0, limits, vector<string>(), vector<Color>()));
    // Both values lie above the maximum of 0. The newest is still drawn, in a fallback colour
    // because the list is empty.
    odd->addValue(10);
    odd->addValue(80);
    place(board, odd, Rect(10, 60, 310, 90));
    Capture second(board);
    EXPECT_EQ(Color(63, 187, 239), second.at(310 - 3 - getEMSize(0.3f) + 1, 90 - 3 - 2));
    EXPECT_EQ(std::string("W ()"), odd->tooltipText().c_str());
    clearBoard(board);
}

} // namespace
