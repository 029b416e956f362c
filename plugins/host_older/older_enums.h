#pragma once
// The older host's live enumerations: the values a choice row offers and
// their names, with listeners that the enumeration tells when its values
// change. The host's views register as listeners while they show the
// enumeration; an event made by createEnumEvent is handed to each.
#include "plugins/host_older/older_base.h"
#include "plugins/wavor2/support/string.h"
#include "plugins/wavor2/support/vector.h"

WAVOR2_BEGIN

class IEnumListener : public IBase {
public:
    virtual void enumChanged(IBase* event) = 0;
};

class IEnum : public IBase {
public:
    // The values in the order the choice offers them (`values` is replaced).
    virtual void getValues(vector<unsigned int>& values) = 0;
    // The value's name; false when the enumeration does not name it.
    virtual bool getName(unsigned int value, string& name) = 0;
    virtual string getDescription(unsigned int value) = 0;
    virtual void addListener(IEnumListener* listener) = 0;
    virtual void removeListener(IEnumListener* listener) = 0;
};

// One value of a fixed enumeration and its name; a list of them ends with
// an entry whose name is null.
struct MapEntry {
    unsigned int value;
    const char* name;
};

// A fixed enumeration of the entries, in their order (the list is kept by
// pointer: it outlives the enumeration). It never changes, so it keeps no
// listeners.
QUENLIB_OLDER_API IEnum* createEnum(const MapEntry* entries);

// The list with one more value in front: `value` named `name`.
QUENLIB_OLDER_API IEnum* createDefaultEnum(IEnum* list, unsigned int value, const char* name);
// The host's interfaces by id, named by their names.
QUENLIB_OLDER_API IEnum* createInterfaceEnum();

// Kinds of enumeration events.
static const unsigned int ENUM_EVENT_RESET = 4; // every value may have changed
static const unsigned int ENUM_EVENT_NO_VALUE = 0xFFFFFFFFu;

// A counted event (count 0) of that kind about that value.
QUENLIB_OLDER_API IBase* createEnumEvent(unsigned int kind, unsigned int value, bool flag);

WAVOR2_END
