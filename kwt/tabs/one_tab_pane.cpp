// The one-tab pane: the tab panes' page interface without a strip; the
// selected page sits under a dark header bar carrying its title.
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/panes/size_request.h"
#include "kwt/tabs/tab_list.h"
#include "kwt/tabs/tab_pane.h"
#include "kwt/window/bounds_context.h"

namespace {

class OneTabPane : public ITabPane {
public:
    OneTabPane() : selected(-1), headerWidth(0), headerHeight(0), headerFromTitles(false) {}

    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        if (id == ITabPane::TYPE_ID)
            return static_cast<ITabPane*>(this);
        return IWindow::cast(id);
    }

    int addTab(const string& title, IBase* page, unsigned int order) override
    {
        IWindow* window = page ? static_cast<IWindow*>(page->cast(IWindow::TYPE_ID)) : nullptr;
        if (!window)
            return 0;
        Reference<IWindow> keep(window);
        int index = tabs.insert(title, window, order);
        // The selection stays on the tab it was on, not on its number.
        if (selected >= index)
            ++selected;
        // Only a lone first tab selects itself. After select() has cleared the selection, adding
        // to a pane that has tabs leaves it cleared, and the new page starts hidden.
        bool first = tabs.size() == 1 && selected < 0;
        if (first)
            selected = 0;
        add(window);
        window->setVisible(first);
        return index;
    }
    IBase* findTab(const string& title) override
    {
        int i = tabs.find(title);
        return i < 0 ? nullptr : static_cast<IWindow*>(tabs[i].page);
    }
    void cycle(bool forward) override
    {
        int count = static_cast<int>(tabs.size());
        if (count == 0)
            return;
        // Stops at the ends instead of wrapping: with three tabs, forward from 1 gives 2 and
        // forward from 2 stays there. With nothing selected, either direction gives 0.
        if (forward)
            select(selected + 1 < count - 1 ? selected + 1 : count - 1);
        else
            select(selected - 1 > 0 ? selected - 1 : 0);
    }
    void select(int index) override
    {
        if (index == selected)
            return;
        // Hiding a page or moving the focus can run other code that lets go of the pane, so it
        // holds itself until the end.
        Reference<ITabPane> keep(this);
        if (tabs.has(selected))
            tabs[selected].page->setVisible(false);
        // An index without a tab leaves it at this, with no page shown. Otherwise the new index is
        // stored before the page is shown and focused, so code run by those calls sees the new
        // selection.
        selected = -1;
        if (tabs.has(index)) {
            selected = index;
            tabs[index].page->setVisible(true);
            tabs[index].page->requestFocus();
        }
        invalidate(false);
    }
    int getSelected() override { return selected; }
    int getTabCount() override { return static_cast<int>(tabs.size()); }
    // Tab visibility, listeners and saved state are accepted and ignored, so a caller hears
    // nothing of selections made in this pane.
    void setTabVisible(int, bool) override {}
    void setListener(EventListener*) override {}
    void removeListener(EventListener*) override {}
    void restoreState(IMessage*) override {}
    void saveState(IMessage*) override {}

    Point computeSize(int width, int height) override
    {
        measureHeader();
        // The pages are asked with what the header leaves: with a header of 26, a height of 300
        // becomes 274 and one of 20 becomes 0. Heights below 1 and SIZE_NO_LIMIT pass unchanged.
        int h =
            height >= 1 && height != SIZE_NO_LIMIT ? (height - headerHeight > 0 ? height - headerHeight : 0) : height;
        int widest = 0;
        int highest = 0;
        // All pages are asked, not just the selected one, so switching pages does not change the
        // pane's size.
        for (uint32_t i = 0; i < tabs.size(); ++i) {
            Point size = tabs[i].page->computeSize(width, h);
            widest = size.x > widest ? size.x : widest;
            highest = size.y > highest ? size.y : highest;
        }
        int answerWidth = headerWidth > widest ? headerWidth : widest;
        int answerHeight = highest + headerHeight > headerHeight ? highest + headerHeight : headerHeight;
        return Point(smallerOf(answerWidth, SIZE_NO_LIMIT), smallerOf(answerHeight, SIZE_NO_LIMIT));
    }
    void layout() override
    {
        measureHeader();
        Rect area = getClientAreaBounds();
        area.top += headerHeight;
        Reference<IBoundsContext> context(createBoundsContext());
        // Hidden pages get the same bounds too, which lets select() merely switch visibility
        // without a new layout.
        for (uint32_t i = 0; i < tabs.size(); ++i)
            tabs[i].page->setBounds(context, area, 0);
    }
    void paint(IDC* dc) override
    {
        measureHeader();
        Rect client = getClientAreaBounds();
        Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
        dc->fillRect(client, face);
        Reference<IBrush> bar(createSolidBrush(SysColor(COLOR_BTNSHADOW)));
        // The second point is a size. For text 16 high the header is 26 and the bar 18, running
        // from 2 to 20, with the title drawn from 4.
        dc->fillRect(Rect(Point(client.left + 2, client.top + 2), Point(client.width() - 4, headerHeight - 8)), bar);
        if (!tabs.has(selected))
            return;
        dc->selectFont(getDefaultGUIFont());
        dc->setBkMode(TRANSPARENT);
        dc->setTextColor(Color(255, 255, 255));
        dc->textOut(client.left + 6, client.top + 4, tabs[selected].title);
    }
    void onFocus() override
    {
        // The pane passes the focus on, so the keyboard goes to the page in view.
        if (tabs.has(selected))
            tabs[selected].page->requestFocus();
    }

private:
    // Measured once from the titles present; a pane measured before it had
    // any title measures again once it has some.
    void measureHeader()
    {
        // Both zero means not measured yet, as a measurement yields at least 14 by 10 from the
        // padding alone.
        bool measured = headerWidth != 0 || headerHeight != 0;
        if (measured && (headerFromTitles || tabs.size() == 0))
            return;
        Reference<IDC> dc(createWindowDC(this));
        int widest = 0;
        int highest = 0;
        if (dc) {
            dc->selectFont(getDefaultGUIFont());
            for (uint32_t i = 0; i < tabs.size(); ++i) {
                Point size = dc->getTextSize(tabs[i].title);
                widest = size.x > widest ? size.x : widest;
                highest = size.y > highest ? size.y : highest;
            }
        }
        headerWidth = widest + 14;
        headerHeight = highest + 10;
        // Stays false while there are no titles, which lets the first call after a tab is added
        // measure again.
        headerFromTitles = tabs.size() > 0;
    }

    TabList tabs;
    // Index into tabs, or -1 for none; addTab moves it along when a tab is inserted at or before
    // it.
    int selected;
    int headerWidth;
    int headerHeight;
    bool headerFromTitles;
};

} // namespace

ITabPane* createOneTabPane() { return new OneTabPane(); }
