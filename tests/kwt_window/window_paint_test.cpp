// A top window with nested lightweight children, laid out and painted: pixels
// read back from an off-screen bitmap, and a screenshot kept for people.
#include <gtest/gtest.h>

#include <stdio.h>

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/icon_sheet.h"
#include "tests/kwt_window/window_fixtures.h"
#include "tests/support/dib_canvas.h"

namespace {

// A lightweight label: a filled band with its text in the default GUI font.
class Label : public Box {
public:
    Label(std::string text, Color background) : Box(text, background) {}
    void paint(IDC* dc) override
    {
        Box::paint(dc);
        dc->setBkMode(TRANSPARENT);
        dc->setTextColor(Color(0, 0, 0));
        dc->selectFont(getDefaultGUIFont());
        Rect r = getBounds();
        textPoint = Point(r.left + 4, r.top + 2);
        dc->textOut(textPoint, string(name.c_str()));
        textSize = dc->getTextSize(string(name.c_str()));
    }
    Point textPoint;
    Point textSize;
};

// A lightweight window showing one icon of the 16-pixel sheet.
class IconBox : public Box {
public:
    explicit IconBox(IIcon* i) : icon(i) {}
    void paint(IDC* dc) override
    {
        Rect r = getBounds();
        dc->drawIcon(r.left, r.top, icon, 16);
    }
    Reference<IIcon> icon;
};

// Lays the frame's children out as a column of bands, each band holding its
// own children in a row.
void columnLayout(Frame* frame)
{
    Rect area = frame->getClientAreaBounds();
    int y = 8;
    for (IWindow* band = frame->getChild(nullptr); band; band = frame->getChild(band)) {
        Rect r(8, y, area.right - 8, y + 60);
        band->setBounds(nullptr, r, 0);
        int x = r.left + 8;
        for (IWindow* cell = band->getChild(nullptr); cell; cell = band->getChild(cell)) {
            cell->setBounds(nullptr, Rect(x, r.top + 30, x + 50, r.bottom - 6), 0);
            x += 60;
        }
        y += 70;
    }
}

TEST(WindowPaint, NestedLightweightsAreLaidOutAndPaintedInListOrder)
{
    Reference<Frame> frame(new Frame(Rect(60, 60, 420, 300)));
    frame->setText(string("kwt window test"));
    frame->onLayout = columnLayout;
    Reference<Label> top(new Label("Interfaces", Color(200, 220, 255)));
    Reference<Label> bottom(new Label("Addresses", Color(220, 255, 200)));
    Reference<Box> red(new Box("red", Color(255, 0, 0)));
    Reference<Box> green(new Box("green", Color(0, 160, 0)));
    Reference<Box> blue(new Box("blue", Color(0, 0, 255)));
    Reference<Box> overlap(new Box("overlap", Color(255, 200, 0)));
    frame->add(top);
    frame->add(bottom);
    top->add(red);
    top->add(green);
    bottom->add(blue);
    // Icon 90 of the fixture sheet: red 90, green 8 x, blue 8 y, clear on
    // its diagonal.
    releaseIconSheets();
    iconSheetPaths[0] = ZV_TEST_DATA_DIR "/png/sheet16.png";
    Reference<IconBox> icon(new IconBox(getIcon(90)));
    frame->add(icon);
    frame->create(nullptr);
    bottom->add(overlap);
    frame->layout();
    pumpPending();

    Rect client = frame->getClientAreaBounds();
    EXPECT_EQ(top->getBounds(), Rect(8, 8, client.right - 8, 68));
    EXPECT_EQ(bottom->getBounds(), Rect(8, 78, client.right - 8, 138));
    EXPECT_EQ(green->getBounds(), Rect(76, 38, 126, 62));
    EXPECT_EQ(overlap->getBounds(), Rect(76, 108, 126, 132));
    // Overlap the blue cell with the later sibling: it paints on top, while
    // hit-testing still finds the earlier one.
    overlap->setBounds(nullptr, Rect(40, 100, 90, 130), 0);
    EXPECT_EQ(icon->getBounds(), Rect(8, 148, client.right - 8, 208)) << "the third band";

    DibCanvas image(client.width(), client.height());
    {
        Reference<IDC> dc(wrapDC(frame, image.dc()));
        frame->paintAll(dc);
    }
    struct Probe {
        Point p;
        Color expected;
    } probes[] = {
        {Point(2, 2), Color(255, 255, 255)},
        {Point(20, 50), Color(255, 0, 0)},
        {Point(100, 50), Color(0, 160, 0)},
        {Point(150, 60), Color(200, 220, 255)},
        {Point(20, 120), Color(0, 0, 255)},
        {Point(60, 120), Color(255, 200, 0)},
        {Point(100, 120), Color(220, 255, 200)},
        {Point(client.right - 4, 140), Color(255, 255, 255)},
        {Point(8 + 5, 148 + 2), Color(90, 40, 16)},
        {Point(8 + 12, 148 + 9), Color(90, 96, 72)},
        {Point(8 + 3, 148 + 3), Color(255, 255, 255)},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(image.at(probe.p.x, probe.p.y).value, probe.expected.value) << probe.p.x << "," << probe.p.y;
    EXPECT_EQ(frame->findChild(Point(60, 120)), blue.get());

    // Text: dark pixels inside the measured text box, none in the band
    // beside it.
    ASSERT_GT(top->textSize.x, 0);
    ASSERT_GT(top->textSize.y, 0);
    int inside = 0;
    for (int y = top->textPoint.y; y < top->textPoint.y + top->textSize.y; ++y)
        for (int x = top->textPoint.x; x < top->textPoint.x + top->textSize.x; ++x)
            if (image.at(x, y).value == 0)
                ++inside;
    EXPECT_GT(inside, 10);
    int outside = 0;
    for (int y = 10; y < 36; ++y)
        for (int x = top->textPoint.x + top->textSize.x + 2; x < client.right - 12; ++x)
            if (image.at(x, y).value == 0)
                ++outside;
    EXPECT_EQ(outside, 0);

    // The same picture on the screen, kept for people to look at.
    frame->invalidate(false);
    frame->update();
    pumpPending();
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "kwt_window_paint.png"));
    frame->destroy();
    releaseIconSheets();
    iconSheetPaths[0] = string();
}

} // namespace
