#include "gen/slots/descriptor_keys.h"

#include <stdlib.h>
#include <string.h>

const JSNode* firstChild(const JSNode* node)
{
    if (!node || (node->kind != JSNode::JS_OBJECT && node->kind != JSNode::JS_ARRAY))
        return nullptr;
    return node->value.child;
}

bool isKey(const JSNode* child, const char* key) { return child->name && strcmp(child->name, key) == 0; }

bool lowBitFlag(const JSNode* child) { return child->kind == JSNode::JS_NUMBER && (child->value.number & 1) != 0; }

bool nonZeroFlag(const JSNode* child) { return child->kind == JSNode::JS_NUMBER && child->value.number != 0; }

char* copyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(n));
    if (copy)
        memcpy(copy, text, n);
    return copy;
}

char* textCopy(const JSNode* child) { return child->dupString(); }

void replaceText(const char*& owned, const JSNode* child)
{
    free(const_cast<char*>(owned));
    owned = textCopy(child);
}
