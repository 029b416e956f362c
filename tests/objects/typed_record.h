#pragma once
// A type read from the slots' text (with more of the type's own keys before
// them), realized, with a path (so a packer) and one record held for the
// test's life.
#include <string>

#include "foundation/message.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "tests/objects/test_type.h"

struct Typed {
    explicit Typed(const std::string& slots, const std::string& more = std::string())
        : d((std::string("{path:[9], ") + more + "c:[" + slots + "]}").c_str())
    {
        type.read(d.root());
        realized = type.realize();
        record = type.newRecord();
        record->addRef();
    }
    ~Typed() { record->release(); }
    Slot* slot(const char* name) { return type.slot(name); }
    template <class T> T& value(const char* name)
    {
        return *reinterpret_cast<T*>(record->bytes() + slot(name)->offset);
    }
    void unpack(const nv::message& m) { type.getPacker()->unpack(m, record); }
    nv::message pack()
    {
        nv::message m;
        type.getPacker()->pack(m, record);
        return m;
    }
    Descriptor d;
    CType type;
    bool realized;
    GenericObject* record;
};
