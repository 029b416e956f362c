// The views of the layout slots: rows across the form (a header, a line, a
// label) and tab pages, shown and hidden by count.
#include "gen/slots/slot_buttons.h"
#include "gen/slots/slot_ui.h"
#include "kwt/tabs/tab_pane.h"
#include "kwt/view/aview.h"
#include "kwt/widget/header.h"
#include "kwt/widget/label.h"
#include "kwt/widget/separator.h"

namespace {

// Hiding decrements the count and hides at 0; showing increments it and
// shows at 1.
class CountedVisibility {
public:
    CountedVisibility() : count(1) {}
    bool hide() { return --count == 0; }
    bool show() { return ++count == 1; }
    bool shown() const { return count > 0; }

private:
    int count;
};

class TabPageView : public AView {
public:
    TabPageView(ITabPane* tabs, int position) : tabs(tabs), position(position) {}
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    void show() override
    {
        if (visibility.show())
            tabs->setTabVisible(position, true);
    }
    void hide() override
    {
        if (visibility.hide())
            tabs->setTabVisible(position, false);
    }
    bool isVisible() override { return visibility.shown(); }

private:
    Reference<ITabPane> tabs;
    int position;
    CountedVisibility visibility;
};

// A view whose one window is a row across the form.
class RowWindowView : public AView {
public:
    explicit RowWindowView(IWindow* window) : window(window) {}
    IWindow* createTitle() override { return window.get(); }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    void show() override
    {
        if (visibility.show())
            window->setVisible(true);
    }
    void hide() override
    {
        if (visibility.hide())
            window->setVisible(false);
    }
    bool isVisible() override { return visibility.shown(); }

private:
    Reference<IWindow> window;
    CountedVisibility visibility;
};

} // namespace

IView* slotTabPageView(void* tabPane, int position)
{
    return new TabPageView(static_cast<ITabPane*>(tabPane), position);
}

IView* slotTabHeaderView(const string& title) { return new RowWindowView(createHeader(title)); }
IView* slotSeparatorView() { return new RowWindowView(createSeparator(false)); }
IView* slotLabelView(const string& text) { return new RowWindowView(createLabel(text, true)); }

IView* slotToolbarView(ISlotButtons* toolbar, uint32_t)
{
    IWindow* window = toolbar ? static_cast<IWindow*>(toolbar->cast(TYPE_ID_WINDOW)) : nullptr;
    return window ? new RowWindowView(window) : nullptr;
}
void slotAddHeader(IObjectPane* pane, const string& title)
{
    Reference<IWindow> header(createHeader(title));
    pane->addWide(header.get());
}
