#include "foundation/jsnode.h"

#include <stdlib.h>
#include <string.h>

int JSNode::asInt(int defaultValue) const
{
    return kind == JS_NUMBER ? static_cast<int>(value.number) : defaultValue;
}

uint64_t JSNode::asValue(uint64_t defaultValue) const
{
    return kind == JS_NUMBER ? value.number : defaultValue;
}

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

bool JSNode::equals(const char* text) const
{
    return kind == JS_STRING && text && strcmp(value.text, text) == 0;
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
