#pragma once
// Finds a text among a fixed list of words (the slot keywords, the keys slot
// nodes hold), built once per list. Invariants: a lookup reads the text's
// bytes one by one, up to its terminating zero and never past it; its first
// eight bytes (zeros past the end) are one number, which is hashed and
// compared with each candidate's whole, so that a word of at most eight bytes
// is told apart without a loop over its bytes and a longer one compares only
// the bytes after the eighth. The hash's multiplier is picked as the index
// is built, among a fixed series, so that no two words of different heads
// share a row (the first that places them all apart, else the one that
// crowds the fewest): a lookup then compares one candidate, and its probe
// takes the same branch whatever the word. A text matches only a word equal
// to it in every byte.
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
    // Eight rows a word (the smallest power of two holding them, 1 KiB for
    // the keywords: 16 lines), where some hundred tries of multipliers
    // place a hundred words apart, once a process.
    static constexpr uint32_t MAX_BITS = 12;
    static constexpr uint32_t ROWS_PER_WORD = 8;
    static constexpr uint32_t TRIES = 1024;

    // How many words, the twins left out, would find their row taken by
    // an earlier word with the multiplier.
    uint32_t crowded(uint32_t count, uint64_t by, const bool* twin) const;

    uint32_t bits;
    uint32_t mask;
    uint64_t multiplier;
    uint8_t rows[1u << MAX_BITS]; // position + 1; 0 is empty
    // Apart, so a probe reads the heads' lines and only a word longer than
    // eight bytes reads its rest.
    uint64_t heads[MAX_WORDS];    // the first eight bytes, zeros past the end
    const char* rests[MAX_WORDS]; // the bytes after the eighth, "" when none
};
