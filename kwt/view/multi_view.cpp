/*
 * Edits a list as rows of a field pane, with one view from the factory for each element. Every
 * entry works on its own element buffer; store() has the views write into the buffers and then
 * copies those into the record's list, so additions and removals stay in the form until then. A
 * header row stands in while there are no entries. Buttons and keys lead to userAdd() and
 * userRemove(), which set the title's state and pass the change to value listeners. createEditor()
 * must run first, and the header must sit in a field pane before load().
 */
#include "kwt/view/multi_view.h"

#include "foundation/debug_trace.h"
#include "foundation/event.h"
#include "foundation/stream.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/icon.h"
#include "kwt/model/empty_event.h"
#include "kwt/panes/field_pane.h"
#include "kwt/panes/flow_pane.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/view/field_title.h"
#include "kwt/widget/icombo_box.h"
#include "kwt/widget/text_edit.h"
#include "kwt/window/msg_event.h"
#include "kwt/widget/compact_buttons.h"
#include "kwt/widget/static_box.h"

namespace {

const unsigned int NO_MINIMUM = ~0u;

enum ListImage { BOTH = 444, NO_REMOVE = 445, NO_ADD = 446, DISABLED = 449 };

// Loaded once and kept for the program's lifetime.
IIcon* listIcon(ListImage id)
{
    // Slots 0 to 3 hold the icons 444, 445, 446 and 449. The extra reference belongs to this
    // array. A failed load leaves the slot null and is tried again at the next call.
    static IIcon* loaded[4];
    int slot = id == BOTH ? 0 : id == NO_REMOVE ? 1 : id == NO_ADD ? 2 : 3;
    if (!loaded[slot]) {
        loaded[slot] = loadIconFromBitmap(programInstance, id, 0);
        if (loaded[slot])
            loaded[slot]->addRef();
    }
    return loaded[slot];
}

bool isKeyTarget(IWindow* w) { return w->cast(TYPE_ID_READ_ONLY_TEXT) || w->cast(TYPE_ID_COMBO_BOX); }

} // namespace

// A button of an entry's strip (or of the header): remove or add, by the
// entry's current position.
class MultiView::ButtonListener : public EventListener {
public:
    ButtonListener(MultiView* owner, Item* item, bool adds) : owner(owner), item(item), adds(adds) {}
    void onEvent(IEvent*) override
    {
        if (!owner)
            return;
        // The position is searched at each click because it shifts as other entries come and go.
        // If the entry is no longer in the list, the click does nothing.
        unsigned int at = 0;
        if (item) {
            while (at < owner->items.size() && owner->items[at] != item)
                ++at;
            if (at == owner->items.size())
                return;
        }
        // An entry's add button inserts below it, so the entry at index 2 adds at 3; the header
        // adds at 0.
        if (adds)
            owner->userAdd(item ? at + 1 : 0);
        else if (item)
            owner->userRemove(at);
    }
    MultiView* owner; // cleared when the view goes before its windows
    Item* item;       // null: the header
    bool adds;
};

class MultiView::ValidationListener : public EventListener {
public:
    explicit ValidationListener(MultiView* owner) : owner(owner) {}
    void onEvent(IEvent*) override
    {
        if (owner)
            owner->entryValidated();
    }
    MultiView* owner;
};

MultiView::MultiView(const string& title, void* list, IAccessor* accessor, IElementViewFactory* factory,
                     unsigned int minCount, unsigned int maxCount, bool hideWhenEmpty, unsigned char* mode,
                     IConvertor* modeConvertor)
    : title(title), list(list), accessor(accessor), factory(factory), minCount(minCount), maxCount(maxCount), row(0),
      disableCount(0), showCount(1), loading(false), hasEntries(false), hideWhenEmpty(hideWhenEmpty), mode(mode),
      modeConvertor(modeConvertor), hiddenForEmpty(false), padded(false),
      entryKeyListener(createListener<MultiView>(this, &MultiView::entryKey)),
      entryCharListener(createListener<MultiView>(this, &MultiView::entryChar)),
      removeListener(createListener<MultiView>(this, &MultiView::removeNow)), removeTimer(~0u), pendingRemove(nullptr),
      validating(0)
{
    // fillList() writes these copies instead of the entries while the list is disabled. load()
    // does not refresh them.
    unsigned int n = accessor->count(list);
    for (unsigned int i = 0; i < n; ++i) {
        ElementBuffer* e = new ElementBuffer(accessor);
        accessor->get(list, i, e->get());
        initial.add(e);
    }
}

MultiView::~MultiView()
{
    untraceObject(static_cast<IView*>(this));
    // The listeners are reference-counted and can outlive this view, so their pointers back to it
    // are cleared; later events then do nothing.
    if (validation)
        validation->owner = nullptr;
    if (removeTimer != ~0u)
        removeTimerByID(removeTimer);
    if (placeholder) {
        placeholder->setKeyListener(nullptr);
        placeholder->setCharListener(nullptr);
        placeholder->setClickListener(nullptr);
    }
    if (headerListener)
        static_cast<ButtonListener*>(headerListener.get())->owner = nullptr;
    for (uint32_t i = 0; i < items.size(); ++i) {
        for (uint32_t b = 0; b < items[i]->buttonListeners.size(); ++b)
            static_cast<ButtonListener*>(items[i]->buttonListeners[b].get())->owner = nullptr;
        attachKeys(items[i], false);
        if (elementListener)
            items[i]->view->removeValueListener(elementListener.get());
        delete items[i];
    }
    for (uint32_t i = 0; i < initial.size(); ++i)
        delete initial[i];
}

void* MultiView::cast(unsigned int id)
{
    if (id != TYPE_ID_PRESENCE_FLAG)
        return nullptr;
    // The flag is read afresh from the record here, and then follows the entries through the same
    // pointer: addEntry() sets it, and removing the last entry clears it.
    hasEntries = accessor->count(list) != 0;
    return &hasEntries;
}

void MultiView::fillList(void* target)
{
    // Copies the element buffers as they are; what is still in the editors has to pass through
    // storeEntries() first.
    accessor->clear(target);
    if (isEnabled()) {
        for (uint32_t i = 0; i < items.size(); ++i)
            accessor->add(target, items[i]->element.get());
    } else {
        for (uint32_t i = 0; i < initial.size(); ++i)
            accessor->add(target, initial[i]->get());
    }
}

void* MultiView::getValue()
{
    void* live = factory->liveList();
    // With an element listener attached, load() and elementChanged() keep the live list filled.
    // Without one nobody does, so it is filled at each ask.
    if (!elementListener)
        fillList(live);
    return live;
}

void MultiView::addValueListener(EventListener* listener)
{
    valueListeners.add(listener);
    // The entries are listened to only while someone listens to the list. addEntry() attaches
    // later entries in the same way.
    if (!elementListener) {
        elementListener = createListener<MultiView>(this, &MultiView::elementChanged);
        for (uint32_t i = 0; i < items.size(); ++i)
            items[i]->view->addValueListener(elementListener.get());
    }
}

void MultiView::removeValueListener(EventListener* listener)
{
    valueListeners.remove(listener);
    if (valueListeners.empty() && elementListener) {
        for (uint32_t i = 0; i < items.size(); ++i)
            items[i]->view->removeValueListener(elementListener.get());
        elementListener = nullptr;
    }
}

IWindow* MultiView::createTitle() { return createFieldTitle(title + ":"); }

IWindow* MultiView::createEditor(IWindow* titleWindow)
{
    this->titleWindow = titleWindow;
    fieldTitle = fieldTitleOf(titleWindow);
    // A title of its own takes over when the window has none to offer, because enable(), load()
    // and others use fieldTitle without a check.
    if (!fieldTitle)
        fieldTitle = createFieldTitle(title);
    row = fieldTitle->addRow();
    header = createFlowPane(1, true, false);
    placeholder = createStaticBox(string(), 0);
    header->add(placeholder.get());
    if (maxCount != 0) {
        headerListener = new ButtonListener(this, nullptr, true);
        placeholder->setClickListener(headerListener.get());
        placeholder->setKeyListener(createListener<MultiView>(this, &MultiView::placeholderKey));
        placeholder->setCharListener(createListener<MultiView>(this, &MultiView::placeholderChar));
        headerButtons = createCompactButtons(listIcon(NO_REMOVE), listIcon(DISABLED), 2);
        headerButtons->setButtonEnabled(0, false);
        headerButtons->setButtonTooltip(1, string("Add new value"));
        headerButtons->addButtonListener(1, headerListener.get());
        header->add(headerButtons.get());
    }
    return header.get();
}

IFieldPane* MultiView::fieldPane()
{
    for (IWindow* w = header ? header->getParent() : nullptr; w; w = w->getParent()) {
        if (void* p = w->cast(IFieldPane::TYPE_ID))
            return static_cast<IFieldPane*>(p);
    }
    return nullptr;
}

void MultiView::layoutPane()
{
    if (IFieldPane* pane = fieldPane())
        pane->layout();
}

bool MultiView::outOfBounds(unsigned int n) const
{
    return (minCount != NO_MINIMUM && n < minCount) || (maxCount != 0 && n > maxCount);
}

void MultiView::addEntry(unsigned int index)
{
    IFieldPane* pane = fieldPane();
    if (!pane)
        return;
    IWindow* after = nullptr;
    if (index == 0) {
        // The list's own row: the header's ancestor right below the pane.
        after = header.get();
        while (after->getParent() && after->getParent() != static_cast<IWindow*>(pane))
            after = after->getParent();
    } else {
        after = items[index - 1]->row.get();
    }
    Item* item = new Item(accessor.get());
    items.insert(items.begin() + index, item);
    // The new entry is already counted here, so the test also keeps index inside the stored list.
    // With 2 stored elements, a third entry keeps its buffer as it was made.
    if (accessor->count(list) >= items.size())
        accessor->get(list, index, item->element.get());

    item->row = createFlowPane(1, true, false);
    if (showCount < 1)
        item->row->setVisible(false);
    // The list's title moves down to the first entry while the header is hidden.
    pane->insertRowAfter(sharedFieldLabel(), item->row.get(), nullptr, after);

    item->view = factory->createElementView(item->element.get());
    IWindow* editor = item->view->createEditor(titleWindow.get());
    if (editor && editor != TITLE_IS_FIELD)
        item->row->add(editor);
    // Loading comes before the listener is attached, so filling in the new entry is not taken for
    // a change.
    item->view->load();
    if (elementListener)
        item->view->addValueListener(elementListener.get());
    if (editor && editor != TITLE_IS_FIELD) {
        // Each entry listens for keys on one window: the editor itself if it is a text or combo
        // box, else its first such child.
        if (isKeyTarget(editor)) {
            item->keyTarget = editor;
        } else {
            for (IWindow* c = editor->getChild(nullptr); c && !item->keyTarget; c = editor->getChild(c))
                if (isKeyTarget(c))
                    item->keyTarget = c;
        }
    }
    attachKeys(item, true);
    // Brings the new view to the nesting depth of the others, so later calls keep them in step: a
    // count of -2 disables it twice, a count of 1 enables it once.
    for (int32_t i = disableCount; i < 0; ++i)
        item->view->disable();
    for (int32_t i = 0; i < disableCount; ++i)
        item->view->enable();

    if (maxCount != 0) {
        item->buttons = createCompactButtons(listIcon(BOTH), listIcon(DISABLED), 2);
        item->row->add(item->buttons.get());
        item->buttons->setButtonTooltip(0, string("Remove value"));
        item->buttons->setButtonTooltip(1, string("Add new value"));
        for (unsigned int button = 0; button < 2; ++button) {
            Reference<EventListener> l(new ButtonListener(this, item, button == 1));
            item->buttons->addButtonListener(button, l.get());
            item->buttonListeners.add(l);
        }
        if (disableCount < 0)
            item->buttons->setEnabled(false);
        updateStripsAfterAdd();
    }
    header->setVisible(false);
    hasEntries = true;
    // load() lays out once after its last entry and leaves the focus where it is.
    if (!loading) {
        layoutPane();
        focusAt(index);
    }
}

void MultiView::updateStripsAfterAdd()
{
    unsigned int n = items.size();
    for (uint32_t i = 0; i < items.size(); ++i) {
        CompactButtons* b = items[i]->buttons.get();
        // With a minimum of 1 and a maximum of 3, the first entry cannot be removed (1 <= 1), the
        // second makes removing possible on every strip (2 - 1 == 1), and the third turns adding
        // off (3 == 3).
        if (n == maxCount) {
            b->setIcon(listIcon(NO_ADD));
            b->setButtonEnabled(1, false);
        } else if (n - 1 == minCount) {
            b->setIcon(listIcon(BOTH));
            b->setButtonEnabled(0, true);
        } else if (minCount != NO_MINIMUM && n <= minCount) {
            b->setIcon(listIcon(NO_REMOVE));
            b->setButtonEnabled(0, false);
        }
    }
}

void MultiView::updateStripsAfterRemove()
{
    unsigned int n = items.size();
    for (uint32_t i = 0; i < items.size(); ++i) {
        CompactButtons* b = items[i]->buttons.get();
        // With limits 1 and 3, going from 3 entries to 2 turns adding on again (2 + 1 == 3), and
        // going from 2 to 1 turns removing off.
        if (n + 1 == maxCount) {
            b->setIcon(listIcon(BOTH));
            b->setButtonEnabled(1, true);
        } else if (n == minCount) {
            b->setIcon(listIcon(NO_REMOVE));
            b->setButtonEnabled(0, false);
        }
    }
}

void MultiView::removeEntry(unsigned int index)
{
    if (items.size() == 1 && showCount > 0)
        header->setVisible(true);
    Item* item = items[index];
    // A removal still waiting for its timer must not refer to an item that is deleted below.
    if (item == pendingRemove)
        pendingRemove = nullptr;
    attachKeys(item, false);
    if (elementListener)
        item->view->removeValueListener(elementListener.get());
    item->view->store();
    item->row->destroy();
    items.erase(items.begin() + index);
    delete item;
    if (maxCount != 0)
        updateStripsAfterRemove();
    if (items.empty())
        hasEntries = false;
    if (!loading) {
        layoutPane();
        // The focus goes to the entry that moved up into the gap, or to the new last one: removing
        // index 2 of 3 focuses index 1.
        focusAt(items.empty() ? 0 : (index < items.size() ? index : items.size() - 1));
    }
}

void MultiView::focusAt(unsigned int index)
{
    if (items.empty()) {
        if (IWindow* first = header->getChild(nullptr))
            first->requestFocus();
        return;
    }
    Item* item = items[index];
    if (item->keyTarget)
        item->keyTarget->requestFocus();
    else if (IWindow* first = item->row->getChild(nullptr))
        first->requestFocus();
}

void MultiView::userAdd(unsigned int index)
{
    addEntry(index);
    afterUserChange();
}

void MultiView::userRemove(unsigned int index)
{
    if (index >= items.size())
        return;
    removeEntry(index);
    afterUserChange();
}

void MultiView::afterUserChange()
{
    // Too few or too many entries make the row invalid at once; elementChanged() leaves that state
    // alone.
    fieldTitle->setState(row, outOfBounds(items.size()) ? FIELD_CHANGED_INVALID : FIELD_CHANGED);
    elementChanged(nullptr);
}

void MultiView::storeEntries()
{
    for (uint32_t i = 0; i < items.size(); ++i) {
        IView* v = items[i]->view.get();
        // A view that reports a change while storing would otherwise re-enter elementChanged(),
        // which calls this method.
        if (elementListener)
            v->removeValueListener(elementListener.get());
        v->store();
        if (elementListener)
            v->addValueListener(elementListener.get());
    }
}

void MultiView::elementChanged(IEvent*)
{
    // Once something has changed, the entries no longer count as mere filling up to the minimum.
    padded = false;
    if (valueListeners.empty())
        return;
    // The order matters: editors into buffers, buffers into the live list, and only then the
    // listeners, which read that list.
    storeEntries();
    fillList(factory->liveList());
    valueListeners.tell();
    if (!fieldTitle->isInvalid(row))
        fieldTitle->setState(row, FIELD_CHANGED);
}

void MultiView::load()
{
    // addEntry() adds nothing without a field pane above the header, and the loops below end only
    // when it does add.
    if (!header || !header->getParent())
        return;
    loading = true;
    padded = false;
    unsigned int n = accessor->count(list);
    // With a mode given, only the value 1 shows the stored elements; with others the list loads as
    // empty.
    if (mode && *mode != 1)
        n = 0;
    if (isTraced(static_cast<IView*>(this)))
        logStream << "MultiView::load " << static_cast<const void*>(list) << " sz=" << n << endl;
    // Existing rows are reused. With 5 entries shown and 3 stored, three are reloaded and two
    // removed from the end; with 2 shown and 4 stored, two are reloaded and two appended.
    unsigned int shared = n < items.size() ? n : items.size();
    for (unsigned int i = 0; i < shared; ++i) {
        accessor->get(list, i, items[i]->element.get());
        items[i]->view->load();
    }
    if (n != items.size()) {
        while (items.size() > n)
            removeEntry(items.size() - 1);
        while (items.size() < n)
            addEntry(items.size());
        layoutPane();
    }
    if (!valueListeners.empty()) {
        fillList(factory->liveList());
        valueListeners.tell();
    }
    fieldTitle->setState(row, outOfBounds(n) ? FIELD_INVALID : FIELD_UNCHANGED);
    // Fills up to the minimum: an empty list with a minimum of 1 gets one entry. The row then
    // counts as changed, since the form holds more than the record, and padded tells update() that
    // this was not the user's doing.
    if (minCount != NO_MINIMUM && items.size() < minCount) {
        while (items.size() < minCount)
            addEntry(items.size());
        layoutPane();
        fieldTitle->setState(row, FIELD_CHANGED);
        padded = true;
    }
    if (mode)
        placeholder->setText(*mode == 2 && modeConvertor ? modeConvertor->format(mode) : string());
    loading = false;
    // hiddenForEmpty pairs each hide() with one show(). Loading an empty list twice hides it once,
    // so the next load with entries brings it back.
    if (hideWhenEmpty) {
        if (items.empty()) {
            if (!hiddenForEmpty)
                hide();
            hiddenForEmpty = true;
        } else {
            if (hiddenForEmpty)
                show();
            hiddenForEmpty = false;
        }
    }
}

void MultiView::store()
{
    if (!isEnabled()) {
        // A disabled list writes back what it held when it was made.
        fillList(list);
        load();
        return;
    }
    // fillList() reads only the buffers, so the views have to write into them first.
    storeEntries();
    fillList(list);
    fieldTitle->setState(row, FIELD_UNCHANGED);
}

void MultiView::update()
{
    if (isModified()) {
        // A list that counts as changed only because load() filled it up may still be reloaded,
        // unless an entry has been edited since.
        if (!padded)
            return;
        for (uint32_t i = 0; i < items.size(); ++i)
            if (items[i]->view->isModified())
                return;
    }
    load();
}

bool MultiView::isModified()
{
    if (fieldTitle->isModified(row))
        return true;
    for (uint32_t i = 0; i < items.size(); ++i)
        if (items[i]->view->isModified())
            return true;
    return false;
}

bool MultiView::isValid()
{
    if (fieldTitle->isInvalid(row))
        return false;
    for (uint32_t i = 0; i < items.size(); ++i)
        if (!items[i]->view->isValid())
            return false;
    return true;
}

void MultiView::reportError(string& errorTitle, string& text)
{
    if (items.empty()) {
        errorTitle = "Wrong " + title;
        text = "Erron in " + title + " - at least one entry expected!";
        return;
    }
    items[0]->view->reportError(errorTitle, text);
}

bool MultiView::isValidating(EventListener* listener)
{
    // Cuts off the listener of the previous round, so a late answer to it cannot count down the
    // new one.
    if (validation)
        validation->owner = nullptr;
    validation = new ValidationListener(this);
    validating = 0;
    for (uint32_t i = 0; i < items.size(); ++i)
        if (items[i]->view->isValidating(validation.get()))
            ++validating;
    waiting = validating ? listener : nullptr;
    return validating != 0;
}

void MultiView::entryValidated()
{
    // Only the last answer is passed on: with two entries validating, the first takes the count to
    // 1 and the second to 0. After cancelValidation() the count is 0 and late answers are ignored.
    if (validating == 0 || --validating != 0 || !waiting)
        return;
    // Cleared before the call, because the listener may start a new validation that sets waiting
    // again.
    Reference<EventListener> told(waiting);
    waiting = nullptr;
    Reference<IEvent> e(createEmptyEvent());
    told->onEvent(e.get());
}

void MultiView::cancelValidation()
{
    waiting = nullptr;
    validating = 0;
    for (uint32_t i = 0; i < items.size(); ++i)
        items[i]->view->cancelValidation();
}

void MultiView::enableWindows(bool on)
{
    for (uint32_t i = 0; i < items.size(); ++i)
        if (items[i]->buttons)
            items[i]->buttons->setEnabled(on);
    if (headerButtons)
        headerButtons->setEnabled(on);
    if (placeholder)
        placeholder->setEnabled(on);
}

void MultiView::enable()
{
    fieldTitle->enable();
    for (uint32_t i = 0; i < items.size(); ++i)
        items[i]->view->enable();
    if (++disableCount == 0)
        enableWindows(true);
}

void MultiView::disable()
{
    fieldTitle->disable();
    for (uint32_t i = 0; i < items.size(); ++i)
        items[i]->view->disable();
    // Only the step from 0 to -1 disables the strips and header; the entry views count every call
    // themselves.
    if (disableCount-- == 0)
        enableWindows(false);
}

void MultiView::show()
{
    if (++showCount != 1)
        return;
    if (IWindow* t = static_cast<IWindow*>(fieldTitle->cast(TYPE_ID_WINDOW)))
        t->setVisible(true);
    for (uint32_t i = 0; i < items.size(); ++i)
        items[i]->row->setVisible(true);
    // The header stays hidden while there are entries, for it only stands in for an empty list.
    if (items.empty())
        header->setVisible(true);
}

void MultiView::hide()
{
    if (--showCount != 0)
        return;
    if (IWindow* t = static_cast<IWindow*>(fieldTitle->cast(TYPE_ID_WINDOW)))
        t->setVisible(false);
    for (uint32_t i = 0; i < items.size(); ++i)
        items[i]->row->setVisible(false);
    header->setVisible(false);
}

void MultiView::attachKeys(Item* item, bool on)
{
    IWindow* target = item->keyTarget.get();
    if (!target)
        return;
    if (ITextEdit* text = static_cast<ITextEdit*>(target->cast(TYPE_ID_READ_ONLY_TEXT))) {
        if (on) {
            text->addKeyListener(entryKeyListener.get());
            text->addCharListener(entryCharListener.get());
        } else {
            text->removeKeyListener(entryKeyListener.get());
            text->removeCharListener(entryCharListener.get());
        }
    } else if (IComboBox* combo = static_cast<IComboBox*>(target->cast(TYPE_ID_COMBO_BOX))) {
        if (on)
            combo->addKeyListener(entryKeyListener.get());
        else
            combo->removeKeyListener(entryKeyListener.get());
        // Characters are typed into the combo box's inner edit, which may be missing; its other
        // keys are heard on the box itself.
        if (ITextEdit* text = combo->getEditor()) {
            if (on)
                text->addCharListener(entryCharListener.get());
            else
                text->removeCharListener(entryCharListener.get());
        }
    }
}

unsigned int MultiView::entryOf(IEvent* event)
{
    IBase* source = static_cast<MsgEvent*>(event)->getSource();
    for (uint32_t i = 0; i < items.size(); ++i) {
        IWindow* t = items[i]->keyTarget.get();
        if (!t)
            continue;
        if (static_cast<IBase*>(t) == source)
            return i;
        if (IComboBox* combo = static_cast<IComboBox*>(t->cast(TYPE_ID_COMBO_BOX)))
            if (combo->getEditor() && static_cast<IBase*>(static_cast<IWindow*>(combo->getEditor())) == source)
                return i;
    }
    return items.empty() ? 0 : items.size() - 1;
}

bool MultiView::entryTextEmpty(unsigned int index)
{
    IWindow* t = items[index]->keyTarget.get();
    // An entry without a key target counts as filled, so keys do not remove it. A combo box
    // without an inner edit counts as empty.
    if (!t)
        return false;
    if (IComboBox* combo = static_cast<IComboBox*>(t->cast(TYPE_ID_COMBO_BOX)))
        return !combo->getEditor() || combo->getEditor()->getText().empty();
    return t->getText().empty();
}

void MultiView::placeholderKey(IEvent* event)
{
    if (static_cast<MsgEvent*>(event)->getWParam() == VK_INSERT)
        userAdd(0);
}

void MultiView::placeholderChar(IEvent* event)
{
    char c = static_cast<char>(static_cast<MsgEvent*>(event)->getWParam());
    if (c == '\b')
        return;
    // userAdd() moves the focus into the new entry, so the character goes there. The cast through
    // unsigned char keeps codes above 127 positive: 0xE9 is sent as 233, not as -23.
    userAdd(0);
    // Typing on an empty list starts the first entry with that character.
    if (c != ' ')
        if (HWND focus = GetFocus())
            SendMessageA(focus, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
}

void MultiView::entryKey(IEvent* event)
{
    // With Shift or Control held, Insert and Delete are clipboard shortcuts and are left to the
    // edit.
    if (items.empty() || (GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000))
        return;
    unsigned int index = entryOf(event);
    WPARAM key = static_cast<MsgEvent*>(event)->getWParam();
    // Insert adds above the current entry, at its own index, while the add button inserts below
    // it.
    if (key == VK_DELETE && entryTextEmpty(index))
        removeLater(index);
    else if (key == VK_INSERT)
        userAdd(index);
}

void MultiView::entryChar(IEvent* event)
{
    if (items.empty())
        return;
    unsigned int index = entryOf(event);
    if (static_cast<MsgEvent*>(event)->getWParam() == '\b' && entryTextEmpty(index))
        removeLater(index);
}

void MultiView::removeLater(unsigned int index)
{
    // Removing destroys the row, and with it the edit whose key event is still being handled, so
    // it waits for a timer. A second request before then only replaces the item and starts no
    // other timer.
    pendingRemove = items[index];
    if (removeTimer == ~0u)
        removeTimer = addTimer(0, removeListener.get(), nullptr, false);
}

void MultiView::removeNow(IEvent*)
{
    // The id is given up first, so that a request made during the removal can start a new timer.
    removeTimer = ~0u;
    for (uint32_t i = 0; i < items.size(); ++i) {
        if (items[i] == pendingRemove) {
            pendingRemove = nullptr;
            userRemove(i);
            return;
        }
    }
}

IView* setEditorView(const string& title, void* list, IAccessor* accessor, IElementViewFactory* factory,
                     unsigned int minCount, unsigned int maxCount, bool hideWhenEmpty, unsigned char* mode,
                     IConvertor* modeConvertor)
{
    return new MultiView(title, list, accessor, factory, minCount, maxCount, hideWhenEmpty, mode, modeConvertor);
}
