/*
 * Shows one of several object pages at a time, picked in a combo box above them. The window is
 * itself the enumeration that the box lists, and a page's index is its value there. User choices
 * and object events both go through `choice`, which settles the page to turn to; the box's select
 * event then shows it. The window holds itself until its frame is destroyed.
 */
#include "gen/form/paged_window.h"

#include "api/object/object.h"
#include "api/object/object_owner.h"
#include "api/packer/ipacker.h"
#include "foundation/event.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/panes/deck_pane.h"
#include "kwt/widget/icombo_box.h"

PagedWindow::PagedWindow(const string& title) : selecting(false)
{
    self = this;
    frameWindow = createMDIPane(title, nullptr, 0, 0);
    pages = createDeckPane();
    frameWindow->setCenter(pages.get());
    combo = createComboBox(this, false);
    // A page never leaves the list, and the choice is the window's to make.
    combo->setKeepSelection(false);
    choiceListener = createListener<PagedWindow>(this, &PagedWindow::onChoice);
    combo->addSelectListener(choiceListener.get());
    frameWindow->setTop(combo.get());
    destroyListener = createListener<PagedWindow>(this, &PagedWindow::onFrameDestroyed);
    frameWindow->addDestroyListener(destroyListener.get());
    objectListener = createListener<PagedWindow>(this, &PagedWindow::onObjectEvent);
}

PagedWindow::~PagedWindow() {}

void* PagedWindow::cast(unsigned int id)
{
    if (id == IEnum::TYPE_ID)
        return static_cast<IEnum*>(this);
    return frameWindow ? frameWindow->cast(id) : nullptr;
}

void PagedWindow::values(vector<unsigned int>& list)
{
    for (uint32_t i = 0; i < names.size(); ++i)
        list.add(i);
}

bool PagedWindow::name(unsigned int value, string* text)
{
    if (value >= names.size())
        return false;
    if (text)
        *text = names[value];
    return true;
}

// Names, objects and deck pages must grow together, because one index serves all three. A page
// without a window is therefore refused before anything is added, and a null object still takes
// its place in the list.
void PagedWindow::addPage(const string& pageName, IBase* page, IObject* object)
{
    IWindow* window = page ? static_cast<IWindow*>(page->cast(IWindow::TYPE_ID)) : nullptr;
    if (!window || !pages)
        return;
    names.add(pageName);
    objects.add(Reference<IObject>(object));
    // The deck shows the chosen page only.
    window->setVisible(false);
    pages->add(window);
    if (object)
        if (IObjectOwner* owner = object->getOwner())
            owner->addListener(object, objectListener.get());
    // The box may pick an entry of the grown list itself: no user's choice.
    selecting = true;
    combo->refresh();
    selecting = false;
}

// False also for an index out of range, a missing object or packer, an absent field or a failed
// read, so a page without an object never counts as active.
bool PagedWindow::isActive(uint32_t page)
{
    IObject* object = page < objects.size() ? objects[page].get() : nullptr;
    IPacker* packer = object ? object->getPacker() : nullptr;
    uint8_t active = 0;
    return packer && packer->hasUnpackField(FIELD_TAG_ACTIVE) && packer->getValue(FIELD_TAG_ACTIVE, object, &active) &&
           active != 0;
}

int PagedWindow::shownPage() { return pages ? pages->getCurrent() : -1; }

void PagedWindow::chooseActivePage()
{
    if (!combo)
        return;
    vector<bool> flags;
    for (uint32_t i = 0; i < objects.size(); ++i)
        flags.add(isActive(i));
    // A negative result leaves the shown page as it is.
    const int page = choice.pageToSelect(flags);
    // The selection raises the combo box's choice, which shows the page.
    if (page >= 0)
        combo->setValue(static_cast<unsigned int>(page));
}

// To be called once the pages are added; it does nothing more when a page has been chosen already
// or there are none.
void PagedWindow::finish()
{
    chooseActivePage();
    if (choice.chosen() >= 0 || names.empty() || !combo)
        return;
    // Nothing active: the first page shows without counting as a choice,
    // so that the window still turns to a page that becomes active.
    selecting = true;
    combo->setValue(0);
    selecting = false;
    // Shown directly as well, because the box may already stand at 0 and then raise no event.
    pages->show(0);
}

void PagedWindow::onChoice(IEvent*)
{
    unsigned int value = IComboBox::NO_VALUE;
    if (!combo || !combo->getValue(&value) || value >= names.size())
        return;
    // While `selecting` is set the page still turns, but the choice is not recorded.
    if (!selecting)
        choice.choose(static_cast<int>(value), isActive(value));
    pages->show(static_cast<int>(value));
    frameWindow->relayout();
}

// Whichever object changed, the active state of all pages is read again.
void PagedWindow::onObjectEvent(IEvent*) { chooseActivePage(); }

// The extra reference is needed because the box and `self` both let go of the window here. With
// the box null, a late chooseActivePage() returns at once.
void PagedWindow::onFrameDestroyed(IEvent*)
{
    Reference<PagedWindow> keep(this);
    for (Reference<IObject>& object : objects)
        if (object)
            if (IObjectOwner* owner = object->getOwner())
                owner->removeListener(object.get(), objectListener.get());
    objects.clear();
    if (combo) {
        combo->removeSelectListener(choiceListener.get());
        // The box holds the window as its enumeration: let go of each other.
        combo->setEnum(nullptr);
    }
    combo = nullptr;
    self = nullptr;
}

void PagedWindow::addTypePage(const string& pageName, IWindow* page, IObject* object)
{
    addPage(pageName, static_cast<IBase*>(page), object);
}

IWindow* PagedWindow::pagesWindow() { return frameWindow.get(); }

PagedWindow* createPagedWindow(const string& title) { return new PagedWindow(title); }

namespace {
IServicePages* makePages(const string& title) { return createPagedWindow(title); }
} // namespace

void installPagedWindows() { setServicePagesMaker(makePages); }
