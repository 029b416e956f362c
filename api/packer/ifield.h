#pragma once
// A field packer binds one member of an object record to one or more message
// fields and moves its value both ways. The record base is whatever the caller
// passes: the start of the record, or the start plus a slot's offset.
#include "foundation/base.h"
#include "api/packer/plain_unpack.h"
#include "foundation/message.h"
#include "foundation/object_set.h"
#include "views/field_packer.h"

// A field packer is also what column filters ask of a field: packValue
// writes a value of the member's own type.
class IField : public IFieldPacker {
public:
    virtual ~IField() {}
    virtual void unpack(const nv::message& msg, void* object) = 0;
    // Takes a default from a type's defaults message; the plain packers keep
    // nothing there.
    virtual void unpackDefault(const nv::message& defaults, void* object)
    {
        (void)defaults;
        (void)object;
    }
    // How a packer may read the field itself, as unpack would; NONE when
    // only unpack knows.
    virtual PlainUnpack plainUnpack() const { return PlainUnpack{PlainUnpack::NONE, 0, 0, 0}; }
    virtual void pack(nv::message& msg, const void* object) = 0;
    virtual bool has(const nv::message& msg) = 0;
    // Removes the field or fields and lists each removed key in SYS_UNSET.
    virtual void unset(nv::message& msg) = 0;
    // Copy a value of the member's own type in and out of the record.
    virtual void set(void* object, const void* value) = 0;
    virtual void get(const void* object, void* value) = 0;
    // Marks the packer as handed out to a holder outside the object set that
    // made it (foundation/object_set.h), with every packer it holds, so that
    // the set's drop leaves them all to the holder.
    virtual void keepHandedOut() { ObjectSet::keep(dynamic_cast<void*>(this)); }
    // True for a shared packer (shared_field.h) of the open set: the set
    // holds one count for every holder it makes, so a slot of the set takes
    // none, and one its drop takes unread has nothing to give back.
    virtual bool countedByItsSet() const { return false; }
};
