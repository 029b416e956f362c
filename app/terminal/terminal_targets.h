#pragma once
// The device's names behind a remote session's target, read from the
// object maps of its tables: the link number of an interface by its name
// (interface table, path 20, 0), and the name of a Nestplane instance by
// its number, the instance's id (path 109, 1, or 112, 1 on "x86" boards).
#include <stdint.h>

#include "api/container/map_search.h"
#include "api/terminal/interface_link.h"
#include "foundation/string.h"
#include "views/slot_ref.h"

extern const uint32_t INTERFACE_TABLE_PATH[3];
// The instance table of the board architecture.
const uint32_t* instanceTablePath(const string& boardArch);

// Reads the interface map registered now; matches when it holds `wanted`.
class InterfaceLinks : public IInterfaceLinks, public IMapMatch {
public:
    explicit InterfaceLinks(const string& wanted);
    bool linkOf(const string& name, uint32_t& link) override;
    bool matches(ObjectMap* map) override;

private:
    bool find(ObjectMap* map, const string& name, uint32_t& link);

    string wanted;
    ASlotRef nameSlot;
    ASlotRef linkSlot;
};

// The instance's name as found before in this run of the program.
bool knownInstanceName(uint32_t number, string& name);

// Matches when the map holds the instance, whose name is then known.
class InstanceNameMatch : public IMapMatch {
public:
    explicit InstanceNameMatch(uint32_t number);
    bool matches(ObjectMap* map) override;

private:
    uint32_t number;
    ASlotRef nameSlot;
};
