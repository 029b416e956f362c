#pragma once
// The plug-in text: three pointers (begin, end, capacity end) over a block
// that holds one byte more than the capacity, with a NUL at end whenever
// begin is set. The default text has three null pointers and reads as "".
// The layout crosses into the host by reference. Growth is exact-fit (a
// capacity of at least 15), so appending one character at a time
// reallocates on every character beyond the fifteenth.
#include <stdint.h>

#include "plugins/common/plugin_namespace.h"

PLUGIN_BEGIN

class string {
public:
    static constexpr uint32_t npos = 0xFFFFFFFFu;

    string() : first(nullptr), last(nullptr), capacityEnd(nullptr) {}
    string(const char* text);
    string(const char* data, uint32_t length);
    string(const char* from, const char* to);
    string(uint32_t count, char c);
    string(const string& other, uint32_t start, uint32_t count = npos);
    string(const string& other);
    ~string();

    string& operator=(const string& other) { return assign(other); }
    string& operator=(const char* text) { return assign(text); }

    string& assign(const string& other) { return replace(0, length(), other.data(), other.length()); }
    string& assign(const char* text);
    string& assign(const char* data, uint32_t length) { return replace(0, this->length(), data, length); }
    string& assign(uint32_t count, char c) { return replaceFill(0, length(), count, c); }

    string& append(const string& other) { return replace(length(), 0, other.data(), other.length()); }
    string& append(const char* text);
    string& append(const char* data, uint32_t length) { return replace(this->length(), 0, data, length); }
    string& append(uint32_t count, char c) { return replaceFill(length(), 0, count, c); }
    string& operator+=(const string& other) { return append(other); }
    string& operator+=(const char* text) { return append(text); }
    string& operator+=(char c) { return append(1, c); }

    string& insert(uint32_t at, const string& other) { return replace(at, 0, other.data(), other.length()); }
    string& insert(uint32_t at, const char* data, uint32_t length) { return replace(at, 0, data, length); }
    string& insert(uint32_t at, uint32_t count, char c) { return replaceFill(at, 0, count, c); }

    string& erase(uint32_t at, uint32_t count = npos) { return replace(at, count, nullptr, 0); }

    // Replaces count characters at `at` (both clamped to the text).
    string& replace(uint32_t at, uint32_t count, const char* data, uint32_t length);
    string& replace(uint32_t at, uint32_t count, const string& other)
    {
        return replace(at, count, other.data(), other.length());
    }
    string& replaceFill(uint32_t at, uint32_t count, uint32_t fill, char c);

    // Keeps the block and writes the NUL.
    void clear();
    void reserve(uint32_t needed);

    string substr(uint32_t start, uint32_t count = npos) const { return string(*this, start, count); }

    // Signed-character comparison over the shorter length, then length.
    int compare(const string& other) const;
    int compare(const char* text) const;

    uint32_t find(char c, uint32_t from = 0) const;
    uint32_t find(const char* data, uint32_t from, uint32_t length) const;
    uint32_t find(const string& other, uint32_t from = 0) const { return find(other.data(), from, other.length()); }
    uint32_t find(const char* text, uint32_t from = 0) const;
    uint32_t rfind(char c, uint32_t from = npos) const;
    uint32_t rfind(const string& other, uint32_t from = npos) const;
    uint32_t find_first_of(const char* set, uint32_t from = 0) const;
    uint32_t find_last_of(const char* set, uint32_t from = npos) const;
    uint32_t find_first_not_of(const char* set, uint32_t from = 0) const;
    uint32_t find_last_not_of(const char* set, uint32_t from = npos) const;

    uint32_t length() const { return static_cast<uint32_t>(last - first); }
    uint32_t size() const { return length(); }
    uint32_t capacity() const { return static_cast<uint32_t>(capacityEnd - first); }
    bool empty() const { return first == last; }
    const char* data() const { return first; }
    // Never null: the empty text reads as "".
    const char* c_str() const { return first ? first : ""; }
    char* begin() { return first; }
    char* end() { return last; }
    const char* begin() const { return first; }
    const char* end() const { return last; }
    char& operator[](uint32_t i) { return first[i]; }
    char operator[](uint32_t i) const { return first[i]; }

    bool operator==(const string& other) const { return compare(other) == 0; }
    bool operator!=(const string& other) const { return compare(other) != 0; }
    bool operator<(const string& other) const { return compare(other) < 0; }
    bool operator==(const char* text) const { return compare(text) == 0; }
    bool operator!=(const char* text) const { return compare(text) != 0; }

private:
    // length + 1 bytes; capacity end = begin + length.
    void allocateBlock(uint32_t length);
    // Fills a text without a block: the capacity fits n (at least 15).
    void initialise(const char* data, uint32_t n);

    char* first;
    char* last;
    char* capacityEnd;
};

string operator+(const string& a, const string& b);

PLUGIN_END
