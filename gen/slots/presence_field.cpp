#include "gen/slots/presence_field.h"

#include "api/packer/held_field.h"
#include "foundation/block_object.h"

namespace {

// A set's object, holding its inner packer as a slot holds its own
// (HeldField): a list left to its set's drop leaves neither the packer nor a
// count on a shared packer of the set behind.
class PresenceField : public IField, public BlockObject {
public:
    PresenceField(IField* inner, uint32_t at) : inner(inner), at(at) {}
    void unpack(const nv::message& msg, void* object) override
    {
        inner->unpack(msg, object);
        static_cast<unsigned char*>(object)[at] = inner->has(msg) ? 1 : 0;
    }
    void unpackDefault(const nv::message& defaults, void* object) override { inner->unpackDefault(defaults, object); }
    void pack(nv::message& msg, const void* object) override { inner->pack(msg, object); }
    bool has(const nv::message& msg) override { return inner->has(msg); }
    void unset(nv::message& msg) override { inner->unset(msg); }
    void set(void* object, const void* value) override { inner->set(object, value); }
    void get(const void* object, void* value) override { inner->get(object, value); }
    void packValue(nv::message& msg, const void* value) override { inner->packValue(msg, value); }
    void keepHandedOut() override
    {
        IField::keepHandedOut();
        inner.keepHandedOut();
    }

private:
    HeldField inner;
    uint32_t at;
};

} // namespace

IField* presenceField(IField* inner, uint32_t presenceOffset) { return new PresenceField(inner, presenceOffset); }
