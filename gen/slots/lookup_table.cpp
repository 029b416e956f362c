#include "gen/slots/lookup_table.h"

namespace {

// FNV-1a: cheap, and spreads short texts that differ in one character.
uint32_t textHash(textref text)
{
    uint32_t h = 2166136261u;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    for (uint32_t i = 0; i < text.length(); ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

// Equal texts; keys are short, so mostly without a call: 4 to 16 bytes as
// two overlapping words, head and tail.
bool sameKey(textref a, textref b)
{
    const uint32_t n = a.length();
    if (n != b.length())
        return false;
    if (n >= 8 && n <= 16) {
        uint64_t x0, y0, x1, y1;
        memcpy(&x0, a.data(), 8);
        memcpy(&y0, b.data(), 8);
        memcpy(&x1, a.data() + n - 8, 8);
        memcpy(&y1, b.data() + n - 8, 8);
        return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    if (n >= 4 && n < 8) {
        uint32_t x0, y0, x1, y1;
        memcpy(&x0, a.data(), 4);
        memcpy(&y0, b.data(), 4);
        memcpy(&x1, a.data() + n - 4, 4);
        memcpy(&y1, b.data() + n - 4, 4);
        return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    return memcmp(a.data(), b.data(), n) == 0;
}

// A record's text from a view of a text that stays with its caller, or from
// one that is going away: that one's block is taken, and the record's old
// block goes with it.
void store(string& to, textref from) { to.assign(from.data(), from.length()); }
void store(string& to, string& from) { to.swap(from); }

} // namespace

void LookupTable::clear()
{
    slotOf.clear();
    keyOf.clear();
    keyRecords.clear();
    freeRecords.clear();
    shared = 0;
    keyCount = 0;
}

uint32_t LookupTable::findKey(textref key, uint32_t hash) const
{
    uint32_t slot = keyOf.find(hash);
    while (slot != U32Index::NONE && !sameKey(keyRecords[slot].key, key))
        slot = keyRecords[slot].sameHash;
    return slot;
}

const string* LookupTable::find(textref key) const
{
    const uint32_t slot = findKey(key, textHash(key));
    return slot != U32Index::NONE ? &keyRecords[slot].value : nullptr;
}

void LookupTable::add(uint32_t id, textref key, textref value) { changeTexts(id, key, value); }

void LookupTable::add(uint32_t id, string&& key, string&& value) { changeTexts(id, key, value); }

bool LookupTable::change(uint32_t id, textref key, textref value) { return changeTexts(id, key, value); }

bool LookupTable::change(uint32_t id, string&& key, string&& value) { return changeTexts(id, key, value); }

template <class Text> bool LookupTable::changeTexts(uint32_t id, Text& key, Text& value)
{
    const uint32_t slot = slotOf.find(id);
    if (slot == U32Index::NONE) {
        slotOf.set(id, join(id, key, value));
        return true;
    }
    Key& k = keyRecords[slot];
    if (sameKey(k.key, key)) {
        if (k.first == id)
            store(k.value, value);
        return true;
    }
    const bool known = leave(id, slot);
    slotOf.set(id, join(id, key, value));
    return known;
}

bool LookupTable::remove(uint32_t id)
{
    const uint32_t slot = slotOf.find(id);
    if (slot == U32Index::NONE)
        return true;
    slotOf.erase(id);
    return leave(id, slot);
}

template <class Text> uint32_t LookupTable::join(uint32_t id, Text& key, Text& value)
{
    const uint32_t hash = textHash(key);
    const uint32_t found = findKey(key, hash);
    if (found != U32Index::NONE) {
        ++keyRecords[found].holders;
        ++shared;
        return found;
    }
    uint32_t slot;
    if (!freeRecords.empty()) {
        slot = freeRecords.back();
        freeRecords.pop_back();
    } else {
        slot = keyRecords.size();
        keyRecords.add(Key());
    }
    Key& k = keyRecords[slot];
    store(k.key, key);
    store(k.value, value);
    k.first = id;
    k.holders = 1;
    k.sameHash = keyOf.find(hash);
    keyOf.set(hash, slot);
    ++keyCount;
    return slot;
}

bool LookupTable::leave(uint32_t id, uint32_t slot)
{
    Key& k = keyRecords[slot];
    if (--k.holders == 0) {
        // Out of its hash's chain, then free.
        const uint32_t hash = textHash(k.key);
        const uint32_t head = keyOf.find(hash);
        if (head == slot) {
            if (k.sameHash == U32Index::NONE)
                keyOf.erase(hash);
            else
                keyOf.set(hash, k.sameHash);
        } else {
            uint32_t before = head;
            while (keyRecords[before].sameHash != slot)
                before = keyRecords[before].sameHash;
            keyRecords[before].sameHash = k.sameHash;
        }
        // The record's texts keep their blocks, and their texts, for the
        // key that takes the record next: a rename then allocates nothing,
        // and a text of about the old length takes the block without asking
        // the heap its size (as an emptied one would). No chain leads to a
        // free record, so its old key is never found.
        freeRecords.add(slot);
        --keyCount;
        return true;
    }
    --shared;
    // The first holder left a key that others hold: which of them came
    // first is known only to the map.
    return k.first != id;
}
