/*
 * Draws a model's series as bars and lets the user hold the mouse button to read one off. Each
 * WM_PAINT runs paintOn, which copies the model into a snapshot unless the button is held, then
 * draws grid, bars and readout from it. drawBars also finds the bar nearest the pointer and leaves
 * it in the mark fields, so it must run before drawReadout. It hands the latest values to the
 * legend, a child window that paints itself. The mouse messages only change the tracking state and
 * the pointer, then ask for a repaint.
 */
#include "kwt/graph/graph_window.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/graph/graph_geometry.h"

namespace {

const Color GRID_COLOUR(212, 212, 212);
const Color READOUT_BACK(220, 220, 220);
const Color READOUT_LINE(128, 128, 128);

} // namespace

GraphWindow::GraphWindow(IGraphModel* m) : model(m), legend(new GraphLegend()) { add(legend); }

void* GraphWindow::cast(unsigned int id)
{
    if (id == IGraphModel::TYPE_ID)
        return model.get();
    return IWindow::cast(id);
}

void GraphWindow::realize(IWindow* parent)
{
    createCanvas(parent, WS_CHILD | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE, false, nullptr);
}

Point GraphWindow::computeSize(int width, int height)
{
    // Negative hints, meaning no wish, end up at the minimum as well.
    return Point(width > 200 ? width : 200, height > 80 ? height : 80);
}

void GraphWindow::addSeries(const string& name, const Color& colour)
{
    GraphLegend::Entry e;
    e.name = name;
    e.colour = colour;
    legend->entries.push_back(e);
}

void GraphWindow::layout()
{
    Rect c = getClientAreaBounds();
    Point ls = legend->computeSize(-1, -1);
    legend->setBounds(nullptr, Rect(Point(2, c.height() - 3 - ls.y), ls), 0);
    // An index takes one pixel per series and one for the gap: 300 pixels hold 100 indexes of 2
    // series. A model may keep more than it is asked to.
    model->setCapacity(static_cast<unsigned int>(c.width()) / (model->getSeriesCount() + 1));
    invalidate(false);
}

bool GraphWindow::onMsg(unsigned int msg, WPARAM, LPARAM lParam, LRESULT* result)
{
    switch (msg) {
    case WM_PAINT: {
        Reference<IDC> target(createPaintDC(this));
        Rect client = getClientAreaBounds().atOrigin();
        if (target) {
            Reference<IDC> dc(createBitmapDC(target, client));
            if (dc)
                paintOn(dc, client.width(), client.height());
        }
        break;
    }
    case WM_LBUTTONDOWN:
        tracking = true;
        pointer = Point(static_cast<uint32_t>(lParam));
        // With the capture, moves and the release arrive even when the pointer has left the
        // window.
        captureCursor();
        invalidate(false);
        break;
    case WM_MOUSEMOVE:
        if (!tracking)
            return false;
        pointer = Point(static_cast<uint32_t>(lParam));
        invalidate(false);
        break;
    case WM_LBUTTONUP:
        // Cleared before the capture is given up, so that a WM_CAPTURECHANGED arriving meanwhile
        // finds nothing to do.
        tracking = false;
        releaseCursor();
        invalidate(false);
        break;
    case WM_CAPTURECHANGED:
        // The mouse went elsewhere while held (a box, another program): no
        // release will come, so the picture follows the data again now.
        if (tracking && reinterpret_cast<HWND>(lParam) != getHandle()) {
            tracking = false;
            invalidate(false);
        }
        return false;
    default: return false;
    }
    *result = 0;
    return true;
}

void GraphWindow::takeSnapshot()
{
    // Range and maximum are frozen along with the values; otherwise a held picture would shift or
    // rescale as the model moves on.
    range = model->getRange();
    maximum = model->getMaximum();
    unsigned int n = model->getSeriesCount();
    uint32_t count = range.right > range.left ? static_cast<uint32_t>(range.right - range.left) : 0;
    snapshot.resize(n);
    for (unsigned int s = 0; s < n; ++s) {
        snapshot[s].resize(count, 0);
        for (uint32_t k = 0; k < count; ++k)
            snapshot[s][k] = model->getValue(s, static_cast<uint32_t>(range.left) + k);
    }
}

void GraphWindow::paintOn(IDC* dc, int w, int h)
{
    Reference<IBrush> back(createSolidBrush(SysColor(COLOR_WINDOW)));
    dc->fillRect(Rect(0, 0, w, h), back);
    if (!tracking)
        takeSnapshot();
    // drawBars relies on this: it reads snapshot[0] and each series' last value without checking.
    if (snapshot.empty() || snapshot[0].empty())
        return;
    drawGrid(dc, w, h);
    drawBars(dc, w, h);
    // The mark is -1 until a bar has been under the pointer. Between bars it keeps its last place,
    // so the readout does not vanish.
    if (tracking && markX >= 0 && markY >= 0)
        drawReadout(dc, w, h);
}

void GraphWindow::drawGrid(IDC* dc, int w, int h)
{
    Reference<IPen> pen(createPen(GRID_COLOUR));
    dc->selectPen(pen);
    int step = static_cast<int>(snapshot.size()) + 1;
    // range.right may be any index; the modulo of its unsigned value.
    int first = static_cast<int>(static_cast<uint32_t>(range.right) % 5u);
    // Vertical lines belong to indexes divisible by 5 and so travel with the data. With
    // range.right 103 and step 3, the first is 9 pixels from the right edge, where index 100
    // begins.
    for (int x = w - first * step; x >= 0; x -= 5 * step)
        dc->drawLine(x, 0, x, h);
    // The same spacing counted from the bottom makes the squares; these lines do not stand for
    // round values.
    for (int y = h - 5 * step; y >= 0; y -= 5 * step)
        dc->drawLine(0, y, w, y);
}

void GraphWindow::drawBars(IDC* dc, int w, int h)
{
    if (maximum == 0)
        return;
    unsigned int n = snapshot.size();
    int step = static_cast<int>(n) + 1;
    int count = static_cast<int>(snapshot[0].size());
    // The newest index ends at the right edge. When there are more indexes than fit, x0 is
    // negative and the oldest fall outside the window.
    int x0 = w - count * step;
    uint64_t closest = ~0ull;
    for (unsigned int s = 0; s < n; ++s) {
        const vector<uint64_t>& values = snapshot[s];
        uint64_t last = values[values.size() - 1];
        if (s < legend->entries.size())
            legend->entries[s].valueText = last == GRAPH_NO_VALUE ? string() : model->format(last);
        Color colour = s < legend->entries.size() ? legend->entries[s].colour : Color(0, 0, 0);
        Reference<IPen> pen(createPen(colour));
        dc->selectPen(pen);
        for (int k = 0; k < count; ++k) {
            uint64_t v = values[static_cast<uint32_t>(k)];
            if (v == GRAPH_NO_VALUE)
                continue;
            // The gap comes first in each group: with 2 series, a group starting at pixel 90
            // leaves 90 empty and draws at 91 and 92.
            int X = x0 + static_cast<int>(s) + k * step + 1;
            int Y = graphBarTop(h, v, maximum);
            dc->drawLine(X, h - 1, X, Y);
            // The extra pixel lets the gap after the last series still pick its bar. Where two
            // bars qualify, the one whose top is nearer the pointer wins, and the first found wins
            // a tie.
            if (pointer.x >= X && pointer.x <= X + 1) {
                uint64_t d = static_cast<uint64_t>(pointer.y > Y ? pointer.y - Y : Y - pointer.y);
                if (d < closest) {
                    markX = X;
                    markY = Y;
                    markIndex = static_cast<uint32_t>(range.left) + static_cast<uint32_t>(k);
                    markValue = v;
                    closest = d;
                }
            }
        }
    }
    // The legend's texts have just changed, and painting this window does not repaint the child.
    legend->invalidate(false);
}

void GraphWindow::drawReadout(IDC* dc, int w, int h)
{
    Reference<IBrush> brush(createSolidBrush(READOUT_BACK));
    Reference<IPen> pen(createPen(READOUT_LINE));
    dc->selectBrush(brush);
    dc->setBkColor(READOUT_BACK);
    dc->selectPen(pen);
    dc->selectFont(getDefaultGUIFont());
    dc->drawLine(markX, 0, markX, h);
    dc->drawLine(0, markY, w, markY);
    Point mark(markX, markY);
    string time = model->getIndexLabel(markIndex);
    string value = model->format(markValue);
    // The extra size leaves 2 pixels beside the text and 1 above and below, matching the offsets
    // given to textOut.
    Point valueSize = dc->getTextSize(value) + Point(4, 2);
    Rect valueBox = graphValueBox(mark, valueSize, w, h);
    dc->fillRect(valueBox, brush);
    dc->textOut(valueBox.left + 2, valueBox.top + 1, value);
    Point timeSize = dc->getTextSize(time) + Point(4, 2);
    Rect timeBox = graphTimeBox(mark, timeSize, h);
    dc->fillRect(timeBox, brush);
    dc->textOut(timeBox.left + 2, timeBox.top + 1, time);
}

// The window holds a counted reference, so the model lives at least as long as the window.
GraphWindow* createGraph(IGraphModel* model) { return new GraphWindow(model); }
