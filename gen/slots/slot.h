#pragma once
// One typed field of a descriptor type: where its value lives in an object
// record, which field packer carries it, which condition governs it, and how
// it is shown in a form and a table. Slots belong to their type and are not
// counted; a set makes them by the ten thousand, from counted blocks.
#include <stdint.h>

#include "api/packer/ifield.h"
#include "foundation/block_object.h"
#include "foundation/color.h"
#include "foundation/member.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/slots/slot_ui.h"

class IAccessor;
class IFlag;
class SlotCondition;
class SlotMaster;
class Views;

static const uint32_t NO_SLOT_INDEX = 0xFFFFFFFFu;
static const uint32_t NO_COLUMN_WIDTH = 0xFFFFFFFFu;

class Slot : public BlockObject {
public:
    Slot();
    virtual ~Slot();

    // First in the kind's table, near its start (which dynamic_cast reads):
    // a type calls both for every slot it realizes (goesWithItsSet), when
    // the kinds' tables have left the cache, and apart each cost a line.
    virtual void realize(SlotMaster*) {}
    // Whether what the kind adds to a slot, as it is now, needs nothing of
    // its destructor or release (no heap memory, no count on an object of
    // no set, no made member type): then a set's drop may take the slot
    // unread. A kind opts in; one derived from it that adds such a member
    // answers false again.
    virtual bool holdsOnlySetObjects() const { return false; }

    virtual FilterFactory* createFilterFor(IEnum* values)
    {
        (void)values;
        return nullptr;
    }
    virtual bool isReadOnly() { return false; }
    virtual bool add(Slot*) { return false; }
    virtual void release();
    virtual member getMbr();
    // Whether the slot's value is a number (a 32- or 64-bit number or a
    // bool) of at most that many bytes: a slot made on another's place (a
    // list's element, an enumeration's other value) must fit it.
    bool valueFits(uint32_t bytes);
    // Whether the value is one plain number: by default a slot whose field
    // is a number or a bool; kinds that show a number in their own way (an
    // object id, a flag word) say so themselves.
    virtual bool holdsPlainNumber();
    virtual IConvertor* createConvertor() { return nullptr; }
    virtual FilterFactory* createFilter(IEnum* values) { return createFilterFor(values); }
    virtual IView* createView(Skin* skin, void* record, bool readOnly);
    virtual IView* createView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views);
    virtual IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views);
    virtual IColumnData* createColumn() { return nullptr; }
    virtual void addColumn(Skin* skin, ITablePane* pane);
    virtual bool addFlags(vector<IFlag*>&, void*) { return false; }
    virtual Color color(Color given, void*) { return given; }
    virtual void ctor(void*) {}
    virtual void dtor(void*) {}
    virtual void copy(void*, const void*) {}
    virtual void generate(void*) {}
    virtual bool isAlias() { return false; }
    virtual bool isLayout() { return false; }
    virtual bool isSwitcher() { return false; }
    virtual bool hidesChild(Slot*, void*) { return false; }
    virtual void* remap(void* record) { return record; }
    virtual Slot* lookupSlot(const char*) { return nullptr; }
    virtual string toString(void* record);
    // Appends the text toString gives to a text the caller keeps from one
    // call to the next (a lookup's two per change of the map it reads), so
    // that a repeated text needs no block of its own, and answers true. A
    // slot answers false, appending nothing, where it has no such form or
    // its text may be a secret in the clear: toString then gives the text,
    // in a fresh one. Kinds opt in, so that a slot that shows another's
    // text (aliases, tuples, unions) never puts a secret into such a text.
    virtual bool appendText(void* record, string& to)
    {
        (void)record;
        (void)to;
        return false;
    }
    // A view of the text toString gives where the record holds that text
    // as it is shown (a plain text slot's value): nothing is copied. False
    // where it holds no such text; kinds opt in as for appendText.
    virtual bool heldText(void* record, textref& view)
    {
        (void)record;
        (void)view;
        return false;
    }
    // The text toString gives, as a view: of the record's own text where
    // heldText gives one, else of scratch, which appendText refills (the
    // caller keeps it from one call to the next). False, with scratch
    // unspecified, where only toString gives the text. The view lives as
    // long as the record's value and scratch stay unchanged.
    bool textRef(void* record, string& scratch, textref& view)
    {
        return heldText(record, view) || writtenText(record, scratch, view);
    }
    virtual IAccessor* elementAccessor() { return nullptr; }
    virtual bool packsChild(Slot*, bool, bool) { return true; }
    // The slot as a value slot (read-only, optional, field width); null for
    // the slots that hold no value of their own.
    virtual class AValueSlot* valueSlot() { return nullptr; }
    // The slot as one that makes a command button (the command button and
    // the context menu); null for every other slot.
    virtual class AActionSlot* actionSlot() { return nullptr; }
    // The kind of the value at the slot's offset as references by name see
    // it (SLOT_FIELD_U32 ..., views/slot_ref.h); 0 for any other value.
    virtual unsigned int fieldKind() { return 0; }
    // The named values the slot offers ("values"); null for none.
    virtual class CEnum* valueList() { return nullptr; }

    // Binds the field packer (takes a reference, drops the old one; a
    // shared packer of the open set is counted by the set instead).
    void field(IField* packer);
    // Counts the bindings of every slot, so that whoever keeps a slot's
    // packer aside can tell when it may have changed.
    static uint32_t bindings();
    IField* getField() const { return fieldPacker; }
    // The field packer for a holder outside the load that made it (a filter
    // that asks the device through it): kept (foundation/object_set.h), so
    // that the drop of the load's set leaves it to the holder.
    IField* handedOutField();
    // Whether the slot may be left to its set's drop unread, neither
    // released nor deleted: its kind holds nothing else than its set's
    // (holdsOnlySetObjects), it is not traced and caches no convertor or
    // filter. Asked by a type of the open set as it realizes the slot,
    // which was made in that set with everything it holds; whatever later
    // goes out of the slot or comes into it from outside the set (a
    // convertor, a filter, a packer handed out, a side record made after
    // the load) marks the slot to be visited (isMarkedToVisit), as its type
    // reads that mark without reading the slot.
    bool goesWithItsSet() const;
    static bool isMarkedToVisit(const Slot* slot);
    IConvertor* convertor();
    FilterFactory* filterFactory();
    string label() const;
    bool isHidden() const { return hideFlag || width() == 0; }
    string postfixText(bool readOnly);
    bool isTraced() const;
    // Reads the keys every slot has.
    void setup(const JSNode* node);

    // The name is copied: code factories may pass a text they keep. The
    // four texts are shared texts (foundation/shared_text.h): a descriptor
    // set holds tens of thousands of them.
    void setName(const char* text);
    void setTitle(const char* text);
    void setPostfix(const char* text);
    void setOn(const char* text);
    // The condition's name ("on"), the postfix, the tag (-1 for none, or
    // the one the slot's kind gives), the column width (0 for none) and the
    // condition the type bound, kept in the side record.
    const char* on() const { return record() ? record()->on : nullptr; }
    SlotCondition* condition() const { return record() ? record()->condition : nullptr; }
    void setCondition(SlotCondition* bound);
    const char* postfix() const { return record() ? record()->postfix : nullptr; }
    int32_t tag() const { return record() ? record()->tag : classTagged ? classTag() : -1; }
    uint32_t width() const { return record() ? record()->width : 0; }
    void setTag(int32_t value);
    void setWidth(uint32_t value);
    // The slot that made this one its child (a tuple's element, an opt's
    // inner slot), kept in the side record, or in its word while the owner
    // is all the slot keeps there; null for the type's own slots.
    Slot* owner() const
    {
        if (seldom & ownerOnly)
            return reinterpret_cast<Slot*>(seldom - ownerOnly);
        return seldom ? record()->owner : nullptr;
    }
    void setOwner(Slot* value);
    // Whether the slot, as an owner, marks its parts (takenByOwner) whenever
    // it takes from them after the load (a tuple list): such a part may go
    // with its set as a slot of the type's own does.
    virtual bool marksTakenParts() const { return false; }
    // False until the slot first uses what few slots use (see Seldom).
    bool keepsSeldomState() const { return seldom != 0; }

    // Pointers first, then the words, then the flags as bits: a set makes
    // tens of thousands of slots, and the bytes a derived class adds fill
    // the end of these before a slot takes another 8 bytes.
    const char* name;
    const char* title;

private:
    // What few slots use, apart from the slot and made at its first use:
    // of a set's 19,000 slots about 1,500 name a condition, a postfix, a
    // tag or a width, 1,960 are children of another slot (their owner
    // lies in the record only once they keep something else), and a
    // convertor or filter is made only for views and columns. Most slots
    // are then 48 bytes shorter, lines a set's build no longer writes. A
    // set object like the slot, released with it.
    struct Seldom : public BlockObject {
        Seldom()
            : on(nullptr), postfix(nullptr), owner(nullptr), condition(nullptr), convertor(nullptr), filter(nullptr),
              tag(-1), width(0)
        {
        }
        const char* on;           // shared text
        const char* postfix;      // shared text
        Slot* owner;              // not owned
        SlotCondition* condition; // the type's
        IConvertor* convertor;    // counted
        FilterFactory* filter;    // counted
        int32_t tag;
        uint32_t width;
    };
    // The side record, or null while there is none (nothing kept, or only
    // the owner in the word).
    Seldom* record() const { return seldom & ownerOnly ? nullptr : reinterpret_cast<Seldom*>(seldom); }
    Seldom& seldomState();
    void dropField();

    IField* fieldPacker; // counted, unless countedBySet
    // A Seldom (owned), 0 until first used, or, while the owner is all the
    // slot keeps, the owner's address plus ownerOnly: the children of a
    // set (about 1,960 of its 19,000 slots) keep nothing else, and a record
    // of their own was 56 bytes more to write and to read back at the
    // clear. A slot is aligned as its pointers are, so the bit is free.
    uintptr_t seldom;
    static constexpr uintptr_t ownerOnly = 1;

public:
    uint32_t index;
    uint32_t offset;
    // The size of the value at offset, as the record layout placed it.
    uint32_t valueSize;
    bool hideFlag : 1;
    bool nonpublic : 1;
    bool overrides : 1;
    bool hardfilter : 1;
    bool inlinepostfix : 1;
    bool hidebydefault : 1;
    bool lastcol : 1;
    // The kind gives the slot its tag (classTag): a tag every slot of a
    // kind has needs no side record.
    bool classTagged : 1;

private:
    // A packer the open set counts for its slots (a slot made in a load is
    // bound in that load, while its set is open). The shared packer just
    // looked up is known held without a read of it.
    static bool countedBySet(IField* packer);

protected:
    // Marks the slot to be visited by its type's release and delete: a kind
    // that hands out a slot it holds (a list's element) marks itself, as
    // its type reads only its own slots' marks.
    void markToVisit();
    // The tag of the kinds that set classTagged.
    virtual int32_t classTag() const { return -1; }
    // Reads the child when its key is one every slot has: true when read.
    // A level's setup walks the node once and hands each child it does not
    // read to the reader of the level below (readValueKey, readTextKey),
    // instead of walking the children again after the level below: a node
    // is walked once, its children's keys compared once per level.
    bool readSlotKey(const JSNode* child);
    // The walk of a slot node's keys for its levels: the children in text
    // order, less the leading "type" (firstSlotKey) and less "name" and
    // "title", which are read into the slot on the way. Nearly every slot
    // node holds both, no level above this one reads them, and each would
    // otherwise fall through every level's chain of keys to readSlotKey.
    // The walk of a kind whose levels end in readSlotKey uses these:
    // for (c = firstLevelKey(node); c; c = nextLevelKey(c)). A kind's own
    // second walk that reads "title" for itself (the command button's
    // text) walks with firstSlotKey.
    const JSNode* firstLevelKey(const JSNode* node);
    const JSNode* nextLevelKey(const JSNode* child);
    // Whether the skin leaves the slot out of forms and tables.
    bool skinHides(Skin* entry) const;
    // appendText of a slot whose text is its convertor's text of the value
    // at its offset (toString's default).
    bool appendConverted(void* record, string& to);
    // heldText of such a slot.
    bool heldConverted(void* record, textref& view);

private:
    // "name" or "title", read: true; false for any other key.
    bool readLabelKey(const JSNode* child);
    // The child, or the first after it, that is not "name" or "title";
    // those before it are read.
    const JSNode* levelKeyFrom(const JSNode* child);
    // textRef's second way: appendText into scratch, cleared.
    bool writtenText(void* record, string& scratch, textref& view);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
};

// A slot that holds a value: adds read-only ("or") and optional ("opt").
class AValueSlot : public Slot {
public:
    AValueSlot() : readOnly(false), optional(false) {}
    bool isReadOnly() override { return readOnly; }
    AValueSlot* valueSlot() override { return this; }
    virtual uint32_t getFieldWidth() { return 5; }
    void setup(const JSNode* node);

    bool readOnly;
    bool optional;

protected:
    // "or", "opt", or a key every slot has (readSlotKey).
    bool readValueKey(const JSNode* child);
};

// A slot whose value is edited as text, optionally from a value list.
class ATextSlot : public AValueSlot {
public:
    ATextSlot() : sorted(false), values(nullptr) {}
    ~ATextSlot() override;
    void release() override;
    member getMbr() override = 0;
    IConvertor* createConvertor() override = 0;
    FilterFactory* createFilter(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    IColumnData* createColumn() override;
    virtual int32_t getColumnAlignment() { return 1; }
    CEnum* valueList() override { return values; }
    void setup(const JSNode* node);
    // No value list, or one its set's drop may take (CEnum::goesWithItsSet):
    // what a kind's holdsOnlySetObjects asks of its list.
    bool valuesGoWithSet() const;

    // The flag first: it fills the end of AValueSlot's members.
    bool sorted;
    CEnum* values; // owned

protected:
    // "sorted", "values", or a key of every value slot (readValueKey).
    bool readTextKey(const JSNode* child);
};

class Views;

// Told once a form's views are all made (when the form's Views ends), so a
// button made early can keep views of slots placed after it.
class IViewsWatcher : public virtual IBase {
public:
    virtual void viewsComplete(const Views& views) = 0;
};

// The views of one form, by slot index.
class Views {
public:
    explicit Views(uint32_t slotCount);
    ~Views();
    void add(Slot* slot, IView* view);
    IView* at(uint32_t index) const { return index < views.size() ? views[index] : nullptr; }
    void watch(IViewsWatcher* watcher) { watchers.add(Reference<IViewsWatcher>(watcher)); }

private:
    vector<IView*> views; // counted
    vector<Reference<IViewsWatcher>> watchers;
};
