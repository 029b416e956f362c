#pragma once
// A document window that shows one of its pages at a time, chosen in a
// combo box above them. A page may follow an object: the window turns to
// the first page whose object is active (its tag-7 flag), except that a
// page the user chose while it was not active stays, and so does a chosen
// page while it stays active (PagedChoice). The window's own enumeration
// (page index -> page name) feeds the combo box. The window holds itself
// until its frame goes.
#include <stdint.h>

#include "api/form/paged_choice.h"
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/service/service_pages.h"
#include "kwt/model/ienum.h"

class EventListener;
class IComboBox;
class IDeckPane;
class IEvent;
class IMDIPane;
class IObject;

class PagedWindow : public IEnum, public IServicePages {
public:
    explicit PagedWindow(const string& title);
    ~PagedWindow() override;

    // Appends a page that answers the window query, with its name and the
    // object it follows (may be null); anything else is ignored.
    void addPage(const string& name, IBase* page, IObject* object);
    void addTypePage(const string& name, IWindow* page, IObject* object) override;
    // Turns to the first active page unless the choice stays.
    void chooseActivePage();
    // Once the pages are in: the active page, else the first one, shows;
    // a page shown for want of an active one is no choice of the user's.
    void finish() override;
    IWindow* pagesWindow() override;

    IMDIPane* frame() { return frameWindow.get(); }
    IDeckPane* deck() { return pages.get(); }
    IComboBox* chooser() { return combo.get(); }
    uint32_t pageCount() const { return names.size(); }
    // The page shown now; -1 before any.
    int shownPage();

    // IEnum: the page indexes, named by their pages.
    void values(vector<unsigned int>& list) override;
    bool name(unsigned int value, string* text) override;
    IListener* notifier() override { return nullptr; }
    // The enumeration for its own id; anything else the frame's answer.
    void* cast(unsigned int id) override;

private:
    bool isActive(uint32_t page);
    void onChoice(IEvent* event);
    void onObjectEvent(IEvent* event);
    void onFrameDestroyed(IEvent* event);

    Reference<IMDIPane> frameWindow;
    Reference<IDeckPane> pages;
    vector<string> names;
    Reference<IComboBox> combo;
    vector<Reference<IObject>> objects; // null for a page without object
    Reference<EventListener> choiceListener;
    Reference<EventListener> objectListener;
    Reference<EventListener> destroyListener;
    Reference<PagedWindow> self; // until the frame is destroyed
    PagedChoice choice;
    bool selecting; // the window selects a page itself
};

// A new paged window titled title; its frame goes to the window manager.
PagedWindow* createPagedWindow(const string& title);
// Makes paged windows the windows of selector services.
void installPagedWindows();
