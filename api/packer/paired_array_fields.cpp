// Packers of members made of two parallel lists: ranges (starts and ends),
// pairs of byte-string lists, and IPv6 networks (addresses and prefixes).
// The device may send the two arrays with unequal lengths: each side is
// taken as it comes, and only code that pairs them by index looks at both
// lengths.
#include "api/packer/fields.h"
#include "api/packer/member_field.h"

namespace {

// One u32 array of start, end, start, end...
class RangeListField : public MemberField<RangeList> {
public:
    RangeListField(const member& m, uint32_t id) : MemberField(m, id) {}
    void unpack(const nv::message& msg, void* object) override
    {
        // An absent array keeps the ranges held, while one present without elements empties both
        // lists.
        if (!msg.hasArray(key()))
            return;
        const vector<uint32_t>& array = msg.u32Array(key());
        RangeList& ranges = at(object);
        ranges.starts.clear();
        ranges.ends.clear();
        // The index stands on the end of each pair, so a trailing start without an end is dropped:
        // [1, 5, 10] gives only 1 to 5. Starting at 1 also avoids a size minus one, which would
        // wrap for an empty array.
        for (uint32_t i = 1; i < array.size(); i += 2) {
            ranges.starts.add(array[i - 1]);
            ranges.ends.add(array[i]);
        }
    }
    // Whole pairs only: a start without an end is not sent.
    void pack(nv::message& msg, const void* object) override
    {
        const RangeList& ranges = at(object);
        // The shorter list sets the count, which keeps both indexes in range: 3 starts and 2 ends
        // send 4 numbers.
        uint32_t n = ranges.starts.size() < ranges.ends.size() ? ranges.starts.size() : ranges.ends.size();
        vector<uint32_t>& array = msg.mutableU32Array(key());
        // Elements already in the message under this key would otherwise stay in front of the new
        // pairs and be read as ranges.
        array.clear();
        for (uint32_t i = 0; i < n; ++i) {
            array.add(ranges.starts[i]);
            array.add(ranges.ends[i]);
        }
    }
    bool has(const nv::message& msg) override { return msg.hasArray(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_U32_ARRAY); }
};

// Two arrays in two fields, each read when present, with an enable flag that
// empties both when false.
template <class Record, class E, uint32_t Bits> class TwoArrayField : public MemberField<Record> {
public:
    // The first field's id goes to the base class as its id; the other two are kept here.
    TwoArrayField(const member& m, uint32_t first, uint32_t second, uint32_t enable)
        : MemberField<Record>(m, first), second(second), enable(enable)
    {
    }
    void unpack(const nv::message& msg, void* object) override
    {
        vector<E>& a = firstOf(this->at(object));
        vector<E>& b = secondOf(this->at(object));
        // A missing flag reads as true, so only an explicit false empties the lists, and then the
        // arrays in the message are not looked at.
        if (enable != NO_FIELD && !msg.getBool(enableKey(), true)) {
            a.clear();
            b.clear();
            return;
        }
        // Each list is replaced whole and on its own. When only the second array arrives, the
        // first list keeps its old elements, so the lengths may differ afterwards.
        if (msg.hasArray(firstKey()))
            read(msg, firstKey(), a);
        if (msg.hasArray(secondKey()))
            read(msg, secondKey(), b);
    }
    void pack(nv::message& msg, const void* object) override
    {
        const Record& r = this->at(object);
        // Both lists are written in full, without evening out their lengths, and also when empty.
        write(msg, firstKey(), firstOf(r));
        write(msg, secondKey(), secondOf(r));
        // The flag follows the first list alone: one element there makes it true, whatever the
        // second holds.
        if (enable != NO_FIELD)
            msg.setBool(enableKey(), !firstOf(r).empty());
    }
    bool has(const nv::message& msg) override
    {
        // Any one of the fields is enough, because unpack acts on each by itself; a flag alone can
        // empty both lists. The test for NO_FIELD comes first, as the key of a missing id means
        // nothing.
        return (enable != NO_FIELD && msg.hasBool(enableKey())) || msg.hasArray(firstKey()) ||
               msg.hasArray(secondKey());
    }
    void unset(nv::message& msg) override
    {
        unsetField(msg, firstKey());
        unsetField(msg, secondKey());
    }

private:
    // Both keys take the same type bits, so the two fields are arrays of one type, and Bits has to
    // match the element type E.
    uint32_t firstKey() const { return fieldKey(this->id, Bits); }
    uint32_t secondKey() const { return fieldKey(second, Bits); }
    uint32_t enableKey() const { return fieldKey(enable, nv::FIELD_BOOL); }

    // These overloads let the template reach the two lists of a record whatever their names.
    // Another record type needs its own four: first and second, each for const and non-const.
    static vector<uint32_t>& firstOf(RangeList& r) { return r.starts; }
    static vector<uint32_t>& secondOf(RangeList& r) { return r.ends; }
    static const vector<uint32_t>& firstOf(const RangeList& r) { return r.starts; }
    static const vector<uint32_t>& secondOf(const RangeList& r) { return r.ends; }
    static vector<vector<unsigned char>>& firstOf(RawArrayPair& r) { return r.first; }
    static vector<vector<unsigned char>>& secondOf(RawArrayPair& r) { return r.second; }
    static const vector<vector<unsigned char>>& firstOf(const RawArrayPair& r) { return r.first; }
    static const vector<vector<unsigned char>>& secondOf(const RawArrayPair& r) { return r.second; }

    // The list's type picks the matching message call for read and write; another element type
    // needs an overload of each.
    static void read(const nv::message& msg, uint32_t key, vector<uint32_t>& v) { v = msg.u32Array(key); }
    static void read(const nv::message& msg, uint32_t key, vector<vector<unsigned char>>& v) { v = msg.rawArray(key); }
    static void write(nv::message& msg, uint32_t key, const vector<uint32_t>& v) { msg.setU32Array(key, v); }
    static void write(nv::message& msg, uint32_t key, const vector<vector<unsigned char>>& v)
    {
        msg.setRawArray(key, v);
    }

    // Raw field ids, not keys: enable is compared with NO_FIELD before a key is made from it.
    uint32_t second;
    uint32_t enable;
};

// Addresses with prefix lengths; a missing prefix is 128.
class Network6ArrayField : public MemberField<vector<Network6>> {
public:
    Network6ArrayField(const member& m, uint32_t addresses, uint32_t prefixes, uint32_t enable)
        : MemberField(m, addresses), prefixes(prefixes), enable(enable)
    {
    }
    void unpack(const nv::message& msg, void* object) override
    {
        vector<Network6>& value = at(object);
        if (enable != NO_FIELD && !msg.getBool(enableKey(), true)) {
            value.clear();
            return;
        }
        // Both arrays must be there, or the list stays as it was. The default of 128 therefore
        // serves only a prefix array shorter than the address array, not an absent one.
        if (!msg.hasArray(addressKey()) || !msg.hasArray(prefixKey()))
            return;
        const vector<nv::addr6>& addresses = msg.addr6Array(addressKey());
        const vector<uint32_t>& lengths = msg.u32Array(prefixKey());
        value.clear();
        value.reserve(addresses.size());
        // The addresses set the count: three of them with lengths [64, 48] give prefixes 64, 48
        // and 128. Lengths beyond the last address are ignored.
        for (uint32_t i = 0; i < addresses.size(); ++i) {
            Network6 entry;
            entry.address = addresses[i];
            entry.prefix = i < lengths.size() ? lengths[i] : 128;
            value.add(entry);
        }
    }
    void pack(nv::message& msg, const void* object) override
    {
        const vector<Network6>& value = at(object);
        vector<nv::addr6>& addresses = msg.mutableAddr6Array(addressKey());
        for (uint32_t i = 0; i < value.size(); ++i)
            addresses.add(value[i].address);
        vector<uint32_t>& lengths = msg.mutableU32Array(prefixKey());
        for (uint32_t i = 0; i < value.size(); ++i)
            lengths.add(value[i].prefix);
        // An empty list sends false, which unpack turns back into an empty list.
        if (enable != NO_FIELD)
            msg.setBool(enableKey(), !value.empty());
    }
    bool has(const nv::message& msg) override
    {
        return (enable != NO_FIELD && msg.hasBool(enableKey())) || msg.hasArray(addressKey()) ||
               msg.hasArray(prefixKey());
    }
    void unset(nv::message& msg) override
    {
        unsetField(msg, addressKey());
        unsetField(msg, prefixKey());
    }

private:
    // The id in the base class is that of the addresses; each key gets the type bits of its own
    // array, as the two arrays differ in type.
    uint32_t addressKey() const { return fieldKey(id, nv::FIELD_ADDR6_ARRAY); }
    uint32_t prefixKey() const { return fieldKey(prefixes, nv::FIELD_U32_ARRAY); }
    uint32_t enableKey() const { return fieldKey(enable, nv::FIELD_BOOL); }
    uint32_t prefixes;
    uint32_t enable;
};

} // namespace

IField* fldRangeList(const member& m, nv::u32_array_id id)
{
    requireMember(m, sizeof(RangeList), nullptr, __LINE__);
    // This form keeps starts and ends interleaved in one array; the overload with two ids keeps
    // them in separate fields.
    return new RangeListField(m, id.number);
}

IField* fldRangeList(const member& m, nv::u32_array_id starts, nv::u32_array_id ends, nv::bool_id enable)
{
    requireMember(m, sizeof(RangeList), nullptr, __LINE__);
    // The type bits are a template argument, so the element type and the kind of field are fixed
    // together here.
    return new TwoArrayField<RangeList, uint32_t, nv::FIELD_U32_ARRAY>(m, starts.number, ends.number, enable.number);
}

IField* fldRawArray(const member& m, nv::raw_array_id first, nv::raw_array_id second, nv::bool_id enable)
{
    // Each element of either list is a whole byte string, hence the vector as element type.
    return new TwoArrayField<RawArrayPair, vector<unsigned char>, nv::FIELD_RAW_ARRAY>(m, first.number, second.number,
                                                                                       enable.number);
}

IField* fldAddr6Array(const member& m, nv::addr6_array_id addresses, nv::u32_array_id prefixes, nv::bool_id enable)
{
    return new Network6ArrayField(m, addresses.number, prefixes.number, enable.number);
}
