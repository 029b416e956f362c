/*
 * Converts record values to byte strings and back through function pointers in each descriptor, so
 * callers need not know the value's type. Strings, vectors and number pairs have static
 * descriptors; plain values use one descriptor per size, made on demand and kept in a table or a
 * list. The counts of the kept descriptors start at 1, so as long as addTypeRef and releaseType
 * calls balance, they are not disposed of. Numbers in vectors and pairs are written low byte first
 * whatever the host's byte order.
 */
#include "foundation/member_type.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/vector.h"

namespace {

void genericFromBytes(member_type* type, void* value, const string& bytes)
{
    // A byte string of another length leaves the value as it was.
    if (bytes.length() == type->size)
        memcpy(value, bytes.data(), type->size);
}

string genericToBytes(member_type* type, const void* value)
{
    return string(static_cast<const char*>(value), type->size);
}

void genericDispose(member_type* type) { free(type); }

member_type* newGeneric(uint32_t n)
{
    member_type* t = static_cast<member_type*>(malloc(sizeof(member_type)));
    if (!t)
        return nullptr;
    t->refs = 1;
    t->size = n;
    t->fromBytes = genericFromBytes;
    t->toBytes = genericToBytes;
    t->dispose = genericDispose;
    return t;
}

// Indexed by size, 0 to 31; larger sizes go to the list below.
member_type* smallGenerics[32];

struct GenericNode {
    member_type* type;
    GenericNode* next;
};
GenericNode* largeGenerics;

void stringFromBytes(member_type*, void* value, const string& bytes)
{
    string* s = static_cast<string*>(value);
    if (s != &bytes)
        *s = bytes;
}

string stringToBytes(member_type*, const void* value) { return *static_cast<const string*>(value); }

void rawFromBytes(member_type*, void* value, const string& bytes)
{
    vector<unsigned char>* v = static_cast<vector<unsigned char>*>(value);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    v->assign(p, p + bytes.length());
}

string rawToBytes(member_type*, const void* value)
{
    const vector<unsigned char>* v = static_cast<const vector<unsigned char>*>(value);
    return string(reinterpret_cast<const char*>(v->data()), v->size());
}

// Builds the number byte by byte, so p needs no alignment: 34 12 00 00 gives 0x1234.
template <class T> T readLittle(const char* p)
{
    T v = 0;
    for (uint32_t i = 0; i < sizeof(T); ++i)
        v |= T(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

template <class T> void writeLittle(char* p, T v)
{
    for (uint32_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<char>(v >> (8 * i));
}

// Whole elements only: trailing bytes that do not make an element are dropped.
template <class T> void numbersFromBytes(member_type*, void* value, const string& bytes)
{
    // The elements are built aside and then swapped in for the old ones; 10 bytes give two u32
    // elements.
    vector<T> fresh;
    uint32_t n = bytes.length() / sizeof(T);
    fresh.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        fresh.add(readLittle<T>(bytes.data() + i * sizeof(T)));
    static_cast<vector<T>*>(value)->swap(fresh);
}

template <class T> string numbersToBytes(member_type*, const void* value)
{
    const vector<T>* v = static_cast<const vector<T>*>(value);
    string out(v->size() * static_cast<uint32_t>(sizeof(T)), '\0');
    for (uint32_t i = 0; i < v->size(); ++i)
        writeLittle<T>(out.data() + i * sizeof(T), (*v)[i]);
    return out;
}

// A part shorter than 4 bytes cannot hold its number; that number keeps its
// value instead of being read past the part's end.
void pairFromBytes(member_type*, void* value, const string& bytes)
{
    NumberPair* pair = static_cast<NumberPair*>(value);
    string a, b;
    splitPair(bytes, a, b);
    if (a.length() >= 4)
        pair->first = readLittle<uint32_t>(a.data());
    if (b.length() >= 4)
        pair->second = readLittle<uint32_t>(b.data());
}

string pairToBytes(member_type*, const void* value)
{
    const NumberPair* pair = static_cast<const NumberPair*>(value);
    char a[4], b[4];
    writeLittle<uint32_t>(a, pair->first);
    writeLittle<uint32_t>(b, pair->second);
    return framePair(string(a, 4), string(b, 4));
}

} // namespace

member_type mbr_type_string = {1, sizeof(string), stringFromBytes, stringToBytes, nullptr};
member_type mbr_type_Raw = {1, sizeof(vector<unsigned char>), rawFromBytes, rawToBytes, nullptr};
member_type mbr_type_Array = {1, sizeof(vector<uint32_t>), numbersFromBytes<uint32_t>, numbersToBytes<uint32_t>,
                              nullptr};
member_type mbr_type_BigArray = {1, sizeof(vector<uint64_t>), numbersFromBytes<uint64_t>, numbersToBytes<uint64_t>,
                                 nullptr};
member_type mbr_type_NumberPair = {1, sizeof(NumberPair), pairFromBytes, pairToBytes, nullptr};

// memberPtr compares descriptor addresses, so a size must keep the same descriptor for the whole
// run. If memory runs out, null is returned and nothing is kept, and a later call tries again.
member_type* mbr_type_generic(uint32_t n)
{
    if (n < 32) {
        if (!smallGenerics[n])
            smallGenerics[n] = newGeneric(n);
        return smallGenerics[n];
    }
    GenericNode** link = &largeGenerics;
    for (; *link; link = &(*link)->next)
        if ((*link)->type->size == n)
            return (*link)->type;
    member_type* t = newGeneric(n);
    if (!t)
        return nullptr;
    GenericNode* node = static_cast<GenericNode*>(malloc(sizeof(GenericNode)));
    if (!node) {
        free(t);
        return nullptr;
    }
    // link now points at the null that ends the list, or at largeGenerics itself when the list is
    // empty, so the node goes at the tail.
    node->type = t;
    node->next = nullptr;
    *link = node;
    return t;
}

void addTypeRef(member_type* type)
{
    if (type)
        ++type->refs;
}

void releaseType(member_type* type)
{
    if (type && --type->refs == 0 && type->dispose)
        type->dispose(type);
}

// The prefix has 16 bits, so a can be at most 65535 bytes long for splitPair to find the border.
// "abc" and "d" give 03 00 61 62 63 64.
string framePair(const string& a, const string& b)
{
    uint32_t n = a.length();
    string out;
    out.reserve(2 + n + b.length());
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>((n >> 8) & 0xFF));
    out.append(a);
    out.append(b);
    return out;
}

// a is written while s is still being read, so s must not be the same object as a. The bytes 05 00
// 61 claim 5 bytes but hold 1: 5 + 2 is more than 3, so a gets all three bytes and b none.
void splitPair(const string& s, string& a, string& b)
{
    uint32_t total = s.length();
    // Two bytes are already a whole frame: two empty parts.
    if (total >= 2) {
        uint32_t n = static_cast<unsigned char>(s[0]) | (uint32_t(static_cast<unsigned char>(s[1])) << 8);
        if (n + 2 <= total) {
            a.assign(s.data() + 2, n);
            b.assign(s.data() + 2 + n, total - 2 - n);
            return;
        }
    }
    a = s;
    b.clear();
}
