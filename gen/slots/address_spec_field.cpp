#include "gen/slots/address_spec_field.h"

#include <string.h>

#include "api/packer/fields.h"
#include "foundation/block_object.h"
#include "gen/slots/value_binding.h"
#include "views/address_spec.h"

namespace {

// The conversions stay out of line: the optimiser may otherwise guess that
// the inner packer is this class again, inline the guess and warn about an
// AddressSpec read inside the smaller AddressInfo on a path never taken.
[[gnu::noinline]] void toInfo(const AddressSpec& spec, AddressInfo& info)
{
    memcpy(info.address.bytes, spec.address.bytes, sizeof info.address.bytes);
    memcpy(info.hardware, spec.mac, sizeof info.hardware);
    info.word25 = spec.prefix;
    info.word23 = spec.routingTable;
    info.number22 = spec.scope;
    info.text27 = spec.routeDistinguisher;
    info.text26 = spec.hostName;
    info.addressPresent = spec.hasAddress;
    info.hardwarePresent = spec.hasMac;
}

[[gnu::noinline]] void toSpec(const AddressInfo& info, AddressSpec& spec)
{
    memcpy(spec.address.bytes, info.address.bytes, sizeof spec.address.bytes);
    memcpy(spec.mac, info.hardware, sizeof spec.mac);
    spec.prefix = info.word25;
    spec.routingTable = info.word23;
    spec.scope = info.number22;
    spec.routeDistinguisher = info.text27;
    spec.hostName = info.text26;
    spec.hasAddress = info.addressPresent;
    spec.hasMac = info.hardwarePresent;
}

// The value is at the object pointer: slots bind their packers at offset 0.
AddressSpec& specAt(void* object) { return *static_cast<AddressSpec*>(object); }
const AddressSpec& specAt(const void* object) { return *static_cast<const AddressSpec*>(object); }

class AddressSpecField : public IField, public BlockObject {
public:
    explicit AddressSpecField(nv::message_id id)
        : inner(fieldOver<AddressInfo>([&](const member& m) { return fldAddressInfo(m, id); }))
    {
    }

    void unpack(const nv::message& msg, void* object) override
    {
        // The packer leaves the value as it is when the nested message is
        // absent, so it starts from the record's own parts.
        AddressInfo info;
        toInfo(specAt(object), info);
        inner->unpack(msg, &info);
        toSpec(info, specAt(object));
    }

    void pack(nv::message& msg, const void* object) override
    {
        AddressInfo info;
        toInfo(specAt(object), info);
        inner->pack(msg, &info);
    }

    void packValue(nv::message& msg, const void* value) override { pack(msg, value); }
    bool has(const nv::message& msg) override { return inner->has(msg); }
    void unset(nv::message& msg) override { inner->unset(msg); }
    void set(void* object, const void* value) override { specAt(object) = specAt(value); }
    void get(const void* object, void* value) override { specAt(value) = specAt(object); }
    void keepHandedOut() override
    {
        IField::keepHandedOut();
        inner->keepHandedOut();
    }

private:
    Reference<IField> inner;
};

} // namespace

IField* addressSpecField(nv::message_id id) { return new AddressSpecField(id); }
