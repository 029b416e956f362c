/*
 * Builds a command from a descriptor node that opens, starts or adds another object, and offers it
 * as a form button, a toolbar button or a table's menu entry. setup reads the keys and links;
 * realize must follow, since it looks up the id slot and one source per link, and invoke uses
 * both. A click goes through run to invoke, which finds or makes the target, stores the presave
 * views, runs the links in order and hands the target to its owner. Whatever invoke returns is
 * then opened.
 */
#include "gen/slots/context_menu_slot.h"

#include "api/container/object_action.h"
#include "api/container/object_map.h"
#include "api/container/object_query.h"
#include "api/container/runnable.h"
#include "api/object/object.h"
#include "api/packer/ipacker.h"
#include "foundation/jsnode.h"
#include "foundation/shared_text.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "gen/service/service.h"
#include "gen/slots/context_opener.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_buttons.h"
#include "gen/slots/slot_rows.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "gen/type/run_window_maker.h"
#include "gen/type/slot_master.h"
#include "kwt/box/answer_event.h"
#include "kwt/view/iview.h"
#include "views/skin.h"
#include "views/slot_ref.h"

namespace {

// A form's button: the record it was made over, and the views of the
// presave links once the form has made them all.
class ContextMenuCommand : public EventListener, public IViewsWatcher {
public:
    ContextMenuCommand(SContextMenu* s, IObject* r, IWindow* w) : slot(s), record(r), window(w) {}
    // The list stays empty until viewsComplete has filled it; it is then passed as null, and a
    // presave link stops the command in storePresaved.
    void onEvent(IEvent*) override { slot->run(record.get(), views.empty() ? nullptr : &views, window); }
    void viewsComplete(const Views& all) override
    {
        views.clear();
        // One entry is kept for each link, null where nothing is to be saved, because
        // storePresaved looks views up by link index.
        for (uint32_t i = 0; i < slot->linkCount(); ++i) {
            Slot* source = slot->link(i).presave ? slot->linkSource(i) : nullptr;
            views.add(Reference<IView>(source ? all.at(source->index) : nullptr));
        }
    }

private:
    SContextMenu* slot; // its type outlives the form
    Reference<IObject> record;
    IWindow* window; // the form's; the button goes with it
    PresaveViews views;
};

// A table's command: the slot once for each selected row's object.
class ContextRowsCommand : public EventListener {
public:
    ContextRowsCommand(SContextMenu* s, ISlotRows* r) : slot(s), rows(r) {}
    void onEvent(IEvent*) override
    {
        // The ids are gathered before the first run, so the loop follows the selection as it was
        // at the click even if a run changes the table. A row whose object is no longer found is
        // skipped.
        vector<uint32_t> ids;
        rows->ids(ids);
        for (uint32_t i = 0; i < ids.size(); ++i)
            if (IObject* object = rows->object(ids[i]))
                slot->run(object, nullptr, nullptr);
    }

private:
    SContextMenu* slot;
    Reference<ISlotRows> rows;
};

// Runs the command after a yes; the box holds it until the answer. The
// target's values as they were asked about are packed aside and put back
// before the run: rows asked one after another share the one target.
class StartQuestionListener : public EventListener {
public:
    StartQuestionListener(IRunnable* r, IObject* t) : runner(r), target(t)
    {
        if (IPacker* packer = target->getPacker())
            packer->pack(asked, target.get());
    }
    void onEvent(IEvent* event) override
    {
        // 1 is Yes; an answer comes once.
        if (!answered && event && static_cast<AnswerEvent*>(event)->getValue() == 1) {
            // With two rows selected, two questions can wait over the same target, which by then
            // holds the second row's values. Without this unpack a yes to the first question would
            // run with those.
            if (IPacker* packer = target->getPacker())
                packer->unpack(asked, target.get());
            runner->run(nullptr);
        }
        // Any event uses up the question, a No included, so a later Yes runs nothing.
        answered = true;
    }

private:
    Reference<IRunnable> runner;
    Reference<IObject> target;
    nv::message asked;
    bool answered = false;
};

// Starts or adds the target by what owns it; answers what is left to open.
Reference<IWindowProducer> autostart(IObject* target)
{
    Reference<IWindowProducer> result(target);
    IObjectOwner* owner = target->getOwner();
    // With no owner there is nothing to start, and the target is simply opened.
    if (!owner)
        return result;
    // The first interface the owner answers to decides, so the order of these tests matters. A
    // query or an action is started and the target is still returned to be opened; a runnable or a
    // map ends with nothing to open.
    if (void* query = owner->cast(TYPE_ID_OBJECT_QUERY)) {
        static_cast<IObjectQuery*>(query)->start(nullptr);
        return result;
    }
    if (void* action = owner->cast(TYPE_ID_OBJECT_ACTION)) {
        static_cast<IObjectAction*>(action)->start(nullptr);
        return result;
    }
    if (void* run = owner->cast(TYPE_ID_RUNNABLE)) {
        IRunnable* runner = static_cast<IRunnable*>(run);
        string question = runner->getText();
        // An empty question means that no confirmation is wanted, so the runnable starts at once.
        if (question.empty()) {
            runner->run(nullptr);
        } else if (runWindowMaker().confirm) {
            Reference<EventListener> answer(new StartQuestionListener(runner, target));
            runWindowMaker().confirm(target->getName(), question, answer.get());
        } else {
            // Nobody can answer: nothing runs unasked.
            logStream << "no question box for " << target->getName() << ": not run" << endl;
        }
        return Reference<IWindowProducer>();
    }
    if (void* map = owner->cast(TYPE_ID_OBJECT_SOURCE)) {
        static_cast<ObjectMap*>(map)->commitObject(target, nullptr);
        return Reference<IWindowProducer>();
    }
    return result;
}

} // namespace

SContextMenu::SContextMenu()
    : group(nullptr), service(nullptr), typeName(nullptr), idSlotName(nullptr), autostart(true), autoclose(false),
      globalButton(false), valueSetter(false), broken(false), idSlot(nullptr), owner(nullptr)
{
}

SContextMenu::~SContextMenu()
{
    releaseSharedText(group);
    releaseSharedText(service);
    releaseSharedText(typeName);
    releaseSharedText(idSlotName);
    for (uint32_t i = 0; i < links.size(); ++i)
        freeContextLink(links[i]);
}

void SContextMenu::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "group"))
            replaceSharedText(group, c);
        else if (isKey(c, "open"))
            replaceSharedText(service, c);
        else if (isKey(c, "tab"))
            replaceSharedText(typeName, c);
        else if (isKey(c, "id"))
            replaceSharedText(idSlotName, c);
        else if (isKey(c, "autostart"))
            autostart = nonZeroFlag(c);
        else if (isKey(c, "autoclose"))
            autoclose = nonZeroFlag(c);
        else if (isKey(c, "globalbutton"))
            globalButton = nonZeroFlag(c);
        else if (isKey(c, "doset"))
            valueSetter = nonZeroFlag(c);
        else if (isKey(c, "link") && c->kind == JSNode::JS_ARRAY) {
            for (const JSNode* l = firstChild(c); l; l = l->next) {
                // An accepted link is copied into the list together with its text pointers, which
                // the destructor frees later, so the local one must not be freed. One refused link
                // marks the whole slot broken, and realize then refuses it rather than letting it
                // run with a part of its links.
                ContextLink read;
                if (readContextLink(l, read))
                    links.add(read);
                else
                    broken = true;
            }
        } else {
            readSlotKey(c);
        }
    }
}

void SContextMenu::addLink(const ContextLink& link) { links.add(link); }

void SContextMenu::setTarget(const char* groupName, const char* serviceName, const char* type)
{
    replaceSharedText(group, groupName);
    replaceSharedText(service, serviceName);
    replaceSharedText(typeName, type);
}

bool SContextMenu::hasPresaveLinks() const
{
    for (uint32_t i = 0; i < links.size(); ++i)
        if (links[i].presave)
            return true;
    return false;
}

void SContextMenu::realize(SlotMaster* master)
{
    owner = master->type();
    // The checks go on after a failure, and a later reason replaces an earlier one, so the log
    // shows the last one found.
    string refusal;
    if (broken)
        refusal = "a context menu with a refused link";
    if (idSlotName) {
        idSlot = master->slot(idSlotName);
        if (!idSlot || idSlot->fieldKind() != SLOT_FIELD_U32) {
            refusal = "no u32 id slot ";
            refusal += idSlotName;
        }
    }
    // Emptied first so that realizing again does not append a second set behind the old one.
    sources.clear();
    for (uint32_t i = 0; i < links.size(); ++i) {
        Slot* source = links[i].source ? master->slot(links[i].source) : nullptr;
        if (links[i].source && !source) {
            refusal = "no link source ";
            refusal += links[i].source;
        }
        // A null is added too for a link without a source, which keeps this list in step with
        // links by index.
        sources.add(source);
    }
    if (refusal.empty())
        return;
    // The mark is not taken back, so realizing the slot again refuses it again.
    broken = true;
    refuseDescriptor(refusal, "gen/slots", __LINE__);
    if (owner)
        owner->refuse(this);
}

// Must run before the links, which read the record and not the views. It stops at the first view
// that is missing or invalid; views stored before that one stay stored.
bool SContextMenu::storePresaved(IObject* record, const PresaveViews* views)
{
    (void)record;
    for (uint32_t i = 0; i < links.size(); ++i) {
        if (!links[i].presave)
            continue;
        IView* view = views && i < views->size() ? (*views)[i].get() : nullptr;
        if (!view) {
            logStream << "ERROR: no view of " << links[i].source << " to save first" << endl;
            return false;
        }
        // An untouched view has nothing to store, so it is not validated either.
        if (!view->isModified())
            continue;
        if (!view->isValid()) {
            string title, text;
            view->reportError(title, text);
            if (!text.empty())
                contextOpener().showMessage(title, text);
            return false;
        }
        view->store();
    }
    return true;
}

Reference<IWindowProducer> SContextMenu::invoke(IObject* record, const PresaveViews* views)
{
    ServiceEntry* entry = getService(group, service);
    if (!entry) {
        logStream << "ERROR: no service " << (service ? service : "") << "!" << endl;
        return Reference<IWindowProducer>();
    }
    // Without a type name the command opens the service itself, and neither links nor the id slot
    // are used.
    if (!typeName)
        return Reference<IWindowProducer>(entry);
    CType* type = entry->findType(typeName);
    if (!type) {
        logStream << "ERROR: no ctype " << typeName << "!" << endl;
        return Reference<IWindowProducer>();
    }
    Reference<IObject> target;
    CType* targetType = type;
    if (idSlot) {
        // The offset of the id slot only means something inside a descriptor record, so any other
        // object ends the command here.
        if (!record || !record->getCType())
            return Reference<IWindowProducer>();
        // This read counts on realize having refused an id slot that is not a u32.
        uint32_t id = *reinterpret_cast<uint32_t*>(static_cast<GenericObject*>(record)->bytes() + idSlot->offset);
        target = type->objectById(id);
        // An object that reports another id than the one asked for counts as not found.
        if (!target || target->getID() != id)
            return Reference<IWindowProducer>();
        // The object found may have a type other than the one named. The destination slots must
        // come from its own type, as their offsets are applied to its bytes.
        if (target->getCType())
            targetType = target->getCType();
    } else {
        // The type's current object is reused if there is one. A new one is made only when links
        // will fill it; otherwise a missing object leads to the producer found by title.
        target = type->currentObject();
        if (!target && !links.empty())
            target = type->newObject();
        if (!target)
            return Reference<IWindowProducer>(entry->findProducerByTitle(typeName));
        // Clears what an earlier command left in the reused object, so that fields no link writes
        // start from their defaults. An object found by id keeps its values.
        if (!links.empty())
            target->setToDefaults();
    }
    if (!links.empty() && !storePresaved(record, views))
        return Reference<IWindowProducer>();
    for (uint32_t i = 0; i < links.size(); ++i) {
        Slot* destination = targetType->slot(links[i].destination);
        // A refused link ends the command before the target is announced, started or opened,
        // though values written by earlier links stay in it.
        if (!runContextLink(links[i], linkSource(i), record, destination, target.get())) {
            logStream << "ERROR: link to " << links[i].destination << " of " << typeName << " refused" << endl;
            return Reference<IWindowProducer>();
        }
    }
    // The owner is told once, after the last link, so it does not see a half-filled target.
    if ((!links.empty() || idSlot) && target->getOwner())
        target->getOwner()->notifyChanged(target.get());
    if (!autostart)
        return Reference<IWindowProducer>(target.get());
    // The member flag hides the function of the same name, so the :: is needed to call it.
    return ::autostart(target.get());
}

void SContextMenu::run(IObject* record, const PresaveViews* views, IWindow* window)
{
    Reference<IWindowProducer> result(invoke(record, views));
    if (result)
        contextOpener().open(result.get());
    // The commands made for toolbars and tables pass a null window, so autoclose has no effect
    // there.
    if (autoclose && window)
        contextOpener().closeTop(window);
}

string SContextMenu::buttonText(Skin* entry) const
{
    // The skin's name wins over the slot's own; with neither, the button has an empty text.
    return !entry->name.empty() ? entry->name : string(name ? name : "");
}

IView* SContextMenu::addView(Skin* skin, IObjectPane* pane, void* record, bool, Views& views)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry) || valueSetter)
        return nullptr;
    IObject* object = static_cast<IObject*>(record);
    IObjectOwner* objectOwner = object ? object->getOwner() : nullptr;
    // A command without links gets no button on a form whose object belongs to an object source;
    // addColumn offers it beside the table.
    if (links.empty() && objectOwner && objectOwner->cast(TYPE_ID_OBJECT_SOURCE))
        return nullptr;
    Reference<ISlotButtons> buttons(slotButtonsOf(pane));
    if (!buttons)
        return nullptr;
    IWindow* window = static_cast<IWindow*>(pane->cast(TYPE_ID_WINDOW));
    Reference<ContextMenuCommand> command(new ContextMenuCommand(this, object, window));
    // The views of the link sources may be made after this button, so the command collects them
    // once the form is complete instead of looking them up here.
    if (hasPresaveLinks())
        views.watch(command.get());
    uint32_t id = buttons->addButton(SLOT_BUTTON_AUTOMATIC_ID, buttonText(entry), SLOT_BUTTON_NO_ICON, command.get());
    Reference<IView> view(new ToolbarButtonView(buttons.get(), id));
    views.add(this, view.get());
    pane->addView(name, view.get(), string());
    return view.get();
}

// Works like addView, but the caller chooses the button's index, no pane is given the view, and
// the command has no window to close.
IView* SContextMenu::createButton(Skin* skin, void* record, Views& views, ISlotButtons* toolbar, uint32_t index)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry) || valueSetter || !toolbar)
        return nullptr;
    Reference<ContextMenuCommand> command(new ContextMenuCommand(this, static_cast<IObject*>(record), nullptr));
    if (hasPresaveLinks())
        views.watch(command.get());
    uint32_t id = toolbar->addButton(index, buttonText(entry), SLOT_BUTTON_NO_ICON, command.get());
    Reference<IView> view(new ToolbarButtonView(toolbar, id));
    views.add(this, view.get());
    return view.get();
}

// Adds no column: a command with links becomes a menu entry for the selected rows, and a button is
// added beside the table where the rules below allow one.
void SContextMenu::addColumn(Skin* skin, ITablePane* pane)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry))
        return;
    Reference<ISlotRows> rows(pane->selectedRows());
    if (!links.empty() && rows) {
        Reference<EventListener> perRow(new ContextRowsCommand(this, rows.get()));
        pane->addMenuEntry(buttonText(entry), perRow.get(), true);
    }
    // A command that works on rows stays in the menu unless "globalbutton" asks for a button as
    // well.
    if (!links.empty() && !globalButton)
        return;
    Reference<ISlotButtons> buttons(pane->slotButtons());
    if (!buttons)
        return;
    // Without links the button runs once with no record, whatever is selected; with links it runs
    // once for each selected row, and if the pane gives no rows there is no button.
    Reference<EventListener> command;
    if (links.empty())
        command = new ContextMenuCommand(this, nullptr, nullptr);
    else if (rows)
        command = new ContextRowsCommand(this, rows.get());
    else
        return;
    buttons->addButton(SLOT_BUTTON_AUTOMATIC_ID, buttonText(entry), SLOT_BUTTON_NO_ICON, command.get());
}

Slot* makeContextMenuSlot(const JSNode* node)
{
    SContextMenu* slot = new SContextMenu();
    slot->setup(node);
    return slot;
}

// Makes the slot in code instead of from a node. Links are added afterwards with addLink, and
// before realize, which looks up the source of each link present at that time.
SContextMenu* scontextmenu(const char* name, const char* group, const char* service, const char* type)
{
    SContextMenu* slot = new SContextMenu();
    slot->setName(name);
    slot->setTarget(group, service, type);
    return slot;
}
