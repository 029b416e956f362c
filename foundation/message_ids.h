#pragma once
// Typed field ids: a field number that knows its value type, so that the key
// is formed in one place. be32 ids name u32 fields that hold values in network
// byte order; the message stores them exactly like u32 fields.
#include <stdint.h>

#include "foundation/message_fields.h"

namespace nv {

template <uint32_t Code> struct typed_id {
    static const uint32_t typeCode = Code;
    uint32_t number;

    typed_id() : number(0) {}
    explicit typed_id(uint32_t n) : number(n) {}
    uint32_t key() const { return (number & 0x07FFFFFFu) | Code; }
};

struct bool_id : typed_id<FIELD_BOOL> {
    using typed_id::typed_id;
};
struct u32_id : typed_id<FIELD_U32> {
    using typed_id::typed_id;
};
struct be32_id : typed_id<FIELD_U32> {
    using typed_id::typed_id;
};
struct u64_id : typed_id<FIELD_U64> {
    using typed_id::typed_id;
};
struct addr6_id : typed_id<FIELD_ADDR6> {
    using typed_id::typed_id;
};
struct string_id : typed_id<FIELD_STRING> {
    using typed_id::typed_id;
};
struct message_id : typed_id<FIELD_MESSAGE> {
    using typed_id::typed_id;
};
struct raw_id : typed_id<FIELD_RAW> {
    using typed_id::typed_id;
};
struct bool_array_id : typed_id<FIELD_BOOL_ARRAY> {
    using typed_id::typed_id;
};
struct u32_array_id : typed_id<FIELD_U32_ARRAY> {
    using typed_id::typed_id;
};
struct be32_array_id : typed_id<FIELD_U32_ARRAY> {
    using typed_id::typed_id;
};
struct u64_array_id : typed_id<FIELD_U64_ARRAY> {
    using typed_id::typed_id;
};
struct addr6_array_id : typed_id<FIELD_ADDR6_ARRAY> {
    using typed_id::typed_id;
};
struct string_array_id : typed_id<FIELD_STRING_ARRAY> {
    using typed_id::typed_id;
};
struct message_array_id : typed_id<FIELD_MESSAGE_ARRAY> {
    using typed_id::typed_id;
};
struct raw_array_id : typed_id<FIELD_RAW_ARRAY> {
    using typed_id::typed_id;
};

} // namespace nv
