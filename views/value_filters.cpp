// Filters over numbers, ranges, texts, bit sets and yes/no values.
#include "views/filter_factories.h"

#include "kwt/model/ienum.h"
#include "kwt/model/static_enum.h"
#include "views/calendar.h"
#include "views/device_clock.h"
#include "views/enum_lookup.h"
#include "views/held_member.h"
#include "views/number_reader.h"

#include <initializer_list>

namespace {

// The literal codes that the listOperators methods pass here are the numbers of the FILTER_
// constants. Codes already in the list stay.
void appendCodes(vector<unsigned int>& codes, std::initializer_list<unsigned int> list)
{
    for (unsigned int c : list)
        codes.add(c);
}

// T settles how the stored bits compare: 0xFFFFFFFF is below 1 as int32_t but above it as
// uint32_t. An operator without a case here, such as FILTER_CONTAINS, fails every record.
template <class T> bool compareNumbers(unsigned int op, T x, T v)
{
    switch (op) {
    case FILTER_IS: return x == v;
    case FILTER_IS_NOT: return x != v;
    case FILTER_LESS: return x < v;
    case FILTER_LESS_OR_EQUAL: return x <= v;
    case FILTER_GREATER: return x > v;
    case FILTER_GREATER_OR_EQUAL: return x >= v;
    default: return false;
    }
}

// x at the member compared with the operand; the age kind compares the
// distance to the device's now instead.
template <class T> class NumberPredicate : public FilterPredicate {
public:
    NumberPredicate(const member& m, unsigned int o, T v, bool a) : at(m), op(o), operand(v), age(a) {}
    bool test(const void* record) override
    {
        T x = *at.at<T>(record);
        if (age) {
            uint64_t now = deviceTime();
            uint64_t stamp = static_cast<uint64_t>(x);
            // Taking the smaller from the larger avoids a wrap below zero and treats stamps ahead
            // of the clock like past ones: with now at 1000, stamps 940 and 1060 both give 60.
            x = static_cast<T>(static_cast<uint32_t>(now >= stamp ? now - stamp : stamp - now));
        }
        return compareNumbers(op, x, operand);
    }

private:
    HeldMember at;
    unsigned int op;
    T operand;
    bool age;
};

// The kind decides both how the operand text is read and which type the predicate loads from the
// record: int32_t for INTEGER_KIND and FIXED_KIND, uint64_t for BIG_KIND, uint32_t for the rest.
// It must therefore match the width and sign of the field.
enum NumberKind { NUMBER_KIND, INTEGER_KIND, BIG_KIND, FIXED_KIND, INTERVAL_KIND, AGE_KIND };

// Parses the operand once in makePredicate, so that testing a record only loads and compares. An
// operand that cannot be read gives null; the operator is not checked here but in compareNumbers.
class NumberFilterFactory : public FilterFactory {
public:
    NumberFilterFactory(const member& m, NumberKind k, uint32_t b, IEnum* e) : at(m), kind(k), base(b), names(e) {}
    void listOperators(vector<unsigned int>& codes) override { appendCodes(codes, {2, 3, 6, 7, 8, 9}); }
    IEnum* operandEnum() override { return names; }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        switch (kind) {
        case INTEGER_KIND: {
            int64_t v = 0;
            // The range is checked while v still has 64 bits; after the cast, 2147483648 would
            // have become a negative number instead of being refused.
            if (text.empty() || !readWholeI64(text, &v) || v < INT32_MIN || v > INT32_MAX)
                return nullptr;
            return new NumberPredicate<int32_t>(at.get(), op, static_cast<int32_t>(v), false);
        }
        case BIG_KIND: {
            uint64_t v = 0;
            if (!readBigOperand(text, &v))
                return nullptr;
            return new NumberPredicate<uint64_t>(at.get(), op, v, false);
        }
        case FIXED_KIND: {
            int32_t v = 0;
            if (!readScaledDecimal(text.data(), text.length(), base, &v))
                return nullptr;
            return new NumberPredicate<int32_t>(at.get(), op, v, false);
        }
        case INTERVAL_KIND:
        case AGE_KIND: {
            unsigned int v = 0;
            // An age operand is read with unit 1 whatever base holds, since test() compares it
            // with the plain difference of two stamps. An interval operand uses base, the units
            // per second given to intervalFilterFactory.
            if (!readInterval(text, &v, kind == AGE_KIND ? 1 : base))
                return nullptr;
            return new NumberPredicate<uint32_t>(at.get(), op, v, kind == AGE_KIND);
        }
        default: {
            uint32_t v = 0;
            if (!readNumberOperand(text, &v))
                return nullptr;
            return new NumberPredicate<uint32_t>(at.get(), op, v, false);
        }
        }
    }

private:
    // Names go first, so that an operand taken from operandEnum() resolves to its value; text that
    // is no name falls through to the number readers.
    bool readNumberOperand(const string& text, uint32_t* value)
    {
        unsigned int named = 0;
        if (names && string2enum(text, names, &named)) {
            *value = named;
            return true;
        }
        // Base 10 accepts what readUnitText accepts. Other bases take a whole number, read into 64
        // bits so that anything above 0xFFFFFFFF is refused and not truncated.
        if (base == 10)
            return readUnitText(text.data(), text.length(), value);
        uint64_t v = 0;
        if (text.empty() || !readWholeU64(text, base, &v) || v > 0xFFFFFFFFu)
            return false;
        *value = static_cast<uint32_t>(v);
        return true;
    }
    // Digits with an optional K, M or G; a lone suffix reads as 0.
    static bool readBigOperand(const string& text, uint64_t* value)
    {
        if (text.empty())
            return false;
        uint32_t digits = text.length();
        uint64_t multiplier = 1;
        switch (lowerChar(text[digits - 1])) {
        case 'k': multiplier = 1000u; break;
        case 'm': multiplier = 1000000u; break;
        case 'g': multiplier = 1000000000u; break;
        default: break;
        }
        // The suffix comes off before the digits are read: "25k" leaves 2 digits, v becomes 25 and
        // the result 25000.
        if (multiplier != 1)
            --digits;
        uint64_t v = 0;
        if (digits && !readDigits64(text.data(), digits, &v))
            return false;
        *value = v * multiplier;
        return true;
    }
    HeldMember at;
    NumberKind kind;
    // Holds the number base for NUMBER_KIND, the scale for FIXED_KIND and the units per second for
    // INTERVAL_KIND; the other kinds do not use it.
    uint32_t base;
    Reference<IEnum> names;
};

// Compares the operand with a pair stored as two adjacent T values, low end first. The order
// operators look at the end that makes the whole range qualify: for 10 to 20, "less than 25"
// passes because 20 is below 25, while "greater than 15" fails because 10 is not above 15.
template <class T> class RangePredicate : public FilterPredicate {
public:
    RangePredicate(const member& m, unsigned int o, T v) : at(m), op(o), operand(v) {}
    bool test(const void* record) override
    {
        const T* range = at.at<T>(record);
        T lo = range[0], hi = range[1], v = operand;
        switch (op) {
        case FILTER_CONTAINS: return lo <= v && v <= hi;
        case FILTER_CONTAINS_NOT: return v < lo || v > hi;
        case FILTER_IS: return lo == v;
        case FILTER_LESS: return hi < v;
        case FILTER_LESS_OR_EQUAL: return hi <= v;
        case FILTER_GREATER: return lo > v;
        case FILTER_GREATER_OR_EQUAL: return lo >= v;
        default: return false;
        }
    }

private:
    HeldMember at;
    unsigned int op;
    T operand;
};

class RangeFilterFactory : public FilterFactory {
public:
    RangeFilterFactory(const member& m, bool s) : at(m), isSigned(s) {}
    void listOperators(vector<unsigned int>& codes) override { appendCodes(codes, {2, 0, 1, 6, 7, 8, 9}); }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        uint32_t end = 0;
        // An empty text would leave end at 0, equal to its length, and slip through the whole-text
        // check below as a number.
        if (text.empty())
            return nullptr;
        if (isSigned) {
            int32_t v = readStrtol(text.data(), text.length(), 10, &end);
            // The whole text must be used up: in "12x" reading stops at 2, which is not the length
            // 3, so there is no predicate.
            return end == text.length() ? new RangePredicate<int32_t>(at.get(), op, v) : nullptr;
        }
        uint32_t v = readStrtoul(text.data(), text.length(), 10, &end);
        return end == text.length() ? new RangePredicate<uint32_t>(at.get(), op, v) : nullptr;
    }

private:
    HeldMember at;
    bool isSigned;
};

string lowered(const string& text)
{
    string s(text);
    for (uint32_t i = 0; i < s.length(); ++i)
        s[i] = lowerChar(s[i]);
    return s;
}

enum TextKind { STRING_TEXT, RAW_TEXT, ENUM_TEXT };

// Compares text without regard to case: the operand is lowered once in the constructor, the
// record's text on each test. The kind says where that text comes from: a string in the record,
// the convertor's output, or the enumeration's name for a stored number.
class TextPredicate : public FilterPredicate {
public:
    TextPredicate(const member& m, unsigned int o, const string& operand, TextKind k, IConvertor* c, IEnum* e)
        : at(m), op(o), lowOperand(lowered(operand)), kind(k), convertor(c), names(e)
    {
    }
    bool test(const void* record) override
    {
        string text;
        switch (kind) {
        case STRING_TEXT: text = *at.at<string>(record); break;
        case RAW_TEXT: text = convertor->format(at.at<void>(record)); break;
        case ENUM_TEXT:
            // A number without a name, or a missing enumeration, leaves no text to compare, so the
            // negative operators pass and the positive ones fail.
            if (!names || !names->name(*at.at<uint32_t>(record), &text))
                return isNegativeOperator(op);
            break;
        }
        text = lowered(text);
        bool positive = op == FILTER_CONTAINS || op == FILTER_CONTAINS_NOT ? text.find(lowOperand) != string::npos
                                                                           : text == lowOperand;
        return isNegativeOperator(op) ? !positive : positive;
    }

private:
    HeldMember at;
    unsigned int op;
    string lowOperand;
    TextKind kind;
    Reference<IConvertor> convertor;
    Reference<IEnum> names;
};

class TextFilterFactory : public FilterFactory {
public:
    TextFilterFactory(const member& m, TextKind k, IConvertor* c, IEnum* e) : at(m), kind(k), convertor(c), names(e) {}
    void listOperators(vector<unsigned int>& codes) override { appendCodes(codes, {0, 1, 2, 3}); }
    IEnum* operandEnum() override { return names; }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        if (op > FILTER_IS_NOT)
            return nullptr;
        return new TextPredicate(at.get(), op, text, kind, convertor, names);
    }

private:
    HeldMember at;
    TextKind kind;
    Reference<IConvertor> convertor;
    Reference<IEnum> names;
};

class BitPredicate : public FilterPredicate {
public:
    BitPredicate(const member& m, uint32_t b, bool n) : at(m), mask(b), negate(n) {}
    bool test(const void* record) override { return ((*at.at<uint32_t>(record) & mask) != 0) != negate; }

private:
    HeldMember at;
    uint32_t mask;
    bool negate;
};

class SetFilterFactory : public FilterFactory {
public:
    SetFilterFactory(const member& m, IEnum* e) : at(m), names(e) {}
    void listOperators(vector<unsigned int>& codes) override { appendCodes(codes, {0, 1}); }
    IEnum* operandEnum() override { return names; }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        unsigned int v = 0;
        if ((op != FILTER_CONTAINS && op != FILTER_CONTAINS_NOT) || !string2enum(text, names, &v))
            return nullptr;
        // The enumeration's value is a bit number, not a mask: 3 gives 0x8. The remainder keeps
        // the shift below 32, beyond which it is undefined, so 35 also tests bit 3.
        return new BitPredicate(at.get(), 1u << (v % 32), op == FILTER_CONTAINS_NOT);
    }

private:
    HeldMember at;
    Reference<IEnum> names;
};

const MapEntry YES_NO[] = {{0, "no"}, {1, "yes"}, {0, nullptr}};

// "yes"/"true" and "no"/"false", nothing else.
bool readYesNo(const string& text, bool* yes)
{
    if (text == "yes" || text == "true") {
        *yes = true;
        return true;
    }
    if (text == "no" || text == "false") {
        *yes = false;
        return true;
    }
    return false;
}

// Serves two layouts: a flag is a uint32_t that counts as yes when it equals number, while a plain
// bool is one byte whose sense number may invert.
class BoolPredicate : public FilterPredicate {
public:
    BoolPredicate(const member& m, bool flag, uint32_t n, bool y) : at(m), isFlag(flag), number(n), yes(y) {}
    bool test(const void* record) override
    {
        if (isFlag)
            return (*at.at<uint32_t>(record) == number) == yes;
        // A non-zero number turns the wanted byte around: "yes" then looks for 0 and "no" for 1.
        return *at.at<uint8_t>(record) == static_cast<uint8_t>(yes ^ (number != 0));
    }

private:
    HeldMember at;
    bool isFlag;
    uint32_t number; // the flag's number, or the invert flag
    bool yes;
};

class YesNoFilterFactory : public FilterFactory {
public:
    YesNoFilterFactory(const member& m, bool flag, uint32_t n) : at(m), isFlag(flag), number(n) {}
    void listOperators(vector<unsigned int>& codes) override { codes.add(FILTER_IS); }
    // A new enumeration on every call; the caller keeps it.
    IEnum* operandEnum() override { return createEnum(YES_NO); }
    // The operator is ignored, as FILTER_IS is the only one listed; the operand "no" does the work
    // of a negative operator.
    FilterPredicate* makePredicate(unsigned int, const string& text) override
    {
        bool yes = false;
        // Plain bools accept any letter case, so "Yes" works; a number flag takes only the exact
        // lower-case words.
        if (!readYesNo(isFlag ? text : lowered(text), &yes))
            return nullptr;
        return new BoolPredicate(at.get(), isFlag, number, yes);
    }

private:
    HeldMember at;
    bool isFlag;
    uint32_t number;
};

} // namespace

FilterFactory* numberFilterFactory(const member& m, unsigned int base, IEnum* names)
{
    return new NumberFilterFactory(m, NUMBER_KIND, base, names);
}

FilterFactory* integerFilterFactory(const member& m) { return new NumberFilterFactory(m, INTEGER_KIND, 10, nullptr); }

FilterFactory* bigNumberFilterFactory(const member& m) { return new NumberFilterFactory(m, BIG_KIND, 10, nullptr); }

FilterFactory* fixedPointFilterFactory(const member& m, unsigned int scale)
{
    return new NumberFilterFactory(m, FIXED_KIND, scale, nullptr);
}

FilterFactory* intervalFilterFactory(const member& m, unsigned int unitsPerSecond)
{
    return new NumberFilterFactory(m, INTERVAL_KIND, unitsPerSecond, nullptr);
}

FilterFactory* ageFilterFactory(const member& m) { return new NumberFilterFactory(m, AGE_KIND, 1, nullptr); }

FilterFactory* rangeFilterFactory(const member& m) { return new RangeFilterFactory(m, false); }

FilterFactory* integerRangeFilterFactory(const member& m) { return new RangeFilterFactory(m, true); }

// The names only supply operandEnum(); the test reads the string from the record itself.
FilterFactory* stringFilterFactory(const member& m, IEnum* names)
{
    return new TextFilterFactory(m, STRING_TEXT, nullptr, names);
}

FilterFactory* rawFilterFactory(const member& m, IConvertor* convertor, IEnum* names)
{
    return new TextFilterFactory(m, RAW_TEXT, convertor, names);
}

FilterFactory* enumFilterFactory(const member& m, IEnum* names)
{
    return new TextFilterFactory(m, ENUM_TEXT, nullptr, names);
}

FilterFactory* setFilterFactory(const member& m, IEnum* names) { return new SetFilterFactory(m, names); }

FilterFactory* boolFilterFactory(const member& m, bool invert)
{
    return new YesNoFilterFactory(m, false, invert ? 1 : 0);
}

FilterFactory* numFlagFilterFactory(const member& m, unsigned int flag)
{
    return new YesNoFilterFactory(m, true, flag);
}
