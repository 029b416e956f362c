/*
 * Lays out, measures and paints a heading with a centre window below it and an optional top window
 * inside the heading. layout() and computeSize() store the top window's size, which getFrameRect()
 * and paint() use to place the etched line and shift the title, so one of them has to run before
 * painting. Column widths pass through to the centre when it offers a field table, adjusted for
 * the pane's left margin.
 */
#include "kwt/widget/framed_pane.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/panes/size_request.h"
#include "kwt/widget/text_measure.h"

namespace {

// Offered lengths in [1, SIZE_NO_LIMIT) are constraints; 0 and larger ones are not.
int reduceOffer(int offered, int pad)
{
    if (offered < 1 || offered >= SIZE_NO_LIMIT)
        return offered;
    // An offer of 100 with a pad of 11 leaves 89; an offer of 8 leaves 0 rather than a negative
    // length.
    return offered - pad > 0 ? offered - pad : 0;
}

int clampLength(int v) { return v < 0 ? 0 : smallerOf(v, SIZE_NO_LIMIT); }

// Drawn opaquely, the blanks clear a small gap in the etched line on both sides of the title.
string padded(const string& title) { return string(" ") + title + string(" "); }

} // namespace

// The base version is called directly, since the override would also invalidate a pane that has no
// window yet.
IFramedPane::IFramedPane(const string& title) : margins(6, 6, 5, 5), headingColour(0) { IWindow::setText(title); }

IFramedPane::~IFramedPane() {}

void IFramedPane::realize(IWindow* parent) { createLightweight(parent); }

void* IFramedPane::cast(unsigned int id)
{
    if (id == TYPE_ID_FRAMED_PANE)
        return this;
    if (id == TYPE_ID_STATIC)
        return static_cast<IStatic*>(this);
    // The pane counts as a field table only while its centre is one, so an outer table does not
    // try to align a pane without columns.
    if (id == TYPE_ID_FIELD_TABLE && centerTable)
        return static_cast<IFieldTable*>(this);
    return IWindow::cast(id);
}

void IFramedPane::setText(const string& text)
{
    if (text == getText())
        return;
    IWindow::setText(text);
    invalidate(false);
}

void IFramedPane::setForeground(const Color& color)
{
    headingColour = color;
    invalidate(false);
}

void IFramedPane::setMargins(const Insets& m) { margins = m; }

void IFramedPane::setTop(IWindow* w)
{
    // A null window is ignored, so it does not remove the one already set.
    if (!w)
        return;
    top = w;
    add(w);
}

void IFramedPane::setCenter(IWindow* w)
{
    if (!w)
        return;
    center = w;
    add(w);
    centerTable = fieldTableOf(w);
}

unsigned int IFramedPane::minimumColumnWidth()
{
    if (!centerTable)
        return 0;
    // Must mirror setColumnWidth(): with a left margin of 6, a centre minimum of 80 becomes 88
    // here, and a width of 88 becomes 80 there.
    return centerTable->minimumColumnWidth() + margins.left + 2;
}

void IFramedPane::setColumnWidth(unsigned int width)
{
    if (!centerTable)
        return;
    // Computed as a signed number, so that a width smaller than the margin gives 0 instead of
    // wrapping to a huge one.
    const int inner = (int)width - 2 - margins.left;
    centerTable->setColumnWidth(inner > 0 ? (unsigned int)inner : 0);
}

Point IFramedPane::getHeadingSize()
{
    Point text = measureText(this, padded(getText()));
    return Point(text.x + 8, getEMSize(1.1f));
}

Rect IFramedPane::getFrameRect()
{
    Rect c = getClientAreaBounds();
    const int heading = getHeadingSize().y;
    const int h = topSize.y > heading ? topSize.y : heading;
    // The line runs through the middle of the taller part: a top window of 20 beside a heading of
    // 14 puts it 10 down.
    c.top += h / 2;
    return c;
}

bool IFramedPane::topShown() { return top && top->isVisible(); }

void IFramedPane::layout()
{
    Rect c = getClientAreaBounds();
    Point hd = getHeadingSize();
    int h = hd.y;
    if (top) {
        // The top window follows the centre's visibility, so hiding the centre leaves just the
        // heading.
        top->setVisible(center && center->isVisible());
        if (top->isVisible()) {
            topSize = top->computeSize(0, 0);
            h = topSize.y > hd.y ? topSize.y : hd.y;
            top->setBounds(nullptr, Rect(Point(c.left + 8, c.top + (h - topSize.y) / 2), topSize), 0);
        }
    }
    if (center) {
        Rect r = c;
        r.narrow(margins);
        // The centre starts below the taller of title and top window, and computeSize() must
        // reserve the same height.
        r.narrow(Insets(0, h, 0, 0));
        center->setBounds(nullptr, r, 0);
    }
}

Point IFramedPane::computeSize(int w, int h)
{
    const Point hd = getHeadingSize();
    Point head = hd;
    if (top) {
        topSize = top->computeSize(0, 0);
        head = Point((hd.x > 0 ? hd.x : 0) + topSize.x + 3, hd.y > topSize.y ? hd.y : topSize.y);
    }
    // With margins of 6 and 5 each way and a heading 14 high the pad is (11, 25), so a centre of
    // 100 by 40 asks for 111 by 65 if the heading is narrower.
    const Point pad(margins.left + margins.right, margins.top + margins.bottom + head.y);
    const int w2 = reduceOffer(w, pad.x);
    const int h2 = reduceOffer(h, pad.y);
    if (center && center->isVisible()) {
        Point cs = center->computeSize(w2, h2);
        // A centre of height 0 counts as absent, and the heading alone decides.
        if (cs.y != 0) {
            Point t = cs + pad;
            int width = head.x > t.x ? head.x : t.x;
            width = smallerOf(width, SIZE_NO_LIMIT);
            width = width > w2 ? width : w2;
            return Point(width, clampLength(head.y > t.y ? head.y : t.y));
        }
    }
    return Point(hd.x + 8 > w2 ? hd.x + 8 : w2, hd.y > h2 ? hd.y : h2);
}

void IFramedPane::paint(IDC* dc)
{
    Rect c = getClientAreaBounds();
    dc->setBkMode(OPAQUE);
    dc->selectFont(getDefaultGUIFont());
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(c, face);
    Rect f = getFrameRect();
    dc->drawEdge(f, EDGE_ETCHED, BF_TOP);
    dc->setBkColor(SysColor(COLOR_BTNFACE));
    dc->setTextColor(headingColour);
    int x = c.left + 6;
    if (topShown()) {
        Rect f2 = getFrameRect();
        // Wipes the etched line behind the top window, which would otherwise show through the gap
        // beside it.
        dc->fillRect(Rect(Point(f2.left + 6, f2.top), Point(topSize.x + 3, 2)), face);
        x += topSize.x + 3;
    }
    dc->textOut(x, c.top - 1, padded(getText()));
}

IFramedPane* createFramedPane(const string& title) { return new IFramedPane(title); }
