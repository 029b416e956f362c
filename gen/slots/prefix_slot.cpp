// Invariants: the prefix slot's own offset stays 0, so its value pointer is
// the record and the inner value is read at the inner slot's own place,
// only once it has one (offset 0 is the record's header). The inner slot is
// deleted once: by the prefix slot until the type adopts it at realize.
#include "gen/slots/prefix_slot.h"

#include "foundation/jsnode.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/slot_master.h"
#include "views/composite_convertors.h"

SPrefix::~SPrefix()
{
    if (!adopted)
        delete inner;
}

void SPrefix::setup(const JSNode* node)
{
    // One walk for the levels' keys; the inner slot after it.
    const JSNode* innerFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (!isKey(c, "c"))
            readValueKey(c);
        else if (!innerFrom)
            innerFrom = c;
    }
    for (const JSNode* c = innerFrom; c && !inner; c = keyFrom(c->next, "c")) {
        // The first element of the array; a single node is taken as it is.
        const JSNode* first = c->kind == JSNode::JS_ARRAY ? firstChild(c) : c;
        if (first)
            inner = createSlot(first, nullptr);
    }
}

void SPrefix::realize(SlotMaster* master)
{
    if (!inner || adopted)
        return;
    adopted = true;
    master->addChild(this, inner);
}

IConvertor* SPrefix::createConvertor()
{
    IConvertor* innerConvertor = inner && inner->offset != 0 ? inner->convertor() : nullptr;
    if (!innerConvertor)
        return nullptr;
    AValueSlot* v = inner->valueSlot();
    member m = inner->getMbr();
    IConvertor* c = prefixConvertor(m, innerConvertor, string(name ? name : ""), v && v->optional);
    destroy(m);
    return c;
}

uint32_t SPrefix::getFieldWidth()
{
    AValueSlot* v = inner ? inner->valueSlot() : nullptr;
    return (v ? v->getFieldWidth() : 5) + 4;
}
