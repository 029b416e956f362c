#include "gen/slots/slot.h"

#include <stdlib.h>
#include <string.h>

#include "api/packer/shared_field.h"
#include "foundation/base.h"
#include "foundation/debug_trace.h"
#include "foundation/member_type.h"
#include "foundation/object_set.h"
#include "foundation/shared_text.h"
#include "foundation/type_ids.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/type/slot_condition.h"
#include "views/slot_ref.h"

namespace {

template <class T> void drop(T*& counted)
{
    if (counted)
        counted->release();
    counted = nullptr;
}

unsigned char* valueAt(void* record, uint32_t offset) { return static_cast<unsigned char*>(record) + offset; }

// A text key's value; null for a node of any other kind.
const char* textOf(const JSNode* child)
{
    return child->kind == JSNode::JS_STRING ? child->value.text : static_cast<const char*>(nullptr);
}

} // namespace

Slot::Slot()
    : name(nullptr), title(nullptr), fieldPacker(nullptr), seldom(0), index(NO_SLOT_INDEX), offset(0), valueSize(0),
      hideFlag(false), nonpublic(false), overrides(false), hardfilter(false), inlinepostfix(false),
      hidebydefault(false), lastcol(false), classTagged(false)
{
}

// The references are dropped here too, so a slot that was never released
// leaks nothing.
Slot::~Slot()
{
    Slot::release();
    releaseSharedText(name);
    releaseSharedText(title);
    if (Seldom* kept = record()) {
        releaseSharedText(kept->on);
        releaseSharedText(kept->postfix);
        delete kept;
    }
}

void Slot::release()
{
    // The name lies in another block: read it only while tracing.
    if (fieldPacker && tracesAny() && isTraced())
        untraceObject(fieldPacker);
    dropField();
    if (Seldom* kept = record()) {
        drop(kept->convertor);
        drop(kept->filter);
    }
}

bool Slot::countedBySet(IField* packer) { return heldBySetOfLastLookup(packer) || packer->countedByItsSet(); }

void Slot::dropField()
{
    if (fieldPacker && !countedBySet(fieldPacker))
        fieldPacker->release();
    fieldPacker = nullptr;
}

Slot::Seldom& Slot::seldomState()
{
    if (Seldom* kept = record())
        return *kept;
    // Made after the load, the record is of no set.
    if (!ObjectSet::isOpen())
        markToVisit();
    // A record made for anything else keeps the kind's tag and the owner.
    const int32_t given = tag();
    Slot* const madeBy = owner();
    Seldom* made = new Seldom();
    made->tag = given;
    made->owner = madeBy;
    seldom = reinterpret_cast<uintptr_t>(made);
    return *made;
}

// The mark is the set's keep mark on the slot: the type reads it in the
// block's bits, not in the slot. The slot is still deleted by its type.
void Slot::markToVisit() { ObjectSet::keepIfOfLiveSet(dynamic_cast<void*>(this)); }

bool Slot::isMarkedToVisit(const Slot* slot) { return ObjectSet::anyKept() && ObjectSet::isKept(slot); }

// Asked by a type of the open set, whose slots, their packers, texts and
// side records were made while it was open and so are the set's (shared
// texts and packers copy or make their own for an open set): only what
// the slot may hold of no set is looked at, and no block is read.
bool Slot::goesWithItsSet() const
{
    // The type has just read the name to trace the slot's packer.
    if (isTraced() || !holdsOnlySetObjects())
        return false;
    // The type reads the mark at the slot's own start.
    if (dynamic_cast<const void*>(this) != this)
        return false;
    const Seldom* kept = record();
    return !kept || (!kept->convertor && !kept->filter);
}

void Slot::setTag(int32_t value)
{
    if (record() || value != tag())
        seldomState().tag = value;
}

void Slot::setOwner(Slot* value)
{
    if (Seldom* kept = record())
        kept->owner = value;
    else
        seldom = value ? reinterpret_cast<uintptr_t>(value) + ownerOnly : 0;
}

void Slot::setCondition(SlotCondition* bound)
{
    if (record() || bound)
        seldomState().condition = bound;
}

void Slot::setWidth(uint32_t value)
{
    if (record() || value != 0)
        seldomState().width = value;
}

bool Slot::valueFits(uint32_t bytes)
{
    // Only a number: a text or a list is one or two pointers, as small as
    // a number on a 32-bit build, and its convertor would read a number
    // as one. Sizes alone cannot tell them apart.
    if (!holdsPlainNumber())
        return false;
    member m = getMbr();
    const bool fits = m.type && m.type->size <= bytes;
    destroy(m);
    return fits;
}

bool Slot::holdsPlainNumber()
{
    const unsigned int kind = fieldKind();
    return kind == SLOT_FIELD_U32 || kind == SLOT_FIELD_U64 || kind == SLOT_FIELD_BOOL;
}

member Slot::getMbr()
{
    member m;
    init(m, offset, nullptr);
    return m;
}

namespace {

uint32_t fieldBindings = 0;

} // namespace

uint32_t Slot::bindings() { return fieldBindings; }

void Slot::field(IField* packer)
{
    ++fieldBindings;
    if (packer && !countedBySet(packer))
        packer->addRef();
    dropField();
    fieldPacker = packer;
    // Bound after the load: the packer may be of no set.
    if (packer && !ObjectSet::isOpen())
        markToVisit();
}

IField* Slot::handedOutField()
{
    if (fieldPacker) {
        fieldPacker->keepHandedOut();
        // Its count, when the slot holds one, goes back at the slot's release.
        markToVisit();
    }
    return fieldPacker;
}

IConvertor* Slot::convertor()
{
    if (record() && record()->convertor)
        return record()->convertor;
    IConvertor* made = createConvertor();
    if (made) {
        made->addRef();
        seldomState().convertor = made;
        markToVisit();
    }
    return made;
}

FilterFactory* Slot::filterFactory()
{
    if (record() && record()->filter)
        return record()->filter;
    FilterFactory* made = createFilter(nullptr);
    if (made) {
        made->addRef();
        seldomState().filter = made;
        markToVisit();
    }
    return made;
}

string Slot::label() const
{
    if (title)
        return string(title);
    return name ? string(name) : string();
}

string Slot::postfixText(bool readOnly)
{
    if (postfix() && !isReadOnly() && !readOnly)
        return string(postfix());
    return string();
}

void Slot::setName(const char* text) { replaceSharedText(name, text); }
void Slot::setTitle(const char* text) { replaceSharedText(title, text); }
void Slot::setPostfix(const char* text)
{
    if (record() || text)
        replaceSharedText(seldomState().postfix, text);
}
void Slot::setOn(const char* text)
{
    if (record() || text)
        replaceSharedText(seldomState().on, text);
}

void Slot::setup(const JSNode* node)
{
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c))
        readSlotKey(c);
}

// Byte by byte, each compared only while the ones before matched: no read
// past the key's terminating zero and no call for the five-letter "title".
inline bool Slot::readLabelKey(const JSNode* c)
{
    const char* k = c->name;
    if (!k)
        return false;
    if (k[0] == 'n' && k[1] == 'a' && k[2] == 'm' && k[3] == 'e' && k[4] == '\0')
        replaceSharedText(name, c);
    else if (k[0] == 't' && k[1] == 'i' && k[2] == 't' && k[3] == 'l' && k[4] == 'e' && k[5] == '\0')
        replaceSharedText(title, c);
    else
        return false;
    return true;
}

inline const JSNode* Slot::levelKeyFrom(const JSNode* c)
{
    while (c && readLabelKey(c))
        c = c->next;
    return c;
}

// Not inlined into the three plain setups below: every kind's walk calls
// these, and the setups' copies were read from the second level again.
ZV_NOINLINE const JSNode* Slot::firstLevelKey(const JSNode* node) { return levelKeyFrom(firstSlotKey(node)); }

ZV_NOINLINE const JSNode* Slot::nextLevelKey(const JSNode* c) { return levelKeyFrom(c->next); }

bool Slot::readSlotKey(const JSNode* c)
{
    // A walk other than firstLevelKey's may hand them here.
    if (readLabelKey(c))
        return true;
    if (isKey(c, "postfix"))
        setPostfix(textOf(c));
    else if (isKey(c, "on"))
        setOn(textOf(c));
    else if (isKey(c, "tag"))
        setTag(c->kind == JSNode::JS_NUMBER ? static_cast<int32_t>(c->value.number) : -1);
    else if (isKey(c, "width"))
        setWidth(c->kind == JSNode::JS_NUMBER ? static_cast<uint32_t>(c->value.number) : 0);
    else if (isKey(c, "hide"))
        hideFlag = lowBitFlag(c);
    else if (isKey(c, "hidebydefault"))
        hidebydefault = lowBitFlag(c);
    else if (isKey(c, "nonpublic"))
        nonpublic = lowBitFlag(c);
    else if (isKey(c, "override"))
        overrides = lowBitFlag(c);
    else if (isKey(c, "hardfilter"))
        hardfilter = lowBitFlag(c);
    else if (isKey(c, "inlinepostfix"))
        inlinepostfix = lowBitFlag(c);
    else if (isKey(c, "lastcol"))
        lastcol = lowBitFlag(c);
    else
        return false;
    return true;
}

bool Slot::skinHides(Skin* entry) const { return nonpublic || entry->hidden || (hidebydefault && !entry->show); }

IView* Slot::createView(Skin*, void*, bool) { return nullptr; }

// A name that begins with '!' asks for extra log lines about the slot.
bool Slot::isTraced() const { return name && name[0] == '!'; }

IView* Slot::createView(Skin* skin, IObjectPane*, void* record, bool readOnly, Views& views)
{
    IView* view = createView(skin, record, readOnly);
    if (!view)
        return nullptr;
    if (isTraced())
        traceObject(view);
    views.add(this, view);
    return view;
}

IView* Slot::addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views)
{
    IView* view = createView(skin, pane, record, readOnly, views);
    if (view)
        pane->addView(name, view, postfix() ? string(postfix()) : string());
    return view;
}

void Slot::addColumn(Skin* skin, ITablePane* pane)
{
    if (nonpublic || width() == NO_COLUMN_WIDTH || !name)
        return;
    if (condition() && condition()->hides(nullptr))
        return;
    Skin* entry = skin->lookup(string(name));
    if (skinHides(entry))
        return;
    Reference<IColumnData> column(createColumn());
    if (!column)
        return;
    string columnLabel = entry->name.empty() ? label() : entry->name;
    string columnPostfix = inlinepostfix || !postfix() ? string() : string(postfix());
    pane->addColumn(column, columnLabel, width() == 0 ? 100 : width(), columnPostfix, !isHidden(), filterFactory(),
                    lastcol);
}

string Slot::toString(void* record)
{
    IConvertor* conv = convertor();
    return conv ? conv->format(valueAt(record, offset)) : string();
}

bool Slot::appendConverted(void* record, string& to)
{
    IConvertor* conv = convertor();
    return conv ? conv->appendFormat(valueAt(record, offset), to) : true;
}

bool Slot::heldConverted(void* record, textref& view)
{
    IConvertor* conv = convertor();
    return conv && conv->formatRef(valueAt(record, offset), view);
}

bool Slot::writtenText(void* record, string& scratch, textref& view)
{
    scratch.clear();
    if (!appendText(record, scratch))
        return false;
    view = scratch;
    return true;
}

void AValueSlot::setup(const JSNode* node)
{
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c))
        readValueKey(c);
}

bool AValueSlot::readValueKey(const JSNode* c)
{
    if (isKey(c, "or"))
        readOnly = nonZeroFlag(c);
    else if (isKey(c, "opt"))
        optional = nonZeroFlag(c);
    else
        return readSlotKey(c);
    return true;
}

void ATextSlot::setup(const JSNode* node)
{
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c))
        readTextKey(c);
}

bool ATextSlot::readTextKey(const JSNode* c)
{
    if (isKey(c, "sorted")) {
        sorted = nonZeroFlag(c);
    } else if (isKey(c, "values")) {
        releaseEnum(values);
        values = createEnum(c);
    } else {
        return readValueKey(c);
    }
    return true;
}

ATextSlot::~ATextSlot() { releaseEnum(values); }

bool ATextSlot::valuesGoWithSet() const { return !values || values->goesWithItsSet(); }

void ATextSlot::release()
{
    Slot::release();
    releaseEnum(values);
    values = nullptr;
}

FilterFactory* ATextSlot::createFilter(IEnum* list)
{
    if (!list && values)
        list = values->getEnum();
    return createFilterFor(list);
}

IView* ATextSlot::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry))
        return nullptr;
    string viewLabel = entry->name.empty() ? label() : entry->name;
    void* value = valueAt(record, offset);
    IConvertor* conv = convertor();
    if (!readOnly && !formReadOnly && !entry->ro) {
        IView* editor =
            values ? slotComboView(viewLabel, value, conv, values->getEnumFor(static_cast<IObject*>(record), nullptr),
                                   sorted, getFieldWidth(), false)
                   : slotTextView(viewLabel, value, conv, getFieldWidth(), 1);
        return optional ? slotWrappedView(viewLabel, value, conv, editor) : editor;
    }
    uint32_t viewWidth = getFieldWidth();
    Reference<IConvertor> shown(conv);
    if (postfix() && conv) {
        string spaced(" ");
        spaced += postfix();
        shown = postfixConvertor(conv, spaced);
        viewWidth += static_cast<uint32_t>(strlen(postfix()));
    }
    // An optional value without a presence byte of its own is absent when
    // its convertor says so: it then shows no text.
    if (optional)
        shown = optionalConvertor(shown);
    return slotConvertorView(viewLabel, value, shown, viewWidth, 1, false);
}

IView* ATextSlot::addView(Skin* skin, IObjectPane* pane, void* record, bool formReadOnly, Views& views)
{
    IView* view = Slot::createView(skin, pane, record, formReadOnly, views);
    if (!view)
        return nullptr;
    pane->addView(name, view, postfixText(formReadOnly));
    if (void* persistent = view->cast(TYPE_ID_PERSISTENT))
        pane->addPersistent(persistent);
    return view;
}

IColumnData* ATextSlot::createColumn()
{
    IConvertor* conv = convertor();
    if (!conv)
        return nullptr;
    Reference<IConvertor> shown(conv);
    if (inlinepostfix && postfix())
        shown = postfixConvertor(conv, string(postfix()));
    member m = getMbr();
    bool left = getColumnAlignment() == -1;
    IColumnData* column;
    if (condition() && (condition()->canHide() || condition()->isDynamic()))
        column = slotConditionalColumn(slotColText(m, shown, left), condition(), optional, m);
    else
        column = optional ? slotOptColText(m, shown, left) : slotColText(m, shown, left);
    destroy(m);
    return column;
}

Views::Views(uint32_t slotCount) : views(slotCount, nullptr) {}

Views::~Views()
{
    for (uint32_t i = 0; i < watchers.size(); ++i)
        watchers[i]->viewsComplete(*this);
    for (uint32_t i = 0; i < views.size(); ++i)
        if (views[i])
            views[i]->release();
}

void Views::add(Slot* slot, IView* view)
{
    if (slot->index >= views.size())
        return;
    view->addRef();
    if (views[slot->index])
        views[slot->index]->release();
    views[slot->index] = view;
}
