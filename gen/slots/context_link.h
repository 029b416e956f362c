#pragma once
// One value a context-menu command carries from the object it was invoked
// on into the object it opens or starts: a source slot (or the source
// object itself), a destination slot of the target's type, and the way the
// value crosses ("conv"). Every transfer reads and writes the value class it
// names; slots of another class are refused before anything is written,
// never reinterpreted.
#include <stdint.h>

class IObject;
class Slot;
struct JSNode;

enum LinkConversion {
    LINK_THROUGH_TEXT,    // no "conv": formatted by the source, parsed by the destination
    LINK_PUT_BOOL,        // "put" with "bool": a constant bool
    LINK_PUT_U32,         // "put": a constant u32
    LINK_U32_U32,         // "u32_u32"
    LINK_U32_LIST_U32,    // "u32vector_u32": the first element, 0 when empty
    LINK_U32_LIST_PAIR,   // "u32_vector_u32pair": the first two, 0 for missing ones
    LINK_U32_NETWORK,     // "u32_network": (value, all ones), or (0, 0) for 0
    LINK_ID_TEXT,         // "id_str": the source object's text form
    LINK_SECRET_TEXT,     // "secret_str": the source text parsed by the destination
    LINK_PACKED_NETWORK,  // "any_network": two u32 fields of the packed source
    LINK_ELEMENT_NETWORK, // "multi_network": the same, in the first element of an array field
};

struct ContextLink {
    const char* source;      // shared text; null: the source object itself
    const char* destination; // shared text
    LinkConversion conversion;
    uint32_t constant;     // the "put" value
    uint32_t idField;      // u32 field key ("id")
    uint32_t maskField;    // u32 field key ("mid")
    uint32_t elementField; // message-array field key ("aid")
    bool presave;
};

// Reads one element of "link". False (refused with a log line, nothing
// owned) for a node that is no object, lacks "dst", or names an unknown
// "conv".
bool readContextLink(const JSNode* node, ContextLink& link);
void freeContextLink(ContextLink& link);

// Whether the transfer can run between these slots (source null for the
// links without one): each side holds the value class the conversion
// reads or writes, and the text road has convertors on both sides.
bool linkFits(const ContextLink& link, Slot* source, Slot* destination);

// Runs the transfer from the source record into the target record (both
// records of descriptor types). False, with nothing written, when the
// slots do not fit.
bool runContextLink(const ContextLink& link, Slot* source, IObject* from, Slot* destination, IObject* target);
