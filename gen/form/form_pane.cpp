/*
 * Stacks a form from three parts of one surrounding pane: leading rows at the top, tab pages in
 * the centre and notice lines at the bottom. The last two are made on first use. Views and
 * separators go to the field pane that current points at, which starts as the leading one and
 * moves with each call of tab.
 */
#include "gen/form/form_pane.h"

#include "kwt/gdi/dpi.h"
#include "kwt/panes/field_pane.h"
#include "kwt/panes/stack_pane.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/tabs/tab_pane.h"
#include "kwt/view/form_standins/add_view_to_pane.h"
#include "kwt/view/iview.h"
#include "kwt/view/object_views.h"
#include "kwt/widget/separator.h"

namespace {

// One notice: a status bar of one red field.
class NoticeLine : public INoticeLine {
public:
    // Works on field 0, the one field makeLine gives the bar before wrapping it.
    explicit NoticeLine(IStatusBar* bar) : bar(bar) {}
    void setText(const string& text) override { bar->setFieldText(0, text); }
    void destroy() override { bar->destroy(); }

private:
    Reference<IStatusBar> bar;
};

} // namespace

FormPane::FormPane(IObjectViews* v) : current(nullptr), views(v), laidOut(0)
{
    int em = getEMSize(0.4f);
    body = createSurroundedPane(0, 0);
    lead = createFieldPane(true);
    lead->setInsets(Insets(em, em, em, em));
    body->setTop(lead.get());
    // A plain pointer: lead and the pages list hold the panes it can point at.
    current = lead.get();
}

FormPane::~FormPane() {}

IWindow* FormPane::window() { return body.get(); }

void FormPane::add(const char* name, IView* view, const string& postfix)
{
    if (!view)
        return;
    views->add(name, view);
    addViewToPane(current, view, postfix);
    ++laidOut;
}

void FormPane::tab(const string& caption)
{
    if (!tabPane) {
        tabPane = createTabbedPane();
        body->setCenter(tabPane.get());
    }
    // pages and pageTitles run in parallel, so index i means the same page in both. Opening "A",
    // "B" and "A" again makes two pages and leaves current at pages[0]. Nothing leads back to the
    // leading pane after that.
    for (uint32_t i = 0; i < pageTitles.size(); ++i)
        if (pageTitles[i] == caption) {
            current = pages[i].get();
            return;
        }
    int em = getEMSize(0.4f);
    Reference<IFieldPane> page(createFieldPane(true));
    page->setInsets(Insets(em, em, em, em));
    tabPane->addTab(caption, page.get(), 0);
    pages.add(page);
    pageTitles.add(caption);
    current = page.get();
}

void FormPane::separator()
{
    Reference<IWindow> line(createSeparator(false));
    current->insertFullRowAfter(line.get(), nullptr);
    separators.add(line);
}

INoticeLine* FormPane::makeLine()
{
    // The stack is made once and shared, so further notices add their bars to it.
    if (!noticeStack) {
        noticeStack = createStackPane(0, Insets(0, 0, 0, 0));
        body->setBottom(noticeStack.get());
    }
    Reference<IStatusBar> bar(createStatusBar());
    bar->addField(0);
    bar->setFieldColor(0, Color(255, 0, 0));
    noticeStack->add(bar.get());
    return new NoticeLine(bar.get());
}

// Starts at the body, so the leading rows, the tabs and the notices are laid out together.
void FormPane::relayout() { body->relayout(); }
