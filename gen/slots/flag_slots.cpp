/*
 * Turns one truth value or number per slot into what a table row or form shows: text views, flag
 * letters, colours and named filter categories. A slot's setup walks its JSON keys and builds the
 * field, realize then reserves the value's place in the record, and after that the views, flags
 * and copies read that place through the offset. Row flags come from the installed maker: the
 * categories share one set for the process, while the other flag slots make theirs when a row
 * first needs one and drop them on release or a new realize. Slots add to the same row list in
 * turn, so what earlier ones left there decides what later ones may add.
 */
#include "gen/slots/flag_slots.h"

#include <stdlib.h>
#include <string.h>

#include "api/packer/fields.h"
#include "foundation/hook.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/message_fields.h"
#include "foundation/shared_text.h"
#include "gen/predicate/value_predicates.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/set_held_flags.h"
#include "views/filter_factories.h"
#include "gen/type/ctype.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_master.h"
#include "views/slot_ref.h"
#include "kwt/model/flag.h"
#include "kwt/view/aview.h"
#include "views/filter_factories.h"
#include "views/text_convertors.h"

namespace {

// Null until the program installs one; no flag can be made before that, and the slots then add
// none to a row.
FlagMaker installedMaker = nullptr;

// The categories' flags, made once on first use and kept for the process.
struct SharedFlags {
    IFlag* enabled = nullptr;
    IFlag* disabled = nullptr;
    IFlag* invalid = nullptr;
    // Has neither name nor letter: a row that is not invalid gets this one where the invalid flag
    // would stand.
    IFlag* valid = nullptr;
    IFlag* dynamic = nullptr;
    IFlag* active = nullptr;
    IFlag* inactive = nullptr;
    IFlag* preset = nullptr;
    // Guards the single making, whether or not the maker delivered every flag.
    bool made = false;
};

// The count taken here is never given back, which keeps a shared flag alive for the whole process.
// A null from the maker stays null, and insert later skips it.
IFlag* make(char letter, const char* name)
{
    IFlag* f = installedMaker(letter, string(name), Color(0, 0, 0), 0);
    if (f)
        f->addRef();
    return f;
}

SharedFlags* sharedFlags()
{
    static SharedFlags flags;
    // Tested before the made mark, so asking too early does not use up the one chance to make the
    // flags.
    if (!installedMaker)
        return nullptr;
    if (!flags.made) {
        // Marked first: a maker that returns null for some flag is not asked again on the next
        // row.
        flags.made = true;
        flags.enabled = make(0, "enabled");
        flags.disabled = make('X', "disabled");
        flags.invalid = make('I', "invalid");
        flags.valid = make(0, "");
        flags.dynamic = make('D', "dynamic");
        flags.active = make(0, "active");
        flags.inactive = make(0, "inactive");
        flags.preset = make('*', "default");
    }
    return &flags;
}

// Compares the text, not the pointer, so a flag of the same name that another slot made counts as
// well.
bool named(IFlag* flag, const char* name) { return flag && flag->getName() == name; }

// Reports whether the row gained a flag, which addFlags hands on as its own result. The place must
// lie between 0 and the size of the list.
bool insert(vector<IFlag*>& flags, uint32_t at, IFlag* flag)
{
    if (!flag)
        return false;
    flags.insert(flags.begin() + at, flag);
    return true;
}

template <class Id> IField* boolField(IField* (*make)(const member&, Id), Id id)
{
    // The field is built with offset 0, as setup runs before realize has reserved a place in the
    // record. The member is a temporary and has to be destroyed by hand once the field exists.
    member m = memberAt<bool>(0);
    IField* f = make(m, id);
    destroy(m);
    return f;
}

// Unlike the shared flags, the count taken here is given back through dropFlag. The band travels
// as the flag's value, which is how bandAllows recognises it later.
IFlag* makeCounted(char letter, const char* name, const Color& colour, uint32_t band)
{
    if (!installedMaker)
        return nullptr;
    // A string cannot be built from a null pointer, so a slot without a name gets a flag with an
    // empty one.
    IFlag* f = installedMaker(letter, string(name ? name : ""), colour, static_cast<int>(band));
    if (f)
        f->addRef();
    return f;
}

void dropFlag(IFlag*& flag)
{
    if (flag)
        flag->release();
    // The emptied place makes shownFlag build a new flag next time and keeps a second drop from
    // releasing twice.
    flag = nullptr;
}

// The flag in its place, made when a row first asks for it: the slot's
// first flag is held for the slot's set, if it lies in a live one.
IFlag* shownFlag(Slot* slot, bool& shown, FlagsLetGo letGo, IFlag*& place, char letter, const char* name,
                 const Color& colour, uint32_t band)
{
    if (place)
        return place;
    // If the maker returns null the place stays empty, shown is left as it was, and the next row
    // tries again.
    place = makeCounted(letter, name, colour, band);
    // The slot registers once, with its first flag; later flags fall under the same letGo call,
    // which drops all the slot has made.
    if (place && !shown) {
        shown = true;
        holdFlagsForSet(slot, letGo);
    }
    return place;
}

// Within a band the first flag that has a letter keeps its place: false
// when one is there (nothing may be added); a flag without a letter in the
// band gives way.
bool bandAllows(vector<IFlag*>& flags, uint32_t band)
{
    // Band 0 stands for no band: such flags never push each other out.
    if (band == 0)
        return true;
    for (uint32_t i = 0; i < flags.size(); ++i) {
        if (!flags[i] || static_cast<uint32_t>(flags[i]->getValue()) != band)
            continue;
        if (flags[i]->getLetter())
            return false;
        // Erasing shifts the later flags down, and the caller then appends its own at the end.
        // With band 3 held by a grey flag, a new flag 'A' of band 3 removes the grey one and
        // becomes the last in the row.
        flags.erase(flags.begin() + i);
        return true;
    }
    return true;
}

// The active slot's view: no window; modified while the value is false.
class ActiveView : public AView {
public:
    explicit ActiveView(bool* value) : value(value) {}
    void* getValue() override { return value; }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    // The inverse of the value: a record whose active value is false counts as modified even
    // though nobody edited it.
    bool isModified() override { return !*value; }
    bool isVisible() override { return false; }

private:
    // Points into the record and is not owned, so the view must not be used after the record is
    // gone.
    bool* value;
};

// A filter category's name: the flag's name with its first letter
// upper-cased.
string categoryName(const char* flagName)
{
    string shown(flagName);
    // Covers plain a to z, so "locked" becomes "Locked" while a digit, a capital or a non-ASCII
    // first byte stays as it is. The length test comes first because an empty name has no first
    // letter.
    if (shown.length() != 0 && shown[0] >= 'a' && shown[0] <= 'z')
        shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
    return shown;
}

} // namespace

// A change does not reach category flags already made: they stay those of the earlier maker. With
// null installed, rows stop getting category flags until a maker is set again.
FlagMaker setFlagMaker(FlagMaker maker) { return exchangeHook(installedMaker, maker); }

void SBool::setup(const JSNode* node)
{
    const JSNode* idKey = nullptr;
    // All bits set means no "bit" key was seen, which separates reading the whole number from
    // testing one bit of it.
    uint32_t bit = 0xFFFFFFFFu;
    bool inverted = false;
    // One walk: the bool's keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "def"))
            def = nonZeroFlag(c);
        else if (isKey(c, "id"))
            idKey = c;
        else if (isKey(c, "bit"))
            bit = numberKey(c, 0xFFFFFFFFu);
        else if (isKey(c, "inv"))
            inverted = nonZeroFlag(c);
        else
            readTextKey(c);
    }
    // The field is chosen after the walk because "bit" and "inv" may stand after "id"; of several
    // "id" keys the last one counts. A 'b' id gives a bool field, a 'u' id without a bit takes the
    // whole number, and a 'u' id with one tests that bit. Bit 3 gives the mask 1 << 3 = 8; a bit
    // of 32 or more gives the mask 0, as shifting a 32-bit number that far is undefined.
    uint32_t fieldId;
    if (idKey && fieldIdKey(idKey, 'b', fieldId))
        id(nv::bool_id(fieldId), inverted, optional);
    else if (idKey && fieldIdKey(idKey, 'u', fieldId) && bit == 0xFFFFFFFFu)
        id(nv::u32_id(fieldId));
    else if (idKey && fieldIdKey(idKey, 'u', fieldId))
        id(nv::u32_id(fieldId), bit < 32 ? 1u << bit : 0u, inverted);
}

// Inversion is tested first, so a field asked to be both inverted and optional is built as the
// inverted one.
SBool& SBool::id(nv::bool_id fieldId, bool inverted, bool optionalField)
{
    if (inverted)
        field(boolField(fldInvBool, fieldId));
    else if (optionalField)
        field(boolField(fldOptBool, fieldId));
    else
        field(boolField<nv::bool_id>(fldBool, fieldId));
    return *this;
}

SBool& SBool::id(nv::u32_id fieldId)
{
    field(boolField<nv::u32_id>(fldBool, fieldId));
    return *this;
}

// The mask is passed on as given, so it may hold several bits; the setup path hands over one bit
// or none.
SBool& SBool::id(nv::u32_id fieldId, uint32_t mask, bool inverted)
{
    member m = memberAt<bool>(0);
    field(inverted ? fldInvFlag(m, fieldId, mask) : fldFlag(m, fieldId, mask));
    destroy(m);
    return *this;
}

void SBool::realize(SlotMaster* master)
{
    // The third argument is true exactly when def is, the case in which ctor writes something
    // other than zero.
    master->allocate(this, 1, def, false, 1);
    master->addField(this, readOnly, optional);
}

member SBool::getMbr() { return memberAt<bool>(offset); }
unsigned int SBool::fieldKind() { return SLOT_FIELD_BOOL; }
IConvertor* SBool::createConvertor() { return boolConvertor(); }

FilterFactory* SBool::createFilterFor(IEnum*)
{
    // getMbr uses the real offset, so a filter can be made after realize but not before. The list
    // argument plays no part, since a bool has just two values.
    member m = getMbr();
    FilterFactory* f = boolFilterFactory(m, false);
    destroy(m);
    return f;
}

IView* SBool::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    void* value = &valueIn<bool>(record, offset);
    // Hidden slots leave here with a placeholder, before the entry's own settings are read.
    if (skinHides(entry))
        return slotPlaceholderView(value);
    // Any one of the slot, the form and the skin can make the box read-only; editing needs the
    // consent of all three. The skin's name, when it has one, wins over the slot's label.
    const bool editable = !readOnly && !formReadOnly && !entry->ro;
    return slotBoolView(entry->name.empty() ? label() : entry->name, value, editable);
}

void SBool::ctor(void* record) { valueIn<bool>(record, offset) = def; }
void SBool::copy(void* to, const void* from)
{
    // The const_cast is there because valueIn takes a plain pointer; the source record is only
    // read.
    valueIn<bool>(to, offset) = valueIn<bool>(const_cast<void*>(from), offset);
}

// Enable gets no name here, while the other four have fixed ones.
SCategory::SCategory(Kind k) : kind(k)
{
    switch (k) {
    case ACTIVE: setName("active"); break;
    case INVALID: setName("invalid"); break;
    case DYNAMIC: setName("dynamic"); break;
    case PRESET: setName("default"); break;
    case ENABLE: break;
    }
    // A virtual call inside a constructor runs this class's own version, which is the one wanted
    // here. It relies on kind being set already by the initialiser.
    classTagged = classTag() != -1;
}

// The value -1 stands for no tag, so invalid and preset slots end up with classTagged false.
int32_t SCategory::classTag() const
{
    switch (kind) {
    case ACTIVE: return 7;
    case DYNAMIC: return 2;
    case ENABLE: return 1; // the enable flag that tables and forms switch
    default: return -1;
    }
}

void SCategory::setup(const JSNode* node)
{
    // For the kinds with fixed fields this starts true, so their "id" keys go straight to
    // readSlotKey and cannot change the field.
    bool idRead = kind != ENABLE;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // An enable slot's first "id" text names the bool field, whatever
        // its letter; every other key is one every slot has, or none.
        if (!idRead && isKey(c, "id") && c->kind == JSNode::JS_STRING && c->value.text[0]) {
            uint32_t fieldId;
            // Passing the text's own first letter as the expected one is what lets any letter
            // match. The key counts as read even when no id comes out of it, so a second "id" is
            // not tried here.
            if (fieldIdKey(c, c->value.text[0], fieldId))
                field(boolField<nv::bool_id>(fldBool, nv::bool_id(fieldId)));
            idRead = true;
        } else {
            readSlotKey(c);
        }
    }
}

// Reserves the value and signs the slot up with the type as a source of flags, and for some kinds
// of colours. Without a type the place and field are still set up, but no rows will ask the slot
// for anything through one.
void SCategory::realize(SlotMaster* master)
{
    CType* type = master->type();
    switch (kind) {
    case ENABLE:
    case ACTIVE:
        // With no field from setup, the value is the inverse of the standard disabled field:
        // disabled false on the wire reads as true here. A field that is already there is kept.
        if (!getField())
            field(boolField(fldInvBool, nv::bool_id(STD_DISABLED)));
        // True as the third argument matches ctor, which starts the value at true; the kinds below
        // pass false instead.
        master->allocate(this, 1, true, false, 1);
        master->addField(this, false, false);
        if (type) {
            type->addFlagSource(this);
            if (kind == ENABLE)
                type->addColourSource(this, 30);
        }
        return;
    case INVALID:
    case DYNAMIC:
    case PRESET: {
        // These three kinds replace whatever field they had with their fixed one. The invalid kind
        // reads the id STD_INACTIVE, not inverted.
        const uint32_t id = kind == INVALID ? STD_INACTIVE : kind == DYNAMIC ? STD_DYNAMIC : STD_PRESET;
        field(boolField<nv::bool_id>(fldBool, nv::bool_id(id)));
        master->allocate(this, 1, false, false, 1);
        master->addField(this, true, false);
        if (!type)
            return;
        type->addFlagSource(this);
        if (kind == INVALID)
            type->addColourSource(this, 20);
        else if (kind == PRESET)
            type->addColourSource(this, 10);
        else
            type->readOnlyCondition()->on(this, new BoolPredicate(true));
        // Dynamic is no colour source; it enters itself into the type's read-only condition
        // instead, with a predicate for the value true.
        return;
    }
    }
}

member SCategory::getMbr() { return memberAt<bool>(offset); }

void SCategory::addColumn(Skin*, ITablePane* pane)
{
    // Indexed by Kind, so the order must follow the enum: INVALID is 2 and finds "Invalid". The
    // null in place 1 keeps ACTIVE from offering a category.
    static const char* const names[] = {"Enabled", nullptr, "Invalid", "Dynamic", "Default"};
    const char* name = kind < sizeof names / sizeof names[0] ? names[kind] : nullptr;
    if (!name || !pane)
        return;
    member m = getMbr();
    // The Reference holds the factory until the pane has been given it.
    Reference<FilterFactory> filter(boolFilterFactory(m, false));
    destroy(m);
    pane->addNamedColumn(string(name), filter);
}

// Places the category's flag by what already leads the row. The result is true when a flag was
// added; without a maker nothing is.
bool SCategory::addFlags(vector<IFlag*>& flags, void* record)
{
    SharedFlags* shared = sharedFlags();
    if (!shared)
        return false;
    const bool value = valueIn<bool>(record, offset);
    IFlag* first = flags.empty() ? nullptr : flags[0];
    switch (kind) {
    case ENABLE:
        // A leading dynamic flag suppresses both the enabled and the disabled flag.
        if (named(first, "dynamic"))
            return false;
        return insert(flags, 0, value ? shared->enabled : shared->disabled);
    case INVALID: {
        // A row that starts with the disabled flag gets neither the invalid nor the valid flag.
        if (named(first, "disabled"))
            return false;
        uint32_t at = 0;
        // Steps over a leading enabled flag and then a dynamic one. A row of enabled and a
        // lettered flag A therefore becomes enabled, invalid, A.
        if (at < flags.size() && named(flags[at], "enabled"))
            ++at;
        if (at < flags.size() && named(flags[at], "dynamic"))
            ++at;
        return insert(flags, at, value ? shared->invalid : shared->valid);
    }
    case DYNAMIC: return value && insert(flags, 0, shared->dynamic);
    case ACTIVE: return insert(flags, 0, value ? shared->active : shared->inactive);
    case PRESET: return value && insert(flags, flags.size(), shared->preset);
    }
    return false;
}

// Passes the given colour through unless this slot has a reason to replace it, so several sources
// can be asked one after the other. Active and dynamic slots never change it.
Color SCategory::color(Color given, void* record)
{
    const bool value = valueIn<bool>(record, offset);
    if (kind == ENABLE && !value)
        return Color(128, 128, 128);
    if (kind == INVALID && value)
        return Color(255, 0, 0);
    if (kind == PRESET && value)
        return Color(64, 64, 192);
    return given;
}

IView* SCategory::createView(Skin*, void* record, bool)
{
    return kind == ACTIVE ? new ActiveView(&valueIn<bool>(record, offset)) : nullptr;
}

// Writes true whatever the kind is.
void SCategory::ctor(void* record) { valueIn<bool>(record, offset) = true; }
void SCategory::copy(void* to, const void* from)
{
    valueIn<bool>(to, offset) = valueIn<bool>(const_cast<void*>(from), offset);
}

Slot* makeBoolSlot(const JSNode* node)
{
    SBool* s = new SBool();
    s->setup(node);
    return s;
}

Slot* makeCategorySlot(const JSNode* node, SCategory::Kind kind)
{
    // The kind has to be fixed before setup runs, as setup decides by it whether an "id" key names
    // the field.
    SCategory* s = new SCategory(kind);
    s->setup(node);
    return s;
}

// Calls its own release by its full name, since a destructor does not reach overrides of a derived
// class. After an earlier release the flag part finds shown false and does nothing.
SFlag::~SFlag() { SFlag::release(); }

void SFlag::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    const JSNode* idKey = nullptr;
    // Without a "val" key a 'u' id is compared with 0.
    uint32_t equals = 0;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // An empty "hint" text gives the letter 0, a flag without a letter; without the key the
        // letter stays a space, which does count as one in bandAllows.
        if (isKey(c, "band"))
            band = numberKey(c, 0);
        else if (isKey(c, "hint") && c->kind == JSNode::JS_STRING)
            letter = c->value.text[0];
        else if (isKey(c, "inv"))
            inv = nonZeroFlag(c);
        else if (isKey(c, "nofilter"))
            nofilter = nonZeroFlag(c);
        else if (isKey(c, "val"))
            equals = numberKey(c, 0);
        else if (isKey(c, "id"))
            idKey = c;
        else
            readSlotKey(c);
    }
    // Built after the walk, because "inv" and "val" may follow "id" in the node.
    uint32_t fieldId;
    if (idKey && fieldIdKey(idKey, 'b', fieldId))
        id(nv::bool_id(fieldId), inv);
    else if (idKey && fieldIdKey(idKey, 'u', fieldId))
        id(nv::u32_id(fieldId), equals);
}

SFlag& SFlag::id(nv::bool_id fieldId, bool inverted)
{
    field(inverted ? boolField(fldInvBool, fieldId) : boolField<nv::bool_id>(fldBool, fieldId));
    return *this;
}

SFlag& SFlag::id(nv::u32_id fieldId, uint32_t value)
{
    member m = memberAt<bool>(0);
    field(fldEquals(m, fieldId, value));
    destroy(m);
    return *this;
}

// False as soon as the slot has made a flag, because that flag comes from outside the set;
// letGoOfFlags makes it possible again.
bool SFlag::holdsOnlySetObjects() const { return !shown && flagsHeldBySets(); }

void SFlag::realize(SlotMaster* master)
{
    // The value starts as false and needs no start code, so this class brings no ctor of its own.
    master->allocate(this, 1, false, false, 1);
    master->addField(this, true, true);
    if (CType* type = master->type())
        type->addFlagSource(this);
    // Made anew when next shown, as the slot is now.
    letGoOfFlags(this);
}

void SFlag::release()
{
    Slot::release();
    letGoOfFlags(this);
}

// Static so that it can be handed over as the callback of holdFlagsForSet. The cast holds because
// SFlag registers it for no slot but itself.
void SFlag::letGoOfFlags(Slot* slot)
{
    SFlag* flag = static_cast<SFlag*>(slot);
    if (!flag->shown)
        return;
    // The entry with the set goes first, while shown still says there is one; after that the flags
    // are dropped and the slot is back to its unshown state.
    forgetHeldFlags(flag);
    dropFlag(flag->onFlag);
    dropFlag(flag->offFlag);
    flag->shown = false;
}

member SFlag::getMbr() { return memberAt<bool>(offset); }

bool SFlag::addFlags(vector<IFlag*>& flags, void* record)
{
    // Has to come before the insert: it may take a letterless flag of the same band out of the row
    // to make room.
    if (!bandAllows(flags, band))
        return false;
    // A stored value equal to inv takes the grey off flag. With inv false, true shows the letter
    // in black and false the grey flag; with inv true the two change places.
    IFlag* flag = valueIn<bool>(record, offset) == inv
                      ? shownFlag(this, shown, letGoOfFlags, offFlag, 0, name, Color(180, 180, 180), band)
                      : shownFlag(this, shown, letGoOfFlags, onFlag, letter, name, Color(0, 0, 0), band);
    return insert(flags, flags.size(), flag);
}

void SFlag::addColumn(Skin*, ITablePane* pane)
{
    // The name is the category's title, so a slot without one has nothing to offer.
    if (nofilter || !name || !*name || !pane)
        return;
    member m = getMbr();
    Reference<FilterFactory> filter(boolFilterFactory(m, inv));
    destroy(m);
    pane->addNamedColumn(categoryName(name), filter);
}

void SFlag::copy(void* to, const void* from)
{
    valueIn<bool>(to, offset) = valueIn<bool>(const_cast<void*>(from), offset);
}

SNumFlag::~SNumFlag()
{
    // Flags go before the texts and before the entries that hold their pointers are destroyed.
    // Each name was taken as a shared text copy in add and is given back here.
    SNumFlag::release();
    for (uint32_t i = 0; i < entries.size(); ++i)
        releaseSharedText(entries[i].name);
}

void SNumFlag::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "band"))
            band = numberKey(c, 0);
        else if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (isKey(c, "id")) {
            if (fieldIdKey(c, 'u', fieldId))
                id(nv::u32_id(fieldId));
        } else if (!isKey(c, "c"))
            readValueKey(c);
        else if (c->kind == JSNode::JS_OBJECT || c->kind == JSNode::JS_ARRAY) {
            // Values count up from the last one: an entry without a number as its key takes the
            // previous value plus one. Entries keyed none, "5", none get 0, 5 and 6.
            uint32_t value = 0;
            bool first = true;
            entries.reserveInOpenSet(entries.size() + c->childCount());
            for (const JSNode* e = firstChild(c); e; e = e->next) {
                char* end = nullptr;
                // The end pointer stays null for an entry without a key, so the zero is not
                // mistaken for a number. A key such as "4x" stops at the x and counts as
                // unnumbered, and so does one above 32 bits, which strtoull returns as a larger
                // value.
                unsigned long long keyed = e->name && *e->name ? strtoull(e->name, &end, 10) : 0;
                if (end && !*end && keyed <= 0xFFFFFFFFull)
                    value = static_cast<uint32_t>(keyed);
                else if (!first)
                    ++value;
                // Cleared after every entry, so that an unnumbered first entry gets 0 and not 1.
                first = false;
                // An entry's first child is the name and its second the letter; one that is absent
                // or not a string gives an empty name or no letter.
                const JSNode* flagName = firstChild(e);
                const JSNode* flagLetter = flagName ? flagName->next : nullptr;
                add(value, flagName && flagName->kind == JSNode::JS_STRING ? flagName->value.text : "",
                    flagLetter && flagLetter->kind == JSNode::JS_STRING ? flagLetter->value.text[0] : 0);
            }
        }
    }
    // Whatever "or" said.
    readOnly = true;
}

SNumFlag& SNumFlag::id(nv::u32_id fieldId)
{
    member m = memberAt<uint32_t>(0);
    field(fldNumber(m, fieldId));
    destroy(m);
    return *this;
}

SNumFlag& SNumFlag::add(uint32_t value, const char* flagName, char flagLetter)
{
    // The flag starts null and is made by shownFlag. Duplicate values are accepted, but addFlags
    // stops at the first match, so a later one never shows.
    entries.add(Entry{value, flagLetter, sharedTextCopy(flagName), nullptr});
    return *this;
}

bool SNumFlag::holdsOnlySetObjects() const { return !shown && entries.goesWithItsSet() && flagsHeldBySets(); }

void SNumFlag::realize(SlotMaster* master)
{
    // Four bytes for the number; the third argument is true just when ctor has something other
    // than zero to write.
    master->allocate(this, 4, def != 0, false, 4);
    master->addField(this, true, false);
    if (CType* type = master->type())
        type->addFlagSource(this);
    // Made anew when next shown, as the slot is now.
    letGoOfFlags(this);
}

void SNumFlag::release()
{
    AValueSlot::release();
    letGoOfFlags(this);
}

void SNumFlag::letGoOfFlags(Slot* slot)
{
    SNumFlag* flag = static_cast<SNumFlag*>(slot);
    if (!flag->shown)
        return;
    forgetHeldFlags(flag);
    // Only the flags go; the entries keep their values, letters and names, so the next row can
    // make the flags again.
    for (uint32_t i = 0; i < flag->entries.size(); ++i)
        dropFlag(flag->entries[i].flag);
    dropFlag(flag->unnamed);
    flag->shown = false;
}

member SNumFlag::getMbr() { return memberAt<uint32_t>(offset); }

bool SNumFlag::addFlags(vector<IFlag*>& flags, void* record)
{
    // A lettered flag already in the band ends the matter before the value is looked at.
    if (!bandAllows(flags, band))
        return false;
    const uint32_t value = valueIn<uint32_t>(record, offset);
    // The first entry with the value decides. If none has it, a slot without a band adds nothing.
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].value == value)
            return insert(flags, flags.size(),
                          shownFlag(this, shown, letGoOfFlags, entries[i].flag, entries[i].letter, entries[i].name,
                                    Color(0, 0, 0), 0));
    // The band is the flag's value: each slot's grey flag carries its own.
    return band != 0 && insert(flags, flags.size(),
                               shownFlag(this, shown, letGoOfFlags, unnamed, 0, "", Color(180, 180, 180), band));
}

void SNumFlag::addColumn(Skin*, ITablePane* pane)
{
    if (!pane)
        return;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        // A nameless entry only colours a band: nothing to offer by name.
        if (!entries[i].name || !*entries[i].name)
            continue;
        member m = getMbr();
        // One factory per named entry, bound to that entry's value, so the categories appear in
        // the order of the entries.
        Reference<FilterFactory> filter(numFlagFilterFactory(m, entries[i].value));
        destroy(m);
        pane->addNamedColumn(categoryName(entries[i].name), filter);
    }
}

void SNumFlag::ctor(void* record) { valueIn<uint32_t>(record, offset) = def; }

void SNumFlag::copy(void* to, const void* from)
{
    valueIn<uint32_t>(to, offset) = valueIn<uint32_t>(const_cast<void*>(from), offset);
}

Slot* makeFlagSlot(const JSNode* node)
{
    SFlag* s = new SFlag();
    s->setup(node);
    return s;
}

Slot* makeNumFlagSlot(const JSNode* node)
{
    SNumFlag* s = new SNumFlag();
    s->setup(node);
    return s;
}
