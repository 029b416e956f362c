#pragma once
// Enumeration descriptors whose list depends on the object being edited and
// on the other fields of its form: each getEnumFor builds a new list that
// follows the fields it depends on and tells its listeners with the
// list-changed event (type 4, value 0xFFFFFFFF).
#include "foundation/vector.h"
#include "views/cenum.h"

class IEvent;
class Predicate;

struct EnumFilterEntry {
    unsigned int id;
    Predicate* pred; // may be null; passes to the descriptor
};

struct enumfilter {
    CEnum* values;                   // passes to the descriptor
    vector<EnumFilterEntry> filters; // copied
    char* on;                        // field name (new[]), or null: passes
};

struct offsetenum {
    CEnum* values; // passes to the descriptor
    char* slot;    // name of the u32 offset field (new[]): passes
};

struct slotenum {
    char* values; // name of the object's u32 list field (new[]): passes
    char* names;  // name of the object's text list field (new[]): passes
};

CEnum* cenum(const enumfilter& f);
CEnum* cenum(const offsetenum& o);
CEnum* cenum(const slotenum& s);

// The list-changed event every form-dependent list sends.
IEvent* createListChangedEvent();
