/*
 * Builds record types out of slots for tests, and the slots, fields and convertors that go into
 * them. Slots and conditions are added first; realize() then calls each accepted slot, which calls
 * back into the type to take record space and register its field. Records can be made only after
 * that, because their size comes from the finished layout. Refused slots leave a null in the slot
 * list, so positions stay stable and loops must skip nulls. The logging slots and fields write to
 * one shared event list.
 */
#include "tests/objects/test_type.h"

#include <new>
#include <stdlib.h>
#include <string.h>

#include "api/packer/fields.h"
#include "foundation/member_access.h"
#include "gen/type/descriptor_error.h"

// A child starts from copies of the parent's layout, slots and conditions, so whatever the parent
// gains later is not seen here. Set the parent up first and keep it alive, since the copied
// pointers still belong to it.
TestType::TestType(TestType* p, uint32_t nestedId)
    : parent(p), layout(p ? p->layout : RecordLayout(RECORD_HEADER)),
      packer(new GenericPacker(nestedId, p ? p->packer.get() : nullptr)), ownFrom(0), ownConditionsFrom(0)
{
    if (p) {
        slots = p->slots;
        conditions = p->conditions;
        ownFrom = slots.size();
        ownConditionsFrom = conditions.size();
    }
}

TestType::~TestType()
{
    // Deletion goes through owned, not slots: a refused slot is nulled in slots, and inherited
    // entries there belong to the parent.
    for (Slot* s : owned)
        delete s;
    for (size_t i = ownConditionsFrom; i < conditions.size(); ++i)
        delete conditions[i];
}

Slot* TestType::add(Slot* s)
{
    owned.push_back(s);
    s->index = static_cast<uint32_t>(slots.size());
    // An override takes the index of the inherited slot with its name but is still appended. With
    // inherited slots "name" and "mtu", an override of "mtu" gets index 1 and sits at position 2
    // until realize() moves it.
    if (s->overrides)
        for (size_t i = 0; i < ownFrom; ++i)
            if (slots[i] && slots[i]->name && s->name && strcmp(slots[i]->name, s->name) == 0)
                s->index = static_cast<uint32_t>(i);
    slots.push_back(s);
    return s;
}

SlotCondition* TestType::add(SlotCondition* c)
{
    conditions.push_back(c);
    return c;
}

void TestType::realize()
{
    // Indexed on purpose: realizing a slot may call addChild(), which grows the vector. The size
    // is read again each round, so such children are realized in this same loop.
    for (size_t i = ownFrom; i < slots.size(); ++i) {
        Slot* s = slots[i];
        if (!s)
            continue;
        // The slot's own condition name wins; without one, a child falls back to its owner's.
        const char* on = s->on() ? s->on() : s->owner() ? s->owner()->on() : nullptr;
        if (on) {
            s->setCondition(condition(on));
            if (!s->condition()) {
                string line("ERRROR: could not find cond <");
                line += on;
                line += "> for <";
                line += s->name ? s->name : "";
                line += ">";
                refuseDescriptor(line);
                refused.push_back(s);
                // Left out before its realize() runs, so it takes no record space and no field.
                // The pointer stays in owned for deletion.
                slots[i] = nullptr;
                continue;
            }
        }
        s->realize(this);
        // The entry is checked again because addField() may have nulled it. The move comes after
        // realize(), since allocate() must still find the replaced slot at that index. A nonpublic
        // override keeps its own position.
        if (slots[i] && s->overrides && !s->nonpublic && s->index != i) {
            slots[s->index] = s;
            slots[i] = nullptr;
        }
    }
    for (size_t i = ownConditionsFrom; i < conditions.size(); ++i)
        if (!conditions[i]->resolve(*this))
            conditions[i]->index = 0xFFFFFFFFu; // refused: unusable
    // A slot whose condition was refused cannot tell when it shows.
    for (size_t i = ownFrom; i < slots.size(); ++i) {
        // The first loop attached conditions before they were resolved, so slots tied to a refused
        // one are dropped here. Their layout space is already taken.
        if (slots[i] && slots[i]->condition() && slots[i]->condition()->index == 0xFFFFFFFFu) {
            refused.push_back(slots[i]);
            slots[i] = nullptr;
        }
    }
}

void TestType::allocate(Slot* s, uint32_t size, bool construct, bool destroy, uint32_t align)
{
    // Names the slot being overridden so the layout can take it into account; null for an ordinary
    // slot.
    Slot* replaced = s->overrides && s->index < slots.size() && slots[s->index] != s ? slots[s->index] : nullptr;
    layout.allocate(s, size, construct, destroy, align, replaced);
}

void TestType::addField(Slot* s, bool readOnly, bool optional)
{
    if (!packer->addField(s, readOnly, optional)) {
        // A slot whose field the packer rejects is nulled at once, which realize() notices when
        // its call returns.
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == s)
                slots[i] = nullptr;
        refused.push_back(s);
    }
}

void TestType::addPair(Slot* s, Slot* fieldSlot) { packer->addPair(s, fieldSlot); }

void TestType::addChild(Slot* owner, Slot* child)
{
    // The name must be set before add(), which matches overrides by name, and the owner before
    // realize(), which may need its condition.
    if (!child->name)
        child->setName(owner->name);
    child->setOwner(owner);
    add(child);
}

Slot* TestType::slot(const char* name)
{
    // The first match wins; refused slots and aliases are passed over.
    for (Slot* s : slots)
        if (s && s->name && strcmp(s->name, name) == 0 && !s->isAlias())
            return s;
    return nullptr;
}

SlotCondition* TestType::condition(const char* name)
{
    for (SlotCondition* c : conditions)
        if (c->getName() && strcmp(c->getName(), name) == 0 && c->index != 0xFFFFFFFFu)
            return c;
    return nullptr;
}

void* TestType::newRecord()
{
    // Zeroed memory is the starting value of slots that ask for no construction, such as a flag or
    // a number with default 0.
    void* record = calloc(1, layout.size);
    layout.construct(record);
    return record;
}

void TestType::freeRecord(void* record)
{
    // Destructors run while the memory is still there; it came from calloc, so free must release
    // it.
    layout.destroy(record);
    free(record);
}

Predicate* readTestPredicate(const JSNode* node)
{
    const JSNode* type = nullptr;
    const JSNode* value = nullptr;
    for (const JSNode* c = node->kind == JSNode::JS_OBJECT ? node->value.child : nullptr; c; c = c->next) {
        if (c->name && strcmp(c->name, "type") == 0)
            type = c;
        if (c->name && strcmp(c->name, "value") == 0)
            value = c;
    }
    if (type && type->equals("number") && value)
        return new EqualsPredicate(static_cast<uint32_t>(value->asInt(0)));
    // Static because FactPredicate keeps a reference to it, which must outlive this call.
    static bool holds = true;
    if (type && type->equals("fact"))
        return new FactPredicate(holds);
    return nullptr;
}

namespace {

class TestConvertor : public IConvertor {
public:
    explicit TestConvertor(bool t) : text(t) {}
    string format(const void* value) override
    {
        // The flag decides how the untyped pointer is read: as a string, or as a u32 turned into
        // digits.
        if (text)
            return *static_cast<const string*>(value);
        return string(*static_cast<const uint32_t*>(value));
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return true; }
    bool hasValue(const void*) override { return true; }
    void setDefault(void*) override {}
    string describe() override { return string(text ? "text" : "decimal"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void*, const void*) override { return false; }
    bool text;
};

template <class T> member memberAt(uint32_t offset)
{
    member m;
    init(m, offset, memberTypeOf<T>());
    return m;
}

} // namespace

IConvertor* testConvertor(bool text) { return new TestConvertor(text); }

NumSlot::NumSlot(const char* n, uint32_t d) : def(d) { setName(n); }

NumSlot& NumSlot::id(nv::u32_id fieldId)
{
    member m = getMbr();
    // The field is built from a temporary member, destroyed straight after; returning the slot
    // lets the call be chained.
    field(fldNumber(m, fieldId));
    destroy(m);
    return *this;
}

void NumSlot::realize(SlotMaster* master)
{
    // Construction is requested only for a non-zero default: 1500 must be written by ctor(), while
    // 0 is already there in a zeroed record.
    master->allocate(this, sizeof(uint32_t), def != 0, false, alignof(uint32_t));
    master->addField(this, readOnly, optional);
}

member NumSlot::getMbr() { return memberAt<uint32_t>(offset); }
IConvertor* NumSlot::createConvertor() { return testConvertor(false); }

void NumSlot::ctor(void* record) { *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(record) + offset) = def; }

TextSlot::TextSlot(const char* n) { setName(n); }

TextSlot& TextSlot::id(nv::string_id fieldId)
{
    member m = getMbr();
    field(fldString(m, fieldId));
    destroy(m);
    return *this;
}

void TextSlot::realize(SlotMaster* master)
{
    // A string needs both its constructor and its destructor run, so both are requested.
    master->allocate(this, sizeof(string), true, true, alignof(string));
    master->addField(this, readOnly, optional);
}

member TextSlot::getMbr() { return memberAt<string>(offset); }
IConvertor* TextSlot::createConvertor() { return testConvertor(true); }

// Placement new builds the string inside the record's own memory; dtor() must end it before that
// memory is freed.
void TextSlot::ctor(void* record) { new (static_cast<unsigned char*>(record) + offset) string(); }

void TextSlot::dtor(void* record)
{
    reinterpret_cast<string*>(static_cast<unsigned char*>(record) + offset)->~string();
}

FlagSlot::FlagSlot(const char* n) { setName(n); }

FlagSlot& FlagSlot::id(nv::bool_id fieldId)
{
    member m = getMbr();
    field(fldBool(m, fieldId));
    destroy(m);
    return *this;
}

void FlagSlot::realize(SlotMaster* master)
{
    master->allocate(this, 1, false, false, 1);
    master->addField(this, readOnly, optional);
}

member FlagSlot::getMbr() { return memberAt<uint8_t>(offset); }
IConvertor* FlagSlot::createConvertor() { return testConvertor(false); }

BlobSlot::BlobSlot(const char* n, uint32_t s, uint32_t a, bool c, bool d)
    : size(s), align(a), constructs(c), destroys(d)
{
    setName(n);
}

void BlobSlot::realize(SlotMaster* master) { master->allocate(this, size, constructs, destroys, align); }

bool OwnerSlot::hidesChild(Slot* child, void* record)
{
    // With page 1 and three children, children 0 and 2 are hidden; page 5 hides all three. A slot
    // that is not among the children is never hidden.
    uint8_t page = *(static_cast<unsigned char*>(record) + pageOffset);
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == child)
            return i != page;
    return false;
}

Slot* OwnerSlot::lookupSlot(const char* n)
{
    for (Slot* c : children)
        if (c->name && strcmp(c->name, n) == 0)
            return c;
    return nullptr;
}

Descriptor::Descriptor(const char* text) : node(nullptr)
{
    // The nodes live with the parser, so this object must outlast every use of root().
    parser.feed(text, static_cast<int>(strlen(text)));
    node = parser.finish();
}

std::vector<std::string>& packerEvents()
{
    // One list for the whole program, and nothing here empties it: a test must clear it before
    // comparing.
    static std::vector<std::string> events;
    return events;
}

void LogField::unpack(const nv::message& msg, void*)
{
    if (msg.fieldCount())
        packerEvents().push_back(std::string("unpack ") + name);
}

void LogField::unpackDefault(const nv::message&, void*) { packerEvents().push_back(std::string("default ") + name); }

void LogField::pack(nv::message& msg, const void*)
{
    packerEvents().push_back(std::string("pack ") + name);
    // The current field count serves as the new field's number, so in a message filled only this
    // way the fields are 0, 1, 2 and none overwrites another.
    msg.setBool(msg.fieldCount(), true);
}

// No offset is added: both pointers must point at the u32 itself, not at a record around it.
void LogField::set(void* object, const void* value)
{
    *static_cast<uint32_t*>(object) = *static_cast<const uint32_t*>(value);
}

void LogField::get(const void* object, void* value)
{
    *static_cast<uint32_t*>(value) = *static_cast<const uint32_t*>(object);
}

LogSlot::LogSlot(const char* n, bool g) : generates(g)
{
    setName(n);
    // The field keeps the name pointer, so the name has to be set first.
    field(new LogField(name));
}

void LogSlot::realize(SlotMaster* master)
{
    master->allocate(this, 4, false, false, 4);
    master->addField(this, readOnly, optional);
    // The cast holds only when the master is a TestType, so a generating slot cannot be realized
    // by another kind.
    if (generates)
        static_cast<TestType*>(master)->packer->addGenerate(this);
}

void LogSlot::ctor(void*) { packerEvents().push_back(std::string("ctor ") + name); }
void LogSlot::dtor(void*) { packerEvents().push_back(std::string("dtor ") + name); }
void LogSlot::generate(void*) { packerEvents().push_back(std::string("generate ") + name); }

BandSlot::BandSlot(Slot* w, uint32_t v, Color c) : watched(w), value(v), colour(c) { setName("band"); }

bool BandSlot::holds(void* record) const
{
    uint32_t held;
    // The watched slot's offset is read at each call, so that slot must be realized before any
    // record is tested.
    memcpy(&held, static_cast<unsigned char*>(record) + watched->offset, sizeof held);
    return held == value;
}

U32ListSlot::U32ListSlot(const char* slotName)
{
    // A null name is left unset, which lets addChild() give the slot its owner's name.
    if (slotName)
        setName(slotName);
}

void U32ListSlot::realize(SlotMaster* master)
{
    master->allocate(this, sizeof(vector<uint32_t>), true, true, alignof(vector<uint32_t>));
}

vector<uint32_t>* U32ListSlot::at(void* record)
{
    return reinterpret_cast<vector<uint32_t>*>(static_cast<unsigned char*>(record) + offset);
}

void U32ListSlot::ctor(void* record) { new (at(record)) vector<uint32_t>(); }

void U32ListSlot::dtor(void* record) { at(record)->~vector<uint32_t>(); }

U64ListSlot::U64ListSlot(const char* slotName)
{
    if (slotName)
        setName(slotName);
}

void U64ListSlot::realize(SlotMaster* master)
{
    master->allocate(this, sizeof(vector<uint64_t>), true, true, alignof(vector<uint64_t>));
}

vector<uint64_t>* U64ListSlot::at(void* record)
{
    return reinterpret_cast<vector<uint64_t>*>(static_cast<unsigned char*>(record) + offset);
}

void U64ListSlot::ctor(void* record) { new (at(record)) vector<uint64_t>(); }

void U64ListSlot::dtor(void* record) { at(record)->~vector<uint64_t>(); }

IView* ViewedNumSlot::createView(Skin*, void* record, bool)
{
    // The test's maker gets a pointer into the record, not a copy, so the view must not use it
    // after the record is freed.
    return make(reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(record) + offset), context);
}

uint32_t RecordingButtons::addButton(uint32_t id, const string& label, int32_t icon, EventListener* listener)
{
    // Automatic ids run 100, 101 and on; a given id is kept and does not advance the counter.
    // Adding the same id twice replaces the text and listener but lists it twice in order.
    uint32_t given = id == SLOT_BUTTON_AUTOMATIC_ID ? nextId++ : id;
    order.push_back(given);
    icons.push_back(icon);
    Button& b = buttons[given];
    b.text = std::string(label.data(), label.length());
    b.listener = listener;
    return given;
}

std::vector<std::string> RecordingButtons::shown()
{
    std::vector<std::string> texts;
    // Walks order because the map sorts by id, which would lose the order of adding.
    for (uint32_t id : order)
        if (buttons[id].visible)
            texts.push_back(buttons[id].text);
    return texts;
}
