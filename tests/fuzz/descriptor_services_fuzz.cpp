// Any descriptor text loaded as the program loads it: every member of the
// outer array or object becomes a service (with its types), and every object
// node is also read as a type, realized, and asked for a record and its
// object operations. Between the loads a window takes from the first one
// (slots' convertors, filters, list elements' convertors, value lists'
// names and a record's flags, as the input's bytes choose) and holds it
// across the next load, which ends the first load's set; it also shows
// sub-objects and views of records of the load's types (a status pane's,
// an object's, a table's) and closes them before that load. Nothing may
// crash, hang or leak (the sanitizer's leak check sees every type, slot,
// condition, predicate and record), and a second load of the same text
// gives the same services, not more.
#include <stdint.h>
#include <stdlib.h>

#include "foundation/block_object.h"
#include "foundation/js_parser.h"
#include "gen/form/iobject_pane.h"
#include "gen/predicate/device_facts.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/slots/flag_slots.h"
#include "gen/slots/slot.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "gen/type/type_field_lookup.h"
#include "kwt/model/filter_factory.h"
#include "kwt/model/flag.h"
#include "views/cenum.h"
#include "views/convertor.h"
#include "views/skin.h"

namespace {

const uint32_t MAX_NODES = 4096;

struct Shape {
    uint32_t services = 0;
    uint32_t types = 0;
};

Shape load(const JSNode* root)
{
    ServiceBuilder builder;
    for (const JSNode* n = root->value.child; n; n = n->next)
        if (n->kind == JSNode::JS_OBJECT)
            builder.makeService(*n);
    CService::broadcastStart();
    CService::broadcastUpdate();
    Shape shape;
    shape.services = serviceCount();
    for (uint32_t i = 0; i < shape.services; ++i)
        shape.types += serviceAt(i)->types.size();
    return shape;
}

// The window layer's flag as the program's maker makes it: a heap object
// with a text of its own.
class LetterFlag : public IFlag {
public:
    LetterFlag(char l, const string& n, int b) : letter(l), name(n), band(b) {}
    int paint(IDC*, const Point&) override { return 0; }
    string getName() override { return name; }
    Color getColor() override { return Color(); }
    char getLetter() override { return letter; }
    string getText() override { return name; }
    int getValue() override { return band; }

private:
    char letter;
    string name;
    int band;
};

IFlag* letterFlag(char letter, const string& name, const Color&, int band)
{
    return new LetterFlag(letter, name, band);
}

// What a window took from a load: it outlives the set of the load.
struct Taken {
    vector<Reference<IConvertor>> shown;
    vector<Reference<FilterFactory>> filters;
    vector<Reference<IEnum>> names;
    vector<Reference<IFlag>> flags;
};

// A form's pane that only hands the views' objects back.
struct Pane : IObjectPane {
    void addView(const char*, IView*, const string&) override {}
    void addPersistent(void*) override {}
    IObject* setObject(IObject* object) override
    {
        IObject* before = current;
        current = object;
        return before;
    }
    IObject* current = nullptr;
};

// Each slot of the load's types gives what the byte for it asks: bit 0 its
// convertor, bit 1 its filter, bit 2 its list element's convertor, bit 3
// its value list's names, bit 4 its sub-object of a record of the type
// (a status pane's, an object's), bits 4 and 5 its views of such a record
// as well (those of a type a slot owns among them; views cost the most, so
// they are asked for a quarter of the slots). Records and views are let go
// before the next load, as a window closes its forms. A type whose first
// slot's byte has bits 0 and 6 shows the flags of a record of its own, as a
// table's row does, and those are held across the next load.
void takeFrom(const uint8_t* data, size_t size, Taken& taken)
{
    uint32_t at = 0;
    for (uint32_t i = 0; i < serviceCount(); ++i)
        for (CType* type : serviceAt(i)->types) {
            Reference<GenericObject> record;
            if ((data[at % size] & 0x41) == 0x41) {
                GenericObject* row = type->newRecord();
                row->addRef();
                vector<IFlag*> flags;
                row->getFlags(flags);
                for (IFlag* flag : flags)
                    taken.flags.add(Reference<IFlag>(flag));
                row->release();
            }
            for (Slot* s : type->getSlots()) {
                if (!s)
                    continue;
                const uint8_t asks = data[at++ % size];
                if (asks & 1)
                    taken.shown.add(Reference<IConvertor>(s->convertor()));
                if (asks & 2)
                    taken.filters.add(Reference<FilterFactory>(s->filterFactory()));
                if (Slot* element = asks & 4 ? s->lookupSlot("") : nullptr)
                    taken.shown.add(Reference<IConvertor>(element->convertor()));
                if (CEnum* values = asks & 8 ? s->valueList() : nullptr)
                    taken.names.add(Reference<IEnum>(values->getEnum()));
                if (asks & 0x30 && !record && !type->isRefused())
                    record = type->newRecord();
                if (asks & 0x10 && record)
                    s->remap(record.get());
                if ((asks & 0x30) == 0x30 && record) {
                    Pane pane;
                    Views views(type->getSlots().size());
                    s->addView(type->getSkin() ? type->getSkin() : currentSkin(), &pane, record.get(), false, views);
                }
            }
        }
}

void readAsType(const JSNode* node)
{
    CType type;
    type.read(node);
    if (!type.realize())
        return;
    GenericObject* record = type.newRecord();
    record->addRef();
    vector<IFlag*> flags;
    record->getName();
    record->getAlias();
    record->getColor();
    record->getFlags(flags);
    record->getAttrs();
    record->getParentID();
    record->setID(1);
    record->getName();
    record->setToDefaults();
    record->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool facts = [] {
        boardName = string("QX-Core");
        boardFeatures.add(5);
        installTypeFieldLookup();
        setFlagMaker(letterFlag);
        return true;
    }();
    (void)facts;
    JSParser parser;
    parser.feed(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const JSNode* root = parser.finish();
    if (!root)
        return 0;
    // None of the text's objects may outlive it.
    const size_t objectsBefore = BlockObject::live();
    if (root->kind == JSNode::JS_OBJECT || root->kind == JSNode::JS_ARRAY) {
        const Shape first = load(root);
        Taken taken;
        takeFrom(data, size, taken);
        const Shape second = load(root);
        // The names taken still answer once the set that made them ended.
        vector<unsigned int> values;
        for (uint32_t i = 0; i < taken.names.size(); ++i)
            if (taken.names[i])
                taken.names[i]->values(values);
        // So do the flags a row showed.
        string shownText;
        for (uint32_t i = 0; i < taken.flags.size(); ++i)
            shownText += taken.flags[i]->getText();
        if (first.services != second.services || first.types != second.types)
            abort();
    }
    clearServices();
    // What the window held is let go: nothing of either load outlives it
    // (a kept object's block stays reachable, so the leak check would not
    // tell).
    if (BlockObject::live() != objectsBefore)
        abort();
    // Nor is a type that took something of no set, or a packer that made
    // its places, left unread: each would count for ever and keep every
    // later clear asking each type.
    if (CType::anyWholeTookOutside())
        abort();
    // Every object node as a type, walked without recursion (the ancestors
    // on an explicit stack).
    const JSNode* stack[64];
    uint32_t depth = 0;
    uint32_t seen = 0;
    for (const JSNode* n = root; n && seen < MAX_NODES; ++seen) {
        if (n->kind == JSNode::JS_OBJECT)
            readAsType(n);
        bool container = n->kind == JSNode::JS_OBJECT || n->kind == JSNode::JS_ARRAY;
        if (container && n->value.child && depth < 64) {
            stack[depth++] = n;
            n = n->value.child;
            continue;
        }
        while (n && !n->next && depth > 0)
            n = stack[--depth];
        n = n && n != root ? n->next : nullptr;
    }
    return 0;
}
