#include "gen/slots/descriptor_keys.h"

#include <stdlib.h>
#include <string.h>

JSNode const* firstChild(JSNode const* node)
{
    if (!node || (node->kind != JSNode::JS_OBJECT && node->kind != JSNode::JS_ARRAY))
        return nullptr;
    return node->value.child;
}

bool isKey(JSNode const* child, char const* key)
{
    return child->name && strcmp(child->name, key) == 0;
}

bool lowBitFlag(JSNode const* child)
{
    return child->kind == JSNode::JS_NUMBER && (child->value.number & 1) != 0;
}

bool nonZeroFlag(JSNode const* child)
{
    return child->kind == JSNode::JS_NUMBER && child->value.number != 0;
}

char* copyText(char const* text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(n));
    if (copy)
        memcpy(copy, text, n);
    return copy;
}

char* textCopy(JSNode const* child)
{
    return child->dupString();
}

void replaceText(char const*& owned, JSNode const* child)
{
    free(const_cast<char*>(owned));
    owned = textCopy(child);
}
