#pragma once
// One node of the tree that the descriptor text reader builds. Nodes and their
// texts live in the reader's arena and stay valid until it is freed.
#include <stdint.h>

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
    Value value;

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
