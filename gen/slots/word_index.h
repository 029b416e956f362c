#pragma once
// Finds a text among a fixed list of words (the slot keywords), built once
// per list. Invariants: a lookup reads the text's bytes one by one, up to
// its terminating zero and never past it; its first sixteen bytes (zeros
// past the end) are two numbers, which are hashed together and compared
// with one entry's whole, so that a word of at most sixteen bytes is told
// apart without a loop over its bytes and a longer one compares only the
// bytes after the sixteenth. The layout has no collisions: a word's bucket
// holds a displacement, picked as the index is built, that sends each word
// of the bucket to an entry of its own, so a lookup reads one byte of a
// small table and then one entry, and never probes. The entry holds a tag
// its owner gave the word, so that the owner's own row need not be read
// after the lookup. A text matches only a word equal to it in every byte.
#include <stdint.h>

class WordIndex {
public:
    static constexpr uint32_t NOT_FOUND = 0xFFFFFFFFu;
    static constexpr uint32_t MAX_WORDS = 255;

    // The words are word(0) .. word(count - 1): distinct, not empty, and
    // living as long as the index; tag(i), when given, is what the index
    // answers beside word i's position (0 without it).
    WordIndex(uint32_t count, const char* (*word)(uint32_t), uint64_t (*tag)(uint32_t) = nullptr);
    // The position of the word equal to the text; NOT_FOUND for any other
    // text and for null. With a tag, the word's tag goes there when found.
    uint32_t find(const char* text, uint64_t* tag = nullptr) const;

private:
    // An entry on its own 32-byte half of a line: the lookup's only read of
    // the index beside its displacement.
    struct alignas(32) Entry {
        uint64_t head; // the first eight bytes, zeros past the end
        uint64_t next; // the eight after them, zeros past the end
        uint64_t tag;
        uint32_t position; // NOT_FOUND for a free entry
        uint32_t more;     // the bytes after the sixteenth folded; 0 for none
    };

    // At most 256 entries (a displacement is one byte), at least one a word;
    // a bucket for every two words (64 bytes for the keywords: one line).
    static constexpr uint32_t MAX_ENTRY_BITS = 8;
    static constexpr uint32_t MAX_BUCKET_BITS = 7;
    static constexpr uint32_t TRIES = 4096;

    // Whether the multiplier gives every word (its hashed bytes in keys)
    // an entry of its own; fills the displacements and entries when it does.
    bool place(uint32_t count, const uint64_t* keys, uint64_t by);

    const char* (*word)(uint32_t);
    uint64_t multiplier;
    uint32_t entryMask;
    uint32_t bucketShift;
    uint32_t baseShift;
    uint8_t displacements[1u << MAX_BUCKET_BITS];
    Entry entries[1u << MAX_ENTRY_BITS];
};
