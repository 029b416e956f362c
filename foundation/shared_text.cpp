#include "foundation/shared_text.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Each text is preceded by a pointer to its block, so a release finds the
// block with one load. A text longer than a block's room gets a block of
// its own, which is never cut from.
struct Block {
    size_t live; // texts not yet released
    size_t used; // bytes cut, from the start of the room
    size_t room; // bytes after the header
};

const size_t blockRoom = 16 * 1024 - sizeof(Block);
const size_t pointerAlign = alignof(Block*);

Block* cutting = nullptr; // the block new texts come from, or null
size_t blocksAlive = 0;

unsigned char* roomOf(Block* b) { return reinterpret_cast<unsigned char*>(b + 1); }

Block* newBlock(size_t room)
{
    Block* b = static_cast<Block*>(malloc(sizeof(Block) + room));
    if (!b)
        return nullptr;
    b->live = 0;
    b->used = 0;
    b->room = room;
    ++blocksAlive;
    return b;
}

void dropBlock(Block* b)
{
    --blocksAlive;
    free(b);
}

size_t alignUp(size_t n) { return (n + pointerAlign - 1) & ~(pointerAlign - 1); }

} // namespace

const char* sharedTextCopy(const char* text, size_t length)
{
    if (!text)
        return nullptr;
    if (length > static_cast<size_t>(-1) / 2)
        return nullptr;
    const size_t need = sizeof(Block*) + length + 1;
    Block* b;
    size_t at;
    if (need > blockRoom / 4) {
        b = newBlock(need);
        if (!b)
            return nullptr;
        at = 0;
    } else {
        at = cutting ? alignUp(cutting->used) : 0;
        if (!cutting || at + need > cutting->room) {
            Block* next = newBlock(blockRoom);
            if (!next)
                return nullptr;
            // The block given up stays while its texts live.
            if (cutting && cutting->live == 0)
                dropBlock(cutting);
            cutting = next;
            at = 0;
        }
        b = cutting;
    }
    unsigned char* place = roomOf(b) + at;
    memcpy(place, &b, sizeof b);
    char* copy = reinterpret_cast<char*>(place + sizeof b);
    memcpy(copy, text, length);
    copy[length] = '\0';
    b->used = at + need;
    ++b->live;
    return copy;
}

const char* sharedTextCopy(const char* text) { return text ? sharedTextCopy(text, strlen(text)) : nullptr; }

void releaseSharedText(const char* text)
{
    if (!text)
        return;
    Block* b;
    memcpy(&b, text - sizeof b, sizeof b);
    if (--b->live != 0)
        return;
    if (b == cutting) {
        // Nothing of it is in use: cut from its start again.
        b->used = 0;
        return;
    }
    dropBlock(b);
}

void replaceSharedText(const char*& owned, const char* text)
{
    const char* copy = sharedTextCopy(text);
    releaseSharedText(owned);
    owned = copy;
}

size_t sharedTextBlocks() { return blocksAlive; }
