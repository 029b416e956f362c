#include "foundation/shared_text.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/counted_blocks.h"
#include "foundation/descriptor_blocks.h"
#include "foundation/object_set.h"

namespace {

// Before each text of no set: how many owners hold it, and its hash, so a
// release finds its table entry without reading the text again. A set's
// texts have no head: each copy is its own cut, counted by its block.
struct TextHead {
    uint32_t uses;
    uint32_t hash;
};
// Texts need no alignment beyond their head's.
const size_t textAlignment = alignof(TextHead);

TextHead* headOf(const char* text) { return reinterpret_cast<TextHead*>(const_cast<char*>(text)) - 1; }

// Eight bytes at a time; names and titles are mostly short.
uint32_t hashOf(const char* text, size_t length)
{
    const uint64_t multiplier = 0x9E3779B97F4A7C15ull;
    uint64_t h = length * multiplier;
    while (length >= 8) {
        uint64_t word;
        memcpy(&word, text, 8);
        h = (h ^ word) * multiplier;
        h ^= h >> 29;
        text += 8;
        length -= 8;
    }
    if (length) {
        // The last one to seven bytes in at most three loads, each inside
        // the text, placed as one copy of them would place them.
        uint64_t word = 0;
        unsigned char* bytes = reinterpret_cast<unsigned char*>(&word);
        size_t at = 0;
        if (length & 4) {
            memcpy(bytes, text, 4);
            at = 4;
        }
        if (length & 2) {
            memcpy(bytes + at, text + at, 2);
            at += 2;
        }
        if (length & 1)
            bytes[at] = static_cast<unsigned char>(text[at]);
        h = (h ^ word) * multiplier;
    }
    // A product's low bits depend only on the factors' low bits: without
    // this mix, texts that differ only in their seventh or eighth byte
    // ("field12", "field13") met in the table's low bits and piled up in one
    // run of probes.
    h ^= h >> 32;
    h *= multiplier;
    h ^= h >> 29;
    return static_cast<uint32_t>(h);
}

// The live texts of no set by content, open addressing with linear probes.
// Each entry keeps the text's hash and length beside it, so a probe past
// another text never reads that text (each read of a text is a cache miss
// of its own: texts lie scattered over their blocks), and a text whose hash
// and length match is compared over exactly its length. It holds only texts
// with owners and is freed with the last of them.
struct TextEntry {
    const char* text; // null where free
    uint32_t hash;
    uint32_t length;
};
struct TextTable {
    TextEntry* entries;
    size_t mask; // entries - 1, a power of two less one
    size_t count;
};
TextTable table = {nullptr, 0, 0};

// Room for one more entry at a load of at most three quarters; false when
// the heap has none (the text is then cut without an entry).
bool roomForOne()
{
    const size_t size = table.entries ? table.mask + 1 : 0;
    if ((table.count + 1) * 4 <= size * 3)
        return true;
    const size_t grown = size ? size * 2 : 256;
    TextEntry* entries = static_cast<TextEntry*>(calloc(grown, sizeof(TextEntry)));
    if (!entries)
        return false;
    for (size_t i = 0; i < size; ++i) {
        const TextEntry kept = table.entries[i];
        if (!kept.text)
            continue;
        size_t at = kept.hash & (grown - 1);
        while (entries[at].text)
            at = (at + 1) & (grown - 1);
        entries[at] = kept;
    }
    free(table.entries);
    table.entries = entries;
    table.mask = grown - 1;
    return true;
}

// Takes text's entry out, shifting the probes after it back so no gap
// breaks a later lookup. A text without an entry is left as it is.
void forget(const char* text, uint32_t hash)
{
    if (!table.entries)
        return;
    size_t at = hash & table.mask;
    while (table.entries[at].text != text) {
        if (!table.entries[at].text)
            return;
        at = (at + 1) & table.mask;
    }
    size_t gap = at;
    for (size_t next = (gap + 1) & table.mask; table.entries[next].text; next = (next + 1) & table.mask) {
        const size_t home = table.entries[next].hash & table.mask;
        // Moves back only an entry whose home is not between gap and next.
        if (((next - home) & table.mask) >= ((next - gap) & table.mask)) {
            table.entries[gap] = table.entries[next];
            gap = next;
        }
    }
    table.entries[gap].text = nullptr;
    if (--table.count == 0) {
        free(table.entries);
        table = TextTable{nullptr, 0, 0};
    }
}

} // namespace

const char* sharedTextCopy(const char* text, size_t length)
{
    if (!text)
        return nullptr;
    if (length > static_cast<size_t>(-1) / 2)
        return nullptr;
    if (ObjectSet::isOpen()) {
        // A set's text: cut beside the object being made, no lookup. Sharing
        // it probed a table and read a text that both missed the cache at
        // every copy, and again at every release.
        return ObjectSet::copyText(text, length);
    }
    const uint32_t hash = hashOf(text, length);
    // A text too long for an entry's length is cut without an entry.
    const bool entered = length < UINT32_MAX;
    size_t at = 0;
    if (table.entries && entered) {
        for (at = hash & table.mask; table.entries[at].text; at = (at + 1) & table.mask) {
            const TextEntry& entry = table.entries[at];
            if (entry.hash != hash || entry.length != length)
                continue;
            const char* kept = entry.text;
            TextHead* head = headOf(kept);
            if (memcmp(kept, text, length) != 0 || head->uses == UINT32_MAX)
                continue;
            ++head->uses;
            return kept;
        }
    }
    const size_t bytes = sizeof(TextHead) + length + 1;
    TextHead* head = static_cast<TextHead*>(descriptorBlocks().cut(bytes, textAlignment));
    if (!head)
        return nullptr;
    head->uses = 1;
    head->hash = hash;
    char* copy = reinterpret_cast<char*>(head + 1);
    memcpy(copy, text, length);
    copy[length] = '\0';
    if (entered && roomForOne()) {
        // The table may have grown: probe again for a free entry.
        for (at = hash & table.mask; table.entries[at].text; at = (at + 1) & table.mask) {
        }
        table.entries[at] = TextEntry{copy, hash, static_cast<uint32_t>(length)};
        ++table.count;
    }
    return copy;
}

const char* sharedTextCopy(const char* text)
{
    if (!text)
        return nullptr;
    const size_t length = strlen(text);
    // A set's text takes the set's cut at once (a text in memory is never
    // too long for it).
    return ObjectSet::isOpen() ? ObjectSet::copyText(text, length) : sharedTextCopy(text, length);
}

void releaseSharedText(const char* text)
{
    if (!text || ObjectSet::releaseText(text))
        return;
    TextHead* head = headOf(text);
    if (--head->uses)
        return;
    forget(text, head->hash);
    BlockCutter::release(head);
}

void replaceSharedText(const char*& owned, const char* text)
{
    replaceSharedText(owned, text, text ? strlen(text) : 0);
}

void replaceSharedText(const char*& owned, const char* text, size_t length)
{
    if (!owned) {
        // Nothing to release: every first text of a load's objects.
        if (text)
            owned = ObjectSet::isOpen() ? ObjectSet::copyText(text, length) : sharedTextCopy(text, length);
        return;
    }
    const char* copy = sharedTextCopy(text, length);
    releaseSharedText(owned);
    owned = copy;
}

size_t sharedTextBlocks() { return descriptorBlocks().blocks(); }

size_t sharedTextsDistinct() { return table.count; }
