// Invariants: the group's bool lies at its own offset; children are reached
// at their own offsets in the record (the group field is handed the group's
// value, so a child's place is that value minus the group's offset plus the
// child's), and only once they have a place (offset 0 is the header).
#include "gen/slots/group_slot.h"

#include <string.h>

#include "api/packer/fields.h"
#include "foundation/block_object.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "gen/form/collapsible_section.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_master.h"

namespace {

// Groups read their children by recursion: bounded as the tuples are.
const uint32_t MAX_GROUP_NESTING = 16;
uint32_t nesting = 0;

// The packer of a group without "id" and "keys": its bool says whether any
// child field is there, and a closed group removes them all.
class GroupField : public IField, public BlockObject {
public:
    explicit GroupField(SGroup* group) : group(group) {}
    void unpack(const nv::message& msg, void* value) override
    {
        *static_cast<bool*>(value) = has(msg);
        for (Slot* c : group->children)
            if (IField* f = fieldOf(c))
                f->unpack(msg, at(value, c));
    }
    void pack(nv::message& msg, const void* value) override
    {
        bool open = *static_cast<const bool*>(value);
        for (Slot* c : group->children)
            if (IField* f = fieldOf(c)) {
                if (open)
                    f->pack(msg, at(const_cast<void*>(value), c));
                else
                    f->unset(msg);
            }
    }
    bool has(const nv::message& msg) override
    {
        for (Slot* c : group->children)
            if (IField* f = fieldOf(c))
                if (f->has(msg))
                    return true;
        return false;
    }
    void unset(nv::message& msg) override
    {
        for (Slot* c : group->children)
            if (IField* f = fieldOf(c))
                f->unset(msg);
    }
    // The group's value is its bool; the children are set from the same
    // source record.
    void set(void* value, const void* from) override
    {
        for (Slot* c : group->children)
            if (IField* f = fieldOf(c))
                f->set(at(value, c), at(const_cast<void*>(from), c));
        *static_cast<bool*>(value) = true;
    }
    void get(const void* value, void* to) override
    {
        if (!*static_cast<const bool*>(value))
            return;
        for (Slot* c : group->children)
            if (IField* f = fieldOf(c))
                f->get(at(const_cast<void*>(value), c), at(to, c));
    }
    void packValue(nv::message&, const void*) override {}

private:
    static IField* fieldOf(Slot* c) { return c->offset != 0 ? c->getField() : nullptr; }
    void* at(void* value, Slot* c) const { return static_cast<unsigned char*>(value) - group->offset + c->offset; }
    SGroup* group;
};

// A child its condition hides for the record is left out, as the type
// leaves out its own slots; one it locks is read-only.
bool hiddenFor(Slot* c, void* record) { return c->condition() && c->condition()->hides(record); }
bool locked(Slot* c, void* record) { return c->condition() && c->condition()->locks(record); }

} // namespace

SGroup::SGroup() : packsChildren(true), adopted(false) {}

SGroup::~SGroup()
{
    if (!adopted)
        for (Slot* c : children)
            delete c;
}

void SGroup::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the children after it.
    const JSNode* keyNode = nullptr;
    const JSNode* childrenFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "id")) {
            if (fieldIdKey(c, 'b', fieldId)) {
                member m = memberAt<bool>(0);
                field(fldBool(m, nv::bool_id(fieldId)));
                destroy(m);
            }
        } else if (isKey(c, "keys")) {
            keyNode = c;
        } else if (isKey(c, "c")) {
            if (!childrenFrom)
                childrenFrom = c;
        } else {
            readValueKey(c);
        }
    }
    for (const JSNode* c = childrenFrom; c; c = keyFrom(c->next, "c")) {
        if (nesting >= MAX_GROUP_NESTING) {
            refuseDescriptor(string("slots nested too deep in <") + (name ? name : "") + ">", "gen/slots", __LINE__);
            continue;
        }
        ++nesting;
        children.reserveInOpenSet(children.size() + c->childCount());
        for (const JSNode* e = firstChild(c); e; e = e->next)
            if (Slot* child = createSlot(e, nullptr))
                add(child);
        --nesting;
    }
    // The keys are read once every child is made; only texts count.
    if (!keyNode || keyNode->kind != JSNode::JS_ARRAY)
        return;
    keys.reserveInOpenSet(keys.size() + keyNode->childCount());
    for (const JSNode* k = firstChild(keyNode); k; k = k->next) {
        if (k->kind != JSNode::JS_STRING)
            continue;
        Slot* found = nullptr;
        for (Slot* c : children)
            if (c->name && strcmp(c->name, k->value.text) == 0) {
                found = c;
                break;
            }
        if (found)
            keys.add(found);
        else
            refuseDescriptor(string("no sgroup slot for key ") + k->value.text, "gen/slots", __LINE__);
    }
}

bool SGroup::add(Slot* child)
{
    if (adopted || !child)
        return false;
    children.add(child);
    return true;
}

void SGroup::realize(SlotMaster* master)
{
    if (adopted)
        return;
    adopted = true;
    master->allocate(this, 1, false, false, 1);
    if (!getField() && keys.empty()) {
        field(new GroupField(this));
        packsChildren = false;
    }
    if (getField())
        master->addField(this, readOnly, optional);
    for (Slot* c : children)
        master->addChild(this, c);
}

member SGroup::getMbr() { return memberAt<bool>(offset); }

void SGroup::copy(void* to, const void* from)
{
    *(static_cast<unsigned char*>(to) + offset) = *(static_cast<const unsigned char*>(from) + offset);
}

string SGroup::toString(void* record)
{
    if (children.empty())
        return string();
    if (getField() && !*reinterpret_cast<bool*>(static_cast<unsigned char*>(record) + offset))
        return string();
    return children[0]->toString(record);
}

IView* SGroup::addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry))
        return nullptr;
    bool* expanded = getField() ? reinterpret_cast<bool*>(static_cast<unsigned char*>(record) + offset) : nullptr;
    CollapsibleSection* section = pane->addCollapsible(entry->nameOr(label()), expanded);
    const bool childrenReadOnly = readOnly || entry->ro;
    if (!section) {
        // A pane that keeps no sections: the children are its rows.
        for (Slot* c : children)
            if (!hiddenFor(c, record))
                c->addView(skin, pane, record, childrenReadOnly || locked(c, record), views);
        return nullptr;
    }
    if (childrenReadOnly)
        section->setEnabled(false);
    IViewContainer* into = section;
    for (Slot* c : children) {
        if (hiddenFor(c, record))
            continue;
        const bool childReadOnly = childrenReadOnly || locked(c, record);
        if (IView* view = c->createView(skin, pane, record, childReadOnly, views))
            into->addView(view, c->postfixText(childReadOnly));
    }
    for (Slot* k : keys)
        if (IConvertor* convertor = k->convertor())
            section->addValue(convertor, static_cast<unsigned char*>(record) + k->offset);
    return nullptr;
}

void SGroup::addColumn(Skin* skin, ITablePane* pane)
{
    if (width() == NO_COLUMN_WIDTH)
        return;
    struct Made {
        Slot* child;
        Reference<IColumnData> column;
    };
    vector<Made> made;
    for (Slot* c : children)
        if (c->name && c->offset != 0)
            if (IColumnData* column = c->createColumn())
                made.add(Made{c, Reference<IColumnData>(column)});
    const bool prefixed = name && made.size() > 1;
    member own = getMbr();
    for (Made& m : made) {
        Slot* c = m.child;
        Skin* entry = skin->lookup(string(c->name));
        if (entry->hidden)
            continue;
        string title(c->name);
        if (prefixed)
            title = entry->nameOr(string(name)) + "/" + title;
        IColumnData* column = m.column.get();
        Reference<IColumnData> shown;
        if (getField()) {
            // Rows whose group is closed show nothing.
            shown = slotOptCol(own, column);
            column = shown.get();
        }
        pane->addColumn(column, title, c->width() == 0 ? 100 : c->width(), c->postfixText(false), !c->isHidden(),
                        c->filterFactory(), c->lastcol);
    }
    destroy(own);
}
