/*
 * Turns stored integers into text and text back into integers, with a convertor class for each
 * notation: plain, signed, k/M/G units, fixed point and display-only digit groups. Values arrive
 * as untyped pointers, so the convertor must match the width and sign of the field. In the
 * editable classes parse stores a number while validate only judges the text; where limits are
 * enforced, validate does it and parse does not. Categories sort values into buckets numbered by
 * their upper bound. No convertor changes after construction, so none offers a notifier.
 */
#include "views/number_convertors.h"

#include "views/convertor_texts.h"
#include "views/number_format.h"
#include "views/number_reader.h"
#include "views/shared_convertors.h"

namespace {

// The pointer must address a value of exactly this type; nothing here can check it.
uint32_t u32At(const void* value) { return *static_cast<const uint32_t*>(value); }
int32_t i32At(const void* value) { return *static_cast<const int32_t*>(value); }
uint64_t u64At(const void* value) { return *static_cast<const uint64_t*>(value); }

// Count buckets: 10, 100, 1000, 10000, then beyond.
uint32_t countBucket(int64_t v)
{
    // The 64-bit parameter takes both u32 and i32 values unchanged. Bounds are inclusive, so 10
    // stays in the first bucket and 11 goes to 100; negative values land in the first as well.
    if (v <= 10)
        return 10;
    if (v <= 100)
        return 100;
    if (v <= 1000)
        return 1000;
    if (v <= 10000)
        return 10000;
    return 0xFFFFFFFFu;
}

// Magnitude buckets with their captions.
uint32_t magnitudeBucket(uint64_t v)
{
    // The bucket is the inclusive upper bound: 1000 gives 1000 and 1001 gives 1000000. The
    // parameter is 64 bits wide because BigUnitConvertor uses it too.
    if (v <= 1000u)
        return 1000u;
    if (v <= 1000000u)
        return 1000000u;
    if (v <= 1000000000u)
        return 1000000000u;
    return 0xFFFFFFFFu;
}

// Expects a result of magnitudeBucket; the last caption covers everything above 1000000000.
string magnitudeName(uint32_t bucket)
{
    switch (bucket) {
    case 1000u: return string("1k");
    case 1000000u: return string("1M");
    case 1000000000u: return string("1G");
    default: return string("10G");
    }
}

// Keeps two special values apart: noValue marks an unset field, defaultValue is what a new field
// starts with. They may be equal, and either may lie outside the limits.
class NumberConvertor : public IConvertor {
public:
    NumberConvertor(uint32_t b, uint32_t lo, uint32_t hi, uint32_t none, uint32_t def)
        : base(b), minimum(lo), maximum(hi), noValue(none), defaultValue(def)
    {
    }
    string format(const void* value) override
    {
        uint32_t v = u32At(value);
        // A default outside the limits is shown as the minimum, while the stored value stays as it
        // is. With limits 1 to 100 and default 0, a stored 0 shows as 1, but a stored 200 still
        // shows as 200.
        if (v == defaultValue && (v < minimum || v > maximum))
            v = minimum;
        return number2string(v, base);
    }
    bool appendFormat(const void* value, string& to) override
    {
        // Must make the same replacement as format, or the two would show different numbers for
        // one value.
        uint32_t v = u32At(value);
        if (v == defaultValue && (v < minimum || v > maximum))
            v = minimum;
        if (base == 16)
            appendHex(to, v);
        else
            appendDecimal(to, v);
        return true;
    }
    // Stores whatever number the reader returns, with no look at the limits; a caller that needs
    // them kept has to call validate first.
    void parse(void* value, const string& text) override
    {
        *static_cast<uint32_t*>(value) = readStrtoul(text.data(), text.length(), base, nullptr);
    }
    bool validate(const string& text) override
    {
        // Read into 64 bits so that 4294967296 is refused as too large instead of wrapping to 0.
        uint64_t n = 0;
        return readWholeU64(text, base, &n) && n <= 0xFFFFFFFFu && n >= minimum && n <= maximum;
    }
    bool hasValue(const void* value) override { return u32At(value) != noValue; }
    void setDefault(void* value) override { *static_cast<uint32_t*>(value) = defaultValue; }
    // After clear, hasValue is false; after setDefault it is false only if the default equals
    // noValue.
    void clear(void* value) override { *static_cast<uint32_t*>(value) = noValue; }
    string describe() override { return describeBounded(baseName(base) + " number", minimum, maximum, 0, 0xFFFFFFFFu); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return u32At(a) < u32At(b); }
    uint32_t getCategory(void* value) override { return countBucket(u32At(value)); }
    string getCategoryName(void* value) override { return decimalText(getCategory(value)); }

private:
    uint32_t base, minimum, maximum, noValue, defaultValue;
};

class IntegerConvertor : public IConvertor {
public:
    // A default of INT32_MAX means none was given, and the minimum takes its place.
    IntegerConvertor(int32_t lo, int32_t hi, int32_t none, int32_t def)
        : minimum(lo), maximum(hi), noValue(none), defaultValue(def == INT32_MAX ? lo : def)
    {
    }
    string format(const void* value) override
    {
        int32_t v = i32At(value);
        // Unlike NumberConvertor, this moves an outlying default to the nearer limit: with limits
        // 5 to 10, a default of 0 shows as 5 and one of 20 shows as 10. Other stored values show
        // unchanged.
        if (v == defaultValue)
            v = v < minimum ? minimum : (v > maximum ? maximum : v);
        return integer2string(v);
    }
    bool appendFormat(const void* value, string& to) override
    {
        int32_t v = i32At(value);
        if (v == defaultValue)
            v = v < minimum ? minimum : (v > maximum ? maximum : v);
        appendSigned(to, v);
        return true;
    }
    void parse(void* value, const string& text) override
    {
        *static_cast<int32_t*>(value) = readStrtol(text.data(), text.length(), 10, nullptr);
    }
    bool validate(const string& text) override
    {
        // The wider type holds numbers just past the 32-bit range, so 2147483648 is refused rather
        // than turned negative.
        int64_t n = 0;
        return readWholeI64(text, &n) && n >= INT32_MIN && n <= INT32_MAX && n >= minimum && n <= maximum;
    }
    bool hasValue(const void* value) override { return i32At(value) != noValue; }
    void setDefault(void* value) override { *static_cast<int32_t*>(value) = defaultValue; }
    void clear(void* value) override { *static_cast<int32_t*>(value) = noValue; }
    string describe() override
    {
        // The word of the bounded form is misspelt in every text users have seen.
        string s(maximum == INT32_MAX ? "integer" : "ingeger");
        if (minimum == INT32_MIN && maximum == INT32_MAX)
            return s;
        // With only a lower limit, the text names the number below it: minimum 1 reads "integer
        // greater than 0". INT32_MIN has already returned above, so the subtraction does not wrap.
        if (maximum == INT32_MAX) {
            s += " greater than ";
            appendSigned(s, static_cast<int32_t>(static_cast<uint32_t>(minimum) - 1));
            return s;
        }
        s += " in range [";
        appendSigned(s, minimum);
        s += ";";
        appendSigned(s, maximum);
        s += "]";
        return s;
    }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return i32At(a) < i32At(b); }
    uint32_t getCategory(void* value) override { return countBucket(i32At(value)); }
    string getCategoryName(void* value) override
    {
        // The last bucket has no real upper bound, so it gets words instead of its number.
        uint32_t bucket = getCategory(value);
        return bucket == 0xFFFFFFFFu ? string("more than 10000") : decimalText(bucket);
    }

private:
    int32_t minimum, maximum, noValue, defaultValue;
};

class UnitConvertor : public IConvertor {
public:
    UnitConvertor(uint32_t lo, uint32_t hi) : minimum(lo), maximum(hi) {}
    string format(const void* value) override { return unitText(u32At(value)); }
    void parse(void* value, const string& text) override
    {
        // The local result keeps the old value in place when the reader refuses the text.
        uint32_t v = 0;
        if (readUnitText(text.data(), text.length(), &v))
            *static_cast<uint32_t*>(value) = v;
    }
    bool validate(const string& text) override
    {
        uint32_t v = 0;
        return readUnitText(text.data(), text.length(), &v);
    }
    // Zero doubles as the unset value, which is also what setDefault stores.
    bool hasValue(const void* value) override { return u32At(value) != 0; }
    void setDefault(void* value) override { *static_cast<uint32_t*>(value) = 0; }
    string describe() override { return describeBounded(string("number"), minimum, maximum, 0, 0xFFFFFFFFu); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return u32At(a) < u32At(b); }
    uint32_t getCategory(void* value) override { return magnitudeBucket(u32At(value)); }
    string getCategoryName(void* value) override { return magnitudeName(getCategory(value)); }

private:
    uint32_t minimum, maximum;
};

// The 64-bit counterpart of UnitConvertor, which also writes G. The value must be a u64, since
// parse and setDefault write all eight bytes.
class BigUnitConvertor : public IConvertor {
public:
    BigUnitConvertor(uint64_t lo, uint64_t hi) : minimum(lo), maximum(hi) {}
    string format(const void* value) override { return bigUnitText(u64At(value)); }
    void parse(void* value, const string& text) override
    {
        uint64_t v = 0;
        if (readBigUnitText(text.data(), text.length(), &v))
            *static_cast<uint64_t*>(value) = v;
    }
    bool validate(const string& text) override
    {
        uint64_t v = 0;
        return readBigUnitText(text.data(), text.length(), &v);
    }
    bool hasValue(const void* value) override { return u64At(value) != 0; }
    void setDefault(void* value) override { *static_cast<uint64_t*>(value) = 0; }
    string describe() override { return describeBounded64(string("number"), minimum, maximum); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return u64At(a) < u64At(b); }
    uint32_t getCategory(void* value) override { return magnitudeBucket(u64At(value)); }
    string getCategoryName(void* value) override { return magnitudeName(getCategory(value)); }

private:
    uint64_t minimum, maximum;
};

// Has no separate unset value: a field holding the default counts as empty, even if the user typed
// that number.
class BigNumberConvertor : public IConvertor {
public:
    BigNumberConvertor(uint64_t lo, uint64_t hi, uint64_t def) : minimum(lo), maximum(hi), defaultValue(def) {}
    string format(const void* value) override
    {
        uint64_t v = u64At(value);
        // Only the default is replaced by the minimum; any other value outside the limits is shown
        // as stored.
        if (v == defaultValue && (v < minimum || v > maximum))
            v = minimum;
        return decimalText(v);
    }
    void parse(void* value, const string& text) override
    {
        // The limits are left to validate; a text the reader refuses changes nothing.
        uint64_t v = 0;
        if (readDigits64(text.data(), text.length(), &v))
            *static_cast<uint64_t*>(value) = v;
    }
    bool validate(const string& text) override
    {
        uint64_t v = 0;
        return readDigits64(text.data(), text.length(), &v) && v >= minimum && v <= maximum;
    }
    bool hasValue(const void* value) override { return u64At(value) != defaultValue; }
    void setDefault(void* value) override { *static_cast<uint64_t*>(value) = defaultValue; }
    string describe() override { return describeBounded64(string("number"), minimum, maximum); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return u64At(a) < u64At(b); }

private:
    uint64_t minimum, maximum, defaultValue;
};

// Stores a decimal as an integer count of 1/scale: with scale 100, the value 125 stands for 1.25.
// The limits are in the same scaled units, so a minimum of 50 means 0.50.
class FixedPointConvertor : public IConvertor {
public:
    // A scale of 0 becomes 1, because format divides by it.
    FixedPointConvertor(uint32_t s, int32_t lo, int32_t hi, bool t)
        : scale(s ? s : 1), minimum(lo), maximum(hi), trim(t)
    {
    }
    string format(const void* value) override
    {
        int32_t v = i32At(value);
        // Negating in unsigned arithmetic also works for INT32_MIN, whose magnitude 2147483648
        // does not fit an int32_t.
        uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        string s;
        // The sign is written on its own because the whole part may be 0: -5 at scale 100 has to
        // read "-0.05".
        if (v < 0)
            s += '-';
        appendDecimal(s, magnitude / scale);
        s += '.';
        // The fraction is padded with leading zeros; otherwise 105 at scale 100 would read 1.5
        // instead of 1.05.
        appendDecimal(s, magnitude % scale, fractionDigits(scale));
        if (trim) {
            uint32_t n = s.length();
            // The point written above ends this loop, so zeros of the whole part survive: "10.00"
            // becomes "10" and "1.50" becomes "1.5".
            while (s[n - 1] == '0')
                --n;
            if (s[n - 1] == '.')
                --n;
            s.resize(n);
        }
        return s;
    }
    void parse(void* value, const string& text) override
    {
        int32_t v = 0;
        if (readScaledDecimal(text.data(), text.length(), scale, &v))
            *static_cast<int32_t*>(value) = v;
    }
    bool validate(const string& text) override
    {
        int32_t v = 0;
        // Compares the scaled result, not the typed number, with the limits.
        return readScaledDecimal(text.data(), text.length(), scale, &v) && v >= minimum && v <= maximum;
    }
    bool hasValue(const void* value) override { return i32At(value) != 0; }
    void setDefault(void* value) override { *static_cast<int32_t*>(value) = 0; }
    string describe() override { return string("fixed point decimal"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return i32At(a) < i32At(b); }

private:
    uint32_t scale;
    int32_t minimum, maximum;
    bool trim;
};

// "%u", "%u %3.3u" or "%u %3.3u %3.3u"; the leading group printed in full.
string thousandsText(const char* sign, uint64_t v)
{
    string s(sign);
    // Groups after the first are padded to three digits: 1000005 gives "1 000 005". Only the last
    // two groups are split off, so 1234567890 gives "1234 567 890".
    if (v <= 999) {
        appendDecimal(s, v);
    } else if (v <= 999999) {
        appendDecimal(s, v / 1000);
        s += ' ';
        appendDecimal(s, v % 1000, 3);
    } else {
        appendDecimal(s, v / 1000000);
        s += ' ';
        appendDecimal(s, v / 1000 % 1000, 3);
        s += ' ';
        appendDecimal(s, v % 1000, 3);
    }
    return s;
}

// For display only: validate refuses every text, and parse and setDefault leave the value alone.
class DecimalConvertor : public IConvertor {
public:
    string format(const void* value) override { return thousandsText("", u32At(value)); }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    bool hasValue(const void* value) override { return u32At(value) != 0; }
    void setDefault(void*) override {}
    string describe() override { return string("decimal"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return u32At(a) < u32At(b); }
};

class BigDecimalConvertor : public IConvertor {
public:
    string format(const void* value) override
    {
        int64_t v = *static_cast<const int64_t*>(value);
        // The magnitude is taken in unsigned arithmetic, which also covers INT64_MIN; -1500 gives
        // "-1 500".
        return v < 0 ? thousandsText("-", 0u - static_cast<uint64_t>(v)) : thousandsText("", static_cast<uint64_t>(v));
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    // Reading the signed value as unsigned does no harm here, since zero has the same bits in
    // both.
    bool hasValue(const void* value) override { return u64At(value) != 0; }
    void setDefault(void*) override {}
    string describe() override { return string("bitrate"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        // The comparison must be signed: read as u64, negative values would sort after all
        // positive ones.
        return *static_cast<const int64_t*>(a) < *static_cast<const int64_t*>(b);
    }
};

} // namespace

string unitText(uint32_t v)
{
    string s;
    // A suffix is used only when nothing is lost: 2000000 gives "2M", 1500000 gives "1500k" and
    // 1001 stays "1001". The lower bound keeps 0 from becoming "0M".
    if (v >= 1000000u && v % 1000000u == 0) {
        appendDecimal(s, v / 1000000u);
        s += 'M';
    } else if (v >= 1000u && v % 1000u == 0) {
        appendDecimal(s, v / 1000u);
        s += 'k';
    } else {
        appendDecimal(s, v);
    }
    return s;
}

string bigUnitText(uint64_t v)
{
    string s;
    // The largest unit that divides the value wins: 3000000000 gives "3G" and 1500000000 gives
    // "1500M". unitText has no G step and writes the first as "3000M".
    if (v > 999999999u && v % 1000000000u == 0) {
        appendDecimal(s, v / 1000000000u);
        s += 'G';
    } else if (v > 999999u && v % 1000000u == 0) {
        appendDecimal(s, v / 1000000u);
        s += 'M';
    } else if (v > 999u && v % 1000u == 0) {
        appendDecimal(s, v / 1000u);
        s += 'k';
    } else {
        appendDecimal(s, v);
    }
    return s;
}

IConvertor* numberConvertor(unsigned int base, unsigned int minimum, unsigned int maximum, unsigned int noValue,
                            unsigned int defaultValue)
{
    struct Params {
        uint32_t base, minimum, maximum, noValue, defaultValue;
    };
    // Sharing one convertor among callers works because its fields never change after
    // construction. A new constructor argument must go into Params too, so that convertors
    // differing in it are told apart.
    static SharedConvertors<Params> shared;
    return shared.get(Params{base, minimum, maximum, noValue, defaultValue},
                      [&] { return new NumberConvertor(base, minimum, maximum, noValue, defaultValue); });
}

IConvertor* integerConvertor(int minimum, int maximum, int noValue, int defaultValue)
{
    // Makes a new object on each call, unlike numberConvertor.
    return new IntegerConvertor(minimum, maximum, noValue, defaultValue);
}

IConvertor* unitConvertor(unsigned int minimum, unsigned int maximum) { return new UnitConvertor(minimum, maximum); }

IConvertor* bigUnitConvertor(long long minimum, long long maximum)
{
    // Negative arguments wrap to large unsigned limits: a maximum of -1 becomes
    // 18446744073709551615, the largest u64.
    return new BigUnitConvertor(static_cast<uint64_t>(minimum), static_cast<uint64_t>(maximum));
}

IConvertor* bigNumberConvertor(long long minimum, long long maximum, long long defaultValue)
{
    struct Params {
        uint64_t minimum, maximum, defaultValue;
    };
    // Converted once, so the lookup key and the new convertor get the same unsigned values.
    const Params params = {static_cast<uint64_t>(minimum), static_cast<uint64_t>(maximum),
                           static_cast<uint64_t>(defaultValue)};
    static SharedConvertors<Params> shared;
    return shared.get(params,
                      [&] { return new BigNumberConvertor(params.minimum, params.maximum, params.defaultValue); });
}

IConvertor* fixedPointConvertor(unsigned int scale, unsigned int minimum, unsigned int maximum, bool trim)
{
    // Negative limits arrive as their unsigned bit pattern and are turned back here: 4294967196
    // becomes -100, or -1.00 at scale 100.
    return new FixedPointConvertor(scale, static_cast<int32_t>(minimum), static_cast<int32_t>(maximum), trim);
}

IConvertor* decimalConvertor() { return new DecimalConvertor(); }

IConvertor* bigDecimalConvertor() { return new BigDecimalConvertor(); }
