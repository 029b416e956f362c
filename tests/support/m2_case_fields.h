/*
 * Turns texts of the form key=value into typed fields and replays them as setter calls on a
 * record. The key, in hex, carries its own type: the top bit marks an array and the four bits
 * below it give the kind. parseM2CaseField uses that kind to choose how a value is read, and
 * setM2CaseFields uses it again to choose the setter, so the two must agree on which kinds fill
 * `number` and which fill `bytes`.
 */
#pragma once
// The fields of tests/data/plugin_m2_cases.txt (written by
// tests/messages/generate_plugin_m2_cases.py), parsed into plain values that
// each message implementation's test sets into its own record.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

struct M2CaseField {
    uint32_t key;
    // One element for single values; the array's elements otherwise. Numbers
    // in `number`, bytes (texts, raw, messages, addresses) in `bytes`.
    struct Element {
        uint64_t number = 0;
        std::string bytes;
    };
    std::vector<Element> elements;

    // Key 0x88000001, for example, has the top bit set and kind 0x08000000, so it is an array of
    // 32-bit numbers.
    bool isArray() const { return (key & 0x80000000u) != 0; }
    uint32_t kind() const { return key & 0x78000000u; } // element type
};

inline std::string m2CaseBytes(const std::string& hex)
{
    std::string out;
    if (hex == "-")
        return out;
    // Two digits make one byte, so "0aff" gives 0x0A and 0xFF; a last digit without a partner is
    // dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

inline M2CaseField parseM2CaseField(const std::string& text)
{
    M2CaseField f;
    size_t eq = text.find('=');
    f.key = static_cast<uint32_t>(strtoul(text.substr(0, eq).c_str(), nullptr, 16));
    std::string value = text.substr(eq + 1);
    std::vector<std::string> parts;
    if (f.isArray()) {
        size_t start = 0;
        // An empty value gives an array with no elements, not one empty element. For "7,9" the
        // parts are "7" and "9"; start then becomes 4, past the size of 3, and the loop ends. A
        // comma at the end adds one empty part.
        while (!value.empty() && start <= value.size()) {
            size_t comma = value.find(',', start);
            if (comma == std::string::npos)
                comma = value.size();
            parts.push_back(value.substr(start, comma - start));
            start = comma + 1;
        }
    } else {
        // Exactly one part, even for an empty value: setM2CaseFields relies on element 0 of a
        // single field.
        parts.push_back(value);
    }
    for (const std::string& p : parts) {
        M2CaseField::Element e;
        switch (f.kind()) {
        case 0x00000000u:
        case 0x08000000u: e.number = strtoull(p.c_str(), nullptr, 10); break;
        // 64-bit numbers are written in hex, the other numbers in decimal.
        case 0x10000000u: e.number = strtoull(p.c_str(), nullptr, 16); break;
        default: e.bytes = m2CaseBytes(p); break;
        }
        f.elements.push_back(e);
    }
    return f;
}

inline std::vector<M2CaseField> parseM2CaseFields(const std::vector<std::string>& args, size_t from)
{
    std::vector<M2CaseField> fields;
    for (size_t i = from; i < args.size(); ++i)
        fields.push_back(parseM2CaseField(args[i]));
    return fields;
}

// Sets the fields, in order, into a record of either implementation; the
// type parameters are that implementation's record, text, byte vector,
// vector template and address type, whose member names agree.
template <class Message, class String, class Bytes, template <class> class Vec, class Addr6>
void setM2CaseFields(Message& m, const std::vector<M2CaseField>& fields)
{
    auto bytesOf = [](const std::string& s) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
        return Bytes(p, p + s.size());
    };
    auto textOf = [](const std::string& s) { return String(s.data(), static_cast<uint32_t>(s.size())); };
    auto addrOf = [](const std::string& s) {
        Addr6 a;
        // A shorter value leaves the rest of the address zero and a longer one is cut: 4 bytes
        // give those 4 and 12 zeros.
        memset(a.bytes, 0, 16);
        memcpy(a.bytes, s.data(), s.size() < 16 ? s.size() : 16);
        return a;
    };
    for (const M2CaseField& f : fields) {
        const uint32_t k = f.key;
        if (!f.isArray()) {
            const M2CaseField::Element& e = f.elements.at(0);
            switch (f.kind()) {
            case 0x00000000u: m.setBool(k, e.number != 0); break;
            case 0x08000000u: m.setU32(k, static_cast<uint32_t>(e.number)); break;
            case 0x10000000u: m.setU64(k, e.number); break;
            case 0x18000000u: m.setAddr6(k, addrOf(e.bytes)); break;
            case 0x20000000u: m.setString(k, textOf(e.bytes)); break;
            case 0x28000000u: m.setMessage(k, bytesOf(e.bytes)); break;
            // Kinds not named above are set as raw bytes, matching the parser's default, which
            // decodes them from hex.
            default: m.setRaw(k, bytesOf(e.bytes)); break;
            }
            continue;
        }
        // Each case builds a vector of the type its setter takes. With no elements the setter is
        // still called, so an empty array is set and not left out.
        switch (f.kind()) {
        case 0x00000000u: {
            Vec<bool> v;
            for (const auto& e : f.elements)
                v.push_back(e.number != 0);
            m.setBoolArray(k, v);
            break;
        }
        case 0x08000000u: {
            Vec<uint32_t> v;
            for (const auto& e : f.elements)
                v.push_back(static_cast<uint32_t>(e.number));
            m.setU32Array(k, v);
            break;
        }
        case 0x10000000u: {
            Vec<uint64_t> v;
            for (const auto& e : f.elements)
                v.push_back(e.number);
            m.setU64Array(k, v);
            break;
        }
        case 0x18000000u: {
            Vec<Addr6> v;
            for (const auto& e : f.elements)
                v.push_back(addrOf(e.bytes));
            m.setAddr6Array(k, v);
            break;
        }
        case 0x20000000u: {
            Vec<String> v;
            for (const auto& e : f.elements)
                v.push_back(textOf(e.bytes));
            m.setStringArray(k, v);
            break;
        }
        case 0x28000000u: {
            Vec<Bytes> v;
            for (const auto& e : f.elements)
                v.push_back(bytesOf(e.bytes));
            m.setMessageArray(k, v);
            break;
        }
        default: {
            Vec<Bytes> v;
            for (const auto& e : f.elements)
                v.push_back(bytesOf(e.bytes));
            m.setRawArray(k, v);
            break;
        }
        }
    }
}
