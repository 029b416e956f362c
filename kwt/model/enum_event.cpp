/*
 * Carries the kind, value and flag of an enumeration change, fixed at construction; callers get a
 * new object for each call and see only the IEnumEvent interface.
 */
#include "kwt/model/enum_event.h"

namespace {

class EnumEvent : public IEnumEvent {
public:
    EnumEvent(EventType t, unsigned int v, bool f) : type(t), value(v), flag(f) {}
    EventType getType() override { return type; }
    unsigned int getValue() override { return value; }
    bool getFlag() override { return flag; }

private:
    EventType type;
    unsigned int value;
    bool flag;
};

} // namespace

IEnumEvent* createEnumEvent(IEnumEvent::EventType type, unsigned int value, bool flag)
{
    return new EnumEvent(type, value, flag);
}
