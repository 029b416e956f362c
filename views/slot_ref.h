#pragma once
// A reference to a field of an object by the field's name, resolved in the
// object's type on first use and kept. The descriptor engine installs the
// lookup; a name the type does not have is logged and gives no field.
class IObject;

typedef void* (*SlotFieldLookup)(IObject* object, const char* name, unsigned int* kind);

// Field kinds the lookup reports.
enum : unsigned int {
    SLOT_FIELD_U32 = 1,
    SLOT_FIELD_U32_LIST = 2,
    SLOT_FIELD_TEXT_LIST = 3,
    SLOT_FIELD_U64 = 4,
    SLOT_FIELD_TEXT = 5,
    SLOT_FIELD_U64_LIST = 6, // vector<uint64_t>
    SLOT_FIELD_BOOL = 7,     // bool
    SLOT_FIELD_NETWORK = 8   // NumberPair: address and mask, or first and last
};

SlotFieldLookup setSlotFieldLookup(SlotFieldLookup lookup);

class ASlotRef {
public:
    explicit ASlotRef(const char* name) : name(name) {}
    // The address of the field in the object, or null (logged once) when
    // the object's type has no such field or its kind is not the one asked.
    void* getField(IObject* object, unsigned int kind) const;
    // The field whatever its kind, which goes to *kind; null (and kind 0),
    // without a line, when the type has no such field: for fields that only
    // some types have.
    void* findField(IObject* object, unsigned int* kind) const;

private:
    const char* name;
    mutable bool reported = false;
};
