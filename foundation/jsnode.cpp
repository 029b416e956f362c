/*
 * Reads values out of one node of a parsed tree and walks its direct children. The accessors test
 * kind before they touch value, because value is a union: a number read as child would be followed
 * as a pointer. A node of the wrong kind yields a default, null, false, zero or an empty list
 * instead.
 */
#include "foundation/jsnode.h"

#include <stdlib.h>
#include <string.h>

// Only the low 32 bits of the stored number survive the cast; asValue gives all 64.
int JSNode::asInt(int defaultValue) const { return kind == JS_NUMBER ? static_cast<int>(value.number) : defaultValue; }

uint64_t JSNode::asValue(uint64_t defaultValue) const { return kind == JS_NUMBER ? value.number : defaultValue; }

char* JSNode::dupString() const
{
    if (kind != JS_STRING)
        return nullptr;
    size_t length = textSize();
    // The extra byte takes the terminating zero, which memcpy copies along with the text.
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy)
        memcpy(copy, value.text, length + 1);
    return copy;
}

bool JSNode::equals(const char* text) const
{
    if (kind != JS_STRING || !text)
        return false;
    // A recorded length says the text has no zero before it: a byte past the
    // caller's shorter text is never reached, the compare stops at its zero.
    if (textLength)
        return strncmp(value.text, text, textLength) == 0 && text[textLength] == '\0';
    return strcmp(value.text, text) == 0;
}

uint32_t JSNode::childCount() const
{
    if (kind != JS_OBJECT && kind != JS_ARRAY && kind != JS_ROOT)
        return 0;
    uint32_t count = 0;
    for (const JSNode* n = value.child; n; n = n->next)
        ++count;
    return count;
}

const JSNode* JSNode::child(const char* key) const
{
    if (kind != JS_OBJECT && kind != JS_ARRAY && kind != JS_ROOT)
        return nullptr;
    const size_t keyLength = strlen(key);
    for (const JSNode* n = value.child; n; n = n->next) {
        if (n->hasName(key, keyLength))
            return n;
    }
    return nullptr;
}

const JSNode* JSNode::typeChild() const
{
    if (kind != JS_OBJECT && kind != JS_ARRAY && kind != JS_ROOT)
        return nullptr;
    // The first member keyed "type" decides: if it is not a string the answer is null, even when a
    // later duplicate is one.
    for (const JSNode* n = value.child; n; n = n->next) {
        if (n->hasName("type"))
            return n->kind == JS_STRING ? n : nullptr;
    }
    return nullptr;
}

unsigned int* JSNode::toU32List() const
{
    // The extra word holds the end mark, so a node without children still gives a list of one
    // word.
    unsigned int* list = new unsigned int[childCount() + 1];
    toU32List(list);
    return list;
}

void JSNode::toU32List(unsigned int* into) const
{
    uint32_t i = 0;
    if (kind == JS_OBJECT || kind == JS_ARRAY || kind == JS_ROOT) {
        for (const JSNode* n = value.child; n; n = n->next)
            into[i++] = n->kind == JS_NUMBER ? static_cast<unsigned int>(n->value.number) : 0;
    }
    into[i] = 0xFFFFFFFFu;
}
