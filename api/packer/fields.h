#pragma once
// The field packer factories: one for each pairing of member type and message
// field type. Each copies the member (with a new reference on its type) and
// returns a packer with reference count 0. An optional id of 0xFFFFFFFF means
// "no such field". Member sizes are checked against the build's own types.
#include <stdint.h>

#include "api/packer/ifield.h"
#include "foundation/member.h"
#include "foundation/message.h"
#include "foundation/string.h"
#include "foundation/vector.h"

static const uint32_t NO_FIELD = 0xFFFFFFFFu;

// An IPv6 network inside a record, and one element of an address list with
// prefixes.
struct Network6 {
    nv::addr6 address;
    uint32_t prefix;
};

// Two u32 vectors of equal meaning per index: range starts and ends.
struct RangeList {
    vector<uint32_t> starts;
    vector<uint32_t> ends;
};

struct RawPair {
    vector<unsigned char> first;
    vector<unsigned char> second;
};

struct RawArrayPair {
    vector<vector<unsigned char>> first;
    vector<vector<unsigned char>> second;
};

// The value of the general address slot: an address with optional parts that
// travel in fixed keys of a nested message (or of the message itself).
struct AddressInfo {
    nv::addr6 address; // IPv4 held as ::ffff:a.b.c.d
    unsigned char hardware[6];
    uint16_t word25;   // u32 key 0x08FEFF25, 0xFFFF none
    uint16_t word23;   // u32 key 0x08FEFF23, 0xFFFF none
    uint32_t number22; // u32 key 0x08FEFF22, 0xFFFFFFFF none
    string text27;     // string key 0x20FEFF27, empty none
    string text26;     // string key 0x20FEFF26, empty none
    uint8_t addressPresent;
    uint8_t hardwarePresent;
};

// Boolean members (1 byte).
IField* fldBool(const member& m, nv::bool_id id);
IField* fldBool(const member& m, nv::u32_id id);
IField* fldInvBool(const member& m, nv::bool_id id);
IField* fldOptBool(const member& m, nv::bool_id id);
IField* fldFlag(const member& m, nv::u32_id id, unsigned int mask);
IField* fldInvFlag(const member& m, nv::u32_id id, unsigned int mask);
IField* fldEquals(const member& m, nv::u32_id id, unsigned int value);

// Number members.
IField* fldNumber(const member& m, nv::u32_id id);
IField* fldNumber(const member& m, nv::bool_id id);
IField* fldNumber(const member& m, nv::u32_id id, unsigned int factor);
IField* fldBigNumber(const member& m, nv::u64_id id);
IField* fldBigNumberInArray(const member& m, nv::u64_array_id id);
IField* fldNumberPair(const member& m, nv::u32_id a, nv::u32_id b = nv::u32_id(NO_FIELD),
                      nv::bool_id enable = nv::bool_id(NO_FIELD));
IField* fldNumberPair(const member& m, nv::u32_array_id id);

// Addresses, strings and bytes.
IField* fldAddr6(const member& m, nv::addr6_id id);
IField* fldNetwork6(const member& m, nv::addr6_id address, nv::u32_id prefix);
IField* fldString(const member& m, nv::string_id id);
IField* fldRaw(const member& m, nv::raw_id id);
IField* fldRawPair(const member& m, nv::raw_id first, nv::raw_id second);
IField* fldAddressInfo(const member& m, nv::message_id id);

// Vector members.
IField* fldArray(const member& m, nv::u32_array_id id, nv::bool_id enable = nv::bool_id(NO_FIELD),
                 bool emptyIsUnset = false);
IField* fldStringArray(const member& m, nv::string_array_id id, nv::bool_id enable = nv::bool_id(NO_FIELD),
                       bool emptyIsUnset = false);
IField* fldBoolArray(const member& m, nv::bool_array_id id);
IField* fldBigArray(const member& m, nv::u64_array_id id);
IField* fldRawArray(const member& m, nv::raw_array_id id);
IField* fldAddr6Array(const member& m, nv::addr6_array_id id);
IField* fldRangeList(const member& m, nv::u32_array_id id);
IField* fldRangeList(const member& m, nv::u32_array_id starts, nv::u32_array_id ends,
                     nv::bool_id enable = nv::bool_id(NO_FIELD));
IField* fldRawArray(const member& m, nv::raw_array_id first, nv::raw_array_id second,
                    nv::bool_id enable = nv::bool_id(NO_FIELD));
IField* fldAddr6Array(const member& m, nv::addr6_array_id addresses, nv::u32_array_id prefixes,
                      nv::bool_id enable = nv::bool_id(NO_FIELD));
