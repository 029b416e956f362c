#include "gen/slots/text_slots.h"

#include <new>
#include <stdlib.h>

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/message_fields.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/type/slot_master.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/text_convertors.h"

namespace {

IField* textField(nv::string_id id)
{
    member m = memberAt<string>(0);
    IField* f = fldString(m, id);
    destroy(m);
    return f;
}

} // namespace

SString::SString()
    : def(nullptr), min(0), max(0xFFFFFFFFu), cols(0), defuser(false), strict(false), fullcategory(false), iplist(false)
{
}

SString::~SString() { free(const_cast<char*>(def)); }

void SString::setup(const JSNode* node)
{
    ATextSlot::setup(node);
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        uint32_t fieldId;
        if (isKey(c, "def") && c->kind == JSNode::JS_STRING)
            replaceText(def, c);
        else if (isKey(c, "min"))
            min = numberKey(c, 0);
        else if (isKey(c, "max"))
            max = numberKey(c, 0xFFFFFFFFu);
        else if (isKey(c, "cols"))
            cols = static_cast<uint8_t>(numberKey(c, 0));
        else if (isKey(c, "big") && nonZeroFlag(c) && cols <= 9)
            cols = 10;
        else if (isKey(c, "verybig") && nonZeroFlag(c))
            cols = 20;
        else if (isKey(c, "defuser"))
            defuser = nonZeroFlag(c);
        else if (isKey(c, "strict"))
            strict = nonZeroFlag(c);
        else if (isKey(c, "fullcategory"))
            fullcategory = nonZeroFlag(c);
        else if (isKey(c, "iplist"))
            iplist = nonZeroFlag(c);
        else if (isKey(c, "id") && fieldIdKey(c, 's', fieldId))
            id(nv::string_id(fieldId));
    }
    if (!getField())
        id(nv::string_id(0xFFFFFFFFu));
}

SString& SString::id(nv::string_id fieldId)
{
    field(textField(fieldId));
    return *this;
}

void SString::realize(SlotMaster* master)
{
    master->allocate(this, sizeof(string), true, true, alignof(string));
    master->addField(this, readOnly, optional);
}

member SString::getMbr() { return memberAt<string>(offset); }

IConvertor* SString::createConvertor()
{
    if (strict && values)
        return selectionConvertor(values->getEnum());
    if (iplist)
        return plainTextConvertor();
    return textConvertor(min, max, fullcategory);
}

FilterFactory* SString::createFilterFor(IEnum* list)
{
    member m = getMbr();
    FilterFactory* f = stringFilterFactory(m, list);
    destroy(m);
    return f;
}

void SString::ctor(void* record) { new (&valueIn<string>(record, offset)) string(def ? def : ""); }
void SString::dtor(void* record) { valueIn<string>(record, offset).~string(); }
void SString::copy(void* to, const void* from)
{
    valueIn<string>(to, offset) = valueIn<string>(const_cast<void*>(from), offset);
}

SComment::SComment()
{
    tag = 4;
    field(textField(nv::string_id(STD_DESCR)));
}

void SComment::realize(SlotMaster* master)
{
    master->allocate(this, sizeof(string), true, true, alignof(string));
    master->addField(this, false, false);
}

member SComment::getMbr() { return memberAt<string>(offset); }
void SComment::ctor(void* record) { new (&valueIn<string>(record, offset)) string(); }
void SComment::dtor(void* record) { valueIn<string>(record, offset).~string(); }
void SComment::copy(void* to, const void* from)
{
    valueIn<string>(to, offset) = valueIn<string>(const_cast<void*>(from), offset);
}
string SComment::toString(void* record) { return valueIn<string>(record, offset); }

Slot* makeStringSlot(const JSNode* node)
{
    SString* s = new SString();
    s->setup(node);
    return s;
}

Slot* makeCommentSlot(const JSNode* node)
{
    SComment* s = new SComment();
    s->setup(node);
    s->tag = 4;
    return s;
}
