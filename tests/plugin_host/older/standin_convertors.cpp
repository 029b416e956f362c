// The older stand-in's convertors: an enumeration's names of a u32, and a
// pair of values shown by two convertors.
#include <stdio.h>
#include <string.h>

#include "plugins/host_older/older_convertors.h"
#include "plugins/host_older/older_base.h"

// Converts values to text for display and, for enumerations, text back to values. The convertors
// are built on an empty member at offset 0, so the pointer passed in is that of the value itself;
// DoubleConvertor works out this address for each of its two halves. isSet tells a caller whether
// there is something to show, and DoubleConvertor uses it to decide on its parts and separator.
// Only EnumConvertor accepts text; the others refuse it in both parse and validate. The factories
// return objects with the first reference still to be taken.
WAVOR2_BEGIN

namespace {

class EnumConvertor : public CountedConvertor {
public:
    explicit EnumConvertor(IEnum* names) : CountedConvertor(member{0, nullptr}), names(names)
    {
        if (names)
            names->acquire();
    }
    ~EnumConvertor() override
    {
        if (names)
            names->release();
    }
    string format(const void* object) override
    {
        string name;
        // A value without a name is shown as its number, though isSet reports it as not set.
        // Callers that ask isSet first, as DoubleConvertor does, therefore never show that number.
        if (names && names->getName(at<unsigned int>(object), name))
            return name;
        char text[16];
        snprintf(text, sizeof text, "%u", at<unsigned int>(object));
        return string(text);
    }
    bool parse(const string& text, void* object) override
    {
        unsigned int value;
        // The object is written only after a match, so refused text leaves the old value in place.
        if (!find(text, value))
            return false;
        at<unsigned int>(object) = value;
        return true;
    }
    bool validate(const string& text) override
    {
        unsigned int value;
        return find(text, value);
    }
    bool isSet(const void* object) override
    {
        string name;
        return names && names->getName(at<unsigned int>(object), name);
    }
    // Writes 0 whether or not the enumeration names it; if it does, isSet stays true after a
    // reset.
    void reset(void* object) override { at<unsigned int>(object) = 0; }
    const char* name() override { return "enum"; }

private:
    // Looks for an exact match in the order of getValues, so the first of two equal names wins.
    // The decimal text that format() falls back to is not accepted unless it is also a name.
    bool find(const string& text, unsigned int& value)
    {
        vector<unsigned int> values;
        if (names)
            names->getValues(values);
        // Without an enumeration the list stays empty, so the loop body never reaches the null
        // pointer.
        for (unsigned int i = 0; i < values.size(); ++i) {
            string name;
            if (names->getName(values[i], name) && name == text) {
                value = values[i];
                return true;
            }
        }
        return false;
    }
    IEnum* names;
};

class DoubleConvertor : public CountedConvertor {
public:
    DoubleConvertor(const member& first, IConvertor* a, const member& second, IConvertor* b, char separator)
        : CountedConvertor(member{0, nullptr}), first(first), second(second), a(a), b(b), separator(separator)
    {
        if (a)
            a->acquire();
        if (b)
            b->acquire();
    }
    ~DoubleConvertor() override
    {
        if (a)
            a->release();
        if (b)
            b->release();
    }
    string format(const void* object) override
    {
        // A half counts only if it has a convertor and that convertor calls its value set. Each
        // convertor gets the address of its own member, not that of the whole object.
        bool hasFirst = a && a->isSet(place(object, first));
        bool hasSecond = b && b->isSet(place(object, second));
        string text;
        if (hasFirst)
            text = a->format(place(object, first));
        // The separator stands only between two shown halves: 3 and 7 with '/' give "3/7", while a
        // lone 7 gives "7". The length of 1 is passed because a single char has no terminator.
        if (hasFirst && hasSecond)
            text += string(&separator, 1);
        if (hasSecond)
            text += b->format(place(object, second));
        return text;
    }
    // The pair is shown only; it takes no text.
    bool parse(const string&, void*) override { return false; }
    bool validate(const string&) override { return false; }
    bool isSet(const void* object) override
    {
        return (a && a->isSet(place(object, first))) || (b && b->isSet(place(object, second)));
    }
    void reset(void* object) override
    {
        if (a)
            a->reset(place(object, first));
        if (b)
            b->reset(place(object, second));
    }
    const char* name() override { return "pair"; }

private:
    static const void* place(const void* object, const member& m)
    {
        return static_cast<const char*>(object) + m.offset;
    }
    static void* place(void* object, const member& m) { return static_cast<char*>(object) + m.offset; }
    member first, second;
    IConvertor* a;
    IConvertor* b;
    char separator;
};

// A count of bytes in a u32 or a u64; the larger units from 5000 on.
template <class Count> class BytesConvertor : public CountedConvertor {
public:
    explicit BytesConvertor(const char* kind) : CountedConvertor(member{0, nullptr}), kind(kind) {}
    string format(const void* object) override
    {
        // Count must match the width of the stored value, since it decides how many bytes are read
        // here and written by reset().
        unsigned long long n = at<Count>(object);
        char text[40];
        // The limits are decimal but the divisors are powers of 1024: 4999 gives "4999 B", 5000
        // gives "4.9 KiB" and 5000000 gives "4.8 MiB".
        if (n < 5000)
            snprintf(text, sizeof text, "%llu B", n);
        else if (n < 5000000)
            snprintf(text, sizeof text, "%.1f KiB", n / 1024.0);
        else
            snprintf(text, sizeof text, "%.1f MiB", n / (1024.0 * 1024.0));
        return string(text);
    }
    bool parse(const string&, void*) override { return false; }
    bool validate(const string&) override { return false; }
    // Zero counts as a value too, so an empty counter shows "0 B" instead of nothing.
    bool isSet(const void*) override { return true; }
    void reset(void* object) override { at<Count>(object) = 0; }
    const char* name() override { return kind; }

private:
    // Only the pointer is kept, so the text must outlive the convertor; the factories pass string
    // literals.
    const char* kind;
};

// A u32 or u64 in decimal, 0 included; shown only.
template <class Count> class DecimalConvertor : public CountedConvertor {
public:
    explicit DecimalConvertor(const char* kind) : CountedConvertor(member{0, nullptr}), kind(kind) {}
    string format(const void* object) override
    {
        // The largest 64-bit number has 20 digits, so 24 bytes hold it with its terminator.
        char text[24];
        snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(at<Count>(object)));
        return string(text);
    }
    bool parse(const string&, void*) override { return false; }
    bool validate(const string&) override { return false; }
    bool isSet(const void*) override { return true; }
    void reset(void* object) override { at<Count>(object) = 0; }
    const char* name() override { return kind; }

private:
    const char* kind;
};

// Shown-only numbers: decimal, or a bit rate; 0 is not set.
class ShownNumberConvertor : public CountedConvertor {
public:
    explicit ShownNumberConvertor(bool bitrate) : CountedConvertor(member{0, nullptr}), bitrate(bitrate) {}
    string format(const void* object) override
    {
        unsigned int n = at<unsigned int>(object);
        char text[32];
        if (!bitrate)
            snprintf(text, sizeof text, "%u", n);
        else if (n == 0)
            text[0] = 0;
        else if (n < 1000)
            snprintf(text, sizeof text, "%ubps", n);
        else if (n < 1000000)
            snprintf(text, sizeof text, "%.1fkbps", n / 1000.0);
        else
            snprintf(text, sizeof text, "%.1fMbps", n / 1000000.0);
        return string(text);
    }
    bool parse(const string&, void*) override { return false; }
    bool validate(const string&) override { return false; }
    bool isSet(const void* object) override { return at<unsigned int>(object) != 0; }
    void reset(void* object) override { at<unsigned int>(object) = 0; }
    const char* name() override { return bitrate ? "bitrate" : "number"; }

private:
    bool bitrate;
};

} // namespace

IConvertor* bytesConvertor() { return new BytesConvertor<unsigned int>("bytes"); }
IConvertor* bigBytesConvertor() { return new BytesConvertor<unsigned long long>("big bytes"); }
IConvertor* decimalConvertor() { return new DecimalConvertor<unsigned int>("decimal"); }
IConvertor* bigDecimalConvertor() { return new DecimalConvertor<unsigned long long>("big decimal"); }
IConvertor* numberConvertor() { return new ShownNumberConvertor(false); }
IConvertor* bitrateConvertor() { return new ShownNumberConvertor(true); }

IConvertor* enumConvertor(IEnum* names) { return new EnumConvertor(names); }

IConvertor* optDoubleConvertor(const member& first, IConvertor* firstConvertor, const member& second,
                               IConvertor* secondConvertor, char separator)
{
    return new DoubleConvertor(first, firstConvertor, second, secondConvertor, separator);
}

WAVOR2_END
