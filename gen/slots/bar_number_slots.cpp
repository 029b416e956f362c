/*
 * Reads number slots from descriptor nodes and builds what shows them: a form view with a levelled
 * bar, or a scaled number as text or as a bar column. setup() takes the keys, and the views,
 * convertors, filters and columns are later made from the values it stored. The fixed-point slot
 * also reserves its four bytes in realize(), so its offset counts only from then on. The numbers
 * stay raw integers in the record, and the scale is applied by the convertors, filters and
 * columns.
 */
#include "gen/slots/bar_number_slots.h"

#include <stdlib.h>
#include <string.h>

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/type/slot_master.h"
#include "views/composite_convertors.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/number_convertors.h"
#include "views/skin.h"
#include "views/slot_ref.h"

namespace {

IField* plainNumberField(nv::u32_id fieldId)
{
    // Bound at offset 0, because a slot's packer is handed a pointer to the value itself and not
    // to the record.
    member m = memberAt<uint32_t>(0);
    IField* f = fldNumber(m, fieldId);
    destroy(m);
    return f;
}

// The field id of an "id" key with any type letter.
bool anyLetterFieldId(const JSNode* c, uint32_t& fieldId)
{
    // The text's own first letter is passed as the expected one, so the letter can't cause a
    // mismatch. An empty text stops before the call.
    return c->kind == JSNode::JS_STRING && c->value.text[0] && fieldIdKey(c, c->value.text[0], fieldId);
}

} // namespace

Color descriptorColour(const JSNode* node)
{
    if (!node || node->kind != JSNode::JS_STRING || node->value.text[0] != '#')
        return Color(0, 0, 0);
    // "#ff8000" gives 0xFF8000, split into 255, 128 and 0. Short forms are not widened: "#fff" is
    // 0x000FFF, which is 0, 15 and 255.
    const uint32_t rgb = static_cast<uint32_t>(strtoul(node->value.text + 1, nullptr, 16));
    return Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

SNumBar::SNumBar() : SNumber(INTEGER), barOffset(0), barMax(100), scale(1) { readOnly = true; }

SNumBar::~SNumBar()
{
    // Each label is a shared copy taken in level(), so each is released once here.
    for (const char* l : labels)
        releaseSharedText(l);
}

void SNumBar::setup(const JSNode* node)
{
    // The number's keys are read first, so the maximum and the field set in the walk below replace
    // what this call stored.
    SNumber::setup(node);
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        uint32_t fieldId;
        if (isKey(c, "offset")) {
            barOffset = numberKey(c, 0);
        } else if (isKey(c, "max")) {
            max = numberKey(c, 0xFFFFFFFFu);
            barMax = max;
        } else if (isKey(c, "scale")) {
            scale = numberKey(c, 1);
        } else if (isKey(c, "id") && anyLetterFieldId(c, fieldId)) {
            field(plainNumberField(nv::u32_id(fieldId)));
        } else if (isKey(c, "colors") && (c->kind == JSNode::JS_ARRAY || c->kind == JSNode::JS_OBJECT)) {
            const uint32_t more = c->childCount();
            // Counted on top of the present size, because a second "colors" key adds its levels to
            // those of the first.
            levels.reserveInOpenSet(levels.size() + more);
            labels.reserveInOpenSet(labels.size() + more);
            colours.reserveInOpenSet(colours.size() + more);
            for (const JSNode* e = firstChild(c); e; e = e->next) {
                // Set afresh for each entry, so a missing key never inherits from the entry
                // before: the level is then 0, the label empty and the colour black.
                int32_t from = 0;
                const char* label = "";
                const JSNode* colour = nullptr;
                for (const JSNode* k = firstChild(e); k; k = k->next) {
                    if (isKey(k, "level"))
                        from = k->asInt(0);
                    else if (isKey(k, "label"))
                        label = k->kind == JSNode::JS_STRING ? k->value.text : "";
                    else if (isKey(k, "color"))
                        colour = k;
                }
                level(from, label, descriptorColour(colour));
            }
        }
    }
}

SNumBar& SNumBar::level(int32_t from, const char* label, const Color& colour)
{
    // The three lists run in parallel, with one index for one level. Add to all of them together,
    // or later labels and colours shift to the wrong level.
    levels.add(from);
    labels.add(sharedTextCopy(label ? label : ""));
    colours.add(colour);
    return *this;
}

IConvertor* SNumBar::createConvertor()
{
    if (scale == 1)
        return SNumber::createConvertor();
    // The limits are the bit patterns of INT32_MIN and INT32_MAX, so the whole signed range is
    // shown; trailing zeros stay.
    return fixedPointConvertor(scale, 0x80000000u, 0x7FFFFFFFu, false);
}

IView* SNumBar::createView(Skin* skin, void* record, bool)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    void* value = &valueIn<unsigned char>(record, offset);
    // A hidden slot still yields a placeholder rather than null.
    if (nonpublic || skinHides(entry))
        return slotPlaceholderView(value);
    Reference<IConvertor> shown(convertor());
    uint32_t viewWidth = getFieldWidth();
    // The postfix becomes part of the shown text through a wrapping convertor, with a space before
    // it: 20 with "ms" reads "20 ms".
    if (postfix() && shown) {
        string spaced(" ");
        spaced += postfix();
        shown = postfixConvertor(shown, spaced);
        viewWidth += static_cast<uint32_t>(strlen(postfix()));
    }
    string viewLabel = entry->name.empty() ? label() : entry->name;
    // The view's texts are made with it, not with the load.
    vector<string> shownLabels;
    shownLabels.reserve(labels.size());
    for (const char* l : labels)
        shownLabels.add(string(l));
    return slotNumBarView(viewLabel, value, shown, optional, viewWidth, static_cast<int32_t>(barOffset),
                          static_cast<int32_t>(barMax), levels, shownLabels, colours);
}

SFixedPoint::SFixedPoint()
    : def(0), scale(1), barOffset(0), low(INT32_MIN), high(INT32_MAX), barMax(NO_BAR), trimzeros(false)
{
}

void SFixedPoint::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        // "id" is taken here only with the letter 'u'; with another letter it falls through to
        // readTextKey like an unknown key.
        if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (isKey(c, "scale"))
            scale = numberKey(c, 1);
        else if (isKey(c, "offset"))
            barOffset = numberKey(c, 0);
        else if (isKey(c, "low"))
            low = static_cast<int32_t>(numberKey(c, 0x80000000u));
        else if (isKey(c, "high"))
            high = static_cast<int32_t>(numberKey(c, 0x7FFFFFFFu));
        else if (isKey(c, "max"))
            barMax = numberKey(c, NO_BAR);
        else if (isKey(c, "trimzeros"))
            trimzeros = true;
        else if (isKey(c, "id") && fieldIdKey(c, 'u', fieldId))
            id(nv::u32_id(fieldId));
        else
            readTextKey(c);
    }
}

SFixedPoint& SFixedPoint::id(nv::u32_id fieldId)
{
    field(plainNumberField(fieldId));
    return *this;
}

void SFixedPoint::realize(SlotMaster* master)
{
    // Compared as signed numbers: with low 10 a default of 0 becomes 10, while with low -5 it
    // stays 0. This comes before allocate(), which is told whether the default is nonzero.
    if (static_cast<int32_t>(def) < low)
        def = static_cast<uint32_t>(low);
    master->allocate(this, 4, def != 0, false, alignof(uint32_t));
    master->addField(this, readOnly, optional);
}

// Uses the offset, so it is valid only after realize(). The filter and column methods destroy the
// member they get from here.
member SFixedPoint::getMbr() { return memberAt<uint32_t>(offset); }

unsigned int SFixedPoint::fieldKind() { return SLOT_FIELD_U32; }

IConvertor* SFixedPoint::createConvertor()
{
    // The convertor reads a scale of 0 as 1: nothing is divided by it.
    IConvertor* plain = fixedPointConvertor(scale, static_cast<uint32_t>(low), static_cast<uint32_t>(high), trimzeros);
    // With a value list, its names are laid over the plain convertor.
    return values ? namedNumberConvertor(values->getEnum(), plain) : plain;
}

FilterFactory* SFixedPoint::createFilterFor(IEnum*)
{
    member m = getMbr();
    // A scale of 0 counts as 1, as in the convertor, so filter and text agree on the value.
    FilterFactory* f = fixedPointFilterFactory(m, scale ? scale : 1);
    destroy(m);
    return f;
}

IColumnData* SFixedPoint::createColumn()
{
    if (barMax == NO_BAR)
        return ATextSlot::createColumn();
    member m = getMbr();
    IColumnData* column = slotColNumber(m, scale, barOffset, barMax);
    // The condition wraps whichever bar column was made and needs the member too, so the member is
    // destroyed only after this step.
    if (condition())
        column = slotConditionalColumn(column, condition(), optional, m);
    destroy(m);
    return column;
}

// Stores the raw number: a default of 150 with scale 100 puts 150 in the record. It relies on
// realize() having raised the default to the lower limit.
void SFixedPoint::ctor(void* record) { valueIn<uint32_t>(record, offset) = def; }

void SFixedPoint::copy(void* to, const void* from)
{
    // The cast is there only because valueIn takes a non-const record; the source is just read.
    valueIn<uint32_t>(to, offset) = valueIn<uint32_t>(const_cast<void*>(from), offset);
}

Slot* makeNumBarSlot(const JSNode* node)
{
    SNumBar* s = new SNumBar();
    s->setup(node);
    return s;
}

Slot* makeFixedPointSlot(const JSNode* node)
{
    // The slot comes back with its keys read but no place in a record; realize() must run before
    // ctor() or copy() touches one.
    SFixedPoint* s = new SFixedPoint();
    s->setup(node);
    return s;
}
