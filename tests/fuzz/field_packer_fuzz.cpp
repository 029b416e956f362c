// Any message through a packer that holds one field packer of every kind:
// reading must stay in bounds, and packing what was read must reach a fixed
// point after one round (a second round packs the same bytes).
#include <stdint.h>
#include <stdlib.h>

#include "api/packer/fields.h"
#include "api/packer/packer.h"
#include "foundation/member_access.h"

namespace {

// One place for each field packer added below, with an array where the same C++ type serves
// several of them. No two packers share a place, so none overwrites what another has read; a
// packer added later needs a place of its own here.
struct Record {
    uint8_t flags[7];
    uint32_t numbers[4];
    uint64_t bigs[2];
    NumberPair pairs[3];
    nv::addr6 address;
    Network6 network;
    string text;
    vector<unsigned char> raw;
    RawPair rawPair;
    AddressInfo info;
    AddressInfo flatInfo;
    vector<uint32_t> arrays[3];
    vector<string> texts;
    vector<uint64_t> bigArray;
    vector<vector<unsigned char>> raws;
    vector<nv::addr6> addresses;
    RangeList ranges[2];
    RawArrayPair rawArrays;
    vector<Network6> networks;
};

// Describes a field by its distance in bytes from the start of the record, not by its address, so
// the member fits any other Record: numbers[2] always lies 8 bytes past numbers[0]. The field must
// therefore be part of r itself.
template <class T> member at(Record& r, T& field, member_type* type)
{
    member m;
    init(m, static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&field) - reinterpret_cast<unsigned char*>(&r)),
         type);
    return m;
}

// Takes the member type from the field's C++ type. Callers that pass mbr_type_generic give a byte
// size by hand instead, 1 for an element of flags, so that size has to follow when the field's
// type changes.
template <class T> member at(Record& r, T& field) { return at(r, field, memberTypeOf<T>()); }

// Field ids 1 to 40, each used by one packer, so that small seeds reach them.
IPacker* packerForEveryKind()
{
    // Serves only to measure offsets; its values are never read. It ends with this function, while
    // the offsets are later applied to the records in roundTrip.
    Record r;
    IPacker* p = createPacker();
    // The field packer has already been built from m when this runs, so m can be destroyed here
    // and the one variable filled again for the next field.
    auto add = [p](IField* f, member& m) {
        p->add(f, 0);
        destroy(m);
    };
    member m;
    m = at(r, r.flags[0], mbr_type_generic(1));
    add(fldBool(m, nv::bool_id(1)), m);
    m = at(r, r.flags[1], mbr_type_generic(1));
    // The same one-byte flag as before, now under a u32 id; fldNumber under bool id 9 is the
    // reverse case, a uint32_t under a bool id.
    add(fldBool(m, nv::u32_id(2)), m);
    m = at(r, r.flags[2], mbr_type_generic(1));
    add(fldInvBool(m, nv::bool_id(3)), m);
    m = at(r, r.flags[3], mbr_type_generic(1));
    add(fldOptBool(m, nv::bool_id(4)), m);
    m = at(r, r.flags[4], mbr_type_generic(1));
    add(fldFlag(m, nv::u32_id(5), 4), m);
    m = at(r, r.flags[5], mbr_type_generic(1));
    add(fldInvFlag(m, nv::u32_id(6), 1), m);
    m = at(r, r.flags[6], mbr_type_generic(1));
    add(fldEquals(m, nv::u32_id(7), 3), m);
    m = at(r, r.numbers[0]);
    add(fldNumber(m, nv::u32_id(8)), m);
    m = at(r, r.numbers[1]);
    add(fldNumber(m, nv::bool_id(9)), m);
    m = at(r, r.numbers[2]);
    add(fldNumber(m, nv::u32_id(10), 1000), m);
    m = at(r, r.numbers[3]);
    add(fldNumber(m, nv::u32_id(11), 0), m);
    m = at(r, r.bigs[0]);
    add(fldBigNumber(m, nv::u64_id(12)), m);
    m = at(r, r.bigs[1]);
    // A single uint64_t in the record, but an array id in the message.
    add(fldBigNumberInArray(m, nv::u64_array_id(13)), m);
    m = at(r, r.pairs[0]);
    add(fldNumberPair(m, nv::u32_id(14)), m);
    m = at(r, r.pairs[1]);
    // The three pairs differ in their ids: one u32, then two u32 and a bool, then one u32 array.
    add(fldNumberPair(m, nv::u32_id(15), nv::u32_id(16), nv::bool_id(17)), m);
    m = at(r, r.pairs[2]);
    add(fldNumberPair(m, nv::u32_array_id(18)), m);
    m = at(r, r.address, mbr_type_generic(16));
    add(fldAddr6(m, nv::addr6_id(19)), m);
    m = at(r, r.network, mbr_type_generic(sizeof(Network6)));
    // Both ids are number 20 and differ only in type, addr6 and u32. Numbers 27, 29, 34, 36 and 38
    // are shared within one packer in the same way.
    add(fldNetwork6(m, nv::addr6_id(20), nv::u32_id(20)), m);
    m = at(r, r.text);
    add(fldString(m, nv::string_id(21)), m);
    m = at(r, r.raw);
    add(fldRaw(m, nv::raw_id(22)), m);
    m = at(r, r.rawPair, mbr_type_generic(sizeof(RawPair)));
    add(fldRawPair(m, nv::raw_id(23), nv::raw_id(24)), m);
    m = at(r, r.info, mbr_type_generic(sizeof(AddressInfo)));
    add(fldAddressInfo(m, nv::message_id(25)), m);
    m = at(r, r.flatInfo, mbr_type_generic(sizeof(AddressInfo)));
    add(fldAddressInfo(m, nv::message_id(NO_FIELD)), m);
    m = at(r, r.arrays[0]);
    add(fldArray(m, nv::u32_array_id(26)), m);
    m = at(r, r.arrays[1]);
    add(fldArray(m, nv::u32_array_id(27), nv::bool_id(27), true), m);
    m = at(r, r.arrays[2]);
    add(fldBoolArray(m, nv::bool_array_id(28)), m);
    m = at(r, r.texts, mbr_type_generic(sizeof(r.texts)));
    add(fldStringArray(m, nv::string_array_id(29), nv::bool_id(29), true), m);
    m = at(r, r.bigArray);
    add(fldBigArray(m, nv::u64_array_id(30)), m);
    m = at(r, r.raws, mbr_type_generic(sizeof(r.raws)));
    add(fldRawArray(m, nv::raw_array_id(31)), m);
    m = at(r, r.addresses, mbr_type_generic(sizeof(r.addresses)));
    add(fldAddr6Array(m, nv::addr6_array_id(32)), m);
    m = at(r, r.ranges[0], mbr_type_generic(sizeof(RangeList)));
    add(fldRangeList(m, nv::u32_array_id(33)), m);
    m = at(r, r.ranges[1], mbr_type_generic(sizeof(RangeList)));
    add(fldRangeList(m, nv::u32_array_id(34), nv::u32_array_id(35), nv::bool_id(34)), m);
    m = at(r, r.rawArrays, mbr_type_generic(sizeof(RawArrayPair)));
    add(fldRawArray(m, nv::raw_array_id(36), nv::raw_array_id(37), nv::bool_id(36)), m);
    m = at(r, r.networks, mbr_type_generic(sizeof(r.networks)));
    add(fldAddr6Array(m, nv::addr6_array_id(38), nv::u32_array_id(38), nv::bool_id(38)), m);
    return p;
}

// The output is filled from the record alone, so whatever unpack did not store there is gone after
// one call.
nv::byte_vector roundTrip(IPacker* packer, const nv::message& in)
{
    Record r;
    packer->unpack(in, &r);
    nv::message out;
    packer->pack(out, &r);
    return out.flatten();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and used for every later one, since the fuzzer calls this function
    // repeatedly in one process.
    static IPacker* packer = packerForEveryKind();
    nv::message in;
    if (!in.unflatten(data, static_cast<uint32_t>(size)))
        return 0;
    // Three passes run, but only the last two results are compared. A first pass that drops or
    // rewrites part of the input is accepted, and so is a difference between first and second.
    nv::message first(roundTrip(packer, in));
    nv::byte_vector second = roundTrip(packer, first);
    nv::byte_vector third = roundTrip(packer, nv::message(second));
    // Sizes are compared first, so memcmp never reads past the end of third: 12 bytes against 10
    // abort without it.
    if (second.size() != third.size() || memcmp(second.data(), third.data(), second.size()) != 0)
        abort();
    return 0;
}
