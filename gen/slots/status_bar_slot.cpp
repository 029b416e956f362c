/*
 * Shows value slots as status-bar fields, in the object's own form or below the rows of table
 * panes. Setup reads the keys and creates the children; realize then hands them either to the
 * owner type or, when polling keys are given, to an item of their own. Only after that do addView
 * and addColumn have fields to show. The children and names lists run in parallel by index, and
 * the adopted flag tells who must delete the children.
 */
#include "gen/slots/status_bar_slot.h"

#include <stdlib.h>

#include "foundation/jsnode.h"
#include "foundation/shared_text.h"
#include "gen/form/iobject_window.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/status_field_shape.h"
#include "gen/slots/slot_ui.h"
#include "gen/type/citem.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "views/composite_convertors.h"

namespace {

// A null name gives "statusbar <>", so messages can be built for unnamed slots.
string barName(const char* name) { return string("statusbar <") + (name ? name : "") + ">"; }

} // namespace

SStatusBar::SStatusBar() : withoutTitle(false), adopted(false), poll(0, 0), item(nullptr) { readOnly = true; }

SStatusBar::~SStatusBar()
{
    // Once adopted, the children belong to the type or the item, and deleting them here would free
    // them twice. The name copies below stay this slot's own in either case.
    if (!adopted)
        for (Slot* c : children)
            delete c;
    for (const char* n : names)
        releaseSharedText(n);
    if (item)
        item->release(); // its holder stops following the device
    delete item;         // and the children it owns
}

void SStatusBar::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the fields after it.
    const JSNode* fieldsFrom = nullptr;
    // The order of the tests matters: poll.read takes its own keys first, and only what neither it
    // nor "c" claims goes to readValueKey. The first "c" is merely remembered, so the fields are
    // created after all other keys are known.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "withouttitle"))
            withoutTitle = nonZeroFlag(c);
        else if (poll.read(c))
            continue;
        else if (!isKey(c, "c"))
            readValueKey(c);
        else if (!fieldsFrom)
            fieldsFrom = c;
    }
    // Whatever "or" said.
    readOnly = true;
    for (const JSNode* c = fieldsFrom; c; c = keyFrom(c->next, "c")) {
        // The child count is an upper bound, since entries that are not objects are skipped below.
        children.reserveInOpenSet(children.size() + c->childCount());
        names.reserveInOpenSet(names.size() + c->childCount());
        for (const JSNode* e = firstChild(c); e; e = e->next)
            if (e->kind == JSNode::JS_OBJECT)
                add(createSlot(e, nullptr));
    }
}

bool SStatusBar::add(Slot* child)
{
    // False leaves the child with the caller. After adoption the list is closed, because a late
    // child would never reach the type or the item.
    if (adopted || !child)
        return false;
    // The fields only show values.
    if (AValueSlot* value = child->valueSlot())
        value->readOnly = true;
    children.add(child);
    // Must follow each children.add, as the views pair names[i] with children[i].
    names.add(sharedTextCopy(child->name));
    return true;
}

void SStatusBar::realize(SlotMaster* master)
{
    if (adopted)
        return;
    // Polling keys decide the route: with them the fields live in a separate item, otherwise they
    // join the owner type's record.
    if (ownItem()) {
        if (!realizeOwnItem(master)) {
            if (CType* type = master->type())
                type->refuse(this);
            return;
        }
        setName("statusbar");
        return;
    }
    adopted = true;
    for (Slot* c : children)
        master->addChild(this, c);
    setName("statusbar");
}

bool SStatusBar::realizeOwnItem(SlotMaster* master)
{
    CType* owner = master->type();
    // A failure here comes before adoption, so the children are still deleted by this slot; later
    // failures leave them to the item.
    if (!poll.inheritPath(owner ? owner->getPath() : nullptr)) {
        refuseDescriptor(barName(name) + " has no path; left out", "gen/slots", __LINE__);
        return false;
    }
    item = new CItem();
    adopted = true; // the item owns the children from here on
    for (Slot* c : children)
        item->add(*c);
    if (!item->setPath(poll.path()))
        return false; // logged
    // Command 0 means that no "cmd" was given and is translated to the item's own marker for that.
    item->ownItem(poll.refreshMs, poll.command == 0 ? CItem::NOT_GIVEN : poll.command);
    if (!item->realize()) {
        refuseDescriptor(barName(name) + ": its fields are refused; left out", "gen/slots", __LINE__);
        return false;
    }
    item->init();
    item->update();
    return true;
}

void SStatusBar::release()
{
    if (item)
        item->release();
    // The item is only released here; its memory stays until the destructor, so the pointer
    // remains valid.
    AValueSlot::release();
}

IConvertor* SStatusBar::createConvertor()
{
    // The first field speaks for the whole slot; without children there is no convertor.
    IConvertor* first = children.empty() ? nullptr : children[0]->convertor();
    return first;
}

// Returns null even on success, because the fields go to the window's status bar and not into the
// pane as a view.
IView* SStatusBar::addView(Skin*, IObjectPane* pane, void* record, bool, Views&)
{
    IObjectWindow* window = static_cast<IObjectWindow*>(pane->cast(TYPE_ID_OBJECT_WINDOW));
    if (!window) {
        refuseDescriptor("statusbar: the fields need an object window; the form opens without them", "gen/slots",
                         __LINE__);
        return nullptr;
    }
    if (!adopted)
        return nullptr;
    for (uint32_t i = 0; i < children.size(); ++i) {
        Slot* child = children[i];
        AValueSlot* value = child->valueSlot();
        IConvertor* own = child->convertor();
        if (!value || !own || child->offset == 0)
            continue; // refused by the type, or not a value
        // With name "Rate", unit "bps" and field width 10, a form gets "Rate: ", " bps" and 10 + 5
        // + 4 = 19.
        StatusFieldShape shape =
            statusFieldShape(STATUS_FIELD_IN_FORM, names[i], child->postfix(), value->getFieldWidth(), withoutTitle);
        // The reference holds each convertor while the next wraps it. Prefix and postfix are added
        // separately, so either may be missing.
        Reference<IConvertor> shown(own);
        if (!shape.prefix.empty())
            shown = prefixConvertor(shown.get(), shape.prefix);
        if (!shape.postfix.empty())
            shown = postfixConvertor(shown.get(), shape.postfix);
        window->addStatusField(static_cast<unsigned char*>(record) + child->offset, shown.get(), value->optional,
                               shape.width);
    }
    return nullptr;
}

void SStatusBar::addColumn(Skin* skin, ITablePane* pane)
{
    if (!ownItem()) {
        if (adopted)
            for (Slot* c : children)
                c->addColumn(skin, pane);
        return;
    }
    if (!item || item->isRefused() || !pane)
        return;
    // Asking for the object starts the holder following the device.
    IObject* object = item->currentObject();
    if (!object)
        return;
    for (uint32_t i = 0; i < children.size(); ++i) {
        Slot* child = children[i];
        AValueSlot* value = child->valueSlot();
        IConvertor* own = child->convertor();
        if (!value || !own || child->offset == 0)
            continue; // refused by the item, or not a value
        // The same "Rate" field of width 10 with unit "bps" comes to 10 + 8 + 3 = 21 here, the
        // unit written without a space.
        StatusFieldShape shape =
            statusFieldShape(STATUS_FIELD_IN_TABLE, names[i], child->postfix(), value->getFieldWidth(), withoutTitle);
        Reference<IConvertor> shown(own);
        if (!shape.prefix.empty())
            shown = prefixConvertor(shown.get(), shape.prefix);
        if (!shape.postfix.empty())
            shown = postfixConvertor(shown.get(), shape.postfix);
        member field = child->getMbr();
        // The field is named by object and member, not by an address in a record as in addView,
        // since the polled object is not the pane's row. The member is destroyed once the pane has
        // been given it.
        pane->addStatusField(object, field, shown.get(), value->optional, static_cast<int>(shape.width));
        destroy(field);
    }
}

Slot* makeStatusBarSlot(const JSNode* node)
{
    SStatusBar* s = new SStatusBar();
    s->setup(node);
    return s;
}
