/*
 * Shows the title of an object's type as text. The slot stores no value of its own: its value
 * pointer is the record itself, so the convertor asks the object for its type and formats and
 * compares by the title, while text coming in is ignored by parse and refused by validate.
 */
#include "gen/slots/object_type_slot.h"

#include "gen/slots/record_value.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "views/filter_factories.h"

namespace {

// The value is the record, which is the object: its first bytes are the
// object itself (GenericObject::bytes).
class ObjectTypeConvertor : public IConvertor {
public:
    string format(const void* value) override
    {
        if (!value)
            return string();
        GenericObject* object = static_cast<GenericObject*>(const_cast<void*>(value));
        CType* type = object->getCType();
        // A missing type and a type without a title both give an empty text, as a null record
        // does.
        const char* title = type ? type->getTitle() : nullptr;
        return title ? string(title) : string();
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    bool hasValue(const void*) override { return true; }
    void setDefault(void*) override {}
    string describe() override { return string(); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return format(a) < format(b); }
};

} // namespace

IConvertor* objectTypeConvertor() { return new ObjectTypeConvertor(); }

void SObjType::setup(const JSNode* node)
{
    ATextSlot::setup(node);
    // Set again after the base has read the node, so that no key there leaves the slot editable.
    readOnly = true;
}

// Offset 0 is the start of the record, the same pointer that format expects.
member SObjType::getMbr() { return memberAt<uint32_t>(0); }
IConvertor* SObjType::createConvertor() { return objectTypeConvertor(); }

FilterFactory* SObjType::createFilterFor(IEnum* list)
{
    member m = getMbr();
    FilterFactory* f = rawFilterFactory(m, convertor(), list);
    destroy(m);
    return f;
}

string SObjType::toString(void* record) { return convertor()->format(record); }
