// Packers of address, text and byte-string members.
#include "api/packer/fields.h"
#include "api/packer/member_field.h"
#include "api/packer/shared_field.h"
#include "foundation/member_access.h"

namespace {

// One member of type T in one field whose key carries typeBits; absent leaves
// the member as it is.
template <class T, uint32_t TypeBits> class ValueField : public MemberField<T> {
public:
    ValueField(const member& m, uint32_t id) : MemberField<T>(m, id) {}
    void unpack(const nv::message& msg, void* object) override
    {
        if (msg.hasField(key()))
            read(msg, this->at(object));
    }
    // The null pointer is never read: its type alone picks the plainOf overload, so a string
    // member answers STRING and the other types answer NONE.
    PlainUnpack plainUnpack() const override { return plainOf(static_cast<T*>(nullptr)); }
    void pack(nv::message& msg, const void* object) override { write(msg, this->at(object)); }
    bool has(const nv::message& msg) override { return msg.hasField(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(this->id, TypeBits); }
    // Only a text is plain enough for a packer to read it itself.
    template <class U> PlainUnpack plainOf(U*) const { return PlainUnpack{PlainUnpack::NONE, 0, 0, 0}; }
    PlainUnpack plainOf(string*) const { return PlainUnpack{PlainUnpack::STRING, key(), this->m.offset, 1}; }
    // T picks the overload here and in write below, so a further member type needs one of each,
    // using the same message type as its TypeBits; otherwise has() would look under another key
    // than the one written.
    void read(const nv::message& msg, nv::addr6& v) const { v = msg.addr6Value(key()); }
    void read(const nv::message& msg, string& v) const { v = msg.stringValue(key()); }
    void read(const nv::message& msg, vector<unsigned char>& v) const { v = msg.rawValue(key()); }
    void write(nv::message& msg, const nv::addr6& v) const { msg.setAddr6(key(), v); }
    void write(nv::message& msg, const string& v) const { msg.setString(key(), v); }
    void write(nv::message& msg, const vector<unsigned char>& v) const { msg.setRaw(key(), v); }
};

class Network6Field : public MemberField<Network6> {
public:
    // The base class keeps the address id as its own id; the prefix id is held beside it, since
    // one member spans two fields.
    Network6Field(const member& m, uint32_t address, uint32_t prefix) : MemberField(m, address), prefix(prefix) {}
    void unpack(const nv::message& msg, void* object) override
    {
        Network6& net = at(object);
        if (msg.hasField(addressKey()))
            net.address = msg.addr6Value(addressKey());
        // The parts are read independently: the member's present prefix is handed in as the
        // fallback, so a message with only an address keeps the old prefix, and one with only a
        // prefix keeps the old address.
        net.prefix = msg.getU32(prefixKey(), net.prefix);
        // This runs whether or not the prefix came with the message, so an all-ones value already
        // in the member also becomes 0. pack writes the prefix as it stands and does not turn 0
        // back.
        if (net.prefix == 0xFFFFFFFFu)
            net.prefix = 0;
    }
    void pack(nv::message& msg, const void* object) override
    {
        msg.setAddr6(addressKey(), at(object).address);
        msg.setU32(prefixKey(), at(object).prefix);
    }
    bool has(const nv::message& msg) override { return msg.hasField(addressKey()); }
    void unset(nv::message& msg) override { unsetField(msg, addressKey()); }

private:
    uint32_t addressKey() const { return fieldKey(id, nv::FIELD_ADDR6); }
    uint32_t prefixKey() const { return fieldKey(prefix, nv::FIELD_U32); }
    uint32_t prefix;
};

class RawPairField : public MemberField<RawPair> {
public:
    RawPairField(const member& m, uint32_t first, uint32_t second) : MemberField(m, first), second(second) {}
    void unpack(const nv::message& msg, void* object) override
    {
        // Each half has its own test, so a message that carries only the second leaves the first
        // untouched.
        if (msg.hasField(firstKey()))
            at(object).first = msg.rawValue(firstKey());
        if (msg.hasField(secondKey()))
            at(object).second = msg.rawValue(secondKey());
    }
    void pack(nv::message& msg, const void* object) override
    {
        msg.setRaw(firstKey(), at(object).first);
        msg.setRaw(secondKey(), at(object).second);
    }
    // Either half is enough, in step with unpack, which takes whichever is there.
    bool has(const nv::message& msg) override { return msg.hasField(firstKey()) || msg.hasField(secondKey()); }
    void unset(nv::message& msg) override
    {
        // Both keys are removed and listed; with one alone the receiver would be told to clear
        // only half of the pair.
        unsetField(msg, firstKey());
        unsetField(msg, secondKey());
    }

private:
    uint32_t firstKey() const { return fieldKey(id, nv::FIELD_RAW); }
    uint32_t secondKey() const { return fieldKey(second, nv::FIELD_RAW); }
    uint32_t second;
};

} // namespace

IField* fldAddr6(const member& m, nv::addr6_id id)
{
    requireMember(m, sizeof(nv::addr6), nullptr, __LINE__);
    // Every call makes a new packer, unlike fldString, whose answer may already serve other
    // holders.
    return new ValueField<nv::addr6, nv::FIELD_ADDR6>(m, id.number);
}

IField* fldNetwork6(const member& m, nv::addr6_id address, nv::u32_id prefix)
{
    return new Network6Field(m, address.number, prefix.number);
}

IField* fldString(const member& m, nv::string_id id)
{
    requireMember(m, sizeof(string), &mbr_type_string, __LINE__);
    // The shape has to name everything the constructor receives, because a lookup that matches
    // returns the earlier packer and ignores these arguments. Two calls with the same offset, type
    // and id can share one object; with ids 5 and 6 they must not, or one member would be read
    // from the other's field.
    return sharedField<ValueField<string, nv::FIELD_STRING>>(
        FieldShape{FieldShape::STRING, m.offset, id.number, 0, m.type}, m, id.number);
}

IField* fldRaw(const member& m, nv::raw_id id)
{
    requireMember(m, sizeof(vector<unsigned char>), &mbr_type_Raw, __LINE__);
    return new ValueField<vector<unsigned char>, nv::FIELD_RAW>(m, id.number);
}

IField* fldRawPair(const member& m, nv::raw_id first, nv::raw_id second)
{
    requireMember(m, sizeof(RawPair), nullptr, __LINE__);
    // The order of the ids matters: the first becomes the base id and carries RawPair::first, the
    // second carries RawPair::second.
    return new RawPairField(m, first.number, second.number);
}
