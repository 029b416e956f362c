#pragma once
// Value slots of network addresses: IPv4 addresses, masks, address and port,
// IPv4 networks and ranges, IPv6 addresses (also with an interface) and
// networks, MAC addresses and MAC networks, and the general host-or-address. A slot bound to two fields (address and
// port, address and mask) needs both ids: with one of them it stays unbound and its type refuses it.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SIPAddress : public ATextSlot {
public:
    // Nothing but the slot's own and its set's (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SIPAddress() : def(0), zeroAllowed(true) {}
    void setup(const JSNode* node);
    SIPAddress& id(nv::be32_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    // Edited in the address editor (wrapped when optional).
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    uint32_t getFieldWidth() override { return 8; }
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    uint32_t def;
    bool zeroAllowed;
};

class SNetmask : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SNetmask() : def(0) {}
    void setup(const JSNode* node);
    SNetmask& id(nv::be32_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    uint32_t def;
};

// Address and port (a NumberPair); the table also offers "<label>/Port" as
// a filter category on the port.
class SIPAddressAndPort : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SIPAddressAndPort() : def(0), defport(0) {}
    void setup(const JSNode* node);
    SIPAddressAndPort& id(nv::be32_id address, nv::u32_id port);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    uint32_t getFieldWidth() override { return 11; }
    void addColumn(Skin* skin, ITablePane* pane) override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    uint32_t def;
    uint32_t defport;
};

// Address and mask (a NumberPair), or with "range" the first and last
// address of a range.
class SNetwork : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SNetwork() : zeroAllowed(true), hostZeroAllowed(true), range(false), def(0), defmask(0) {}
    void setup(const JSNode* node);
    SNetwork& id(nv::be32_id address, nv::be32_id mask);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    uint32_t getFieldWidth() override { return range ? 10 : 5; }
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    bool zeroAllowed;
    bool hostZeroAllowed;
    bool range;
    uint32_t def;
    uint32_t defmask;
};

class SIP6Address : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SIP6Address() : zeroAllowed(true), allowIpv4(false) {}
    void setup(const JSNode* node);
    SIP6Address& id(nv::addr6_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    uint32_t getFieldWidth() override { return 12; }
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    bool zeroAllowed;
    bool allowIpv4;
};

// An IPv6 address with the id of the interface it is reached through
// (20 bytes, shown "address%interface").
class SIP6ZonedAddress : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SIP6ZonedAddress() : zeroAllowed(true) {}
    void setup(const JSNode* node);
    SIP6ZonedAddress& id(nv::addr6_id address, nv::u32_id ifaceId);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    uint32_t getFieldWidth() override { return 15; }
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    bool zeroAllowed;
};

// A host or address with extras ("addr"): the forms and extras it accepts
// are the ADDRESS_ALLOW_* bits of the letters of "allow". Its parts travel
// in a nested message ("id"), or without an id in the object's own message.
// A letter other than the nine known ones refuses the slot.
class SAddress : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SAddress() : allowed(0), resolve(false), unknownAllow(false) {}
    void setup(const JSNode* node);
    SAddress& id(nv::message_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    uint32_t getFieldWidth() override { return 15; }
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;

    uint32_t allowed;
    bool resolve;
    bool unknownAllow;
};

// The allowed bits of the letters of an "allow" text; false at the first
// letter that names none.
bool addressAllowBits(const char* letters, uint32_t* bits);

// An IPv6 address with its prefix length (20 bytes).
class SNetwork6 : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SNetwork6() : zeroAllowed(true), hostZeroAllowed(true), deflen(0) {}
    void setup(const JSNode* node);
    SNetwork6& id(nv::addr6_id address, nv::u32_id prefix);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    uint32_t getFieldWidth() override { return 16; }
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    bool zeroAllowed;
    bool hostZeroAllowed;
    uint32_t deflen;
};

// Six bytes. A new record holds six copies of def's low byte, or with
// "randomdef" a locally administered address: 02 and five random bytes.
class SMACAddress : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    static const uint32_t RANDOM_DEF = 0xFFFFFFFFu;
    SMACAddress() : def(0), zeroInvalid(false) {}
    void setup(const JSNode* node);
    SMACAddress& id(nv::raw_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    uint32_t getFieldWidth() override { return 9; }
    int32_t getColumnAlignment() override { return -1; }
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;

    uint32_t def;
    bool zeroInvalid;
};

// A MAC address and its mask; new records hold 00:00:00:00:00:00 and
// FF:FF:FF:FF:FF:FF.
class SMACNetwork : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    void setup(const JSNode* node);
    SMACNetwork& id(nv::raw_id address, nv::raw_id mask);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    uint32_t getFieldWidth() override { return 15; }
    int32_t getColumnAlignment() override { return -1; }
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;
};

// The random byte of a MAC address: rand() scaled by the library's own
// RAND_MAX to 0..255.
unsigned char randomMacByte(int randomValue);

// The zoned class for a node with an "ifaceid" child, the plain one
// otherwise.
Slot* makeIp6AddressSlot(const JSNode* node);
