#include "kwt/panes/field_pane.h"

#include <stdint.h>

#include "foundation/vector.h"
#include "kwt/gdi/dpi.h"
#include "kwt/panes/size_request.h"
#include "kwt/widget/scroll_bar.h"
#include "kwt/window/bounds_context.h"

IWindow* sharedFieldLabel() { return reinterpret_cast<IWindow*>(static_cast<uintptr_t>(1)); }

namespace {

bool isWindow(IWindow* label) { return label && label != sharedFieldLabel(); }

struct FieldRow {
    IWindow* label;
    IWindow* value;
    IWindow* extra;

    IWindow* labelWindow() const { return isWindow(label) ? label : nullptr; }
    bool isFull() const { return !label && !value; }
    bool isVisible() const
    {
        if (isWindow(label) && !value)
            return true;
        if (value)
            return value->isVisible();
        return extra && extra->isVisible();
    }
};

int gap() { return getEMSize(0.3f); }

Point sizeOf(IWindow* w, int width, int height) { return w ? w->computeSize(width, height) : Point(0, 0); }

const uint32_t NOT_FOUND = 0xFFFFFFFFu;
const int NO_LIMIT = 0x7FFFFFFF;

class FieldPane : public IFieldPane {
public:
    explicit FieldPane(bool scrollable) : columnWidth(0), extraWidth(0), expand(true), wheelRemainder(0)
    {
        int em = getEMSize(1.0f);
        insets = Insets(em, em, em - 1, em - 1);
        if (scrollable) {
            scrollBar = createScrollBar(true);
            scrollBar->setVisible(false);
            add(scrollBar);
            scrollBar->addListener(createListener<FieldPane>(this, &FieldPane::onScrollEvent));
        }
    }

    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID)
            return static_cast<IFieldPane*>(this);
        if (id == IFieldTable::TYPE_ID)
            return static_cast<IFieldTable*>(this);
        return IWindow::cast(id);
    }
    void dpiChanged() override { columnWidth = 0; }

    void setInsets(Insets const& i) override { insets = i; }
    void setExpand(bool on) override { expand = on; }
    void insertRowAfter(IWindow* label, IWindow* value, IWindow* extra, IWindow* after) override
    {
        uint32_t i = findRow(after);
        insertRow(i == NOT_FOUND ? rows.size() : i + 1, label, value, extra);
    }
    void insertFullRowAfter(IWindow* window, IWindow* after) override
    {
        uint32_t i = findRow(after);
        insertFullRow(i == NOT_FOUND ? rows.size() : i + 1, window);
    }
    void insertRowBefore(IWindow* label, IWindow* value, IWindow* extra, IWindow* before) override
    {
        uint32_t i = findRow(before);
        insertRow(i == NOT_FOUND ? rows.size() : i, label, value, extra);
    }
    void insertFullRowBefore(IWindow* window, IWindow* before) override
    {
        uint32_t i = findRow(before);
        insertFullRow(i == NOT_FOUND ? rows.size() : i, window);
    }
    void setLabel(IWindow* value, IWindow* label) override
    {
        for (FieldRow& row : rows)
            if (row.value == value) {
                row.label = label;
                return;
            }
    }
    IWindow* getValueAbove(IWindow* value) override
    {
        for (uint32_t i = 0; i < rows.size(); ++i)
            if (rows[i].value == value)
                return i > 0 ? rows[i - 1].value : nullptr;
        return nullptr;
    }
    unsigned int minimumColumnWidth() override
    {
        int widest = 0;
        for (FieldRow const& row : rows) {
            if (IWindow* label = row.labelWindow()) {
                widest = largerOf(widest, label->computeSize(0, 0).x);
            } else if (!row.value && row.extra && row.extra->isVisible()) {
                if (IFieldTable* table = fieldTableOf(row.extra))
                    widest = largerOf(widest, static_cast<int>(table->minimumColumnWidth()));
            }
        }
        return static_cast<unsigned int>(insets.left + widest);
    }
    void setColumnWidth(unsigned int width) override { columnWidth = width; }

    void remove(IWindow* child) override
    {
        if (getChildrenCount() == 0) {
            rows.clear();
            return;
        }
        IWindow::remove(child);
        for (uint32_t i = 0; i < rows.size(); ++i) {
            FieldRow& row = rows[i];
            if (row.label == child)
                row.label = nullptr;
            else if (row.value == child)
                row.value = nullptr;
            else if (row.extra == child)
                row.extra = nullptr;
            else
                continue;
            if (!row.labelWindow() && !row.value && !row.extra)
                rows.erase(rows.begin() + i);
            return;
        }
    }

    int getBaseline(int height) override
    {
        for (FieldRow const& row : rows) {
            if (row.value && row.value->isVisible())
                return rowBaseline(row, row.labelWindow(), height);
            if (row.isFull() && row.extra && row.extra->isVisible())
                return row.extra->getBaseline(height);
        }
        return 0;
    }

    Point computeSize(int width, int height) override
    {
        if (rows.size() == 0)
            return Point(0, 0);
        int g = gap();
        int labelWidth = static_cast<int>(columnWidth);
        Point lastLabel(0, 0);
        vector<int> labelHeights(rows.size(), 0);
        for (uint32_t i = 0; i < rows.size(); ++i) {
            FieldRow const& row = rows[i];
            if (IWindow* label = row.labelWindow()) {
                Point s = label->computeSize(0, 0);
                labelHeights[i] = s.y;
                lastLabel = s;
                labelWidth = largerOf(labelWidth, s.x);
            } else if (row.label) {
                labelHeights[i] = lastLabel.y;
            } else if (row.isFull() && row.extra && row.extra->isVisible()) {
                if (IFieldTable* table = fieldTableOf(row.extra))
                    labelWidth = largerOf(labelWidth, static_cast<int>(table->minimumColumnWidth()));
            }
        }
        extraWidth = 0;
        for (FieldRow const& row : rows)
            if (row.value && row.extra)
                extraWidth = static_cast<unsigned int>(
                    largerOf(static_cast<int>(extraWidth), row.extra->computeSize(0, 0).x));
        passColumnWidth(static_cast<unsigned int>(labelWidth));
        if (labelWidth > 0)
            labelWidth += g;
        int valueSpace = width;
        int fullSpace = width;
        if (width > 0 && width != SIZE_NO_LIMIT) {
            valueSpace = atLeastZero(width - labelWidth - insets.left - insets.right);
            fullSpace = atLeastZero(width - insets.left - insets.right);
        }
        // Long forms ask for the height of half their rows and scroll the rest.
        uint32_t counted = rows.size() > 30 ? rows.size() / 2 : rows.size();
        uint32_t reached = 0;
        int total = 0;
        int firstRowsHeight = 0;
        int tallRows = 0;
        Point rowMax(0, 0);
        Point fullMax(0, 0);
        for (uint32_t i = 0; i < rows.size(); ++i) {
            FieldRow const& row = rows[i];
            if (row.value && !row.value->isVisible())
                continue;
            if (row.isFull() && (!row.extra || !row.extra->isVisible()))
                continue;
            int rowHeight = labelHeights[i];
            if (row.value) {
                Point e(0, 0);
                if (row.extra) {
                    e = row.extra->computeSize(static_cast<int>(extraWidth), 0);
                    e.x += g / 2;
                }
                int offer = valueSpace > 0 && valueSpace != SIZE_NO_LIMIT ? atLeastZero(valueSpace - e.x)
                                                                          : valueSpace;
                Point v = row.value->computeSize(offer, 0);
                rowHeight = largerOf(rowHeight, largerOf(e.y, v.y));
                rowMax = rowMax.max(Point(v.x + e.x, v.y));
            } else if (row.isFull()) {
                Point s = row.extra->computeSize(fullSpace, 0);
                rowHeight = s.y;
                fullMax = fullMax.max(s);
            }
            if (reached < counted) {
                ++reached;
                total += rowHeight + g;
                if (rowHeight > 4 && tallRows < 4) {
                    ++tallRows;
                    firstRowsHeight = total;
                }
            }
        }
        total -= g;
        Point size(largerOf(labelWidth + rowMax.x, fullMax.x), atLeastZero(total));
        if (total <= 0 || size.x == 0)
            return Point(0, 0);
        if (scrollBar)
            size.x += scrollBar->computeSize(0, 0).x + g;
        size = size + insets.size();
        if (scrollBar && height != -1 && height < size.y)
            size.y = largerOf(height, firstRowsHeight - g + insets.top + insets.bottom);
        if (expand)
            size = Point(largerOf(size.x, width), largerOf(size.y, height));
        return size;
    }

    void layout() override
    {
        if (!isVisible())
            return;
        if (!layoutRows(false))
            layoutRows(false);
    }

    bool onMouseWheel(int, Point const&, int delta) override
    {
        if (!scrollBar)
            return true;
        wheelRemainder += delta;
        int steps = wheelRemainder / 120;
        onScroll(-1, -steps, 0);
        wheelRemainder -= steps * 120;
        return true;
    }

    void onChildFocus(IWindow* child) override
    {
        IWindow::onChildFocus(child);
        if (!child || !child->getBounds().isEmpty() || !scrollBar || !scrollBar->isVisible())
            return;
        int target = -1;
        int onScreen = 0;
        int i = 0;
        for (FieldRow const& row : rows) {
            if (!row.isVisible())
                continue;
            if (row.value == child && target < 0)
                target = i;
            IWindow* shownPart = row.value ? row.value : row.isFull() ? row.extra : nullptr;
            if (shownPart && !shownPart->getBounds().isEmpty())
                ++onScreen;
            ++i;
        }
        if (target < 0)
            return;
        int pos = scrollBar->getPosition();
        if (pos <= target) {
            if (pos + onScreen > target)
                return;
            scrollBar->setPosition(target + 1 - onScreen);
        } else {
            scrollBar->setPosition(target);
        }
        layout();
    }

private:
    uint32_t findRow(IWindow* w)
    {
        if (!w)
            return NOT_FOUND;
        for (uint32_t i = 0; i < rows.size(); ++i)
            if (rows[i].value == w || rows[i].extra == w)
                return i;
        return NOT_FOUND;
    }

    void insertRow(uint32_t index, IWindow* label, IWindow* value, IWindow* extra)
    {
        if (isWindow(label))
            add(label);
        if (value)
            add(value);
        if (extra)
            add(extra);
        if (index < rows.size()) {
            // Tab order follows the rows.
            IWindow* reference = rows[index].value ? rows[index].value : rows[index].extra;
            if (reference) {
                if (value)
                    value->setZOrder(reference->getZOrder());
                if (extra)
                    extra->setZOrder(reference->getZOrder());
            }
        }
        FieldRow row = {label, value, extra};
        rows.insert(rows.begin() + index, row);
    }

    void insertFullRow(uint32_t index, IWindow* window)
    {
        FieldRow row = {nullptr, nullptr, window};
        rows.insert(rows.begin() + index, row);
        if (window)
            add(window);
    }

    void passColumnWidth(unsigned int width)
    {
        for (FieldRow const& row : rows)
            if (row.isFull())
                if (IFieldTable* table = fieldTableOf(row.extra))
                    table->setColumnWidth(width);
    }

    static int rowBaseline(FieldRow const& row, IWindow* label, int height)
    {
        int base = 0;
        if (row.value)
            base = largerOf(base, row.value->getBaseline(height));
        if (label)
            base = largerOf(base, label->getBaseline(height));
        if (row.extra)
            base = largerOf(base, row.extra->getBaseline(height));
        return base;
    }

    static void hideRow(IBoundsContext* context, FieldRow const& row)
    {
        Rect none(0, 0, 0, 0);
        if (IWindow* label = row.labelWindow())
            label->setBounds(context, none, 0);
        if (row.value)
            row.value->setBounds(context, none, 0);
        if (row.extra)
            row.extra->setBounds(context, none, 0);
    }

    // Answers true when the scroll position needed no correction.
    bool layoutRows(bool fromScroll)
    {
        Reference<IBoundsContext> context(createBoundsContext());
        int g = gap();
        bool scrolling = scrollBar && scrollBar->isVisible();
        int startFirst = scrolling ? scrollBar->getPosition() : 0;
        int first = startFirst;
        int labelWidth = largerOf(static_cast<int>(columnWidth), static_cast<int>(minimumColumnWidth()) - insets.left);
        passColumnWidth(static_cast<unsigned int>(labelWidth));
        Rect area = getClientAreaBounds();
        int innerWidth = area.width() - insets.left - insets.right;
        int innerHeight = area.height() - insets.top - insets.bottom;
        if (scrolling) {
            Point s = scrollBar->computeSize(0, innerHeight);
            innerWidth -= s.x + g;
            scrollBar->setBounds(context, Rect(Point(area.right - s.x - insets.right, area.top + insets.top), s), 0);
        }
        int x0 = area.left + insets.left;
        int labelRight = x0 + labelWidth;
        int valueX = labelRight;
        int valueWidth = innerWidth - labelWidth;
        if (labelWidth != 0) {
            valueX += g;
            valueWidth -= g;
        }
        int y = area.top + insets.top;
        int bottom = y + innerHeight;
        int limit = NO_LIMIT;
        int shown = 0;
        IWindow* pendingLabel = nullptr;
        vector<int> heights(rows.size(), 0);
        uint32_t firstRow = 0;
        for (uint32_t r = 0; r < rows.size(); ++r) {
            FieldRow const& row = rows[r];
            if (!row.isVisible()) {
                pendingLabel = row.labelWindow();
                hideRow(context, row);
                continue;
            }
            if (first == shown)
                firstRow = r;
            if (row.isFull()) {
                if (!row.extra)
                    continue;
                bool last = r + 1 == rows.size();
                Point s = row.extra->computeSize(SIZE_NO_LIMIT, last ? SIZE_NO_LIMIT : 0);
                // No room left below asks for the minimum, never for "no constraint".
                s = Point(smallerOf(s.x, innerWidth), atLeastZero(smallerOf(s.y, bottom - y)));
                s = row.extra->computeSize(s.x, s.y);
                s = Point(smallerOf(s.x, innerWidth), smallerOf(s.y, SIZE_NO_LIMIT));
                if (s.y >= 5)
                    ++shown;
                heights[r] = s.y;
                if (y + s.y > bottom && limit == NO_LIMIT)
                    limit = shown - 1;
                if (first < shown && shown <= limit) {
                    row.extra->setBounds(context, Rect(Point(x0, y), s), 0);
                    y += s.y + g;
                } else {
                    hideRow(context, row);
                }
                pendingLabel = nullptr;
                continue;
            }
            IWindow* label = row.label == sharedFieldLabel() ? pendingLabel : row.labelWindow();
            Point ls = sizeOf(label, 0, 0);
            Point vs = sizeOf(row.value, 0, 0);
            Point es = sizeOf(row.extra, static_cast<int>(extraWidth), 0);
            int rowHeight = largerOf(ls.y, largerOf(vs.y, es.y));
            heights[r] = rowHeight;
            if (y + rowHeight > bottom && limit == NO_LIMIT)
                limit = shown;
            ++shown;
            pendingLabel = nullptr;
            if (!(first < shown && shown <= limit)) {
                hideRow(context, row);
                continue;
            }
            int base = rowBaseline(row, label, rowHeight);
            if (label)
                label->setBounds(context, Rect(Point(labelRight - ls.x, y + base - label->getBaseline(ls.y)), ls), 0);
            if (row.value) {
                int offer = atLeastZero(valueWidth - (row.extra ? es.x + g : 0));
                Point v = row.value->computeSize(offer, vs.y);
                int placed = smallerOf(v.x, offer);
                row.value->setBounds(
                    context,
                    Rect(Point(valueX, y + base - row.value->getBaseline(vs.y)), Point(placed, smallerOf(v.y, SIZE_NO_LIMIT))),
                    0);
                if (row.extra)
                    row.extra->setBounds(
                        context, Rect(Point(valueX + placed + g / 2, y + base - row.extra->getBaseline(es.y)), es), 0);
            }
            y += rowHeight + g;
        }
        if (!fromScroll) {
            for (uint32_t r = firstRow; r > 0 && first > 0; --r) {
                int h = heights[r - 1];
                if (h <= 0)
                    continue;
                if (y + h > bottom)
                    break;
                --first;
                y += h + g;
            }
        }
        if (!scrollBar)
            return first == startFirst;
        scrollBar->setPosition(first);
        int page = smallerOf(shown, limit) - startFirst;
        if (page == shown) {
            if (scrollBar->isVisible()) {
                scrollBar->setPosition(0);
                scrollBar->setVisible(false);
                if (IWindow* top = getTopParent())
                    top->blockAutoExpand(false);
                return false;
            }
            return first == startFirst;
        }
        scrollBar->setRange(0, shown - 1, page, false);
        if (!scrollBar->isVisible()) {
            scrollBar->setVisible(true);
            if (IWindow* top = getTopParent())
                top->blockAutoExpand(true);
            return false;
        }
        return first == startFirst;
    }

    void onScrollEvent(IEvent* event)
    {
        ScrollEvent* scroll = static_cast<ScrollEvent*>(event);
        onScroll(scroll->getCode(), 0, scroll->getValue());
    }

    void onScroll(int code, int delta, int position)
    {
        int cur = scrollBar->getPosition();
        int step;
        switch (code) {
        case SB_LINEUP: step = -1; break;
        case SB_LINEDOWN: step = 1; break;
        case SB_PAGEUP: step = -5; break;
        case SB_PAGEDOWN: step = 5; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: step = position - cur; break;
        case SB_TOP: step = -cur; break;
        case SB_BOTTOM: step = scrollBar->getMaximum() - cur; break;
        default: step = delta; break;
        }
        int top = scrollBar->getMaximum() - scrollBar->getPage() + 1;
        step = largerOf(smallerOf(top - cur, step), -cur);
        if (step == 0)
            return;
        scrollBar->setPosition(cur + step);
        if (!layoutRows(true))
            layoutRows(true);
    }

    vector<FieldRow> rows;
    Reference<ScrollBar> scrollBar;
    Insets insets;
    unsigned int columnWidth;
    unsigned int extraWidth;
    bool expand;
    int wheelRemainder;
};

} // namespace

IFieldPane* createFieldPane(bool scrollable) { return new FieldPane(scrollable); }
