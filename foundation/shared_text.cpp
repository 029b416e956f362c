#include "foundation/shared_text.h"

#include <string.h>

#include "foundation/counted_blocks.h"
#include "foundation/descriptor_blocks.h"

namespace {

// Texts need no alignment beyond the block pointer before each.
const size_t textAlignment = alignof(void*);

} // namespace

const char* sharedTextCopy(const char* text, size_t length)
{
    if (!text)
        return nullptr;
    if (length > static_cast<size_t>(-1) / 2)
        return nullptr;
    char* copy = static_cast<char*>(descriptorBlocks().cut(length + 1, textAlignment));
    if (!copy)
        return nullptr;
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

const char* sharedTextCopy(const char* text) { return text ? sharedTextCopy(text, strlen(text)) : nullptr; }

void releaseSharedText(const char* text) { BlockCutter::release(const_cast<char*>(text)); }

void replaceSharedText(const char*& owned, const char* text)
{
    const char* copy = sharedTextCopy(text);
    releaseSharedText(owned);
    owned = copy;
}

size_t sharedTextBlocks() { return descriptorBlocks().blocks(); }
