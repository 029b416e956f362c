/*
 * Turns single descriptor keys into flags, numbers, field ids and owned texts. A node of the wrong
 * kind gives false, null or the caller's default instead of an error, so callers need not check
 * the kind first. Text copies come from malloc and must be released with free.
 */
#include "gen/slots/descriptor_keys.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/hex_digit.h"

const JSNode* firstSlotKey(const JSNode* node)
{
    const JSNode* c = firstChild(node);
    const char* name = c ? c->name : nullptr;
    // Stops at the first differing letter, so a shorter name is not read past its end.
    if (name && name[0] == 't' && name[1] == 'y' && name[2] == 'p' && name[3] == 'e' && name[4] == '\0')
        return c->next;
    return c;
}

bool lowBitFlag(const JSNode* child) { return child->kind == JSNode::JS_NUMBER && (child->value.number & 1) != 0; }

bool nonZeroFlag(const JSNode* child) { return child->kind == JSNode::JS_NUMBER && child->value.number != 0; }

char* copyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(n));
    // A failed malloc answers null, just like a null text.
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

bool fieldIdKey(const JSNode* child, char letter, uint32_t& id)
{
    if (child->kind != JSNode::JS_STRING || child->value.text[0] != letter)
        return false;
    const char* digits = child->value.text + 1;
    uint32_t value = 0;
    uint32_t n = 0;
    for (; digits[n]; ++n) {
        const int d = hexDigit(digits[n]);
        // A ninth digit is refused before it is shifted in, so value cannot overflow; id is
        // written only after the whole text has passed.
        if (d < 0 || n >= 8)
            return false;
        value = value << 4 | static_cast<uint32_t>(d);
    }
    if (n == 0)
        return false;
    id = value;
    return true;
}

uint32_t numberKey(const JSNode* child, uint32_t otherwise)
{
    return child->kind == JSNode::JS_NUMBER ? static_cast<uint32_t>(child->value.number) : otherwise;
}

bool FieldIdPair::read(const JSNode* child)
{
    // A wrong letter falls through to the second test and leaves an id read earlier as it was.
    if (child->hasName(firstKey, firstLength) && fieldIdKey(child, firstLetter, first))
        return haveFirst = true;
    if (secondKey && child->hasName(secondKey, secondLength) && fieldIdKey(child, secondLetter, second))
        return haveSecond = true;
    return false;
}
