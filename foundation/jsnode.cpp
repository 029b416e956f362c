#include "foundation/jsnode.h"

#include <stdlib.h>
#include <string.h>

int JSNode::asInt(int defaultValue) const { return kind == JS_NUMBER ? static_cast<int>(value.number) : defaultValue; }

uint64_t JSNode::asValue(uint64_t defaultValue) const { return kind == JS_NUMBER ? value.number : defaultValue; }

char* JSNode::dupString() const
{
    if (kind != JS_STRING)
        return nullptr;
    size_t length = strlen(value.text);
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy)
        memcpy(copy, value.text, length + 1);
    return copy;
}

bool JSNode::equals(const char* text) const { return kind == JS_STRING && text && strcmp(value.text, text) == 0; }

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
    for (const JSNode* n = value.child; n; n = n->next) {
        // The first letter passes over most members without a call.
        if (n->name && n->name[0] == key[0] && strcmp(n->name, key) == 0)
            return n;
    }
    return nullptr;
}

const JSNode* JSNode::typeChild() const
{
    const JSNode* type = child("type");
    return type && type->kind == JS_STRING ? type : nullptr;
}

unsigned int* JSNode::toU32List() const
{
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
