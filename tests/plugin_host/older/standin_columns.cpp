// The older stand-in's table columns over the plug-in's row objects: each
// reads its member at the row's offset in the support library's layouts.
// A ratio's bar is (value - lower) / (upper - lower), clamped to the cell;
// bounds that leave no span (upper at or below lower, as a strength tab's
// 100..100) draw an empty bar and divide by nothing.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "plugins/host_older/older_columns.h"
#include "plugins/host_older/older_launcher.h"
#include "plugins/host_older/older_base.h"

// Turns a row object into the cell texts and bar lengths of a table. Column keeps a member
// description and reads the row at its offset, and subclasses format what they find there.
// PostfixColumn, TestedColumn and ConvertorColumn read no member themselves but pass the whole row
// to an object they hold a reference on. Bars are in thousandths of the cell, with -1 from columns
// that have none. The factory functions at the end return new columns with no references, so the
// first acquire is the caller's.
WAVOR2_BEGIN

namespace {

class Column : public Counted<IColumn> {
public:
    explicit Column(const member& m) : m(m) {}
    int barPerMille(const void*) override { return -1; }

protected:
    const char* at(const void* row) const { return static_cast<const char*>(row) + m.offset; }
    // Copies the bytes instead of casting the pointer, so the read does not depend on the member's
    // alignment or declared type. The member must be at least four bytes wide.
    uint32_t u32(const void* row) const
    {
        uint32_t v;
        memcpy(&v, at(row), sizeof v);
        return v;
    }
    int32_t i32(const void* row) const { return static_cast<int32_t>(u32(row)); }

private:
    member m;
};

// The format must take exactly one long long sized argument. A 64-bit number has at most 20
// digits, so with a sign and the terminator it fits the 32 bytes.
string printed(const char* format, long long value)
{
    char text[32];
    snprintf(text, sizeof text, format, value);
    return string(text);
}

class TextColumn : public Column {
public:
    using Column::Column;
    string cellText(const void* row) override { return *reinterpret_cast<const string*>(at(row)); }
};

class NumberColumn : public Column {
public:
    // Only base 16 selects hexadecimal, in lower case and without a prefix (255 gives "ff"); any
    // other base prints decimal. With optional set, a value of 0 leaves the cell empty.
    NumberColumn(const member& m, unsigned int base, bool optional = false)
        : Column(m), hex(base == 16), optional(optional)
    {
    }
    string cellText(const void* row) override
    {
        return optional && !u32(row) ? string() : printed(hex ? "%llx" : "%llu", u32(row));
    }

private:
    bool hex;
    bool optional;
};

class BitrateColumn : public Column {
public:
    using Column::Column;
    // The units are powers of 1000: 999 gives "999bps", 1500 gives "1.5kbps" and 2500000 gives
    // "2.5Mbps".
    string cellText(const void* row) override
    {
        uint32_t bps = u32(row);
        char text[32];
        if (bps < 1000)
            snprintf(text, sizeof text, "%ubps", static_cast<unsigned int>(bps));
        else if (bps < 1000000)
            snprintf(text, sizeof text, "%.1fkbps", bps / 1000.0);
        else
            snprintf(text, sizeof text, "%.1fMbps", bps / 1000000.0);
        return string(text);
    }
};

class IntegerColumn : public Column {
public:
    using Column::Column;
    string cellText(const void* row) override { return printed("%lld", i32(row)); }
};

class EnumColumn : public Column {
public:
    EnumColumn(const member& m, IEnum* names) : Column(m), names(names)
    {
        if (names)
            names->acquire();
    }
    ~EnumColumn() override
    {
        if (names)
            names->release();
    }
    string cellText(const void* row) override
    {
        string name;
        // A value the enumeration does not know still shows, as its decimal number, and so does
        // every value when there is no enumeration.
        if (names && names->getName(u32(row), name))
            return name;
        return printed("%llu", u32(row));
    }

private:
    IEnum* names;
};

// The value over the divisor, with as many decimals as the divisor has
// factors of ten (10: one, 100: two).
string fixedPoint(long long v, unsigned int divisor)
{
    // Divisors 0 and 1 both print the plain number, which also keeps 0 out of the divisions below.
    if (divisor <= 1)
        return printed("%lld", v);
    int places = 0;
    for (unsigned long long d = divisor; d >= 10 && d % 10 == 0; d /= 10)
        ++places;
    // Negates in unsigned arithmetic, since the most negative value has no positive signed
    // counterpart. The sign is printed apart because a whole part of 0 would lose it: -5 over 100
    // has whole 0 and rest 5, padded to two places, and gives "-0.05".
    unsigned long long magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v) : v;
    unsigned long long whole = magnitude / divisor, rest = magnitude % divisor;
    char text[48];
    if (places == 0)
        snprintf(text, sizeof text, "%s%llu", v < 0 ? "-" : "", whole);
    else
        snprintf(text, sizeof text, "%s%llu.%0*llu", v < 0 ? "-" : "", whole, places, rest);
    return string(text);
}

class RatioColumn : public Column {
public:
    RatioColumn(const member& m, unsigned int divisor, int lower, int upper)
        : Column(m), divisor(divisor ? divisor : 1), lower(lower), upper(upper)
    {
    }
    string cellText(const void* row) override { return fixedPoint(i32(row), divisor); }
    // The bounds are compared with the raw member, not with the divided number that cellText
    // shows. With bounds 0 and 200, a raw 25 gives 25 * 1000 / 200 = 125; values at or beyond a
    // bound give 0 or 1000.
    int barPerMille(const void* row) override
    {
        // 64-bit differences: neither the span nor the offset can wrap.
        long long span = static_cast<long long>(upper) - lower;
        long long offset = static_cast<long long>(i32(row)) - lower;
        if (span <= 0 || offset <= 0)
            return 0;
        if (offset >= span)
            return 1000;
        return static_cast<int>(offset * 1000 / span);
    }

private:
    unsigned int divisor;
    int lower, upper;
};

class PostfixColumn : public Column {
public:
    // The base gets an empty member because this column reads nothing from the row; the inner
    // column applies its own offset to the same row pointer.
    PostfixColumn(IColumn* inner, const char* postfix) : Column(member{0, nullptr}), inner(inner), postfix(postfix)
    {
        if (inner)
            inner->acquire();
    }
    ~PostfixColumn() override
    {
        if (inner)
            inner->release();
    }
    string cellText(const void* row) override
    {
        string text = inner ? inner->cellText(row) : string();
        // The postfix is added even when the inner text is empty. To blank the whole cell, the
        // test must wrap this column, as TestedColumn can.
        text += postfix;
        return text;
    }
    int barPerMille(const void* row) override { return inner ? inner->barPerMille(row) : -1; }

private:
    IColumn* inner;
    string postfix;
};

class MacColumn : public Column {
public:
    MacColumn(const member& m, bool optional) : Column(m), optional(optional) {}
    string cellText(const void* row) override
    {
        const byte_vector& address = *reinterpret_cast<const byte_vector*>(at(row));
        // Only the optional form turns an empty address into an empty cell; the plain form hands
        // it to macAddress2string like any other.
        if (optional && address.empty())
            return string();
        return macAddress2string(address);
    }

private:
    bool optional;
};

class BooleanColumn : public Column {
public:
    using Column::Column;
    string cellText(const void* row) override { return string(*at(row) ? "yes" : "no"); }
};

class FixedPointColumn : public Column {
public:
    FixedPointColumn(const member& m, unsigned int divisor, bool optional)
        : Column(m), divisor(divisor), optional(optional)
    {
    }
    string cellText(const void* row) override
    {
        // Here 0 is an ordinary value and is printed; only OPT_COLUMN_ABSENT blanks the cell. The
        // member is read unsigned, unlike RatioColumn's.
        return optional && u32(row) == OPT_COLUMN_ABSENT ? string() : fixedPoint(u32(row), divisor);
    }

private:
    unsigned int divisor;
    bool optional;
};

class IntervalColumn : public Column {
public:
    IntervalColumn(const member& m, unsigned int unit) : Column(m), unit(unit ? unit : 1) {}
    string cellText(const void* row) override
    {
        // The unit is the number of ticks in a second, and part seconds are dropped. With unit
        // 100, a raw 9000000 is 90000 seconds: one day and 3600 seconds, shown as "1d 01:00:00".
        // Without full days the day part is left out.
        unsigned long long seconds = u32(row) / unit;
        unsigned long long days = seconds / 86400;
        seconds %= 86400;
        char text[48];
        snprintf(text, sizeof text, "%02llu:%02llu:%02llu", seconds / 3600, seconds / 60 % 60, seconds % 60);
        return days ? printed("%lldd ", static_cast<long long>(days)) + text : string(text);
    }

private:
    unsigned int unit;
};

// Holds a counted object the column was given.
template <class T> class Holding {
public:
    explicit Holding(T* object) : object(object)
    {
        if (object)
            object->acquire();
    }
    ~Holding()
    {
        if (object)
            object->release();
    }
    T* get() const { return object; }

private:
    // Copying is ruled out because a copied holder would release a reference it never acquired.
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    T* object;
};

class SetColumn : public Column {
public:
    SetColumn(const member& m, IEnum* names) : Column(m), names(names) {}
    string cellText(const void* row) override
    {
        uint32_t bits = u32(row);
        string text;
        // The enumeration is asked for the bit's position, not its mask. A value of 5 looks up 0
        // and 2, and shows "0,2" if neither has a name; a value of 0 gives an empty text.
        for (unsigned int bit = 0; bit < 32; ++bit) {
            if (!(bits & (1u << bit)))
                continue;
            string name;
            if (!names.get() || !names.get()->getName(bit, name))
                name = printed("%lld", bit);
            if (!text.empty())
                text += ",";
            text += name;
        }
        return text;
    }

private:
    Holding<IEnum> names;
};

class TestedColumn : public Column {
public:
    TestedColumn(IColumn* inner, RowTest test) : Column(member{0, nullptr}), inner(inner), test(test) {}
    string cellText(const void* row) override { return shown(row) ? inner.get()->cellText(row) : string(); }
    int barPerMille(const void* row) override { return shown(row) ? inner.get()->barPerMille(row) : -1; }

private:
    // The row pointer is cast straight from void to IObject, so it must be the address of the
    // row's IObject part. A null test shows every row; a null inner column shows none, which lets
    // the callers use inner without a check.
    bool shown(const void* row) const
    {
        return inner.get() && (!test || test(static_cast<IObject*>(const_cast<void*>(row))));
    }
    Holding<IColumn> inner;
    RowTest test;
};

class ConvertorColumn : public Column {
public:
    explicit ConvertorColumn(IConvertor* convertor) : Column(member{0, nullptr}), convertor(convertor) {}
    string cellText(const void* row) override
    {
        IConvertor* c = convertor.get();
        return c && c->isSet(row) ? c->format(row) : string();
    }

private:
    Holding<IConvertor> convertor;
};

class OptionalIntegerColumn : public Column {
public:
    OptionalIntegerColumn(const member& m, int none) : Column(m), none(none) {}
    // Only the given none value blanks the cell, so 0 is shown unless none is itself 0.
    string cellText(const void* row) override { return i32(row) == none ? string() : printed("%lld", i32(row)); }

private:
    int none;
};

} // namespace

IColumn* colString(const member& m) { return new TextColumn(m); }
IColumn* colNumber(const member& m, unsigned int base) { return new NumberColumn(m, base); }
IColumn* colInteger(const member& m) { return new IntegerColumn(m); }
IColumn* colEnum(const member& m, IEnum* names) { return new EnumColumn(m, names); }
IColumn* colRatio(const member& m, unsigned int divisor, int lower, int upper)
{
    return new RatioColumn(m, divisor, lower, upper);
}
IColumn* colPostfix(IColumn* column, const char* postfix) { return new PostfixColumn(column, postfix ? postfix : ""); }
IColumn* colMACAddress(const member& m) { return new MacColumn(m, false); }
IColumn* colBoolean(const member& m) { return new BooleanColumn(m); }
IColumn* colFixedPoint(const member& m, unsigned int divisor) { return new FixedPointColumn(m, divisor, false); }
IColumn* colInterval(const member& m, unsigned int unit) { return new IntervalColumn(m, unit); }
IColumn* colSet(const member& m, IEnum* names) { return new SetColumn(m, names); }
IColumn* optCol(IColumn* column, RowTest test) { return new TestedColumn(column, test); }
IColumn* optColText(IConvertor* convertor) { return new ConvertorColumn(convertor); }
IColumn* optColInteger(const member& m, int none) { return new OptionalIntegerColumn(m, none); }
IColumn* optColMACAddress(const member& m) { return new MacColumn(m, true); }
IColumn* optColNumber(const member& m, unsigned int base) { return new NumberColumn(m, base, true); }
IColumn* colBitrate(const member& m) { return new BitrateColumn(m); }
IColumn* optColFixedPoint(const member& m, unsigned int divisor) { return new FixedPointColumn(m, divisor, true); }

WAVOR2_END
