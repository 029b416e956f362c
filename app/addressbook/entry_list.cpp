#include "app/addressbook/entry_list.h"

#include <stdlib.h>
#include <string.h>

#include "net/crypto/wipe.h"

namespace {

// A block holds many records; a record larger than a quarter of it gets a
// block of its own, never cut from again.
const uint32_t BLOCK_ROOM = 64 * 1024;

} // namespace

uint32_t EntryList::lowerBound(uint32_t id) const
{
    uint32_t low = 0, high = items.size();
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (items[mid].id < id)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

const EntryList::Item* EntryList::find(uint32_t id) const
{
    const uint32_t k = lowerBound(id);
    return k < items.size() && items[k].id == id ? &items[k] : nullptr;
}

bool EntryList::cut(uint32_t size, uint32_t& block, unsigned char*& place)
{
    const uint32_t need = size ? size : 1;
    if (need <= BLOCK_ROOM / 4 && cutting != NONE && blocks[cutting].room - blocks[cutting].used >= need) {
        block = cutting;
    } else {
        const uint32_t room = need <= BLOCK_ROOM / 4 ? BLOCK_ROOM : need;
        unsigned char* bytes = static_cast<unsigned char*>(malloc(room));
        if (!bytes)
            return false;
        // A freed block's slot is taken again before the array grows.
        block = blocks.size();
        for (uint32_t k = 0; k < blocks.size(); ++k) {
            if (!blocks[k].bytes) {
                block = k;
                break;
            }
        }
        if (block == blocks.size())
            blocks.add(Block());
        blocks[block] = Block{bytes, 0, room, 0};
        if (need <= BLOCK_ROOM / 4) {
            // The block given up goes once nothing of it is held.
            if (cutting != NONE && blocks[cutting].live == 0) {
                free(blocks[cutting].bytes);
                blocks[cutting] = Block{nullptr, 0, 0, 0};
            }
            cutting = block;
        }
    }
    Block& b = blocks[block];
    place = b.bytes + b.used;
    // Records are bytes: no alignment is kept.
    b.used += need;
    ++b.live;
    return true;
}

void EntryList::release(const Item& item)
{
    wipe(item.bytes, item.size);
    Block& b = blocks[item.block];
    if (--b.live != 0)
        return;
    if (item.block == cutting) {
        b.used = 0;
        return;
    }
    free(b.bytes);
    b = Block{nullptr, 0, 0, 0};
}

bool EntryList::put(uint32_t id, const unsigned char* record, uint32_t size)
{
    uint32_t block;
    unsigned char* place;
    if (!cut(size, block, place))
        return false;
    if (size)
        memcpy(place, record, size);
    const Item item = {id, size, place, block};
    const uint32_t k = lowerBound(id);
    if (k < items.size() && items[k].id == id) {
        release(items[k]);
        items[k] = item;
    } else if (k == items.size()) {
        items.add(item);
    } else {
        items.insert(items.begin() + k, item);
    }
    return true;
}

bool EntryList::remove(uint32_t id)
{
    const uint32_t k = lowerBound(id);
    if (k == items.size() || items[k].id != id)
        return false;
    release(items[k]);
    items.erase(items.begin() + k);
    return true;
}

void EntryList::clear()
{
    // Every block goes at once, each wiped over what was cut from it.
    for (uint32_t k = 0; k < blocks.size(); ++k) {
        if (blocks[k].bytes) {
            wipe(blocks[k].bytes, blocks[k].used);
            free(blocks[k].bytes);
        }
    }
    blocks = vector<Block>();
    items = vector<Item>();
    cutting = NONE;
}

uint32_t EntryList::blockCount() const
{
    uint32_t n = 0;
    for (uint32_t k = 0; k < blocks.size(); ++k)
        n += blocks[k].bytes != nullptr;
    return n;
}
