/*
 * Turns a button's descriptor into a command button on a form's toolbar, a table's toolbar or the
 * rows' context menu. The keys are read first; realizing the slot then fills in a missing path
 * from the owner type and a missing title from the slot's name, so buttons are to be added only
 * after that. A button opens a window when the slot has a command type, and otherwise sends its
 * command directly. The slot owns its path, its texts and the command type, and gives them up in
 * its destructor.
 */
#include "gen/slots/doit_slot.h"

#include <stdlib.h>

#include "api/object/object.h"
#include "foundation/jsnode.h"
#include "foundation/type_ids.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_buttons.h"
#include "gen/type/cdoit.h"
#include "gen/type/ctype.h"
#include "gen/type/slot_master.h"
#include "gen/slots/slot_path.h"
#include "views/cenum.h"
#include "views/skin.h"

namespace {

// Opens the command type's window.
class OpenCommandWindow : public EventListener {
public:
    explicit OpenCommandWindow(CDoit* t) : type(t) {}
    void onEvent(IEvent*) override
    {
        // A type without a runner is first attached to the skin that is current at the press; one
        // that has a runner goes straight to open.
        if (!type->getRunner())
            type->attach(currentSkin());
        type->open(false);
    }

private:
    CDoit* type; // the slot owns it for as long as its type lives
};

} // namespace

SDoit::SDoit()
    : path(nullptr), command(DOIT_NO_COMMAND), max(DOIT_NO_MAX), icon(SLOT_BUTTON_NO_ICON), buttonTitle(nullptr),
      confirm(nullptr), errorPrefix(nullptr), okText(nullptr), commandType(nullptr), notGlobal(false)
{
}

SDoit::~SDoit()
{
    freeSlotPath(path);
    releaseSharedText(buttonTitle);
    releaseSharedText(confirm);
    releaseSharedText(errorPrefix);
    releaseSharedText(okText);
    delete commandType;
}

void SDoit::setup(const JSNode* node)
{
    // One walk for its keys and the level's. "title" is both the slot's and
    // the button's, so the walk is the one that sees it.
    const JSNode* children = nullptr;
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        if (isKey(c, "path")) {
            if (c->kind == JSNode::JS_ARRAY) {
                // The old path is freed first, so of several arrays the last one stays. A value
                // that is no array leaves the path alone.
                freeSlotPath(path);
                path = readSlotPath(c);
            }
        } else if (isKey(c, "cmd"))
            command = numberKey(c, DOIT_NO_COMMAND);
        else if (isKey(c, "max"))
            max = numberKey(c, DOIT_NO_MAX);
        else if (isKey(c, "global")) {
            // This key and max write the same field, so the later one wins: global 1 followed by
            // max 5 ends at 5, the other order at 0. A zero flag changes nothing.
            if (nonZeroFlag(c))
                max = 0;
        } else if (isKey(c, "nonglobal"))
            notGlobal = nonZeroFlag(c);
        else if (isKey(c, "icon"))
            icon = static_cast<int32_t>(numberKey(c, 0xFFFFFFFFu));
        else if (isKey(c, "title")) {
            replaceSharedText(buttonTitle, c);
            readSlotKey(c);
        } else if (isKey(c, "confirm"))
            replaceSharedText(confirm, c);
        else if (isKey(c, "errorprefix"))
            replaceSharedText(errorPrefix, c);
        else if (isKey(c, "ok"))
            replaceSharedText(okText, c);
        else if (isKey(c, "c") && c->kind == JSNode::JS_ARRAY && firstChild(c))
            children = c;
        else
            readSlotKey(c);
    }
    // Built after the walk, from the last non-empty array seen. Deleting first lets a repeated
    // setup replace the command type instead of leaking it.
    if (children) {
        delete commandType;
        commandType = new CDoit();
        commandType->readSlotList(children);
    }
}

void SDoit::realize(SlotMaster* master)
{
    CType* owner = master->type();
    // A copy, because the destructor frees path and must not free the owner type's.
    if (!path && owner && owner->getPath())
        path = copySlotPath(owner->getPath());
    if (!buttonTitle && name)
        buttonTitle = sharedTextCopy(name);
    if (!commandType)
        return;
    // The command type is filled only now, since the title and path it gets may be the defaults
    // settled just above.
    commandType->setCommand(command);
    commandType->name(buttonTitle, static_cast<Slot*>(nullptr), nullptr);
    commandType->setTitle(okText ? okText : name);
    if (path)
        commandType->setPath(path);
    commandType->setTexts(confirm, errorPrefix);
    // A command type that cannot be realized is dropped. With commandType null, the button sends
    // the plain command if there is one, and is not made otherwise.
    if (!commandType->realize()) {
        delete commandType;
        commandType = nullptr;
    }
}

void SDoit::release()
{
    Slot::release();
    if (commandType)
        commandType->release();
}

DoitTarget SDoit::target() const
{
    DoitTarget t;
    t.path = path;
    t.command = command;
    t.title = buttonTitle ? string(buttonTitle) : string(name ? name : "");
    t.confirm = confirm ? string(confirm) : string();
    t.errorPrefix = errorPrefix ? string(errorPrefix) : string();
    return t;
}

// The skin's name for the slot wins over the slot's own; a slot without either gets an empty text.
string SDoit::buttonText(Skin* entry) const { return !entry->name.empty() ? entry->name : string(name ? name : ""); }

EventListener* SDoit::commandFor(void* record)
{
    // A command for rows names the form's object, so that it reaches that
    // row; a global one, or one on a settings object, names none.
    IObject* object = static_cast<IObject*>(record);
    IObjectOwner* owner = object ? object->getOwner() : nullptr;
    // With max 0 the id is left out for each record; with another max it is left out only when the
    // owner is an object holder or there is no object at all.
    bool global = max == 0 || (owner && owner->cast(TYPE_ID_OBJECT_HOLDER));
    return new DoitCommand(target(), global ? nullptr : object, nullptr);
}

IView* SDoit::addView(Skin* skin, IObjectPane* pane, void* record, bool, Views& views)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry))
        return nullptr;
    Reference<ISlotButtons> buttons(slotButtonsOf(pane));
    if (!buttons)
        return nullptr;
    Reference<EventListener> listener;
    if (commandType) {
        // A command window works on one object at most.
        if (max > 1)
            return nullptr;
        listener = new OpenCommandWindow(commandType);
    } else if (command != DOIT_NO_COMMAND) {
        listener = commandFor(record);
    } else
        return nullptr;
    uint32_t id = buttons->addButton(SLOT_BUTTON_AUTOMATIC_ID, buttonText(entry), SLOT_BUTTON_NO_ICON, listener.get());
    // The view ties the button's id to its toolbar, so that the form can treat the button like the
    // view of another slot.
    Reference<IView> view(new ToolbarButtonView(buttons.get(), id));
    views.add(this, view.get());
    pane->addView(name, view.get(), string());
    return view.get();
}

IView* SDoit::createButton(Skin* skin, void* record, Views& views, ISlotButtons* toolbar, uint32_t index)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    // The caller picks the toolbar and the index here, and only a directly sent command qualifies:
    // a slot with a command window gets no button.
    if (skinHides(entry) || commandType || command == DOIT_NO_COMMAND || !toolbar)
        return nullptr;
    Reference<EventListener> listener(commandFor(record));
    uint32_t id = toolbar->addButton(index, string(name ? name : ""), SLOT_BUTTON_NO_ICON, listener.get());
    Reference<IView> view(new ToolbarButtonView(toolbar, id));
    views.add(this, view.get());
    return view.get();
}

void SDoit::addColumn(Skin* skin, ITablePane* pane)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry))
        return;
    // The menu entry works on the selected rows without looking at max or the condition. A command
    // window gets no entry, and nothing goes to the toolbar in either case.
    if (notGlobal) {
        if (!commandType && command != DOIT_NO_COMMAND) {
            Reference<EventListener> perRow(new DoitCommand(target(), nullptr, pane->selectedRows()));
            pane->addMenuEntry(buttonText(entry), perRow.get(), true);
        }
        return;
    }
    Reference<ISlotButtons> buttons(pane->slotButtons());
    if (!buttons)
        return;
    if (commandType) {
        Reference<EventListener> open(new OpenCommandWindow(commandType));
        buttons->addButton(SLOT_BUTTON_AUTOMATIC_ID, buttonText(entry), icon, open.get());
    } else if (command != DOIT_NO_COMMAND && max > 0) {
        Reference<ISlotRows> rows(pane->selectedRows());
        if (!rows)
            return;
        // Unlike the form's buttons, this one takes max and the condition along: with max 3, a
        // selection of four rows disables it.
        Reference<RowsDoitCommand> rowsCommand(new RowsDoitCommand(target(), rows.get(), max, condition()));
        uint32_t id = buttons->addButton(SLOT_BUTTON_AUTOMATIC_ID, buttonText(entry), icon, rowsCommand.get());
        // Comes after addButton because following the selection needs the button's id.
        rowsCommand->follow(buttons.get(), id);
    } else if (command != DOIT_NO_COMMAND) {
        // Reached with max 0: neither object nor rows are given, so the request carries no id.
        Reference<EventListener> global(new DoitCommand(target(), nullptr, nullptr));
        buttons->addButton(SLOT_BUTTON_AUTOMATIC_ID, buttonText(entry), icon, global.get());
    }
}

Slot* makeDoitSlot(const JSNode* node)
{
    SDoit* slot = new SDoit();
    slot->setup(node);
    return slot;
}

SDoit* sdoit(const char* name)
{
    SDoit* slot = new SDoit();
    slot->setName(name);
    return slot;
}
