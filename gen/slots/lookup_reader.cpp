#include "gen/slots/lookup_reader.h"

#include "api/object/object.h"
#include "gen/slots/lookup_table.h"
#include "gen/slots/slot.h"
#include "gen/type/ctype.h"

string slotText(IObject* object, const char* name)
{
    CType* type = object ? object->getCType() : nullptr;
    Slot* s = type ? type->slot(name) : nullptr;
    // Only descriptor records answer a type, and a record is its object.
    return s ? s->toString(object) : string();
}

bool LookupReader::change(LookupTable& table, uint32_t id, IObject* object)
{
    return table.change(id, slotText(object, keyName), slotText(object, valueName));
}
