#pragma once
// The body of an object form: the views that a type's slots hand over, laid
// out as rows of field panes, in tab pages once the first tab opens. Rows
// handed over before the first tab stay above the tab pages, so no view is
// ever dropped for want of a page. The object's notices stand below them
// all, one red line each.
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/slots/notice_lines.h"
#include "gen/slots/slot_ui.h"

class IFieldPane;
class IObjectViews;
class ISurroundedPane;
class ITabPane;
class IWindow;

class FormPane : public IObjectPane, public INoticeLineHost {
public:
    // Every view is added to the set under its slot's name.
    explicit FormPane(IObjectViews* views);
    ~FormPane() override;

    IWindow* window();
    // Null until the first tab opens.
    ITabPane* tabs() { return tabPane.get(); }
    // The number of views laid out.
    uint32_t viewCount() const { return laidOut; }

    void add(const char* name, IView* view, const string& postfix) override;
    void addPersistent(void*) override {}
    // Opens the page with the caption (reopening one already made), so the
    // next views go there.
    void tab(const string& caption) override;
    void separator() override;
    INoticeLineHost* noticeLines() override { return this; }

    // INoticeLineHost
    INoticeLine* makeLine() override;
    void relayout() override;

private:
    Reference<ISurroundedPane> body;
    Reference<IFieldPane> lead;
    Reference<ITabPane> tabPane;
    IFieldPane* current;
    vector<Reference<IFieldPane>> pages;
    vector<string> pageTitles;
    vector<Reference<IWindow>> separators;
    Reference<IWindow> noticeStack; // made with the first notice line
    Reference<IObjectViews> views;
    uint32_t laidOut;
};
