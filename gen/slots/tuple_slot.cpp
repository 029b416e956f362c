// Invariants: the tuple's value pointer is the record itself (its own
// offset stays 0; with one element, that element's place), so every element
// is reached at its own offset, and only
// once it has a place (offset 0 is the record's header, never a slot's
// place); the elements are deleted once, by the tuple until the type adopts
// them at realize, by the type after.
#include "gen/slots/tuple_slot.h"

#include <stdlib.h>

#include "foundation/block_object.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "views/composite_convertors.h"
#include "views/skin.h"

namespace {

// Tuples read their elements by recursion: bounded as the wrappers are, so
// that no descriptor can exhaust the stack.
const uint32_t MAX_TUPLE_NESTING = 16;
uint32_t nesting = 0;

bool placed(const Slot* element) { return element->offset != 0; }

// The packer over the elements: each element's own field at its place.
class TupleField : public IField, public BlockObject {
public:
    explicit TupleField(STuple* owner) : tuple(owner) {}
    void unpack(const nv::message& msg, void* record) override
    {
        for (Slot* e : tuple->elements)
            if (IField* f = fieldOf(e))
                f->unpack(msg, at(record, e));
    }
    void pack(nv::message& msg, const void* record) override
    {
        for (Slot* e : tuple->elements)
            if (IField* f = fieldOf(e))
                f->pack(msg, at(const_cast<void*>(record), e));
    }
    // Present when every element that is not optional is.
    bool has(const nv::message& msg) override
    {
        for (Slot* e : tuple->elements) {
            IField* f = fieldOf(e);
            AValueSlot* v = e->valueSlot();
            if (f && !(v && v->optional) && !f->has(msg))
                return false;
        }
        return true;
    }
    void unset(nv::message& msg) override
    {
        for (Slot* e : tuple->elements)
            if (IField* f = fieldOf(e))
                f->unset(msg);
    }
    void set(void*, const void*) override {}
    void get(const void*, void*) override {}
    void packValue(nv::message&, const void*) override {}

private:
    static IField* fieldOf(Slot* e) { return placed(e) ? e->getField() : nullptr; }
    static void* at(void* record, Slot* e) { return static_cast<unsigned char*>(record) + e->offset; }
    STuple* tuple;
};

// The element's convertor as the tuple shows it: optional elements may be
// empty, and a postfix follows the value. Elements without a value of their
// own (a prefix) keep offset 0 and read their inner values themselves.
IConvertor* shownConvertor(Slot* e)
{
    IConvertor* c = e->convertor();
    if (!c)
        return nullptr;
    AValueSlot* v = e->valueSlot();
    if (v && v->optional)
        c = optionalConvertor(c);
    if (e->postfix())
        c = postfixConvertor(c, string(e->postfix()));
    return c;
}

} // namespace

STuple::STuple() : sep(nullptr), prefix(nullptr), separate(false), compact(false), left(true), adopted(false)
{
    field(new TupleField(this));
}

STuple::~STuple()
{
    if (!adopted)
        for (Slot* e : elements)
            delete e;
    releaseSharedText(sep);
    releaseSharedText(prefix);
}

void STuple::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the elements after it.
    const JSNode* elementsFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "sep"))
            replaceSharedText(sep, c);
        else if (isKey(c, "prefix"))
            replaceSharedText(prefix, c);
        else if (isKey(c, "separate"))
            separate = nonZeroFlag(c);
        else if (isKey(c, "compact"))
            compact = nonZeroFlag(c);
        else if (isKey(c, "right"))
            left = !nonZeroFlag(c);
        else if (isKey(c, "c")) {
            if (!elementsFrom)
                elementsFrom = c;
        } else
            readTextKey(c);
    }
    for (const JSNode* c = elementsFrom; c; c = keyFrom(c->next, "c")) {
        if (nesting >= MAX_TUPLE_NESTING) {
            refuseDescriptor(string("slots nested too deep in <") + (name ? name : "") + ">", "gen/slots", __LINE__);
            continue;
        }
        ++nesting;
        elements.reserveInOpenSet(elements.size() + c->childCount());
        for (const JSNode* e = firstChild(c); e; e = e->next)
            if (Slot* element = createSlot(e, nullptr))
                add(element);
        --nesting;
    }
}

STuple& STuple::add(Slot& element)
{
    add(&element);
    return *this;
}

bool STuple::add(Slot* element)
{
    if (adopted)
        return false;
    elements.add(element);
    return true;
}

void STuple::realize(SlotMaster* master)
{
    if (adopted)
        return;
    adopted = true;
    for (Slot* e : elements)
        master->addChild(this, e);
}

member STuple::getMbr()
{
    if (elements.size() == 1)
        return elements[0]->getMbr();
    member none;
    init(none);
    return none;
}

IConvertor* STuple::createConvertor()
{
    const string separator(sep ? sep : "/");
    IConvertor* joined = nullptr;
    Slot* joinedElement = nullptr; // the element the result stands for while it is one
    for (uint32_t i = elements.size(); i-- > 0;) {
        Slot* e = elements[i];
        IConvertor* c = shownConvertor(e);
        if (!c)
            continue;
        if (!joined) {
            joined = c;
            joinedElement = e;
            continue;
        }
        member first = e->getMbr();
        member second;
        if (joinedElement)
            second = joinedElement->getMbr();
        else
            init(second);
        joined = doubleConvertor(first, c, second, joined, separator);
        destroy(first);
        destroy(second);
        joinedElement = nullptr;
    }
    if (joined && prefix)
        joined = prefixConvertor(joined, string(prefix));
    return joined;
}

// A tuple of one element shows it at the element's place; a longer one
// reads every element from the record (the tuple's own offset is 0).
void* STuple::valueIn(void* record)
{
    member m = getMbr();
    void* value = static_cast<unsigned char*>(record) + m.offset;
    destroy(m);
    return value;
}

string STuple::toString(void* record)
{
    IConvertor* conv = convertor();
    return conv ? conv->format(valueIn(record)) : string();
}

IView* STuple::createView(Skin* skin, void* record, bool formReadOnly)
{
    // A separate pair: each element's own editor, side by side.
    if (separate && elements.size() == 2 && placed(elements[0]) && placed(elements[1])) {
        Skin* entry = skin->lookup(name ? string(name) : string());
        if (skinHides(entry))
            return nullptr;
        const bool shownReadOnly = readOnly || formReadOnly || entry->ro;
        Reference<IView> first(elements[0]->createView(skin, record, shownReadOnly));
        Reference<IView> second(elements[1]->createView(skin, record, shownReadOnly));
        if (first && second)
            return slotTupleView(entry->name.empty() ? label() : entry->name, first.get(), second.get(),
                                 string(sep ? sep : "/"), compact, left);
    }
    return ATextSlot::createView(skin, valueIn(record), formReadOnly);
}

uint32_t STuple::getFieldWidth()
{
    uint32_t width = 0;
    for (uint32_t i = 0; i < elements.size(); ++i) {
        AValueSlot* v = elements[i]->valueSlot();
        width += (v ? v->getFieldWidth() : 5) + (i ? 1 : 0);
    }
    return width;
}

void STuple::addColumn(Skin* skin, ITablePane* pane)
{
    if (!separate) {
        ATextSlot::addColumn(skin, pane);
        return;
    }
    for (Slot* e : elements)
        if (placed(e))
            e->addColumn(skin, pane);
}

bool STuple::packsChild(Slot* child, bool readOnly, bool optional)
{
    return owner() ? owner()->packsChild(child, readOnly, optional) : true;
}
