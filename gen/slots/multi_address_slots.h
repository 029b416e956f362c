#pragma once
// Multi-value slots of addresses and networks: IPv6 addresses, IPv4 and
// IPv6 networks and MAC networks. Each keeps its list in the layout its
// array packer reads and writes; the element slot ("c") shows and edits one
// element of the accessor's element layout.
#include "gen/slots/multi_slots.h"

// "multiip6addr": 16-byte addresses in one addr6 array.
class SMultiIP6Address : public AMultiOf<vector<nv::addr6>> {
public:
    void setup(const JSNode* node);

protected:
    void reserveList(SlotMaster* master) override;
};

// "multinetwork": addresses and masks (network order) as two lists. With
// "id" alone the pairs travel in one array, address then mask; with
// "maskid" in two arrays (and "optid" says whether they are sent).
class SMultiNetwork : public AMultiOf<RangeList> {
public:
    void setup(const JSNode* node);

protected:
    void reserveList(SlotMaster* master) override;
};

// "multinetwork6": addresses ("id") with their prefix lengths ("maskid").
class SMultiNetwork6 : public AMultiOf<vector<Network6>> {
public:
    void setup(const JSNode* node);

protected:
    void reserveList(SlotMaster* master) override;
};

// "multimacnetwork": MAC addresses ("id") and their masks ("maskid").
class SMultiMACNetwork : public AMultiOf<RawArrayPair> {
public:
    void setup(const JSNode* node);

protected:
    void reserveList(SlotMaster* master) override;
};
