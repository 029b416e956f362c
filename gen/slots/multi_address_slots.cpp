/*
 * Each setup hands AMulti::setup the keys its list can have, then makes an array packer over its
 * own list type only when the ids it needs were given. reserveList later picks the accessor for
 * that list and leaves the placing to AMultiOf. Packer and accessor work on the same bytes, so a
 * change to one layout has to be made in both.
 */
#include "gen/slots/multi_address_slots.h"

#include <stddef.h>

#include "foundation/ip6_address.h"
#include "foundation/jsnode.h"
#include "gen/slots/descriptor_keys.h"
#include "views/accessor.h"

// The network accessor walks the list as Ip6Address elements: the packer's
// Network6 must have the same bytes in the same places.
static_assert(sizeof(Network6) == sizeof(Ip6Address), "network element layouts differ");
// Equal sizes alone would still let the prefix length sit elsewhere in the element, and the
// accessor would then read other bytes as the prefix.
static_assert(offsetof(Network6, prefix) == offsetof(Ip6Address, prefix), "prefix lengths at different places");

void SMultiIP6Address::setup(const JSNode* node)
{
    ListKeys kind("id", 'A');
    AMulti::setup(node, true, &kind);
    const uint32_t fieldId = kind.ids.first;
    if (kind.ids.hasFirst())
        field(fieldOver<vector<nv::addr6>>(
            [&](const member& m) { return fldAddr6Array(m, nv::addr6_array_id(fieldId)); }));
}

void SMultiIP6Address::reserveList(SlotMaster* master)
{
    accessor = ip6AddressArrayAccessor();
    AMultiOf::reserveList(master);
}

void SMultiNetwork::setup(const JSNode* node)
{
    ListKeys kind("id", 'U', "maskid", 'U');
    AMulti::setup(node, true, &kind);
    if (!kind.ids.hasFirst())
        return;
    const uint32_t addresses = kind.ids.first, masks = kind.ids.second;
    // With one array the packer gets no optid; only the two-array form is handed it.
    if (!kind.ids.hasSecond())
        field(fieldOver<RangeList>([&](const member& m) { return fldRangeList(m, nv::u32_array_id(addresses)); }));
    else
        field(fieldOver<RangeList>([&](const member& m) {
            return fldRangeList(m, nv::u32_array_id(addresses), nv::u32_array_id(masks), nv::bool_id(optid));
        }));
}

void SMultiNetwork::reserveList(SlotMaster* master)
{
    // An element of another type leaves the slot with neither accessor nor place, because the
    // list's elements are NumberPairs.
    if (!elementHolds(master, memberTypeOf<NumberPair>()))
        return;
    accessor = pairArrayAccessor();
    AMultiOf::reserveList(master);
}

void SMultiNetwork6::setup(const JSNode* node)
{
    ListKeys kind("id", 'A', "maskid", 'U');
    AMulti::setup(node, true, &kind);
    const FieldIdPair& ids = kind.ids;
    // Either id alone makes no packer, since one Network6 is filled from both arrays.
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
    ListKeys kind("id", 'R', "maskid", 'R');
    AMulti::setup(node, true, &kind);
    const FieldIdPair& ids = kind.ids;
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
