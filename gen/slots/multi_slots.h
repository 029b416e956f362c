#pragma once
// Multi-value slots of scalar elements: a list of numbers, IPv4 addresses,
// 64-bit numbers, texts, byte strings or number ranges in one record. The
// element slot (the first node under "c") gives each element's text,
// default and editor; the accessor walks the list. They are edited in the
// list editor, shown as the element texts joined, filtered element by
// element, and sent as one array field.
#include <stdint.h>

#include <new>

#include "api/packer/fields.h"
#include "foundation/base.h"
#include "foundation/object_set.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/slot.h"
#include "gen/slots/value_binding.h"
#include "views/accessor.h"

struct JSNode;

// The keys of the kind below the list, read in the list's one walk (no level
// of the list reads them): the kind's field ids, and one number key
// ("defsize", "maxsize") where the kind has one. The kind binds its field
// after the walk, when "optid" and "opt" are known wherever they stood.
struct ListKeys {
    ListKeys(const char* firstKey, char firstLetter, const char* secondKey = nullptr, char secondLetter = 0,
             const char* numberName = nullptr)
        : ids(firstKey, firstLetter, secondKey, secondLetter), numberName(numberName), number(0), haveNumber(false)
    {
    }
    // True when the child is one of these keys; its value is kept. Inline:
    // the walk offers it every key the list's own level leaves.
    bool read(const JSNode* child)
    {
        if (ids.read(child))
            return true;
        if (!numberName || !matchesKey(child, numberName))
            return false;
        number = numberKey(child, 0);
        haveNumber = true;
        return true;
    }

    FieldIdPair ids;
    const char* numberName;
    uint32_t number; // numberKey's value, 0 for a key of another kind
    bool haveNumber;
};

class AMulti : public ATextSlot {
public:
    AMulti() : element(nullptr), min(0), max(256), hideonempty(false), showdef(false), optid(NO_FIELD) {}
    ~AMulti() override;
    // elementFromC: the first node under "c" is the element slot (a list of
    // lists reads "c" itself). kind: the keys of the kind below, read in
    // the same walk.
    void setup(const JSNode* node, bool elementFromC = true, ListKeys* kind = nullptr);

    // Refuses the slot without an element slot; the class reserves its list.
    void realize(SlotMaster* master) override;
    void release() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    IAccessor* elementAccessor() override { return accessor.get(); }
    // The element slot answers the empty name; handed out, it may take what
    // its list's drop would lose (a convertor), so the list is visited.
    Slot* lookupSlot(const char* name) override;
    int32_t getColumnAlignment() override { return -1; }
    uint32_t getFieldWidth() override { return 20; }

    // The editor of one element: the element slot's own view over it.
    virtual IView* createElementView(void* element, bool readOnly);
    // Makes a list value in raw storage and ends it (for the editor's copy).
    virtual void constructList(void* list) = 0;
    virtual void destroyList(void* list) = 0;
    virtual uint32_t listSize() = 0;

    Slot* element; // owned
    uint32_t min;
    uint32_t max;
    bool hideonempty;
    // A presence byte after the list notes whether the last message carried
    // it; the form can show and change whether the list is there at all.
    bool showdef;
    uint32_t optid; // the bool field that says whether the list is sent

    // The element accessor for a convertor or filter, which holds it past
    // the slot and its set (IAccessor::keepHandedOut); null without one.
    // Both took from the element, which the list's release then lets go:
    // handed out after the load, the list is visited.
    virtual IAccessor* handedOutAccessor();
    // Its owner took from it (its accessor, its element's convertor) after
    // the load: its type reads only its own slots' marks.
    void takenByOwner()
    {
        if (!ObjectSet::isOpen())
            markToVisit();
    }

protected:
    // The class part of realize: the accessor, the value.
    virtual void reserveList(SlotMaster* master) = 0;
    // A number list's default: its element made on one number that starts
    // at 0. False, and the list refused, for an element whose value is no
    // number (made past it, and shown by a convertor of another value).
    bool numberElementDefault(SlotMaster* master, uint32_t& value);
    // False, and the list refused, for an element whose value is no number
    // of at most that many bytes: its convertor would read the list's
    // numbers as values of its own.
    bool elementFits(SlotMaster* master, uint32_t bytes);
    // False, and the list refused, for an element whose value is not of
    // that member type (a text, a byte string, a pair): its convertor would
    // read the list's values as its own.
    bool elementHolds(SlotMaster* master, member_type* type);
    // Places a list value of that size (and the presence byte after it with
    // "showdef") and registers the field.
    void placeList(SlotMaster* master, uint32_t size, uint32_t align, bool construct, bool destroy);
    // Logs that the element is unfit ("has an element that <what>") and
    // refuses the list; false.
    bool refuseElement(SlotMaster* master, const char* what);
    // The presence byte's place after the value; false for a class without one.
    virtual bool presenceAt(uint32_t* at)
    {
        (void)at;
        return false;
    }
    // A list of the type's own, or a part of an owner that marks what it
    // takes from its parts (a tuple list's), whose element holds only the
    // set's, as the list does: the drop takes both unread
    // (Slot::goesWithItsSet). A part of any other slot is its owner's to
    // release.
    bool plainListGoesWithSet() const
    {
        return valuesGoWithSet() && element && (!owner() || owner()->marksTakenParts()) && element->goesWithItsSet();
    }
    HeldAccessor accessor;
};

// The steps of a list held as one value type.
template <class List> class AMultiOf : public AMulti {
public:
    bool holdsOnlySetObjects() const override { return plainListGoesWithSet(); }
    member getMbr() override { return memberAt<List>(offset); }
    void ctor(void* record) override { new (&valueIn<List>(record, offset)) List(); }
    void dtor(void* record) override { valueIn<List>(record, offset).~List(); }
    // Element by element, through the list's own assignment.
    void copy(void* to, const void* from) override
    {
        valueIn<List>(to, offset) = valueIn<List>(const_cast<void*>(from), offset);
    }
    void constructList(void* list) override { new (list) List(); }
    void destroyList(void* list) override { static_cast<List*>(list)->~List(); }
    uint32_t listSize() override { return sizeof(List); }

protected:
    void reserveList(SlotMaster* master) override { placeList(master, sizeof(List), alignof(List), true, true); }
    bool presenceAt(uint32_t* at) override
    {
        *at = sizeof(List);
        return true;
    }
};

// "multinumber": u32 elements; "defsize" elements of the element's
// default start every new record.
class SMultiNumber : public AMultiOf<vector<uint32_t>> {
public:
    SMultiNumber() : defsize(0), defaultElement(0) {}
    void setup(const JSNode* node);
    void ctor(void* record) override;
    unsigned int fieldKind() override;

    uint32_t defsize;

protected:
    void reserveList(SlotMaster* master) override;
    uint32_t defaultElement;
};

// "multiipaddr": IPv4 addresses in network order.
class SMultiIPAddress : public AMultiOf<vector<uint32_t>> {
public:
    void setup(const JSNode* node);

protected:
    void reserveList(SlotMaster* master) override;
};

class SMultiBigNumber : public AMultiOf<vector<uint64_t>> {
public:
    void setup(const JSNode* node);

protected:
    void reserveList(SlotMaster* master) override;
};

class SMultiString : public AMultiOf<vector<string>> {
public:
    void setup(const JSNode* node);
    unsigned int fieldKind() override;

protected:
    void reserveList(SlotMaster* master) override;
};

class SMultiRaw : public AMultiOf<vector<vector<unsigned char>>> {
public:
    void setup(const JSNode* node);

protected:
    void reserveList(SlotMaster* master) override;
};

// "multinumberrange": pairs in one array ("id"), or starts and ends in two
// ("id" and "id2").
class SMultiNumberRange : public AMultiOf<RangeList> {
public:
    void setup(const JSNode* node);

protected:
    void reserveList(SlotMaster* master) override;
};
