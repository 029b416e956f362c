// Version numbers read from one word against the byte-at-a-time reader they
// replace for short texts, kept here as it was: the number itself, not only
// the order, over every text shape and length, every byte at every place.
// Each text sits in a buffer of exactly its length, so a read past its end
// shows under the sanitizers.
#include "views/text_order.h"

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

bool atEnd(const char* p, const char* end) { return p == end || *p == ' '; }

bool readPart(const char*& p, const char* end, uint32_t& value)
{
    if (p == end)
        return false;
    uint32_t d = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
    if (d > 9)
        return false;
    const char* start = p;
    uint32_t v = d;
    ++p;
    while (p != end && (d = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0') <= 9) {
        v = v * 10 + d;
        ++p;
    }
    if (p - start > 9) {
        uint64_t wide = 0;
        for (const char* q = start; q != p && wide <= 0xFFFFFFFFu; ++q)
            wide = wide * 10 + static_cast<uint32_t>(*q - '0');
        v = wide > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(wide);
    }
    value = v;
    return true;
}

bool wordAt(const char* p, const char* end, const char* word, uint32_t length)
{
    return static_cast<uint32_t>(end - p) >= length && memcmp(p, word, length) == 0;
}

uint32_t versionWord(const char* p, const char* end, uint32_t* kind, uint32_t* flag)
{
    *flag = 0;
    switch (*p) {
    case 'a': *kind = 'a'; return wordAt(p, end, "alpha", 5) ? 5 : 0;
    case 'b': *kind = 'b'; return wordAt(p, end, "beta", 4) ? 4 : 0;
    case 'r': *kind = 'c'; return end - p >= 2 && p[1] == 'c' ? 2 : 0;
    case 'f': *kind = 'f'; return wordAt(p, end, "final", 5) ? 5 : 0;
    case 't':
        *kind = 'f';
        *flag = 0x80;
        return wordAt(p, end, "test", 4) ? 4 : 0;
    default: return 0;
    }
}

// The byte reader as it read every text before the word reader.
uint32_t byteReader(const char* p, uint32_t n)
{
    const char* end = p + n;
    uint32_t major = 0, minor = 0, patch = 0;
    if (!readPart(p, end, major) || p == end || *p != '.')
        return 0;
    ++p;
    if (!readPart(p, end, minor))
        return 0;
    const uint32_t high = (major << 24) | (minor << 16);
    if (atEnd(p, end))
        return high | ('f' << 8);
    bool hasPatch = false;
    if (*p == '.') {
        ++p;
        if (!readPart(p, end, patch))
            return 0;
        if (atEnd(p, end))
            return high | ('f' << 8) | patch;
        hasPatch = true;
    }
    uint32_t kind = 'f';
    uint32_t flag = 0;
    uint32_t used = versionWord(p, end, &kind, &flag);
    if (used == 0)
        return 0;
    p += used;
    uint32_t low = patch;
    if (!atEnd(p, end)) {
        if (flag || (hasPatch && patch != 0))
            return 0;
        if (!readPart(p, end, low) || !atEnd(p, end))
            return 0;
    }
    return high | (kind << 8) | (low | flag);
}

// Both readers on the text in a buffer of exactly its length (one kept per
// length); the first text they differ on, if any, is kept for the message.
struct Differ {
    std::vector<std::unique_ptr<char[]>> buffers;
    bool differs = false;
    std::string first;
    uint32_t byBytes = 0, byWord = 0;
    long versions = 0;

    void check(const std::string& text)
    {
        const uint32_t n = static_cast<uint32_t>(text.size());
        while (buffers.size() <= n)
            buffers.emplace_back(buffers.empty() ? nullptr : new char[buffers.size()]);
        char* p = buffers[n].get();
        if (n)
            memcpy(p, text.data(), n);
        const uint32_t expected = byteReader(p, n);
        const uint32_t got = versionNumber(textref(p, n));
        versions += expected != 0;
        if (got != expected && !differs) {
            differs = true;
            first = text;
            byBytes = expected;
            byWord = got;
        }
    }
};

std::string digits(std::mt19937& random, uint32_t count)
{
    std::string s;
    for (uint32_t i = 0; i < count; ++i)
        s += static_cast<char>('0' + random() % 10);
    return s;
}

// Every shape the word reader takes, and its neighbours: parts of 1-3
// digits, then nothing, a patch, "rc" with and without a number, other
// words, a blank; every one of them up to 20 bytes.
std::vector<std::string> shapes(std::mt19937& random)
{
    const char* tails[] = {"", ".", "rc", "r", "c", "alpha", "beta", "final", "test", " ", " 1.2", ".."};
    std::vector<std::string> out;
    for (uint32_t major = 0; major <= 3; ++major) {
        for (uint32_t minor = 0; minor <= 3; ++minor) {
            for (const char* tail : tails) {
                for (uint32_t low = 0; low <= 3; ++low) {
                    std::string text = digits(random, major) + "." + digits(random, minor) + tail + digits(random, low);
                    if (text.size() <= 20)
                        out.push_back(text);
                }
            }
        }
    }
    // Longer texts up to 20 bytes, and every length from 0.
    for (uint32_t n = 0; n <= 20; ++n) {
        out.push_back(digits(random, n));
        std::string text = "1." + digits(random, 18);
        text.resize(n);
        out.push_back(text);
    }
    return out;
}

TEST(VersionWord, EveryShapeEveryByteAtEachPlaceReadsAsTheByteReader)
{
    std::mt19937 random(4911);
    Differ differ;
    for (const std::string& shape : shapes(random)) {
        for (size_t cut = 0; cut <= shape.size(); ++cut)
            differ.check(shape.substr(0, cut));
        for (size_t at = 0; at < shape.size(); ++at) {
            std::string text = shape;
            for (uint32_t byte = 0; byte < 256; ++byte) {
                text[at] = static_cast<char>(byte);
                differ.check(text);
            }
        }
    }
    EXPECT_FALSE(differ.differs) << "\"" << differ.first << "\": " << std::hex << "byte reader " << differ.byBytes
                                 << ", word reader " << differ.byWord;
    // The shapes hold versions of every kind, not only refusals.
    EXPECT_GT(differ.versions, 10000);
}

// Two bytes changed at once: the separators the word reader checks against
// each other (a "." moved, "rc" split or swapped, a digit turned separator).
TEST(VersionWord, PairsOfChangedBytesReadAsTheByteReader)
{
    std::mt19937 random(7207);
    const char set[] = "0123456789.rc \0/:a";
    Differ differ;
    for (const std::string& shape : shapes(random)) {
        if (shape.size() > 8)
            continue;
        for (size_t at = 0; at < shape.size(); ++at) {
            for (size_t other = at + 1; other < shape.size(); ++other) {
                for (size_t x = 0; x + 1 < sizeof set; ++x) {
                    for (size_t y = 0; y + 1 < sizeof set; ++y) {
                        std::string text = shape;
                        text[at] = set[x];
                        text[other] = set[y];
                        differ.check(text);
                    }
                }
            }
        }
    }
    EXPECT_FALSE(differ.differs) << "\"" << differ.first << "\": " << std::hex << "byte reader " << differ.byBytes
                                 << ", word reader " << differ.byWord;
}

} // namespace
