/*
 * Turns a fixed table of device values into dashboard applets. For each row it picks the clock or
 * the resource object, finds the slot by name in the object's type and registers an applet that
 * shows the member through the slot's convertor. A row that lacks its object, type, slot or
 * convertor is skipped and not counted.
 */
#include "app/session/dashboard_fields.h"

#include "api/dashboard/dashboard.h"
#include "api/object/object.h"
#include "gen/slots/slot.h"
#include "gen/type/ctype.h"
#include "views/composite_convertors.h"

namespace {

struct Field {
    const char* name;
    const char* slot;
    bool fromClock;
};

const Field FIELDS[] = {
    {"Time", "Time", true},           {"Date", "Date", true},      {"CPU", "CPU Load", false},
    {"Memory", "Free Memory", false}, {"Uptime", "Uptime", false},
};

} // namespace

unsigned int addDashboardFields(Dashboard* dashboard, IObject* clock, IObject* resource)
{
    unsigned int added = 0;
    for (const Field& f : FIELDS) {
        IObject* object = f.fromClock ? clock : resource;
        CType* type = object ? object->getCType() : nullptr;
        Slot* slot = type ? type->slot(f.slot) : nullptr;
        IConvertor* convertor = slot ? slot->convertor() : nullptr;
        if (!convertor)
            continue;
        // A null or empty postfix leaves the slot's own convertor in use.
        Reference<IConvertor> shown(
            slot->postfix() && slot->postfix()[0] ? postfixConvertor(convertor, string(slot->postfix())) : convertor);
        const string name(f.name);
        member field = slot->getMbr();
        dashboard->registerApplet(monitorApplet(name + ":", object, field, shown.get()), name);
        destroy(field);
        ++added;
    }
    return added;
}
