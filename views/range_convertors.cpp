/*
 * Converts ranges and lists of numbers between text and the caller's untyped storage. The
 * factories at the end create the convertors, and the storage passed to one must have the layout
 * its class casts to: a pair, one vector or two adjacent vectors. Within each class parse and
 * validate share one reading function, but only validate applies the limits, so a caller that
 * needs them kept must validate before parsing. The list convertors share the helpers that skip
 * blanks and read one number.
 */
#include "views/range_convertors.h"

#include "foundation/member_type.h"
#include "foundation/vector.h"
#include "kwt/model/ienum.h"
#include "views/convertor_texts.h"
#include "views/enum_lookup.h"
#include "views/number_convertors.h"
#include "views/number_format.h"
#include "views/number_reader.h"

#include <string.h>

namespace {

typedef vector<unsigned int> Numbers;

// One number of a range: the unit reading, or strtoull in the base that must
// fit 32 bits and use the whole text. The empty text reads as 0.
bool readOneNumber(const char* text, uint32_t length, uint32_t base, bool units, uint32_t* value)
{
    if (units)
        return readUnitText(text, length, value);
    uint32_t end = 0;
    uint64_t n = readStrtoull(text, length, base, &end);
    if (end != length || n > 0xFFFFFFFFu)
        return false;
    *value = static_cast<uint32_t>(n);
    return true;
}

// Splits at the first "-", so "10-20" gives 10 and 20, and "7" gives 7 twice. An empty left part
// reads as 0, making "-5" the range 0 to 5, while an empty right part fails. The first number may
// already be written when the second fails, so callers read into a local pair.
bool readRange(const string& text, uint32_t base, bool units, NumberPair* range)
{
    uint32_t dash = text.find('-');
    if (dash == string::npos) {
        if (!readOneNumber(text.data(), text.length(), base, units, &range->first))
            return false;
        range->second = range->first;
        return true;
    }
    if (dash + 1 == text.length())
        return false;
    return readOneNumber(text.data(), dash, base, units, &range->first) &&
           readOneNumber(text.data() + dash + 1, text.length() - dash - 1, base, units, &range->second);
}

// Works on a NumberPair. In validate a maximum of 0 means no upper limit, and an end of 0 then
// stands for an open range.
class NumberRangeConvertor : public IConvertor {
public:
    NumberRangeConvertor(uint32_t b, uint32_t lo, uint32_t hi, bool u) : base(b), minimum(lo), maximum(hi), units(u) {}
    string format(const void* value) override
    {
        const NumberPair* r = static_cast<const NumberPair*>(value);
        string s = number(r->first);
        if (r->first != r->second)
            s += "-" + number(r->second);
        return s;
    }
    void parse(void* value, const string& text) override
    {
        NumberPair r;
        // Text that cannot be read leaves the stored range as it was.
        if (readRange(text, base, units, &r))
            *static_cast<NumberPair*>(value) = r;
    }
    bool validate(const string& text) override
    {
        NumberPair r;
        if (!readRange(text, base, units, &r))
            return false;
        // With a maximum of 0, "5-0" passes although its end is below its start. This lets the
        // default range, which ends in 0 there, pass after it has been formatted.
        bool ordered = r.first <= r.second || (maximum == 0 && r.second == 0);
        return ordered && r.first >= minimum && (maximum == 0 || r.second <= maximum);
    }
    bool hasValue(const void* value) override
    {
        const NumberPair* r = static_cast<const NumberPair*>(value);
        // The full range from minimum to maximum counts as no value; it is also what setDefault
        // stores.
        return r->first != minimum || r->second != maximum;
    }
    void setDefault(void* value) override
    {
        static_cast<NumberPair*>(value)->first = minimum;
        static_cast<NumberPair*>(value)->second = maximum;
    }
    string describe() override
    {
        string s("range");
        if (minimum == 0 && maximum == 0xFFFFFFFFu)
            return s;
        // The lower limit is written as an exclusive one: a minimum of 1 gives "range greater than
        // 0". A minimum of 0 has returned above, so the subtraction cannot wrap.
        if (maximum == 0xFFFFFFFFu)
            return s + " greater than " + integer2string(static_cast<int>(minimum - 1));
        return s + " in [" + integer2string(static_cast<int>(minimum)) + ";" +
               integer2string(static_cast<int>(maximum)) + "]";
    }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        return numPairLess(static_cast<const NumberPair*>(a), static_cast<const NumberPair*>(b));
    }

private:
    string number(uint32_t v) { return units ? unitText(v) : number2string(v, base); }
    uint32_t base, minimum, maximum;
    bool units;
};

// The storage layout of an integer range: callers hand over a pointer to two signed 32-bit
// numbers, start first.
struct IntPair {
    int32_t first;
    int32_t second;
};

// Uses ".." as separator because "-" is a sign here. In "-5..10" the dots are at 2, the first
// number is -5, and the second is read from 4 with end 2, which adds up to the length 6. A missing
// start reads as 0; a missing end fails.
bool readIntegerRange(const string& text, IntPair* r)
{
    uint32_t dots = text.find("..");
    uint32_t end = 0;
    if (dots == string::npos) {
        r->first = readStrtol(text.data(), text.length(), 10, &end);
        r->second = r->first;
        return end == text.length();
    }
    if (dots + 2 >= text.length())
        return false;
    r->first = readStrtol(text.data(), text.length(), 10, &end);
    // The first number is read from the whole text and stops by itself at the dot; any other
    // stopping character means stray text before the separator.
    if (end >= text.length() || text[end] != '.')
        return false;
    uint32_t from = dots + 2;
    r->second = readStrtol(text.data() + from, text.length() - from, 10, &end);
    return from + end == text.length();
}

class IntegerRangeConvertor : public IConvertor {
public:
    IntegerRangeConvertor(int32_t lo, int32_t hi) : minimum(lo), maximum(hi) {}
    string format(const void* value) override
    {
        const IntPair* r = static_cast<const IntPair*>(value);
        string s = integer2string(r->first);
        if (r->first != r->second)
            s += ".." + integer2string(r->second);
        return s;
    }
    void parse(void* value, const string& text) override
    {
        IntPair r;
        // Unlike the unsigned range, unreadable text overwrites the value, with 0 for both ends.
        // The pair may be half filled at this point, so both fields are set.
        if (!readIntegerRange(text, &r))
            r.first = r.second = 0;
        *static_cast<IntPair*>(value) = r;
    }
    bool validate(const string& text) override
    {
        IntPair r;
        // The order test together with the two outer limits also keeps the start below the maximum
        // and the end above the minimum.
        return readIntegerRange(text, &r) && r.first <= r.second && r.first >= minimum && r.second <= maximum;
    }
    bool hasValue(const void* value) override
    {
        const IntPair* r = static_cast<const IntPair*>(value);
        return r->first != minimum || r->second != maximum;
    }
    void setDefault(void* value) override
    {
        static_cast<IntPair*>(value)->first = minimum;
        static_cast<IntPair*>(value)->second = maximum;
    }
    string describe() override
    {
        string s("range");
        if (minimum == INT32_MIN && maximum == INT32_MAX)
            return s;
        // The subtraction is done unsigned, so it is defined for any minimum.
        if (maximum == INT32_MAX)
            return s + " greater than " + integer2string(static_cast<int>(static_cast<uint32_t>(minimum) - 1));
        return s + " in [" + integer2string(minimum) + ";" + integer2string(maximum) + "]";
    }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        const IntPair* x = static_cast<const IntPair*>(a);
        const IntPair* y = static_cast<const IntPair*>(b);
        return x->first != y->first ? x->first < y->first : x->second < y->second;
    }

private:
    int32_t minimum, maximum;
};

uint32_t skipBlanks(const string& text, uint32_t i)
{
    while (i < text.length() && isBlankChar(text[i]))
        ++i;
    return i;
}

// A number in the base at i: digits required, at most 32 bits.
bool readListNumber(const string& text, uint32_t& i, uint32_t base, uint32_t* value)
{
    uint32_t end = 0;
    uint64_t n = readStrtoull(text.data() + i, text.length() - i, base, &end);
    // An end of 0 means no digit was found, which the list readers treat as an error instead of a
    // 0. A negative number fails on the size: "-5" wraps to 18446744073709551611.
    if (end == 0 || n > 0xFFFFFFFFu)
        return false;
    // The end counts from i, so it is added. On failure i keeps its place.
    i += end;
    *value = static_cast<uint32_t>(n);
    return true;
}

// Reads numbers separated by commas, with blanks allowed around each. Empty text gives an empty
// list, and a comma after the last number is accepted, so "1, 2," gives 1 and 2. An empty item
// between commas fails. On failure the list keeps what was read so far, and the caller has to
// discard it.
bool readList(const string& text, uint32_t base, Numbers& list)
{
    list.clear();
    uint32_t i = 0;
    for (;;) {
        i = skipBlanks(text, i);
        if (i == text.length())
            return true;
        uint32_t v = 0;
        if (!readListNumber(text, i, base, &v))
            return false;
        list.add(v);
        i = skipBlanks(text, i);
        if (i == text.length())
            return true;
        if (text[i] != ',')
            return false;
        ++i;
    }
}

// Compares number by number, and a list that is the beginning of another sorts before it: 1,2
// comes before 1,2,0.
bool lessLists(const Numbers& x, const Numbers& y)
{
    for (uint32_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (x[i] != y[i])
            return x[i] < y[i];
    }
    return x.size() < y.size();
}

// Works on one vector of numbers, where the empty list is both the default and the lack of a
// value. The maximum is taken literally here: 0 allows only 0 and does not mean unlimited.
class NumberListConvertor : public IConvertor {
public:
    NumberListConvertor(uint32_t b, uint32_t lo, uint32_t hi) : base(b), minimum(lo), maximum(hi) {}
    string format(const void* value) override
    {
        const Numbers& list = *static_cast<const Numbers*>(value);
        string s;
        for (uint32_t i = 0; i < list.size(); ++i) {
            if (i)
                s += ',';
            s += number2string(list[i], base);
        }
        return s;
    }
    void parse(void* value, const string& text) override
    {
        Numbers& list = *static_cast<Numbers*>(value);
        // Drops the numbers read before the error, so that a bad text does not leave half a list
        // behind.
        if (!readList(text, base, list))
            list.clear();
    }
    bool validate(const string& text) override
    {
        Numbers list;
        if (!readList(text, base, list))
            return false;
        for (uint32_t i = 0; i < list.size(); ++i) {
            if (list[i] < minimum || list[i] > maximum)
                return false;
        }
        return true;
    }
    bool hasValue(const void* value) override { return !static_cast<const Numbers*>(value)->empty(); }
    void setDefault(void* value) override { static_cast<Numbers*>(value)->clear(); }
    string describe() override { return string("list of numbers"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        return lessLists(*static_cast<const Numbers*>(a), *static_cast<const Numbers*>(b));
    }

private:
    uint32_t base, minimum, maximum;
};

// Works on two adjacent vectors: starts in the first, ends in the second, matched by index.
// Reading keeps both the same length; format, hasValue and less also cope with missing ends. With
// an enumeration, a name can stand for a single number. Equal default start and end mean that
// there is no default range.
class NumberRangeListConvertor : public IConvertor {
public:
    NumberRangeListConvertor(uint32_t b, uint32_t lo, uint32_t hi, uint32_t ds, uint32_t de, IEnum* e)
        : base(b), minimum(lo), maximum(hi), defaultStart(ds), defaultEnd(de), names(e)
    {
    }
    string format(const void* value) override
    {
        const Numbers* lists = static_cast<const Numbers*>(value);
        string s;
        string name;
        for (uint32_t i = 0; i < lists[0].size(); ++i) {
            if (i)
                s += ',';
            uint32_t start = lists[0][i];
            if (names && names->name(start, &name)) {
                s += name;
                continue;
            }
            s += number2string(start, base);
            // A missing end or one equal to the start is written as a single number, so 4 to 4
            // becomes "4" and reads back as the same range.
            if (i < lists[1].size() && lists[1][i] != start)
                s += "-" + number2string(lists[1][i], base);
        }
        return s;
    }
    void parse(void* value, const string& text) override
    {
        Numbers* lists = static_cast<Numbers*>(value);
        // Both vectors are cleared together, since a start without its end would break the
        // matching by index.
        if (!read(text, lists[0], lists[1])) {
            lists[0].clear();
            lists[1].clear();
        }
    }
    bool validate(const string& text) override
    {
        Numbers starts, ends;
        if (!read(text, starts, ends))
            return false;
        for (uint32_t i = 0; i < starts.size(); ++i) {
            // The ends can be indexed by the starts' count because read adds to both lists in
            // pairs. It also rejects descending ranges, so the order needs no test here.
            if (starts[i] < minimum || starts[i] > maximum || ends[i] < minimum || ends[i] > maximum)
                return false;
        }
        return true;
    }
    bool hasValue(const void* value) override
    {
        const Numbers* lists = static_cast<const Numbers*>(value);
        // No range is no value and several always are one. A single range counts unless its end is
        // missing or it equals the default range.
        if (lists[0].size() != 1)
            return lists[0].size() > 1;
        if (lists[1].empty())
            return false;
        if (defaultStart == defaultEnd)
            return true;
        return lists[0][0] != defaultStart || lists[1][0] != defaultEnd;
    }
    void setDefault(void* value) override
    {
        Numbers* lists = static_cast<Numbers*>(value);
        lists[0].clear();
        lists[1].clear();
        // With equal defaults the value stays empty, which hasValue then reports as no value.
        if (defaultStart != defaultEnd) {
            lists[0].add(defaultStart);
            lists[1].add(defaultEnd);
        }
    }
    string describe() override { return string("list of ranges"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        const Numbers* x = static_cast<const Numbers*>(a);
        const Numbers* y = static_cast<const Numbers*>(b);
        for (uint32_t i = 0; i < x[0].size() && i < y[0].size(); ++i) {
            if (x[0][i] != y[0][i])
                return x[0][i] < y[0][i];
            bool xEnd = i < x[1].size();
            bool yEnd = i < y[1].size();
            // At equal starts, the range without an end sorts first.
            if (xEnd != yEnd)
                return !xEnd;
            if (xEnd && x[1][i] != y[1][i])
                return x[1][i] < y[1][i];
        }
        return x[0].size() < y[0].size();
    }

private:
    // A name of the enumeration at i, followed by the end, "," or a blank.
    bool readName(const string& text, uint32_t& i, const Numbers& values, uint32_t* value)
    {
        string name;
        // Names are tried in the order the enumeration lists its values, and the first that fits
        // wins. Nameless values are skipped, as an empty name would match anywhere without moving
        // i.
        for (uint32_t v = 0; v < values.size(); ++v) {
            if (!names->name(values[v], &name) || name.empty())
                continue;
            uint32_t end = i + name.length();
            // The length is tested first, so the comparison stays inside the text.
            if (end > text.length() || memcmp(text.data() + i, name.data(), name.length()) != 0)
                continue;
            // The character behind the name must end the item; otherwise a short name would match
            // the beginning of a longer one and hide it.
            if (end < text.length() && text[end] != ',' && !isBlankChar(text[end]))
                continue;
            i = end;
            *value = values[v];
            return true;
        }
        return false;
    }
    // Reads items separated by commas, each a name, a number or a range. "1-5, 9" gives starts 1
    // and 9 with ends 5 and 9. Empty text and a trailing comma are accepted. On failure the lists
    // hold the items before the error, still in pairs, and parse clears them.
    bool read(const string& text, Numbers& starts, Numbers& ends)
    {
        Numbers values;
        if (names)
            names->values(values);
        starts.clear();
        ends.clear();
        uint32_t i = 0;
        for (;;) {
            i = skipBlanks(text, i);
            if (i == text.length())
                return true;
            uint32_t start = 0;
            // Names go before numbers, so a name that begins with a digit is still recognised. A
            // name is stored as a range of one number and cannot be followed by "-".
            if (names && readName(text, i, values, &start)) {
                starts.add(start);
                ends.add(start);
                i = skipBlanks(text, i);
                if (i == text.length())
                    return true;
                if (text[i] != ',')
                    return false;
                ++i;
                continue;
            }
            if (!readListNumber(text, i, base, &start))
                return false;
            // Without a "-" the range ends where it starts.
            uint32_t end = start;
            i = skipBlanks(text, i);
            if (i < text.length() && text[i] == '-') {
                i = skipBlanks(text, i + 1);
                // A descending range such as "5-3" fails here. Blanks around the dash are skipped,
                // so "1 - 5" reads like "1-5".
                if (!readListNumber(text, i, base, &end) || end < start)
                    return false;
                i = skipBlanks(text, i);
            }
            // Added only once the whole range has been read, so a bad end leaves no start without
            // a partner.
            starts.add(start);
            ends.add(end);
            if (i == text.length())
                return true;
            if (text[i] != ',')
                return false;
            ++i;
        }
    }
    uint32_t base, minimum, maximum, defaultStart, defaultEnd;
    Reference<IEnum> names;
};

} // namespace

IConvertor* numberRangeConvertor(unsigned int base, unsigned int minimum, unsigned int maximum, bool unitSuffixes)
{
    return new NumberRangeConvertor(base, minimum, maximum, unitSuffixes);
}

// The value behind the returned convertor is two signed 32-bit numbers in a row, start then end,
// and not the unsigned pair of numberRangeConvertor.
IConvertor* integerRangeConvertor(int minimum, int maximum) { return new IntegerRangeConvertor(minimum, maximum); }

IConvertor* numberListConvertor(unsigned int base, unsigned int minimum, unsigned int maximum)
{
    return new NumberListConvertor(base, minimum, maximum);
}

// The names may be null, and then items are read and written as plain numbers. The value has to be
// an array of two vectors.
IConvertor* numberRangeListConvertor(unsigned int base, unsigned int minimum, unsigned int maximum,
                                     unsigned int defaultStart, unsigned int defaultEnd, IEnum* names)
{
    return new NumberRangeListConvertor(base, minimum, maximum, defaultStart, defaultEnd, names);
}
