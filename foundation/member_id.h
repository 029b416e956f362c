#pragma once
// Message field ids in descriptor text: one type letter, then the field
// number in hexadecimal (u1a is the u32 field 0x1a).
#include <stdint.h>

#include "foundation/jsnode.h"
#include "foundation/message_ids.h"

template <class ID> struct idLetter;
template <> struct idLetter<nv::bool_id> {
    static const char value = 'b';
};
template <> struct idLetter<nv::bool_array_id> {
    static const char value = 'B';
};
template <> struct idLetter<nv::u32_id> {
    static const char value = 'u';
};
template <> struct idLetter<nv::be32_id> {
    static const char value = 'u';
};
template <> struct idLetter<nv::u32_array_id> {
    static const char value = 'U';
};
template <> struct idLetter<nv::be32_array_id> {
    static const char value = 'U';
};
template <> struct idLetter<nv::u64_id> {
    static const char value = 'q';
};
template <> struct idLetter<nv::u64_array_id> {
    static const char value = 'Q';
};
template <> struct idLetter<nv::addr6_id> {
    static const char value = 'a';
};
template <> struct idLetter<nv::addr6_array_id> {
    static const char value = 'A';
};
template <> struct idLetter<nv::string_id> {
    static const char value = 's';
};
template <> struct idLetter<nv::string_array_id> {
    static const char value = 'S';
};
template <> struct idLetter<nv::message_id> {
    static const char value = 'm';
};
template <> struct idLetter<nv::message_array_id> {
    static const char value = 'M';
};
template <> struct idLetter<nv::raw_id> {
    static const char value = 'r';
};
template <> struct idLetter<nv::raw_array_id> {
    static const char value = 'R';
};

// The unsigned base-16 conversion of the C library with a 32-bit result:
// leading spaces, a sign and "0x" are accepted, reading stops at the first
// other character, and a value beyond 32 bits saturates to 0xFFFFFFFF.
uint32_t parseHexNumber(const char* text);

// Whether the node is a string whose first character is ID's letter.
template <class ID> bool isId(const JSNode* node)
{
    return node && node->kind == JSNode::JS_STRING && node->value.text && node->value.text[0] == idLetter<ID>::value;
}

// The number after the letter; the letter itself is not looked at. Anything
// but a non-empty string node gives 0.
template <class ID> uint32_t parseId(const JSNode* node)
{
    if (!node || node->kind != JSNode::JS_STRING || !node->value.text || !node->value.text[0])
        return 0;
    return parseHexNumber(node->value.text + 1);
}
