#include "gen/slots/concat_slot.h"

#include "foundation/jsnode.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"

namespace {

void readPart(SConcat::Part& part, const JSNode* child)
{
    releaseSharedText(part.name);
    part.name = nullptr;
    delete part.embedded;
    part.embedded = nullptr;
    if (child->kind == JSNode::JS_STRING)
        replaceSharedText(part.name, child);
    else if (child->kind == JSNode::JS_OBJECT)
        part.embedded = createSlot(child, nullptr);
}

// A named part is looked up in the type; an embedded one is realized there
// as a slot of the concat's own. False when the part names nothing.
bool resolvePart(SConcat::Part& part, SlotMaster* master, const char* owner)
{
    if (part.embedded) {
        part.embedded->realize(master);
        part.slot = part.embedded;
        return true;
    }
    if (!part.name) {
        part.slot = nullptr;
        return true;
    }
    part.slot = master->slot(part.name);
    if (part.slot)
        return true;
    string line("concat <");
    line += owner ? owner : "";
    line += "> names no slot <";
    line += part.name;
    line += ">";
    return refuseDescriptor(line, "gen/slots", __LINE__);
}

string partText(const SConcat::Part& part, void* record) { return part.slot ? part.slot->toString(record) : string(); }

bool partGoesWithItsSet(const SConcat::Part& part) { return !part.embedded || part.embedded->goesWithItsSet(); }

} // namespace

SConcat::~SConcat()
{
    releaseSharedText(first.name);
    releaseSharedText(second.name);
    delete first.embedded;
    delete second.embedded;
    releaseSharedText(separator);
}

void SConcat::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the parts from the first on,
    // after it: an embedded part is a slot, which may refuse.
    const JSNode* partsFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "first") || isKey(c, "second")) {
            if (!partsFrom)
                partsFrom = c;
        } else if (isKey(c, "sep"))
            replaceSharedText(separator, c);
        else
            readSlotKey(c);
    }
    for (const JSNode* c = partsFrom; c; c = c->next) {
        if (isKey(c, "first"))
            readPart(first, c);
        else if (isKey(c, "second"))
            readPart(second, c);
    }
}

void SConcat::realize(SlotMaster* master)
{
    bool usable = resolvePart(first, master, name);
    usable = resolvePart(second, master, name) && usable;
    if (!usable) {
        first.slot = second.slot = nullptr;
        if (CType* type = master->type())
            type->refuse(this);
    }
}

bool SConcat::holdsOnlySetObjects() const { return partGoesWithItsSet(first) && partGoesWithItsSet(second); }

string SConcat::toString(void* record)
{
    // Its type reads no mark of the parts it does not list.
    if (first.embedded || second.embedded)
        markToVisit();
    string one = partText(first, record);
    string two = partText(second, record);
    if (two.empty())
        return one;
    if (one.empty())
        return two;
    string joined(one);
    if (separator)
        joined += separator;
    joined += two;
    return joined;
}

Slot* makeConcatSlot(const JSNode* node)
{
    SConcat* slot = new SConcat();
    slot->setup(node);
    return slot;
}
