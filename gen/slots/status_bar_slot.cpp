#include "gen/slots/status_bar_slot.h"

#include <stdlib.h>

#include "foundation/jsnode.h"
#include "gen/form/iobject_window.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/status_field_shape.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "views/composite_convertors.h"

SStatusBar::SStatusBar() : withoutTitle(false), ownItem(false), adopted(false) { readOnly = true; }

SStatusBar::~SStatusBar()
{
    if (!adopted)
        for (Slot* c : children)
            delete c;
    for (const char* n : names)
        free(const_cast<char*>(n));
}

void SStatusBar::setup(const JSNode* node)
{
    AValueSlot::setup(node);
    readOnly = true;
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "withouttitle"))
            withoutTitle = nonZeroFlag(c);
        else if (isKey(c, "path") || isKey(c, "cmd") || isKey(c, "autorefresh"))
            ownItem = true;
        else if (isKey(c, "c"))
            for (const JSNode* e = firstChild(c); e; e = e->next)
                if (e->kind == JSNode::JS_OBJECT)
                    add(createSlot(e, nullptr));
    }
}

bool SStatusBar::add(Slot* child)
{
    if (adopted || !child)
        return false;
    // The fields only show values.
    if (AValueSlot* value = child->valueSlot())
        value->readOnly = true;
    children.add(child);
    names.add(copyText(child->name));
    return true;
}

void SStatusBar::realize(SlotMaster* master)
{
    if (adopted)
        return;
    if (ownItem) {
        refuseDescriptor(string("statusbar <") + (name ? name : "") +
                             ">: the polled status bar of table windows is not built; left out",
                         "gen/slots", __LINE__);
        if (CType* type = master->type())
            type->refuse(this);
        return;
    }
    adopted = true;
    for (Slot* c : children)
        master->addChild(this, c);
    setName("statusbar");
}

IConvertor* SStatusBar::createConvertor()
{
    IConvertor* first = children.empty() ? nullptr : children[0]->convertor();
    return first;
}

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
        StatusFieldShape shape =
            statusFieldShape(STATUS_FIELD_IN_FORM, names[i], child->postfix, value->getFieldWidth(), withoutTitle);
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

// The fields of a form's status bar are no table columns.
void SStatusBar::addColumn(Skin*, ITablePane*) {}

Slot* makeStatusBarSlot(const JSNode* node)
{
    SStatusBar* s = new SStatusBar();
    s->setup(node);
    return s;
}
