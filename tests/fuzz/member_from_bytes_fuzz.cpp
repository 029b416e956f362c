// Byte strings from anywhere given to every member type: no fault, and the
// byte form read back is what the type keeps of them.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cstddef>

#include "foundation/member.h"
#include "foundation/member_access.h"

namespace {

// The triple reaches number, text and ids by their offsets from the start of the record, while the
// single-type checks are handed the address of one field.
struct Record {
    uint32_t number;
    string text;
    vector<unsigned char> raw;
    vector<uint32_t> ids;
    vector<uint64_t> big;
    NumberPair pair;
};

// Unlike assert, this still runs when NDEBUG is defined. The do/while makes it one statement, so
// it can stand under an unbraced if.
#define check(c)                                                                                                       \
    do {                                                                                                               \
        if (!(c)) {                                                                                                    \
            fprintf(stderr, "failed line %d\n", __LINE__);                                                             \
            abort();                                                                                                   \
        }                                                                                                              \
    } while (0)

// The length is compared first, so memcmp reads no more than n bytes from either side, and zero
// bytes count like any others.
bool same(const string& a, const char* b, uint32_t n) { return a.length() == n && memcmp(a.data(), b, n) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Pair framing carries 2-byte lengths.
    if (size > 0xFFFF)
        return 0;
    const char* p = reinterpret_cast<const char*>(data);
    uint32_t n = static_cast<uint32_t>(size);
    string bytes(p, n);
    Record r{};

    mbr_type_string.fromBytes(&mbr_type_string, &r.text, bytes);
    check(same(mbr_type_string.toBytes(&mbr_type_string, &r.text), p, n));
    mbr_type_Raw.fromBytes(&mbr_type_Raw, &r.raw, bytes);
    check(same(mbr_type_Raw.toBytes(&mbr_type_Raw, &r.raw), p, n));
    mbr_type_Array.fromBytes(&mbr_type_Array, &r.ids, bytes);
    // Only whole 4-byte elements are kept: 10 input bytes must come back as the first 8.
    check(same(mbr_type_Array.toBytes(&mbr_type_Array, &r.ids), p, n & ~3u));
    mbr_type_BigArray.fromBytes(&mbr_type_BigArray, &r.big, bytes);
    // The same with 8-byte elements: 15 input bytes come back as 8, and 7 as none.
    check(same(mbr_type_BigArray.toBytes(&mbr_type_BigArray, &r.big), p, n & ~7u));
    mbr_type_NumberPair.fromBytes(&mbr_type_NumberPair, &r.pair, bytes);
    // The pair's byte form is not compared with the input; only its two numbers must survive being
    // written and read again.
    NumberPair again = r.pair;
    mbr_type_NumberPair.fromBytes(&mbr_type_NumberPair, &again,
                                  mbr_type_NumberPair.toBytes(&mbr_type_NumberPair, &r.pair));
    check(again.first == r.pair.first && again.second == r.pair.second);

    // The remainder is 0 to 47, so the size asked for fits the 48-byte buffer below.
    member_type* generic = mbr_type_generic(n % 48);
    unsigned char value[48] = {0};
    generic->fromBytes(generic, value, bytes);
    string form = generic->toBytes(generic, value);
    // The form has the type's full size however long the input was; its content is comparable only
    // when the lengths match.
    check(form.length() == generic->size);
    if (n == generic->size)
        check(same(form, p, n));

    // Nested pairs split whatever framing the bytes claim.
    member number, text, ids;
    init<uint32_t>(number, offsetof(Record, number));
    init<string>(text, offsetof(Record, text));
    init<vector<uint32_t>>(ids, offsetof(Record, ids));
    member triple = memberTriple(number, text, ids);
    // The base is the whole record, whose text and ids still hold the values read above, so the
    // result is compared with a second record and not with the input.
    triple.type->fromBytes(triple.type, &r, bytes);
    string framed = triple.type->toBytes(triple.type, &r);
    Record back{};
    triple.type->fromBytes(triple.type, &back, framed);
    check(back.number == r.number && back.text == r.text && back.ids == r.ids);
    destroy(triple);
    destroy(number);
    destroy(text);
    destroy(ids);
    return 0;
}
