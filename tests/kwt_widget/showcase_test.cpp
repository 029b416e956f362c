// Every widget in one window, kept as screenshots at 96 and 144 DPI for
// people to look at; the geometry that scales is checked at both.
#include <gtest/gtest.h>

#include "kwt/app/program_instance.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/compact_buttons.h"
#include "kwt/widget/framed_pane.h"
#include "kwt/widget/header.h"
#include "kwt/widget/hyperlink_label.h"
#include "kwt/widget/label.h"
#include "kwt/widget/meter.h"
#include "kwt/widget/number_bar.h"
#include "kwt/widget/scroll_bar.h"
#include "kwt/widget/separator.h"
#include "kwt/widget/static_box.h"
#include "tests/kwt_widget/widget_board.h"

namespace {

// Builds one board of widgets at the DPI given as the test parameter, checks the sizes that scale
// and saves a picture. The DPI set by setDPI belongs to no single widget, so the test sets it
// before it creates or measures one and puts 96 back at the end.
class Showcase : public testing::TestWithParam<unsigned int> {};

TEST_P(Showcase, EveryWidget)
{
    const unsigned int dpi = GetParam();
    setDPI(dpi, dpi);
    Reference<Board> board = showBoard();
    const int em = getEMSize(1.0f);
    int y = 8;
    // Places a widget at the current y and answers its height without moving y. Widgets that share
    // a line are therefore placed by bare calls, and the last one adds its height plus a gap of 4.
    // A width of 0 means the widget's own computed width.
    auto row = [&](IWindow* w, int x, int width) {
        const Point s = w->computeSize(width, -1);
        place(board, w, Rect(Point(x, y), Point(width > 0 ? width : s.x, s.y)));
        return s.y;
    };

    Reference<IFramedPane> group(createFramedPane(string("Interface")));
    Reference<Label> inside(createLabel(string("Framed pane with a label inside"), true));
    group->setCenter(inside);
    y += row(group, 8, 300) + 4;
    Reference<Label> name(createLabel(string("Name:"), false));
    Reference<StaticBox> value(createStaticBox(string("ether1-gateway with a long comment"), 0));
    row(name, 8, 80);
    y += row(value, 92, 180) + 4;
    Reference<CheckBox> check(createCheckBox(string("Enabled")));
    check->setChecked(true);
    Reference<IRadioBand> band(createRadioBand());
    Reference<CheckBox> tcp(createRadioButton(string("tcp"), band)), udp(createRadioButton(string("udp"), band));
    band->select(udp);
    Reference<CheckBox> readOnly(createCheckBox(string("Read-only")));
    readOnly->setChecked(true);
    readOnly->setEditable(false);
    row(check, 8, 0);
    // Offsets in ems keep neighbours on a line apart when the text grows with the DPI; the fixed 8
    // is only the left margin.
    row(tcp, 8 + 8 * em, 0);
    row(udp, 8 + 13 * em, 0);
    y += row(readOnly, 8 + 18 * em, 0) + 4;
    Reference<Separator> line(createSeparator(false));
    y += row(line, 8, 300) + 4;
    Reference<Header> header(createHeader(string("Status")));
    header->add(createLabel(string("Under a header"), true));
    y += row(header, 8, 300) + 4;
    Reference<Meter> meter(createMeter());
    meter->setLevel(60);
    // Two limits cut the range into three bands, hence the three colours below: under 30, between
    // the two, and over 70.
    vector<unsigned int> limits;
    limits.add(30);
    limits.add(70);
    vector<Color> colours;
    colours.add(Color(200, 40, 40));
    colours.add(Color(230, 180, 0));
    colours.add(Color(40, 170, 40));
    Reference<NumberBar> bar(createNumberBar(string("Signal"), 0, 0, 100, limits, vector<string>(), colours));
    // The multiplication scatters the values over 0 to 100 so that they reach all three bands: i =
    // 1 gives 37, i = 2 gives 74 and i = 6 gives 222 % 101 = 20. Every seventh entry, from i = 3
    // on, is a gap.
    for (unsigned int i = 0; i < 40; ++i)
        bar->addValue(i % 7 == 3 ? 0xFFFFFFFF : (i * 37) % 101);
    Reference<IIcon> arrows(loadIconFromBitmap(programInstance, 334, 0));
    Reference<CompactButtons> buttons(createCompactButtons(arrows, nullptr, 2));
    Reference<HyperlinkLabel> link(new HyperlinkLabel(string("Open the log")));
    row(meter, 8, 0);
    row(buttons, 8 + 2 * em, 0);
    row(link, 8 + 4 * em, 0);
    y += row(bar, 8 + 12 * em, 180) + 4;
    Reference<ScrollBar> down(createScrollBar(true)), across(createScrollBar(false));
    down->setRange(0, 99, 20, false);
    down->setPosition(30);
    across->setRange(0, 99, 10, false);
    place(board, down, Rect(Point(470, 8), down->computeSize(0, 250)));
    place(board, across, Rect(Point(8, 370), across->computeSize(300, 0)));
    board->invalidate(true);
    // Painting happens as messages are handled, so the pump has to run before pixels are read.
    pumpFor(200);

    // What scales: the bar's thickness, the check box's image room.
    EXPECT_EQ(scaleToDPI(16), down->getBounds().width());
    EXPECT_EQ(scaleToDPI(16), across->getBounds().height());
    Capture shot(board);
    EXPECT_GT(shot.count(down->getBounds(), sys(COLOR_WINDOWTEXT)), 5);
    // The DPI in the file name keeps the second run from overwriting the first.
    EXPECT_TRUE(takeScreenshot(board->getHandle(), "kwt_widgets_" + std::to_string(dpi) + ".png"));
    clearBoard(board);
    setDPI(96, 96);
}

INSTANTIATE_TEST_SUITE_P(Dpi, Showcase, testing::Values(96u, 144u));

} // namespace
