#pragma once
// The common part of the field packers: the member, the field id, and typed
// access to the value. The member's type is checked once, by the factory, so
// packing and unpacking reach the value directly.
#include <stdint.h>

#include "api/packer/ifield.h"
#include "api/packer/unset_list.h"
#include "foundation/block_object.h"
#include "foundation/member.h"

// Stops the program when a factory gets a member of another size or type:
// members come from the slot classes, never from device data.
void requireMember(const member& m, uint32_t size, const member_type* type, int line);

// Key of a typed id: its low 27 bits with the field's type bits.
inline uint32_t fieldKey(uint32_t id, uint32_t typeBits) { return (id & 0x07FFFFFFu) | typeBits; }

// Descriptor sets make them by the ten thousand: from counted blocks.
template <class T> class MemberField : public IField, public BlockObject {
public:
    MemberField(const member& source, uint32_t fieldId) : id(fieldId) { init(m, source); }
    ~MemberField() override { destroy(m); }

    void set(void* object, const void* value) override { at(object) = *static_cast<const T*>(value); }
    // The value's record starts the member's offset before it.
    void packValue(nv::message& msg, const void* value) override
    {
        this->pack(msg, static_cast<const unsigned char*>(value) - m.offset);
    }
    void get(const void* object, void* value) override { *static_cast<T*>(value) = at(object); }

protected:
    T& at(void* object) const { return *reinterpret_cast<T*>(static_cast<unsigned char*>(object) + m.offset); }
    T const& at(const void* object) const
    {
        return *reinterpret_cast<const T*>(static_cast<const unsigned char*>(object) + m.offset);
    }

    member m;
    uint32_t id;
};
