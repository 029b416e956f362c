/*
 * Implements the slots that keep one string in a record and differ in how they convert and show
 * it. A make function creates the slot and runs setup, which reads the keys; realize then claims
 * room in the record and registers the field. From there ctor, copy and dtor handle the string at
 * offset, and createView picks a view from the slot's flags, the form's read-only state and the
 * skin's entry. The kinds derived from SString replace mainly its convertor and view and share its
 * storage code; SComment has its own.
 */
#include "gen/slots/text_slots.h"

#include <new>
#include <stdlib.h>

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/message_fields.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/type/slot_master.h"
#include "views/accessor.h"
#include "views/array_convertor.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/slot_ref.h"
#include "views/text_convertors.h"

namespace {

// The member serves only to build the field, so offset 0 will do: at this time realize has not yet
// claimed the record's room.
IField* textField(nv::string_id id)
{
    member m = memberAt<string>(0);
    IField* f = fldString(m, id);
    destroy(m);
    return f;
}

unsigned char* valueAt(void* record, uint32_t offset) { return static_cast<unsigned char*>(record) + offset; }

// A name in the skin's entry takes precedence over the slot's own label.
string labelFor(const Slot* slot, Skin* entry) { return entry->name.empty() ? slot->label() : entry->name; }

// skin must not be null. The slot's name may be, and is then looked up as an empty text.
Skin* entryFor(const Slot* slot, Skin* skin) { return skin->lookup(slot->name ? string(slot->name) : string()); }

// Hidden by the skin: hidden outright, or hidden by default and not shown.
bool skinHidden(const Slot* slot, Skin* entry) { return entry->hidden || (slot->hidebydefault && !entry->show); }

} // namespace

// The two passes must keep their order: with '#' replaced first, its blanks would be turned into
// blocks as well. For example "# #" becomes '#', two blocks, '#', and then two blanks, two blocks,
// two blanks: three modules, six characters. Other characters, such as line ends, pass through
// unchanged.
string qrDisplayText(const string& text)
{
    static const char BLOCK[] = "\xE2\x96\x88"; // U+2588 in UTF-8
    string blocks;
    for (uint32_t i = 0; i < text.length(); ++i) {
        if (text[i] == ' ') {
            blocks += BLOCK;
            blocks += BLOCK;
        } else {
            blocks += string(text.data() + i, 1);
        }
    }
    string shown;
    // This walks bytes, not characters. The three bytes of a block are copied one at a time, and
    // as none of them equals '#', each block comes out whole.
    for (uint32_t i = 0; i < blocks.length(); ++i)
        shown += blocks[i] == '#' ? string("  ") : string(blocks.data() + i, 1);
    return shown;
}

SString::SString()
    : def(nullptr), min(0), max(0xFFFFFFFFu), cols(0), defuser(false), strict(false), fullcategory(false), iplist(false)
{
}

SString::~SString() { releaseSharedText(def); }

void SString::setup(const JSNode* node)
{
    // One walk: the string's keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "def")) {
            // A default of another kind is dropped here; it is not offered to the levels below.
            if (c->kind == JSNode::JS_STRING)
                replaceSharedText(def, c);
        } else if (isKey(c, "min")) {
            min = numberKey(c, 0);
        } else if (isKey(c, "max")) {
            max = numberKey(c, 0xFFFFFFFFu);
        } else if (isKey(c, "cols")) {
            cols = static_cast<uint8_t>(numberKey(c, 0));
        } else if (isKey(c, "big")) {
            // Keys act in the order the walk meets them. This one only lifts a width of 9 or less,
            // so cols 30 followed by big stays 30, while big followed by cols 5 ends at 5.
            // "verybig" sets 20 whatever came before it.
            if (nonZeroFlag(c) && cols <= 9)
                cols = 10;
        } else if (isKey(c, "verybig")) {
            if (nonZeroFlag(c))
                cols = 20;
        } else if (isKey(c, "defuser")) {
            defuser = nonZeroFlag(c);
        } else if (isKey(c, "strict")) {
            strict = nonZeroFlag(c);
        } else if (isKey(c, "fullcategory")) {
            fullcategory = nonZeroFlag(c);
        } else if (isKey(c, "iplist")) {
            iplist = nonZeroFlag(c);
        } else if (isKey(c, "id")) {
            if (fieldIdKey(c, 's', fieldId))
                id(nv::string_id(fieldId));
        } else {
            readTextKey(c);
        }
    }
    // Reached without a field when "id" is absent or was refused by fieldIdKey; the id 0xFFFFFFFF
    // then gives realize a field to add.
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

unsigned int SString::fieldKind() { return SLOT_FIELD_TEXT; }

IConvertor* SString::createConvertor()
{
    // The first match wins. strict needs a value list and without one falls through to the next
    // test. min, max and fullcategory are used only in the last case, so they do not bind a strict
    // selection or an iplist text.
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

IView* SString::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = entryFor(this, skin);
    void* value = valueAt(record, offset);
    // A hidden string still yields a view, a placeholder on its value, where the secret, script
    // and multi-line kinds return null.
    if (skinHides(entry))
        return slotPlaceholderView(value);
    // The string editor is for a text without a value list that slot, form and skin all let the
    // user change. If the slot is optional, the editor goes inside a wrapper on the same value and
    // convertor. Texts with a value list and read-only ones are left to the base class.
    if (!values && !readOnly && !formReadOnly && !entry->ro) {
        string shownLabel = labelFor(this, entry);
        IView* editor = slotStringView(shownLabel, value, convertor(), getFieldWidth());
        return optional ? slotWrappedView(shownLabel, value, convertor(), editor) : editor;
    }
    return ATextSlot::createView(skin, record, formReadOnly);
}

// Constructs the string in raw record memory. def is null until a default has been read, and the
// text then starts empty.
void SString::ctor(void* record) { new (&valueIn<string>(record, offset)) string(def ? def : ""); }
void SString::dtor(void* record) { valueIn<string>(record, offset).~string(); }
void SString::copy(void* to, const void* from)
{
    // An assignment, so both records must have been through ctor already.
    valueIn<string>(to, offset) = valueIn<string>(const_cast<void*>(from), offset);
}

void SSecret::setup(const JSNode* node)
{
    SString::setup(node);
    // A second walk, because SString::setup passes "private" on as a foreign key. The value is not
    // looked at: private given as 0 still makes the secret private.
    for (const JSNode* c = firstSlotKey(node); c; c = c->next)
        if (isKey(c, "private"))
            privateSecret = true;
}

// Takes over min and max; strict, iplist and fullcategory have no effect on a secret's convertor.
IConvertor* SSecret::createConvertor() { return secretConvertor(min, max); }

IView* SSecret::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = entryFor(this, skin);
    if (skinHidden(this, entry))
        return nullptr;
    void* value = valueAt(record, offset);
    string shownLabel = labelFor(this, entry);
    // For a private secret only the skin's read-only flag counts, and it removes the view
    // altogether. Other secrets keep a view that is merely read-only, and that one is not wrapped
    // even when the slot is optional.
    if (privateSecret)
        return entry->ro ? nullptr : slotSecretView(shownLabel, value, convertor());
    const bool viewReadOnly = formReadOnly || readOnly || entry->ro;
    IView* editor = slotSecretEditView(shownLabel, value, convertor(), viewReadOnly);
    return optional && !viewReadOnly ? slotWrappedView(shownLabel, value, convertor(), editor) : editor;
}

IColumnData* SSecret::createColumn()
{
    member m = getMbr();
    IColumnData* column = slotColPassword(m, convertor());
    destroy(m);
    return column;
}

IView* SPassword::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = entryFor(this, skin);
    // There is no read-only form of a password view: a read-only form or skin entry gives null,
    // just as hiding does.
    if (formReadOnly || entry->ro || skinHidden(this, entry))
        return nullptr;
    return slotPasswordView(label(), valueAt(record, offset));
}

IView* SScript::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = entryFor(this, skin);
    if (skinHides(entry))
        return nullptr;
    // One view serves both cases; its last argument is the read-only state, hence the negation
    // below.
    const bool editable = !readOnly && !formReadOnly && !entry->ro;
    return slotScriptView(labelFor(this, entry), valueAt(record, offset), !editable);
}

IConvertor* SVersion::createConvertor() { return versionConvertor(); }

void SMultilineString::setup(const JSNode* node)
{
    SString::setup(node);
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        if (isKey(c, "lines"))
            lines = numberKey(c, 1);
        else if (isKey(c, "qr"))
            qr = nonZeroFlag(c);
    }
}

IView* SMultilineString::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = entryFor(this, skin);
    if (skinHides(entry))
        return nullptr;
    void* value = valueAt(record, offset);
    string shownLabel = labelFor(this, entry);
    // Tested before the read-only flags, because the QR view stores nothing and is the same either
    // way. It is sized by lines and does not use the field width.
    if (qr)
        return slotQrView(shownLabel, value, convertor(), lines);
    if (readOnly || formReadOnly || entry->ro)
        return slotConvertorView(shownLabel, value, convertor(), getFieldWidth(), lines, false);
    return slotTextView(shownLabel, value, convertor(), getFieldWidth(), lines);
}

// Uses the widest limits, whatever "min", "max" and "fullcategory" say.
IConvertor* SPacket::createConvertor() { return textConvertor(0, 0xFFFFFFFFu, false); }

// The form's read-only flag is ignored, since the packet view never stores.
IView* SPacket::createView(Skin* skin, void* record, bool)
{
    Skin* entry = entryFor(this, skin);
    if (skinHidden(this, entry))
        return nullptr;
    return slotPacketView(labelFor(this, entry), valueAt(record, offset), convertor());
}

SComment::SComment()
{
    classTagged = true;
    // The field is fixed at construction, so no "id" key is needed to have one by the time realize
    // runs.
    field(textField(nv::string_id(STD_DESCR)));
}

void SComment::realize(SlotMaster* master)
{
    master->allocate(this, sizeof(string), true, true, alignof(string));
    // Both flags are fixed at false, so the slot's own readOnly and optional settings do not reach
    // the field.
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

namespace {

// T must be the concrete kind: SSecret and SMultilineString have a setup of their own for their
// extra keys, while the other kinds run SString's.
template <class T> Slot* makeText(const JSNode* node)
{
    T* s = new T();
    s->setup(node);
    return s;
}

} // namespace

Slot* makeSecretSlot(const JSNode* node) { return makeText<SSecret>(node); }
Slot* makePasswordSlot(const JSNode* node) { return makeText<SPassword>(node); }
Slot* makeScriptSlot(const JSNode* node) { return makeText<SScript>(node); }
Slot* makeVersionSlot(const JSNode* node) { return makeText<SVersion>(node); }
Slot* makeMultilineSlot(const JSNode* node) { return makeText<SMultilineString>(node); }
Slot* makePacketSlot(const JSNode* node) { return makeText<SPacket>(node); }

Slot* makeCommentSlot(const JSNode* node)
{
    SComment* s = new SComment();
    s->setup(node);
    // Comes after setup, so that tag 4 stands whatever the node contained.
    s->setTag(4);
    return s;
}
