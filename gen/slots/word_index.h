#pragma once
// Finds a text among a fixed list of words (the slot keywords, the keys slot
// nodes hold), built once per list. Invariants: a lookup reads the text's
// bytes one by one, up to its terminating zero and never past it; its first
// eight bytes (zeros past the end) are one number, which is hashed and
// compared with each candidate's whole, so that a word of at most eight bytes
// is told apart without a loop over its bytes and a longer one compares only
// the bytes after the eighth; the index is at most half full, so a probe
// nearly always lands on the one candidate. A text matches only a word
// equal to it in every byte.
#include <stdint.h>

class WordIndex {
public:
    static constexpr uint32_t NOT_FOUND = 0xFFFFFFFFu;
    static constexpr uint32_t MAX_WORDS = 255;

    // The words are word(0) .. word(count - 1): distinct, not empty, and
    // living as long as the index.
    WordIndex(uint32_t count, const char* (*word)(uint32_t));
    // The position of the word equal to the text; NOT_FOUND for any other
    // text and for null.
    uint32_t find(const char* text) const;

private:
    // At most half full: the smallest power of two of rows holding twice
    // the words, so a small list's rows share few lines.
    static constexpr uint32_t MAX_BITS = 9;

    uint32_t bits;
    uint32_t mask;
    uint8_t rows[1u << MAX_BITS]; // position + 1; 0 is empty
    // Apart, so a probe reads the heads' lines and only a word longer than
    // eight bytes reads its rest.
    uint64_t heads[MAX_WORDS];    // the first eight bytes, zeros past the end
    const char* rests[MAX_WORDS]; // the bytes after the eighth, "" when none
};
