#pragma once
// One node of the tree that the descriptor text reader builds. Nodes and their
// texts live in the reader's arena and stay valid until it is freed.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "foundation/same_bytes.h"

struct JSNode {
    enum Kind : uint32_t {
        JS_NUMBER = 0, // true and false included (1 and 0)
        JS_STRING = 1,
        JS_OBJECT = 2,
        JS_ARRAY = 3,
        JS_ROOT = 4,
    };

    union Value {
        uint64_t number;  // JS_NUMBER
        const char* text; // JS_STRING: zero-terminated
        JSNode* child;    // JS_OBJECT, JS_ARRAY, JS_ROOT: first child or null
    };

    const char* name; // key of an object member; null for array elements and the root
    JSNode* next;     // next sibling, in text order
    uint32_t kind;
    // The byte lengths of name and of a string node's text as the reader
    // found them, so that compares and copies need not measure again. 0 means
    // "not known, measure it": a node built by hand, an empty text, a length
    // past 65535, a text holding a zero byte. They fill the room that kind's
    // alignment before value leaves, so a node is no larger.
    uint16_t nameLength = 0;
    uint16_t textLength = 0;
    Value value;

    // Largest length recorded; a longer one is recorded as 0.
    static const size_t MAX_RECORDED_LENGTH = 0xFFFF;
    // The recorded form of a length: itself, or 0 when it does not fit.
    static uint16_t recordedLength(size_t length)
    {
        return length <= MAX_RECORDED_LENGTH ? static_cast<uint16_t>(length) : 0;
    }
    // strlen(name) (0 for no name), from the record when it has one.
    size_t nameSize() const { return nameLength ? nameLength : name ? strlen(name) : 0; }
    // strlen of a string node's text, from the record when it has one.
    size_t textSize() const { return textLength ? textLength : strlen(value.text); }

    // Whether the name is the literal key: its recorded length, then its
    // bytes by a compare of a length fixed when compiling; unrecorded, byte
    // by byte up to the key's zero, stopping at the first difference (so
    // never past the name's own zero). For literals only: a char array
    // filled at run time would be taken at its full size.
    template <size_t N> bool hasName(const char (&key)[N]) const
    {
        if (!name)
            return false;
        if (nameLength)
            return nameLength == N - 1 && sameBytes<N - 1>(name, key);
        for (size_t i = 0; i < N; ++i)
            if (name[i] != key[i])
                return false;
        return true;
    }
    // The same for a key of keyLength == strlen(key) bytes known at run time.
    bool hasName(const char* key, size_t keyLength) const
    {
        if (!name)
            return false;
        if (nameLength)
            return nameLength == keyLength && sameBytes(name, key, keyLength);
        return strcmp(name, key) == 0;
    }

    // The number as a 32-bit int, or the default for other kinds.
    int asInt(int defaultValue) const;
    // The 64-bit number, or the default for other kinds.
    uint64_t asValue(uint64_t defaultValue) const;
    // A heap copy (malloc) of a string node's text, which the caller frees with
    // free(); null for other kinds or when memory runs out.
    char* dupString() const;
    // Whether this is a string node holding exactly the text.
    bool equals(const char* text) const;
    // The number of children of an object, array or root; 0 for the others.
    uint32_t childCount() const;
    // The first member of an object or array whose key is the text, or null.
    const JSNode* child(const char* key) const;
    // The member keyed "type" when it is a string node, else null.
    const JSNode* typeChild() const;
    // A new[] array of each member's number (0 for members that are not
    // numbers), ended by 0xFFFFFFFF; the caller frees it with delete[].
    unsigned int* toU32List() const;
    // The same into the caller's room of at least childCount() + 1 words.
    void toU32List(unsigned int* into) const;
};

// The lengths live in what was padding: the reader's arena holds tens of
// thousands of nodes a descriptor set.
static_assert(sizeof(JSNode) == (sizeof(void*) == 8 ? 32 : 24), "JSNode grew");
