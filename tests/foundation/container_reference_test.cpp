// The foundation's containers, text order and number formatting against the
// standard library and the C formatter, over random runs of operations: the
// contents must agree after every step, and growth must follow the
// foundation's own rules (an add grows only a full block, by doubling).
#include "foundation/base.h"
#include "foundation/stream.h"
#include "foundation/string.h"
#include "foundation/vector.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <random>
#include <string>
#include <vector>

namespace {

template <class T> std::vector<T> contents(const vector<T>& v) { return std::vector<T>(v.begin(), v.end()); }

// One add checked against the growth rule: a block with room stays where it
// is; a full one is replaced by one of at least twice the elements (one for
// an empty vector).
template <class T, class V> void checkedAdd(vector<T>& v, V&& value)
{
    uint32_t n = v.size();
    uint32_t room = v.capacity();
    const T* before = v.begin();
    v.add(static_cast<V&&>(value));
    ASSERT_EQ(n + 1, v.size());
    if (n < room) {
        ASSERT_EQ(before, v.begin()) << "grew with room at size " << n;
        ASSERT_EQ(room, v.capacity());
    } else {
        ASSERT_GE(v.capacity(), n == 0 ? 1u : 2 * n) << "size " << n;
        ASSERT_GE(sizedBlockSize(v.begin()), (n == 0 ? 1u : 2 * n) * sizeof(T));
    }
}

TEST(ContainerReference, VectorOfWordsFollowsTheStandardVector)
{
    std::mt19937 random(1215);
    for (int run = 0; run < 40; ++run) {
        vector<uint32_t> ours;
        std::vector<uint32_t> theirs;
        for (int step = 0; step < 600; ++step) {
            uint32_t value = random();
            switch (random() % 16) {
            case 0:
                if (!theirs.empty()) {
                    // An element of the vector itself, which may move.
                    uint32_t at = random() % ours.size();
                    theirs.push_back(theirs[at]);
                    checkedAdd(ours, ours[at]);
                }
                break;
            case 1: {
                uint32_t at = theirs.empty() ? 0 : random() % (ours.size() + 1);
                uint32_t count = random() % 5;
                ours.insert(ours.begin() + at, count, value);
                theirs.insert(theirs.begin() + at, count, value);
                break;
            }
            case 2:
                if (!theirs.empty()) {
                    uint32_t at = random() % ours.size();
                    uint32_t count = random() % (ours.size() - at + 1);
                    ours.erase(ours.begin() + at, ours.begin() + at + count);
                    theirs.erase(theirs.begin() + at, theirs.begin() + at + count);
                }
                break;
            case 3:
                if (!theirs.empty()) {
                    ours.pop_back();
                    theirs.pop_back();
                }
                break;
            case 4:
                if (random() % 8 == 0) {
                    ours.clear();
                    theirs.clear();
                }
                break;
            case 5: {
                uint32_t n = random() % 200;
                ours.resize(n, value);
                theirs.resize(n, value);
                break;
            }
            case 6: ours.reserve(ours.size() + random() % 9); break;
            case 7: {
                vector<uint32_t> copy(ours);
                ASSERT_EQ(theirs, contents(copy));
                vector<uint32_t> moved(static_cast<vector<uint32_t>&&>(copy));
                moved.swap(ours);
                break;
            }
            default:
                theirs.push_back(value);
                checkedAdd(ours, value);
                break;
            }
            ASSERT_EQ(theirs, contents(ours)) << "run " << run << " step " << step;
            ASSERT_LE(ours.size(), ours.capacity());
        }
    }
}

TEST(ContainerReference, VectorOfTextsAndRecordsFollowsTheStandardVector)
{
    struct Record {
        uint32_t a;
        uint64_t b;
        unsigned char c[4];
    };
    std::mt19937 random(49);
    vector<string> texts;
    std::vector<std::string> theirTexts;
    vector<Record> records;
    std::vector<uint64_t> theirRecords;
    for (int step = 0; step < 1000; ++step) {
        std::string text(random() % 20, static_cast<char>('a' + random() % 26));
        if (random() % 5 == 0 && !theirTexts.empty()) {
            uint32_t at = random() % texts.size();
            theirTexts.push_back(theirTexts[at]);
            checkedAdd(texts, texts[at]);
        } else if (random() % 7 == 0 && !theirTexts.empty()) {
            uint32_t at = random() % texts.size();
            texts.erase(texts.begin() + at);
            theirTexts.erase(theirTexts.begin() + at);
        } else {
            theirTexts.push_back(text);
            checkedAdd(texts, string(text.c_str()));
        }
        uint64_t b = (static_cast<uint64_t>(random()) << 32) | random();
        if (random() % 9 == 0 && !theirRecords.empty()) {
            records.pop_back();
            theirRecords.pop_back();
        } else {
            theirRecords.push_back(b);
            checkedAdd(records, Record{static_cast<uint32_t>(b), b, {1, 2, 3, 4}});
        }
        ASSERT_EQ(theirTexts.size(), texts.size());
        for (uint32_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(theirTexts[i], std::string(texts[i].c_str(), texts[i].length()));
        ASSERT_EQ(theirRecords.size(), records.size());
        for (uint32_t i = 0; i < records.size(); ++i)
            ASSERT_EQ(theirRecords[i], records[i].b);
    }
}

// The plain order: signed bytes, then the shorter first.
int referenceOrder(const std::string& a, const std::string& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        signed char x = static_cast<signed char>(a[i]);
        signed char y = static_cast<signed char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

TEST(ContainerReference, TextOrderFollowsSignedBytesThenLength)
{
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', '/', '\0', '\x7f', '\x80', '\xff', 'z'};
    for (int round = 0; round < 20000; ++round) {
        // Texts that share a prefix of any length, then differ anywhere.
        std::string prefix;
        for (uint32_t n = random() % 40; n > 0; --n)
            prefix += alphabet[random() % 8];
        std::string a = prefix, b = prefix;
        for (uint32_t n = random() % 12; n > 0; --n)
            a += alphabet[random() % 8];
        for (uint32_t n = random() % 12; n > 0; --n)
            b += alphabet[random() % 8];
        string x(a.data(), static_cast<uint32_t>(a.size()));
        string y(b.data(), static_cast<uint32_t>(b.size()));
        int expected = referenceOrder(a, b);
        ASSERT_EQ(expected, x.compare(y)) << round;
        ASSERT_EQ(-expected, y.compare(x)) << round;
        ASSERT_EQ(expected < 0, x < y) << round;
        ASSERT_EQ(expected, compareText(textref(x), textref(b.data(), static_cast<uint32_t>(b.size()))));
    }
}

// Texts of every length up to past four blocks that differ at one place,
// or at two where the later difference alone would order them the other
// way: a reader that takes the bytes in blocks, or joins two overlapping
// blocks into one, must still decide by the first difference, as a signed
// byte ('\x90' before 'a'; as an unsigned byte it would come after 'z').
TEST(ContainerReference, TextOrderIsDecidedByTheFirstDifferenceAtEveryPlace)
{
    for (uint32_t n = 1; n <= 72; ++n) {
        for (uint32_t at = 0; at < n; ++at) {
            for (uint32_t later = at + 1; later <= n; ++later) {
                std::string a(n, 'k'), b(n, 'k');
                a[at] = '\x90';
                b[at] = 'a';
                if (later < n) {
                    a[later] = 'z';
                    b[later] = 'a';
                }
                // A longer second text must not change what the difference decides.
                for (uint32_t tail = 0; tail < 2; ++tail) {
                    std::string c = b + std::string(tail, '\x80');
                    ASSERT_EQ(-1, referenceOrder(a, c));
                    string x(a.data(), static_cast<uint32_t>(a.size()));
                    string y(c.data(), static_cast<uint32_t>(c.size()));
                    ASSERT_EQ(-1, x.compare(y)) << n << " " << at << " " << later << " " << tail;
                    ASSERT_EQ(1, y.compare(x)) << n << " " << at << " " << later << " " << tail;
                }
            }
        }
        // Equal texts, and a text against itself with one more byte.
        std::string a(n, 'k');
        for (uint32_t i = 0; i < n; ++i)
            a[i] = static_cast<char>('\x80' + i * 37);
        string x(a.data(), n), y(a.data(), n);
        std::string longer = a + '\x80';
        string z(longer.data(), n + 1);
        ASSERT_EQ(0, x.compare(y)) << n;
        ASSERT_EQ(-1, x.compare(z)) << n;
        ASSERT_EQ(1, z.compare(x)) << n;
    }
}

TEST(ContainerReference, AppendsFollowTheStandardStringAndTheGrowthRule)
{
    std::mt19937 random(11);
    for (int run = 0; run < 200; ++run) {
        string ours;
        std::string theirs;
        for (int step = 0; step < 60; ++step) {
            uint32_t before = ours.capacity();
            uint32_t n;
            if (random() % 4 == 0 && !theirs.empty()) {
                // A part of itself, which may run into the end.
                uint32_t at = random() % ours.length();
                n = random() % (ours.length() - at + 1);
                theirs.append(theirs, at, n);
                ours.append(ours.data() + at, n);
            } else {
                std::string piece(random() % 24, static_cast<char>('A' + random() % 26));
                n = static_cast<uint32_t>(piece.size());
                theirs += piece;
                ours += piece.c_str();
            }
            ASSERT_EQ(theirs, std::string(ours.c_str(), ours.length()));
            ASSERT_EQ('\0', ours.c_str()[ours.length()]);
            ASSERT_GE(ours.capacity(), ours.length());
            if (ours.capacity() != before) {
                // Grown to exactly what the new length needs (or more where
                // the heap gives more), never by a factor.
                uint32_t m = ours.length() < 15 ? 15 : ours.length();
                ASSERT_GE(ours.capacity(), ((m + 16) & ~7u) - 9);
                ASSERT_LT(before, ours.length()) << "grew with room";
            }
        }
    }
}

std::string streamed(void (*write)(ostream&))
{
    ostringstream out;
    write(out);
    string s = out.str();
    return std::string(s.c_str(), s.length());
}

TEST(ContainerReference, NumbersStreamAsTheCFormatterWritesThem)
{
    std::mt19937_64 random(3);
    for (int round = 0; round < 5000; ++round) {
        uint64_t bits = random() >> (random() % 64);
        unsigned int u = static_cast<unsigned int>(bits);
        int i = static_cast<int>(bits);
        unsigned long long ull = bits;
        long long ll = static_cast<long long>(bits) * (round % 2 ? -1 : 1);
        char expected[400];
        snprintf(expected, sizeof expected, "%u %d %llu %lld|%x %x %llx %llx|%o %o %llo %llo|0x%x 0%o|%*d|%-*u|", u, i,
                 ull, ll, u, static_cast<unsigned int>(i), ull, static_cast<unsigned long long>(ll), u,
                 static_cast<unsigned int>(i), ull, static_cast<unsigned long long>(ll), u, u, 12, i, 14, u);
        ostringstream out;
        out << u << ' ' << i << ' ' << ull << ' ' << ll << '|' << hex << u << ' ' << i << ' ' << ull << ' ' << ll << '|'
            << oct << u << ' ' << i << ' ' << ull << ' ' << ll << '|';
        out.setf(ios::showbase);
        out << hex << u << ' ' << oct << u << '|';
        out.unsetf(ios::showbase);
        out << dec;
        out.width(12);
        out << i << '|';
        out.width(14);
        out.setf(ios::left, ios::adjustfield);
        out << u << '|';
        string got = out.str();
        ASSERT_EQ(std::string(expected), std::string(got.c_str(), got.length())) << round;
    }
    EXPECT_EQ("0 0 -2147483648 -9223372036854775808", streamed([](ostream& o) {
                  o << 0u << ' ' << 0 << ' ' << static_cast<int>(0x80000000u) << ' '
                    << static_cast<long long>(0x8000000000000000ull);
              }));
}

} // namespace
