#pragma once
// A device table (the interfaces at 20, 0, the instances at 109, 1) as an
// object map of the fixture's items ("item<id>" with number = id, as the
// peer's "fill" makes them), read as "Name" and "link" while it lives.
// Apart from the window tests, whose toolkit headers do not mix with the
// object map's.
#include <stdint.h>

class InterfaceTable {
public:
    InterfaceTable(uint32_t id0 = 20, uint32_t id1 = 0);
    ~InterfaceTable();

private:
    InterfaceTable(const InterfaceTable&) = delete;
    InterfaceTable& operator=(const InterfaceTable&) = delete;
    struct Held;
    Held* held;
};
