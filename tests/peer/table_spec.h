#pragma once
// What the device keeps for one map type of its generated descriptors: the
// table's path and kind, its rules (adding, moving), its typed fields and
// how many rows to fill it with. The descriptor writer records one per map
// type it writes; the standing device makes the tables from them.
#include <stdint.h>

#include <string>
#include <vector>

namespace peer {

struct TableField {
    TableField(char letter, uint32_t id, std::vector<uint32_t> values = std::vector<uint32_t>())
        : letter(letter), id(id), values(values)
    {
    }
    // The id's type letter: 's', 'u', 'b', 'q', 'a' (IPv6), 'r' (bytes), or
    // an array of them: 'U', 'S', 'Q', 'A', 'R', 'M' (nested messages).
    char letter;
    uint32_t id;
    // For a 'u' field: row k holds values[k % size] (a value the slot can
    // show: an address, a list entry, a selector); empty: k % 100. For an
    // 'a' field: row k holds the network fd00:<values[k % size]>:: (a
    // network address, no host bits under a prefix of 32 or more); empty:
    // the host address fe80::<k + 1>.
    std::vector<uint32_t> values;
};

struct TableSpec {
    std::vector<uint32_t> path;
    bool ordered = true;
    bool addable = true;
    bool movable = false;
    bool enable = false;  // STD_DISABLED
    bool dynamic = false; // STD_DYNAMIC
    bool comment = false; // STD_DESCR
    std::string name;     // rows are named name + number
    uint32_t nameField = 1;
    std::vector<TableField> fields; // besides the name
    uint32_t rows = 0;
    bool interfaces = false; // ether1-ether8 and two vlans instead
    // A holder instead of a list: its one object is row 0 (named name), or
    // with parentField one object per value of that u32 field of a request.
    bool holder = false;
    uint32_t parentField = 0;
};

} // namespace peer
