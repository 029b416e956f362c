#pragma once
// A small SlotMaster that plays the descriptor type for the slot core: it
// adds slots (an override takes the index of the slot it replaces), realizes
// them, resolves conditions, lays out records and owns a generic packer. It
// also gives test slot classes, test predicates and a descriptor reader.
#include <stdint.h>
#include <map>
#include <string>
#include <vector>

#include "api/object/object.h"
#include "foundation/js_parser.h"
#include "foundation/message.h"
#include "foundation/stream.h"
#include "gen/predicate/predicate.h"
#include "gen/slots/slot.h"
#include "gen/slots/slot_buttons.h"
#include "gen/type/generic_packer.h"
#include "gen/type/record_layout.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_master.h"

// A generic object's header: the object members and its type pointer.
static const uint32_t RECORD_HEADER = sizeof(PlaceholderObject) + sizeof(void*);

class TestType : public SlotMaster {
public:
    explicit TestType(TestType* parent = nullptr, uint32_t nestedId = 0xFFFFFFFFu);
    ~TestType() override;

    // Takes ownership of the slot.
    Slot* add(Slot* slot);
    SlotCondition* add(SlotCondition* condition);
    // Resolves "on" names and realizes the own slots, then the conditions.
    // Refused slots and conditions are left out.
    void realize();

    void allocate(Slot* slot, uint32_t size, bool construct, bool destroy, uint32_t align) override;
    uint32_t place(uint32_t size, uint32_t align) override { return layout.placeAtEnd(size, align); }
    void addField(Slot* slot, bool readOnly, bool optional) override;
    void addPair(Slot* slot, Slot* fieldSlot) override;
    void addChild(Slot* owner, Slot* child) override;
    Slot* slot(const char* name) override;
    SlotCondition* condition(const char* name) override;
    CType* type() override { return nullptr; }

    void* newRecord();
    void freeRecord(void* record);

    std::vector<Slot*> slots;
    std::vector<SlotCondition*> conditions;
    std::vector<Slot*> refused;
    std::vector<Slot*> owned;
    TestType* parent;
    RecordLayout layout;
    Reference<GenericPacker> packer;

private:
    size_t ownFrom;
    size_t ownConditionsFrom;
};

// Test predicates.
class EqualsPredicate : public Predicate {
public:
    explicit EqualsPredicate(uint32_t v) : value(v) {}
    bool test(const void* p) override { return p && *static_cast<const uint32_t*>(p) == value; }
    uint32_t value;
};

class FactPredicate : public Predicate {
public:
    explicit FactPredicate(const bool& f) : fact(f) {}
    bool test(const void*) override { return fact; }
    const bool& fact;
};

// Reads {"type":"number","value":N} as EqualsPredicate and {"type":"fact"}
// as a fact that holds; nothing else.
Predicate* readTestPredicate(const JSNode* node);

// A u32 value slot with a default and a decimal convertor.
class NumSlot : public ATextSlot {
public:
    explicit NumSlot(const char* name, uint32_t def = 0);
    NumSlot& id(nv::u32_id id);
    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    void ctor(void* record) override;
    int32_t getColumnAlignment() override { return 1; }
    unsigned int fieldKind() override { return 1; } // SLOT_FIELD_U32
    uint32_t def;
};

// A u32 value slot whose form view the test makes over the value.
class ViewedNumSlot : public NumSlot {
public:
    typedef IView* (*MakeView)(uint32_t* value, void* context);
    ViewedNumSlot(const char* name, MakeView make, void* context) : NumSlot(name), make(make), context(context) {}
    IView* createView(Skin*, void* record, bool) override;
    using Slot::createView;
    MakeView make;
    void* context;
};

// A text value slot: constructed and destroyed with the record.
class TextSlot : public ATextSlot {
public:
    explicit TextSlot(const char* name);
    TextSlot& id(nv::string_id id);
    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    void ctor(void* record) override;
    void dtor(void* record) override;
    int32_t getColumnAlignment() override { return -1; }
};

// A one-byte flag slot.
class FlagSlot : public ATextSlot {
public:
    explicit FlagSlot(const char* name);
    FlagSlot& id(nv::bool_id id);
    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
};

// A list of u32 or of u64 values in the record, with no field: the tests
// fill it (the graphs' samples).
class U32ListSlot : public AValueSlot {
public:
    explicit U32ListSlot(const char* name);
    void realize(SlotMaster* master) override;
    void ctor(void* record) override;
    void dtor(void* record) override;
    unsigned int fieldKind() override { return 2; } // SLOT_FIELD_U32_LIST
    vector<uint32_t>* at(void* record);
};

class U64ListSlot : public AValueSlot {
public:
    explicit U64ListSlot(const char* name);
    void realize(SlotMaster* master) override;
    void ctor(void* record) override;
    void dtor(void* record) override;
    unsigned int fieldKind() override { return 6; } // SLOT_FIELD_U64_LIST
    vector<uint64_t>* at(void* record);
};

// A value of any size and alignment with no field (layout tests).
class BlobSlot : public AValueSlot {
public:
    BlobSlot(const char* name, uint32_t size, uint32_t align, bool construct = false, bool destroy = false);
    void realize(SlotMaster* master) override;
    uint32_t size, align;
    bool constructs, destroys;
};

// A compound slot whose children live inside it.
class OwnerSlot : public Slot {
public:
    explicit OwnerSlot(const char* name) { setName(name); }
    bool packsChild(Slot*, bool, bool) override { return packs; }
    bool isSwitcher() override { return switcher; }
    // As a switcher, shows only the child whose index the record's page byte
    // names.
    bool hidesChild(Slot* child, void* record) override;
    void* remap(void* record) override { return remapTo ? remapTo : record; }
    Slot* lookupSlot(const char* name) override;
    bool packs = true;
    bool switcher = false;
    uint32_t pageOffset = 0;
    void* remapTo = nullptr;
    std::vector<Slot*> children;
};

// A flag band: adds a flag when the watched u32 holds the value, and turns
// the colour into its own while it does.
class BandSlot : public Slot {
public:
    BandSlot(Slot* watched, uint32_t value, Color colour);
    bool addFlags(vector<IFlag*>&, void* record) override { return holds(record); }
    Color color(Color given, void* record) override { return holds(record) ? colour : given; }
    bool holds(void* record) const;
    Slot* watched;
    uint32_t value;
    Color colour;
};

// Every call of the log slots and fields below, in order.
std::vector<std::string>& packerEvents();

// A field that logs its calls (unpack only for a non-empty message) and packs
// a fresh bool field per call.
class LogField : public IField {
public:
    explicit LogField(const char* n) : name(n) {}
    void unpack(const nv::message& msg, void*) override;
    void unpackDefault(const nv::message&, void*) override;
    void pack(nv::message& msg, const void*) override;
    bool has(const nv::message&) override { return false; }
    void unset(nv::message&) override {}
    void set(void* object, const void* value) override;
    void get(const void* object, void* value) override;
    void packValue(nv::message&, const void*) override {}
    const char* name;
};

// A 4-byte value slot with a LogField that logs its record steps.
class LogSlot : public AValueSlot {
public:
    explicit LogSlot(const char* n, bool generates = false);
    void realize(SlotMaster* master) override;
    void ctor(void*) override;
    void dtor(void*) override;
    void generate(void*) override;
    bool generates;
};

// Parses descriptor text (one value) and keeps the tree alive.
class Descriptor {
public:
    explicit Descriptor(const char* text);
    const JSNode* root() const { return node; }

private:
    JSParser parser;
    const JSNode* node;
};

// A decimal or text convertor that describes itself by a name.
IConvertor* testConvertor(bool text);

// A toolbar that keeps the buttons slots add: ids chosen from 100 on when
// asked, each button's text, state and listener.
class RecordingButtons : public ISlotButtons {
public:
    struct Button {
        std::string text;
        bool enabled = true, visible = true;
        Reference<EventListener> listener;
    };
    uint32_t addButton(uint32_t id, const string& label, int32_t icon, EventListener* listener) override;
    uint32_t addSeparator(uint32_t id) override
    {
        separators.push_back(id);
        return id;
    }
    void setButtonEnabled(uint32_t id, bool on) override { buttons[id].enabled = on; }
    void setButtonVisible(uint32_t id, bool on) override { buttons[id].visible = on; }
    void press(uint32_t id) { buttons[id].listener->onEvent(nullptr); }
    // The texts of the buttons shown, in adding order.
    std::vector<std::string> shown();
    std::map<uint32_t, Button> buttons;
    std::vector<uint32_t> order;
    std::vector<int32_t> icons;
    std::vector<uint32_t> separators; // the ids asked for
    uint32_t nextId = 100;
};
