#include "gen/slots/multi_address_slots.h"

#include <stddef.h>

#include "foundation/ip6_address.h"
#include "foundation/jsnode.h"
#include "gen/slots/descriptor_keys.h"
#include "views/accessor.h"

// The network accessor walks the list as Ip6Address elements: the packer's
// Network6 must have the same bytes in the same places.
static_assert(sizeof(Network6) == sizeof(Ip6Address), "network element layouts differ");
static_assert(offsetof(Network6, prefix) == offsetof(Ip6Address, prefix), "prefix lengths at different places");

void SMultiIP6Address::setup(const JSNode* node)
{
    AMulti::setup(node);
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        uint32_t fieldId;
        if (isKey(c, "id") && fieldIdKey(c, 'A', fieldId))
            field(fieldOver<vector<nv::addr6>>(
                [&](const member& m) { return fldAddr6Array(m, nv::addr6_array_id(fieldId)); }));
    }
}

void SMultiIP6Address::reserveList(SlotMaster* master)
{
    accessor = ip6AddressArrayAccessor();
    AMultiOf::reserveList(master);
}

void SMultiNetwork::setup(const JSNode* node)
{
    AMulti::setup(node);
    uint32_t addresses = NO_FIELD, masks = NO_FIELD;
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        uint32_t fieldId;
        if (isKey(c, "id") && fieldIdKey(c, 'U', fieldId))
            addresses = fieldId;
        else if (isKey(c, "maskid") && fieldIdKey(c, 'U', fieldId))
            masks = fieldId;
    }
    if (addresses == NO_FIELD)
        return;
    if (masks == NO_FIELD)
        field(fieldOver<RangeList>([&](const member& m) { return fldRangeList(m, nv::u32_array_id(addresses)); }));
    else
        field(fieldOver<RangeList>([&](const member& m) {
            return fldRangeList(m, nv::u32_array_id(addresses), nv::u32_array_id(masks), nv::bool_id(optid));
        }));
}

void SMultiNetwork::reserveList(SlotMaster* master)
{
    accessor = pairArrayAccessor();
    AMultiOf::reserveList(master);
}

void SMultiNetwork6::setup(const JSNode* node)
{
    AMulti::setup(node);
    FieldIdPair ids("id", 'A', "maskid", 'U');
    for (const JSNode* c = firstSlotKey(node); c; c = c->next)
        ids.read(c);
    if (ids.complete())
        field(fieldOver<vector<Network6>>([&](const member& m) {
            return fldAddr6Array(m, nv::addr6_array_id(ids.first), nv::u32_array_id(ids.second), nv::bool_id(optid));
        }));
}

void SMultiNetwork6::reserveList(SlotMaster* master)
{
    accessor = ip6NetworkArrayAccessor();
    AMultiOf::reserveList(master);
}

void SMultiMACNetwork::setup(const JSNode* node)
{
    AMulti::setup(node);
    FieldIdPair ids("id", 'R', "maskid", 'R');
    for (const JSNode* c = firstSlotKey(node); c; c = c->next)
        ids.read(c);
    if (ids.complete())
        field(fieldOver<RawArrayPair>([&](const member& m) {
            return fldRawArray(m, nv::raw_array_id(ids.first), nv::raw_array_id(ids.second), nv::bool_id(optid));
        }));
}

void SMultiMACNetwork::reserveList(SlotMaster* master)
{
    accessor = macNetworkArrayAccessor();
    AMultiOf::reserveList(master);
}
