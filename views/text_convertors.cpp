/*
 * Converts stored strings, byte vectors, u32 object references and one-byte flags to display text,
 * and reads strings and bytes back. Values arrive as untyped pointers that each class casts to its
 * own stored type, so a convertor must be paired with a field of exactly that type. One class
 * serves four kinds of string; the kind chosen by the factory decides masking, order and grouping.
 * parse does not report failure or apply length limits, so validate has to be asked first. Most
 * convertors here keep no state between calls, but run grouping does and depends on the order of
 * the rows.
 */
#include "views/text_convertors.h"

#include "foundation/hex_digit.h"
#include "foundation/vector.h"
#include "kwt/model/event_source.h"
#include "kwt/model/ienum.h"
#include "views/convertor_texts.h"
#include "views/hide_passwords.h"
#include "views/text_order.h"

#include <string.h>

namespace {

const string& textAt(const void* value) { return *static_cast<const string*>(value); }

// Plain and secret texts share natural order and first-letter groups; versions and addresses have
// their own order, and addresses their own groups too.
enum TextKind { PLAIN_TEXT_KIND, SECRET_KIND, VERSION_KIND, ADDRESS_TEXT_KIND };

class TextConvertor : public IConvertor {
public:
    TextConvertor(TextKind k, uint32_t lo, uint32_t hi, bool runs)
        : kind(k), minimum(lo), maximum(hi), runGroups(runs), runCounter(0)
    {
        // Only a secret's text changes without its value changing. The other kinds leave the
        // reference null, and notifier() then returns null.
        if (kind == SECRET_KIND)
            hideNotifier = getHidePasswordsNotifier();
    }
    string format(const void* value) override
    {
        const string& text = textAt(value);
        // One star for each stored character, so a hidden "abcd" shows as "****" and its length
        // stays visible.
        if (kind == SECRET_KIND && getHidePasswords())
            return string(text.length(), '*');
        return text;
    }
    // Returns false, with the target untouched, for a secret that is currently shown; in the other
    // cases the text or its mask has been appended.
    bool appendFormat(const void* value, string& to) override
    {
        const string& text = textAt(value);
        if (kind != SECRET_KIND)
            to += text;
        else if (getHidePasswords())
            to.append(text.length(), '*');
        else
            return false;
        return true;
    }
    bool formatRef(const void* value, textref& view) override
    {
        // A view refers to the stored string itself, and the mask is stored nowhere, so secrets
        // refuse a view even while they are shown.
        if (kind == SECRET_KIND)
            return false;
        view = textAt(value);
        return true;
    }
    void parse(void* value, const string& text) override { *static_cast<string*>(value) = text; }
    // Both limits are inclusive. A minimum of 1 or more therefore rejects the empty text.
    bool validate(const string& text) override { return text.length() >= minimum && text.length() <= maximum; }
    bool hasValue(const void* value) override { return !textAt(value).empty(); }
    void setDefault(void* value) override { static_cast<string*>(value)->clear(); }
    string describe() override
    {
        if (kind == VERSION_KIND || kind == ADDRESS_TEXT_KIND)
            return string("text");
        string s("text");
        // The number and the word "symbols" are added in pieces. Limits 8 and 32 give "text with
        // at least 8 and maximum 32 symbols", 8 without a maximum gives "text with at least 8
        // symbols", and 0 with 32 gives "text with maximum 32 symbols".
        if (minimum != 0) {
            s += " with at least ";
            s += integer2string(static_cast<int>(minimum));
            s += maximum == 0xFFFFFFFFu ? " symbols" : " and maximum ";
        } else if (maximum != 0xFFFFFFFFu) {
            s += " with maximum ";
        }
        if (maximum != 0xFFFFFFFFu) {
            s += integer2string(static_cast<int>(maximum));
            s += " symbols";
        }
        return s;
    }
    IListener* notifier() override { return hideNotifier.get(); }
    bool less(const void* a, const void* b) override
    {
        // Versions compare by number, so "6.9" comes before "6.40", and "6.41rc1" before "6.41"
        // because the kind letter c is below f. Texts that are no version all count as 0: they
        // come first and rank equal.
        switch (kind) {
        case VERSION_KIND: return versionNumber(textAt(a)) < versionNumber(textAt(b));
        case ADDRESS_TEXT_KIND: return addressLess(textAt(a), textAt(b));
        default: return naturalLess(textAt(a), textAt(b));
        }
    }
    uint32_t getCategory(void* value) override
    {
        const string& text = textAt(value);
        if (runGroups) {
            // The number goes up whenever the text differs from the previous call's. Rows a, a, b,
            // a get 1, 1, 2, 3, so equal texts that are not neighbours land in separate groups.
            // Empty texts at the very start match the initial empty lastGrouped and get 0.
            if (text != lastGrouped) {
                lastGrouped = text;
                ++runCounter;
            }
            return runCounter;
        }
        return kind == ADDRESS_TEXT_KIND ? addressCategory(text) : firstLetterCategory(text);
    }
    string getCategoryName(void* value) override
    {
        const string& text = textAt(value);
        if (runGroups)
            return text;
        return kind == ADDRESS_TEXT_KIND ? addressCategoryName(text) : firstLetterName(text);
    }

private:
    TextKind kind;
    uint32_t minimum, maximum;
    bool runGroups;
    // Run groups number the rows in their displayed order, so the last text
    // seen and the count survive between calls.
    string lastGrouped;
    uint32_t runCounter;
    Reference<EventSource> hideNotifier;
};

typedef vector<unsigned char> Bytes;

class RawConvertor : public IConvertor {
public:
    string format(const void* value) override
    {
        const Bytes& b = *static_cast<const Bytes*>(value);
        string s;
        for (uint32_t i = 0; i < b.size(); ++i) {
            // High half first: the byte 0x1f becomes "1f". The elements are unsigned, so the shift
            // gives 0 to 15 and stays inside the digit string.
            s += "0123456789abcdef"[b[i] >> 4];
            s += "0123456789abcdef"[b[i] & 15];
        }
        return s;
    }
    // Expects text that validate accepts. Odd lengths leave the value alone, but the vector is
    // cleared before the digits are checked, so a bad digit leaves just the bytes read before it.
    void parse(void* value, const string& text) override
    {
        if (text.length() % 2)
            return;
        Bytes& b = *static_cast<Bytes*>(value);
        b.clear();
        for (uint32_t i = 0; i < text.length(); i += 2) {
            int high = hexDigit(text[i]);
            int low = hexDigit(text[i + 1]);
            if (high < 0 || low < 0)
                return;
            b.add(static_cast<unsigned char>(high * 16 + low));
        }
    }
    // The empty text passes, and parsing it gives an empty vector, which hasValue reports as no
    // value.
    bool validate(const string& text) override
    {
        if (text.length() % 2)
            return false;
        for (uint32_t i = 0; i < text.length(); ++i) {
            if (hexDigit(text[i]) < 0)
                return false;
        }
        return true;
    }
    bool hasValue(const void* value) override { return !static_cast<const Bytes*>(value)->empty(); }
    void setDefault(void* value) override { static_cast<Bytes*>(value)->clear(); }
    string describe() override { return string("hex"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        const Bytes& x = *static_cast<const Bytes*>(a);
        const Bytes& y = *static_cast<const Bytes*>(b);
        uint32_t n = x.size() < y.size() ? x.size() : y.size();
        // Unsigned byte order, and when one value is the start of the other the shorter comes
        // first: 01 is before 01 00. The test of n keeps memcmp from getting the data pointer of
        // an empty vector.
        int order = n ? memcmp(x.data(), y.data(), n) : 0;
        return order < 0 || (order == 0 && x.size() < y.size());
    }
};

// Display only: the value is an object number, and text is never turned back into one.
class HyperlinkConvertor : public IConvertor {
public:
    explicit HyperlinkConvertor(IEnum* e) : objects(e) {}
    string format(const void* value) override
    {
        string name;
        // The name is looked up again on each call, so a renamed object shows its new name.
        // Without an enumeration, or for a number it cannot name, the text is "unknown".
        if (objects && objects->name(*static_cast<const uint32_t*>(value), &name))
            return name;
        return string("unknown");
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    bool hasValue(const void* value) override { return *static_cast<const uint32_t*>(value) != 0xFFFFFFFFu; }
    void setDefault(void* value) override { *static_cast<uint32_t*>(value) = 0xFFFFFFFFu; }
    string describe() override { return string("hyperlink"); }
    // The names follow the linked list: its objects load, change and go.
    IListener* notifier() override { return objects ? objects->notifier() : nullptr; }
    bool less(const void* a, const void* b) override
    {
        // Order follows the object number, not the name shown, and getCategory gives each number
        // its own group.
        return *static_cast<const uint32_t*>(a) < *static_cast<const uint32_t*>(b);
    }
    uint32_t getCategory(void* value) override { return *static_cast<uint32_t*>(value); }

private:
    // Counted: a window keeps the convertor past the slot whose list made
    // the enumeration (the next load deletes or drops it).
    Reference<IEnum> objects;
};

class BoolConvertor : public IConvertor {
public:
    // Just the pointers are kept, so the texts must outlive the convertor; the factories pass
    // string literals.
    BoolConvertor(const char* yes, const char* no) : trueText(yes), falseText(no) {}
    string format(const void* value) override
    {
        return string(*static_cast<const unsigned char*>(value) ? trueText : falseText);
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    bool hasValue(const void*) override { return true; }
    void setDefault(void*) override {}
    string describe() override { return string("boolean"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        // False comes before true. Two nonzero bytes rank equal even when they differ, because
        // both read as true.
        return !*static_cast<const unsigned char*>(a) && *static_cast<const unsigned char*>(b);
    }

private:
    const char* trueText;
    const char* falseText;
};

} // namespace

IConvertor* textConvertor(unsigned int minimum, unsigned int maximum, bool wholeTextGrouping)
{
    return new TextConvertor(PLAIN_TEXT_KIND, minimum, maximum, wholeTextGrouping);
}

IConvertor* secretConvertor(unsigned int minimum, unsigned int maximum)
{
    return new TextConvertor(SECRET_KIND, minimum, maximum, false);
}

IConvertor* versionConvertor() { return new TextConvertor(VERSION_KIND, 0, 0xFFFFFFFFu, true); }

// Uses the address kind, unlike textConvertor, whose texts get natural order.
IConvertor* plainTextConvertor() { return new TextConvertor(ADDRESS_TEXT_KIND, 0, 0xFFFFFFFFu, false); }

IConvertor* rawConvertor() { return new RawConvertor(); }

IConvertor* hyperlinkConvertor(IEnum* objects) { return new HyperlinkConvertor(objects); }

IConvertor* boolConvertor() { return new BoolConvertor("yes", "no"); }

// A zero byte gives an empty text, yet hasValue still answers true, so empty does not mean absent
// here.
IConvertor* notConvertor() { return new BoolConvertor("!", ""); }
