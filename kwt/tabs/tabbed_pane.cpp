// The tabbed pane: pages chosen through a strip of tabs that the pane draws
// itself, with the "..." popup when the strip overflows.
#include "foundation/assertion.h"
#include "foundation/stream.h"
#include "kwt/app/focus.h"
#include "kwt/app/tab_cycle.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/menu/menu.h"
#include "kwt/model/empty_event.h"
#include "kwt/panes/size_request.h"
#include "kwt/tabs/tab_list.h"
#include "kwt/tabs/tab_pane.h"
#include "kwt/tabs/tab_strip.h"
#include "kwt/window/bounds_context.h"

namespace {

// The one unit for measuring, layout and painting. Taking it from here everywhere keeps the text
// where its rectangle was sized for it.
int stripEm() { return getEMSize(0.2f); }

// Pens and brushes of one paint of the strip.
struct StripColors {
    // Built anew for each paint, so changed system colours show at the next one.
    StripColors()
    {
        Color face = SysColor(COLOR_BTNFACE);
        highlight = createPen(SysColor(COLOR_BTNHIGHLIGHT));
        shadow = createPen(SysColor(COLOR_BTNSHADOW));
        light = createPen(face.brightness(120));
        dark = createPen(face.brightness(80));
        faceBrush = createSolidBrush(face);
        dimBrush = createSolidBrush(face.brightness(90));
    }
    Reference<IPen> highlight;
    Reference<IPen> shadow;
    Reference<IPen> light;
    Reference<IPen> dark;
    Reference<IBrush> faceBrush;
    Reference<IBrush> dimBrush;
};

// An empty strip.rects means that the strip must be laid out again: changed, layout and dpiChanged
// clear it, and ensureStrip rebuilds it when a paint, a click or a layout next needs it. selected
// is an index into tabs, or -1 while no tab is shown.
class TabbedPane : public ITabPane, public ITabCycle {
public:
    TabbedPane() : selected(-1), pressed(-1) {}

    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        if (id == ITabPane::TYPE_ID)
            return static_cast<ITabPane*>(this);
        if (id == ITabCycle::TYPE_ID)
            return static_cast<ITabCycle*>(this);
        return IWindow::cast(id);
    }

    int addTab(const string& title, IBase* page, unsigned int order) override
    {
        IWindow* window = page ? static_cast<IWindow*>(page->cast(IWindow::TYPE_ID)) : nullptr;
        ZV_ASSERT("kwt/tabs", window != nullptr);
        Reference<IWindow> keep(window);
        // Pages start hidden; select shows the one that is chosen, so a page added behind the
        // selected tab does not appear over it.
        window->setVisible(false);
        // With tab 1 selected, an insert at 0 or 1 moves the selection to 2, while an insert at 2
        // leaves it at 1.
        int index = tabs.insert(title, window, order);
        // The selection stays on the tab it was on, not on its number.
        if (selected >= index)
            ++selected;
        add(window);
        // A pane with tabs always shows one: the first tab, or a tab added
        // while every earlier one is hidden.
        if (!tabs.has(selected))
            select(index);
        changed();
        return index;
    }
    IBase* findTab(const string& title) override
    {
        int i = tabs.find(title);
        return i < 0 ? nullptr : static_cast<IWindow*>(tabs[i].page);
    }
    void cycle(bool forward) override
    {
        // Only the flags are filled in; the text sizes stay at their defaults, so cycling needs no
        // device context.
        vector<StripTab> flags;
        for (uint32_t i = 0; i < tabs.size(); ++i)
            flags.add(StripTab(Point(), tabs[i].visible, tabs[i].empty));
        int next = cycleTab(flags, selected, forward);
        if (next >= 0) {
            select(next);
            return;
        }
        // No tab may be shown: neither may the page of the one that was.
        if (tabs.has(selected))
            tabs[selected].page->setVisible(false);
        selected = -1;
        changed();
    }
    void select(int index) override
    {
        if (!tabs.has(index))
            return;
        // The listener may drop the last outside reference to the pane, so the pane holds itself
        // until the call is over.
        Reference<ITabPane> keep(this);
        if (tabs.has(selected))
            tabs[selected].page->setVisible(false);
        tabs[index].page->setVisible(true);
        selected = index;
        // The pages, the selection and the strip are all up to date before the listener runs, so
        // it can ask for the new selection or select again. Choosing the tab that is already
        // selected tells the listener too.
        changed();
        // A second reference, since the listener may remove itself while it handles the event.
        Reference<EventListener> target(listener);
        if (target) {
            Reference<IEvent> event(createEmptyEvent());
            target->onEvent(event);
        }
    }
    int getSelected() override { return selected; }
    int getTabCount() override { return static_cast<int>(tabs.size()); }
    void setTabVisible(int index, bool visible) override
    {
        if (!tabs.has(index) || tabs[index].visible == visible)
            return;
        // Set before cycling, so that cycle passes over this tab. If it was the last visible one,
        // cycle hides its page and leaves selected at -1; the next tab made visible is then
        // selected below.
        tabs[index].visible = visible;
        if (!visible && index == selected)
            cycle(true);
        else if (visible && !tabs.has(selected))
            select(index);
        changed();
    }
    void setListener(EventListener* l) override
    {
        // The first listener keeps the place: a later one is ignored until the first has been
        // removed.
        if (!listener)
            listener = l;
    }
    void removeListener(EventListener* l) override
    {
        if (listener.get() == l)
            listener = nullptr;
    }
    void restoreState(IMessage* message) override
    {
        string* title = message ? message->get(string("tab")) : nullptr;
        if (!title)
            return;
        // The state is kept by title, so it survives a change in the order of the tabs. The first
        // visible tab with that title wins; without one the selection stays as it is.
        for (uint32_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i].title == *title && tabs[i].visible) {
                select(static_cast<int>(i));
                return;
            }
        }
    }
    void saveState(IMessage* message) override
    {
        if (message)
            message->set(string("tab"), tabs.has(selected) ? tabs[selected].title : string());
    }

    void layout() override
    {
        // A page that asks for nothing at its minimum counts as empty. The flags must be fresh
        // before ensureStrip, which gives empty tabs no width.
        for (uint32_t i = 0; i < tabs.size(); ++i)
            tabs[i].empty = tabs[i].page->computeSize(0, 0) == Point(0, 0);
        strip.rects.clear();
        ensureStrip();
        // Needs the strip just laid out, as the page area starts at the strip's bottom.
        Rect area = pageArea();
        Reference<IBoundsContext> context(createBoundsContext());
        // Hidden pages get their bounds as well, so select only has to switch visibility.
        for (uint32_t i = 0; i < tabs.size(); ++i) {
            Rect r = tabs[i].empty ? Rect(area.left, area.top, area.left, area.top) : area;
            tabs[i].page->setBounds(context, r, 0);
        }
    }
    Point computeSize(int width, int height) override
    {
        vector<StripTab> measured;
        Point dots;
        measure(measured, dots);
        vector<Rect> rects;
        Point origin = getClientAreaBounds().origin();
        // Measures the full strip apart from the cached one, which is already fitted to the
        // current client area and would tie the answer to the present size.
        computeTabRects(measured, selected, dots, stripEm(), origin, rects);
        Point extent = tabStripExtent(rects, tabs.size(), origin, width);
        // The 4 and the 3 are the insets of pageArea, 2 + 2 across and 1 + 2 down. For a height of
        // 100 and a strip 20 high, the pages are asked with 77, and a page that answers 77 brings
        // the total back to 100.
        int w = reduceSizeRequest(width, 4);
        int h = reduceSizeRequest(height, extent.y + 3);
        int widest = 0;
        int highest = 0;
        // The maximum over all pages, hidden ones too, so the pane's size does not jump when
        // another tab is chosen.
        for (uint32_t i = 0; i < tabs.size(); ++i) {
            Point size = tabs[i].page->computeSize(w, h);
            widest = size.x > widest ? size.x : widest;
            highest = size.y > highest ? size.y : highest;
        }
        int answerWidth = widest + 4 > extent.x ? widest + 4 : extent.x;
        int answerHeight = highest + 3 + extent.y;
        return Point(smallerOf(answerWidth, SIZE_NO_LIMIT), smallerOf(answerHeight, SIZE_NO_LIMIT));
    }
    void dpiChanged() override { strip.rects.clear(); }

    void paint(IDC* dc) override
    {
        ensureStrip();
        StripColors colors;
        Rect client = getClientAreaBounds();
        dc->fillRect(client, colors.faceBrush);
        dc->selectFont(getDefaultGUIFont());
        dc->setBkMode(TRANSPARENT);
        dc->setTextColor(SysColor(COLOR_BTNTEXT));

        Rect frame = client;
        // The frame's top line runs along the lowest pixel row of the strip. Without tabs the
        // frame collapses to the bottom of the client area.
        frame.top = strip.rects.empty() ? client.bottom : strip.rects.back().bottom - 1;
        dc->selectPen(colors.highlight);
        dc->drawTopLeft(frame);
        dc->selectPen(colors.shadow);
        dc->drawBottomRight(frame);
        if (strip.rects.empty())
            return;

        if (strip.rects.size() > tabs.size())
            paintTab(dc, colors, strip.rects.back(), string("..."));
        for (int i = strip.lastShown; i >= strip.firstShown; --i)
            if (i != selected && strip.rects[i].width() > 0)
                paintTab(dc, colors, strip.rects[i], tabs[i].title);
        // Painted last because it stands out over its neighbours. A selected of -1 fails the first
        // test.
        if (selected >= strip.firstShown && selected <= strip.lastShown && strip.rects[selected].width() > 0)
            paintSelected(dc, colors, strip.rects[selected], tabs[selected].title);
    }

    bool onLButtonDown(int, const Point& point) override
    {
        // The rectangles may have been dropped since the last paint.
        ensureStrip();
        int hit = hitTestTabStrip(strip, tabs.size(), selected, point);
        if (hit < 0)
            return false;
        if (hit < static_cast<int>(tabs.size())) {
            // A press only marks the tab; the selection waits for the release. The "..." button
            // opens its list at once instead.
            pressed = hit;
            captureCursor();
            return true;
        }
        popupTabList();
        return true;
    }
    bool onLButtonUp(int, const Point& point) override
    {
        if (pressed < 0)
            return false;
        Reference<ITabPane> keep(this);
        if (hasCapturedCursor())
            releaseCursor();
        int was = pressed;
        // Cleared before select, whose listener may lead back into this pane. A release away from
        // the pressed tab selects nothing.
        pressed = -1;
        ensureStrip();
        if (hitTestTabStrip(strip, tabs.size(), selected, point) == was) {
            select(was);
            focusFirst(this);
        }
        return true;
    }
    bool onLButtonDblClick(int keys, const Point& point) override
    {
        // The second press of a quick pair comes as a double click in place of a button down, so
        // it is played as a whole click. The real release that follows finds pressed at -1 and is
        // not handled.
        bool handled = onLButtonDown(keys, point);
        onLButtonUp(keys, point);
        return handled;
    }

private:
    // Only drops the layout, so several changes in a row cost one new layout.
    void changed()
    {
        strip.rects.clear();
        invalidate(false);
    }

    void measure(vector<StripTab>& out, Point& dots)
    {
        Reference<IDC> dc(createWindowDC(this));
        // Must be the font that paint selects, or the titles would not fit their tabs. Without a
        // device context every size stays at its default.
        if (dc)
            dc->selectFont(getDefaultGUIFont());
        for (uint32_t i = 0; i < tabs.size(); ++i)
            out.add(StripTab(dc ? dc->getTextSize(tabs[i].title) : Point(), tabs[i].visible, tabs[i].empty));
        dots = dc ? dc->getTextSize(string("...")) : Point();
    }

    void ensureStrip()
    {
        if (!strip.rects.empty() || tabs.size() == 0)
            return;
        vector<StripTab> measured;
        Point dots;
        measure(measured, dots);
        layoutTabStrip(measured, selected, dots, stripEm(), getClientAreaBounds(), strip);
    }

    Rect pageArea()
    {
        Rect area = getClientAreaBounds();
        if (!strip.rects.empty())
            area.top = strip.rects.back().bottom;
        area.narrow(Insets(2, 1, 2, 2));
        return area;
    }

    void paintTab(IDC* dc, StripColors& colors, Rect r, const string& text)
    {
        // Leaves the lowest row alone, where paint has already drawn the top line of the frame.
        r.bottom -= 1;
        dc->fillRect(r, colors.dimBrush);
        dc->selectPen(colors.light);
        dc->drawTopLeft(r);
        dc->selectPen(colors.dark);
        dc->drawLine(r.right - 1, r.top, r.right - 1, r.bottom);
        Insets margin = tabMargin(stripEm());
        dc->textOut(r.left + margin.left, r.top + margin.top, text);
    }

    void paintSelected(IDC* dc, StripColors& colors, const Rect& r, const string& text)
    {
        // Covers the full height and so wipes out the frame line below this tab, which makes it
        // run into the page.
        dc->fillRect(r, colors.faceBrush);
        dc->selectPen(colors.highlight);
        dc->drawTopLeft(r);
        dc->selectPen(colors.shadow);
        dc->drawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
        int em = stripEm();
        Insets margin = tabMargin(em);
        // The rectangle starts em / 2 further left and em higher than an unselected one, so the
        // title keeps its x and rises by em / 2. With an em of 4, that is 2 pixels up.
        dc->textOut(r.left + margin.left + em / 2, r.top + margin.top + em / 2, text);
    }

    void popupTabList()
    {
        Reference<ITabPane> keep(this);
        Reference<IMenu> menu(createPopupMenu());
        for (uint32_t i = 0; i < tabs.size(); ++i)
            if (tabs[i].visible)
                menu->addItem(i + 1, tabs[i].title, static_cast<int>(i) == selected);
        // The last rectangle is the "..." button's only when the strip overflows; the hit test in
        // onLButtonDown has made sure of that.
        Rect dots = strip.rects.back();
        Point corner(dots.left, dots.bottom);
        unsigned int chosen = menu->track(this, isRealized() ? toScreen(corner) : corner);
        if (chosen > 0)
            select(static_cast<int>(chosen) - 1);
    }

    TabList tabs;
    StripLayout strip;
    int selected;
    int pressed;
    Reference<EventListener> listener;
};

} // namespace

ITabPane* createTabbedPane() { return new TabbedPane(); }
