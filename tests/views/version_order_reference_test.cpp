// Version numbers against a plain reading of the rule, step by step with the
// C library's strtoul, over generated version texts and their mutations.
#include "views/text_order.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>

namespace {

// A decimal number at the start as strtoul reads it (digits only), or false.
bool number(const std::string& text, size_t& at, uint32_t& value)
{
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        return false;
    size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    unsigned long long v = strtoull(text.substr(at, end - at).c_str(), nullptr, 10);
    value = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
    at = end;
    return true;
}

uint32_t referenceVersion(std::string text)
{
    // 1. The first blank ends the text.
    size_t blank = text.find(' ');
    if (blank != std::string::npos)
        text.resize(blank);
    // 2. major "." minor, optionally "." patch.
    size_t at = 0;
    uint32_t major, minor, patch = 0;
    bool hasPatch = false;
    if (!number(text, at, major) || at >= text.size() || text[at] != '.')
        return 0;
    ++at;
    if (!number(text, at, minor))
        return 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!number(text, at, patch))
            return 0;
        hasPatch = true;
    }
    // 3. The word, tried in order.
    std::string rest = text.substr(at);
    struct Word {
        const char* text;
        uint32_t kind;
        uint32_t flag;
    };
    const Word words[] = {{"alpha", 'a', 0}, {"beta", 'b', 0}, {"rc", 'c', 0}, {"final", 'f', 0}, {"test", 'f', 0x80}};
    uint32_t kind = 'f';
    uint32_t flag = 0;
    uint32_t low = patch;
    if (!rest.empty()) {
        const Word* found = nullptr;
        for (const Word& w : words) {
            if (rest.compare(0, strlen(w.text), w.text) == 0) {
                found = &w;
                break;
            }
        }
        if (!found)
            return 0;
        kind = found->kind;
        flag = found->flag;
        std::string behind = rest.substr(strlen(found->text));
        // 4. A number behind the word, only without a patch (or patch 0),
        // never behind "test", and running to the end.
        if (!behind.empty()) {
            if (flag || (hasPatch && patch != 0))
                return 0;
            size_t b = 0;
            if (!number(behind, b, low) || b != behind.size())
                return 0;
        }
    }
    // 5. The parts, unmasked, in 32 bits.
    return (major << 24) | (minor << 16) | (kind << 8) | (low | flag);
}

std::string generatedVersion(std::mt19937& random)
{
    auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    auto digits = [&] {
        switch (below(6)) {
        case 0: return std::to_string(below(10));
        case 1: return std::to_string(below(100));
        case 2: return std::to_string(below(1000));
        case 3: return std::string("0") + std::to_string(below(10));
        case 4: return std::to_string(4294967290u + below(10)) + (below(2) ? "7" : "");
        default: return std::to_string(below(300));
        }
    };
    const char* words[] = {"alpha", "beta", "rc", "final", "test", "gamma", "r", "bet", "tests", ""};
    std::string text = digits() + "." + digits();
    if (below(2))
        text += "." + digits();
    if (below(2))
        text += words[below(10)];
    if (below(3) == 0)
        text += digits();
    if (below(6) == 0)
        text += below(2) ? " and more" : " ";
    return text;
}

std::string mutated(std::string text, std::mt19937& random)
{
    const char set[] = "0123456789. abcrtx\0";
    size_t at = text.empty() ? 0 : random() % text.size();
    switch (random() % 3) {
    case 0:
        if (!text.empty())
            text.erase(at, 1);
        break;
    case 1: text.insert(at, 1, set[random() % (sizeof set - 1)]); break;
    default:
        if (!text.empty())
            text[at] = set[random() % (sizeof set - 1)];
        break;
    }
    return text;
}

TEST(VersionOrderReference, GeneratedTextsReadAsThePlainRuleReadsThem)
{
    std::mt19937 random(1412);
    int versions = 0;
    for (int round = 0; round < 40000; ++round) {
        std::string text = generatedVersion(random);
        if (round % 2)
            text = mutated(text, random);
        uint32_t expected = referenceVersion(text);
        ASSERT_EQ(expected, versionNumber(textref(text.data(), static_cast<uint32_t>(text.size())))) << text;
        versions += expected != 0;
    }
    // Most generated texts are versions; the rest exercise the refusals.
    EXPECT_GT(versions, 15000);
    EXPECT_LT(versions, 38000);
}

} // namespace
