#include "gen/slots/flag_slots.h"

#include <string.h>

#include "api/packer/fields.h"
#include "foundation/hook.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/message_fields.h"
#include "gen/predicate/value_predicates.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "views/filter_factories.h"
#include "gen/type/ctype.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_master.h"
#include "kwt/model/flag.h"
#include "views/filter_factories.h"
#include "views/text_convertors.h"

namespace {

FlagMaker installedMaker = nullptr;

// The categories' flags, made once on first use and kept for the process.
struct SharedFlags {
    IFlag* enabled = nullptr;
    IFlag* disabled = nullptr;
    IFlag* invalid = nullptr;
    IFlag* valid = nullptr;
    IFlag* dynamic = nullptr;
    IFlag* active = nullptr;
    IFlag* inactive = nullptr;
    IFlag* preset = nullptr;
    bool made = false;
};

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
    if (!installedMaker)
        return nullptr;
    if (!flags.made) {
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

bool named(IFlag* flag, const char* name) { return flag && flag->getName() == name; }

bool insert(vector<IFlag*>& flags, uint32_t at, IFlag* flag)
{
    if (!flag)
        return false;
    flags.insert(flags.begin() + at, flag);
    return true;
}

template <class Id> IField* boolField(IField* (*make)(const member&, Id), Id id)
{
    member m = memberAt<bool>(0);
    IField* f = make(m, id);
    destroy(m);
    return f;
}

} // namespace

FlagMaker setFlagMaker(FlagMaker maker) { return exchangeHook(installedMaker, maker); }

void SBool::setup(const JSNode* node)
{
    ATextSlot::setup(node);
    const JSNode* idKey = nullptr;
    uint32_t bit = 0xFFFFFFFFu;
    bool inverted = false;
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "def"))
            def = nonZeroFlag(c);
        else if (isKey(c, "id"))
            idKey = c;
        else if (isKey(c, "bit"))
            bit = numberKey(c, 0xFFFFFFFFu);
        else if (isKey(c, "inv"))
            inverted = nonZeroFlag(c);
    }
    uint32_t fieldId;
    if (idKey && fieldIdKey(idKey, 'b', fieldId))
        id(nv::bool_id(fieldId), inverted, optional);
    else if (idKey && fieldIdKey(idKey, 'u', fieldId) && bit == 0xFFFFFFFFu)
        id(nv::u32_id(fieldId));
    else if (idKey && fieldIdKey(idKey, 'u', fieldId))
        id(nv::u32_id(fieldId), bit < 32 ? 1u << bit : 0u, inverted);
}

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

SBool& SBool::id(nv::u32_id fieldId, uint32_t mask, bool inverted)
{
    member m = memberAt<bool>(0);
    field(inverted ? fldInvFlag(m, fieldId, mask) : fldFlag(m, fieldId, mask));
    destroy(m);
    return *this;
}

void SBool::realize(SlotMaster* master)
{
    master->allocate(this, 1, def, false, 1);
    master->addField(this, readOnly, optional);
}

member SBool::getMbr() { return memberAt<bool>(offset); }
IConvertor* SBool::createConvertor() { return boolConvertor(); }

FilterFactory* SBool::createFilterFor(IEnum*)
{
    member m = getMbr();
    FilterFactory* f = boolFilterFactory(m, false);
    destroy(m);
    return f;
}

void SBool::ctor(void* record) { valueIn<bool>(record, offset) = def; }
void SBool::copy(void* to, const void* from)
{
    valueIn<bool>(to, offset) = valueIn<bool>(const_cast<void*>(from), offset);
}

SCategory::SCategory(Kind k) : kind(k)
{
    switch (k) {
    case ACTIVE:
        setName("active");
        tag = 7;
        break;
    case INVALID: setName("invalid"); break;
    case DYNAMIC:
        setName("dynamic");
        tag = 2;
        break;
    case PRESET: setName("default"); break;
    case ENABLE: break;
    }
}

void SCategory::setup(const JSNode* node)
{
    Slot::setup(node);
    if (kind != ENABLE)
        return;
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        // The first "id" key names the bool field, whatever its letter.
        if (isKey(c, "id") && c->kind == JSNode::JS_STRING && c->value.text[0]) {
            uint32_t fieldId;
            if (fieldIdKey(c, c->value.text[0], fieldId))
                field(boolField<nv::bool_id>(fldBool, nv::bool_id(fieldId)));
            break;
        }
    }
}

void SCategory::realize(SlotMaster* master)
{
    CType* type = master->type();
    switch (kind) {
    case ENABLE:
    case ACTIVE:
        if (!getField())
            field(boolField(fldInvBool, nv::bool_id(STD_DISABLED)));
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
        return;
    }
    }
}

member SCategory::getMbr() { return memberAt<bool>(offset); }

void SCategory::addColumn(Skin*, ITablePane* pane)
{
    static const char* const names[] = {"Enabled", nullptr, "Invalid", "Dynamic", "Default"};
    const char* name = kind < sizeof names / sizeof names[0] ? names[kind] : nullptr;
    if (!name || !pane)
        return;
    member m = getMbr();
    Reference<FilterFactory> filter(boolFilterFactory(m, false));
    destroy(m);
    pane->addNamedColumn(string(name), filter);
}

bool SCategory::addFlags(vector<IFlag*>& flags, void* record)
{
    SharedFlags* shared = sharedFlags();
    if (!shared)
        return false;
    const bool value = valueIn<bool>(record, offset);
    IFlag* first = flags.empty() ? nullptr : flags[0];
    switch (kind) {
    case ENABLE:
        if (named(first, "dynamic"))
            return false;
        return insert(flags, 0, value ? shared->enabled : shared->disabled);
    case INVALID: {
        if (named(first, "disabled"))
            return false;
        uint32_t at = 0;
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
    SCategory* s = new SCategory(kind);
    s->setup(node);
    return s;
}
