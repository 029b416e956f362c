// Any descriptor text as a slot node and as a condition node: reading keys,
// reading terms, resolving them against a small type and testing them over a
// record and over no record must stay in bounds and end.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "api/packer/fields.h"
#include "foundation/js_parser.h"
#include "gen/predicate/predicate.h"
#include "gen/slots/slot.h"
#include "gen/type/generic_packer.h"
#include "gen/type/record_layout.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_master.h"

namespace {

// Four-byte number slot used for both the descriptor's slot and the fixed one. realize does its
// work through the SlotMaster it is given, first asking for storage and then registering the
// field.
class NumberSlot : public ATextSlot {
public:
    member getMbr() override
    {
        member m;
        init(m, offset, mbr_type_generic(4));
        return m;
    }
    IConvertor* createConvertor() override { return nullptr; }
    void realize(SlotMaster* master) override
    {
        master->allocate(this, 4, false, false, 4);
        master->addField(this, readOnly, optional);
    }
};

class Equals : public Predicate {
public:
    explicit Equals(uint32_t v) : value(v) {}
    // With no record the result depends on value alone, so an input can reach both outcomes: value
    // 7 gives true for null and false over zeroed bytes, value 0 the reverse.
    bool test(const void* p) override { return p ? *static_cast<const uint32_t*>(p) == value : value != 0; }
    uint32_t value;
};

// Any object node is a predicate; its "value" decides.
Predicate* readPredicate(const JSNode* node)
{
    // This check must come first, because value.child is read below as an object's member list.
    if (node->kind != JSNode::JS_OBJECT)
        return nullptr;
    uint32_t v = 0;
    // The loop doesn't stop at a match, so the last of several "value" members wins; with none, v
    // stays 0.
    for (const JSNode* c = node->value.child; c; c = c->next)
        if (c->name && strcmp(c->name, "value") == 0)
            v = static_cast<uint32_t>(c->asInt(0));
    return new Equals(v);
}

class Master : public SlotMaster {
public:
    // Takes the packer reference that the destructor releases.
    Master() : layout(64), packer(new GenericPacker(0xFFFFFFFFu)) { packer->addRef(); }
    ~Master() override { packer->release(); }
    void allocate(Slot* s, uint32_t size, bool c, bool d, uint32_t align) override
    {
        layout.allocate(s, size, c, d, align, nullptr);
    }
    uint32_t place(uint32_t size, uint32_t align) override { return layout.placeAtEnd(size, align); }
    void addField(Slot* s, bool ro, bool opt) override { packer->addField(s, ro, opt); }
    void addPair(Slot*, Slot*) override {}
    void addChild(Slot*, Slot*) override {}
    Slot* slot(const char* name) override
    {
        // Entries are dereferenced without a null check, so both must be set before any lookup.
        // The first match wins: a descriptor slot also named "a" hides the fixed one.
        for (uint32_t i = 0; i < 2; ++i)
            if (slots[i]->name && strcmp(slots[i]->name, name) == 0)
                return slots[i];
        return nullptr;
    }
    SlotCondition* condition(const char* name) override
    {
        for (uint32_t i = 0; i < conditionCount; ++i)
            if (conditions[i] && conditions[i]->getName() && strcmp(conditions[i]->getName(), name) == 0)
                return conditions[i];
        return nullptr;
    }
    CType* type() override { return nullptr; }

    RecordLayout layout;
    GenericPacker* packer;
    Slot* slots[2] = {nullptr, nullptr};
    SlotCondition* conditions[2] = {nullptr, nullptr};
    uint32_t conditionCount = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comma expression installs the reader once per process, before the first condition is
    // read.
    static bool installed = (setPredicateReader(readPredicate), true);
    (void)installed;
    JSParser parser;
    parser.feed(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const JSNode* root = parser.finish();
    if (!root)
        return 0;

    // Declared before master, so they are destroyed after it; master keeps only raw pointers to
    // them.
    NumberSlot fromText, fixed;
    fromText.setup(root);
    fixed.setName("a");
    // Gives condition terms a slot name that exists whatever the descriptor says.
    fixed.field(fldNumber(fixed.getMbr(), nv::u32_id(1)));
    Master master;
    master.slots[0] = &fromText;
    master.slots[1] = &fixed;
    fromText.realize(&master);
    fixed.realize(&master);

    // The same node as two conditions, so that "oron" can name either.
    master.conditions[0] = SlotCondition::read(root);
    master.conditions[1] = SlotCondition::read(root);
    master.conditionCount = 2;
    unsigned char record[128] = {};
    for (uint32_t i = 0; i < 2; ++i) {
        SlotCondition* c = master.conditions[i];
        // A condition may be absent or fail to resolve; the calls below are made only on resolved
        // ones.
        if (!c || !c->resolve(master))
            continue;
        c->test(record);
        c->holds(record);
        // The case without a record.
        c->hides(nullptr);
        c->locks(record);
        c->isDynamic();
        c->canHide();
    }
    fromText.label();
    fromText.isHidden();
    // Each read result is deleted separately; deleting null does nothing.
    delete master.conditions[0];
    delete master.conditions[1];
    return 0;
}
