#include "views/rate_convertors.h"

#include "views/number_format.h"
#include "views/shared_convertors.h"

#include <string.h>

namespace {

string bitrateText(uint64_t v)
{
    string s;
    static const struct {
        uint64_t from;
        uint64_t unit;
        const char* name;
    } steps[] = {{2000000000u, 1000000000u, " Gbps"}, {2000000u, 1000000u, " Mbps"}, {2000u, 1000u, " kbps"}};
    for (const auto& step : steps) {
        if (v >= step.from) {
            // Each number is printed as the 32-bit value it was in the format.
            appendDecimal(s, static_cast<uint32_t>(v / step.unit));
            s += '.';
            appendDecimal(s, static_cast<uint32_t>(v / (step.unit / 10) % 10));
            s += step.name;
            return s;
        }
    }
    appendDecimal(s, static_cast<uint32_t>(v));
    s += " bps";
    return s;
}

// Below 5000 the plain count; then one decimal in the next units.
// The units are short texts of this file (at most UNIT_ROOM characters).
const uint32_t UNIT_ROOM = 8;

// Written back to front into one buffer, the unit first, so that the text is
// one block made at once.
string sizeText(uint64_t v, const char* const units[4])
{
    const uint32_t step = v < 5000u ? 0 : v < 5000000u ? 1 : v < 5000000000ull ? 2 : 3;
    char text[ONE_DECIMAL_ROOM + UNIT_ROOM];
    char* const end = text + sizeof text;
    const uint32_t unitLength = static_cast<uint32_t>(strlen(units[step]));
    char* p = end - (unitLength < UNIT_ROOM ? unitLength : UNIT_ROOM);
    memcpy(p, units[step], static_cast<size_t>(end - p));
    p = step == 0 ? decimalBefore(p, v) : oneDecimalBefore(p, v, 10 * step);
    return string(p, static_cast<uint32_t>(end - p));
}

const char* const BYTE_UNITS[4] = {" B", " KiB", " MiB", " GiB"};
// Kibibytes stop at MiB in their 32 bits: 5000000 KiB and more are GiB.
const char* const KIBIBYTE_UNITS[4] = {" KiB", " MiB", " GiB", " GiB"};

enum RateKind { BITRATE32, BITRATE64, BYTES32, KIBIBYTES32, BYTES64 };

class RateConvertor : public IConvertor {
public:
    explicit RateConvertor(RateKind k) : kind(k) {}
    string format(const void* value) override
    {
        uint64_t v = number(value);
        switch (kind) {
        case BITRATE32:
        case BITRATE64: return bitrateText(v);
        case KIBIBYTES32: return v < 5000000u ? sizeText(v, KIBIBYTE_UNITS) : kibibyteGiB(v);
        case BYTES32: return v < 5000000u ? sizeText(v, BYTE_UNITS) : mebibytes(v);
        default: return sizeText(v, BYTE_UNITS);
        }
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    bool hasValue(const void* value) override { return number(value) != 0; }
    void setDefault(void*) override {}
    string describe() override { return string(kind <= BITRATE64 ? "bitrate" : "bytes"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override { return number(a) < number(b); }

private:
    uint64_t number(const void* value) const
    {
        if (kind == BITRATE64 || kind == BYTES64)
            return *static_cast<const uint64_t*>(value);
        return *static_cast<const uint32_t*>(value);
    }
    // The 32-bit byte count has no GiB row: MiB from 5000000 on.
    static string mebibytes(uint64_t v)
    {
        string s;
        appendOneDecimal(s, v, 20);
        return s + " MiB";
    }
    static string kibibyteGiB(uint64_t v)
    {
        string s;
        appendOneDecimal(s, v, 20);
        return s + " GiB";
    }
    RateKind kind;
};

// One of each kind, shared.
IConvertor* rateConvertor(RateKind kind)
{
    struct Params {
        uint32_t kind;
    };
    static SharedConvertors<Params> shared;
    return shared.get(Params{kind}, [&] { return new RateConvertor(kind); });
}

} // namespace

IConvertor* bitrateConvertor() { return rateConvertor(BITRATE32); }

IConvertor* bigBitrateConvertor() { return rateConvertor(BITRATE64); }

IConvertor* bytesConvertor() { return rateConvertor(BYTES32); }

IConvertor* kbytesConvertor() { return rateConvertor(KIBIBYTES32); }

IConvertor* bigBytesConvertor() { return rateConvertor(BYTES64); }

string bitrate2string(const char* prefix, unsigned int rate)
{
    if (rate == 0)
        return string();
    string s(prefix);
    if (rate < 2048u) {
        appendDecimal(s, rate);
        s += " bps";
        return s;
    }
    // Hundredths of the unit, the half rounded up: (r * 100 + unit / 2) / unit.
    uint64_t unit = rate < 2097152u ? 1024u : 1048576u;
    uint64_t h = (static_cast<uint64_t>(rate) * 100 + unit / 2) / unit;
    appendDecimal(s, h / 100);
    s += '.';
    appendDecimal(s, h % 100, 2);
    s += unit == 1024u ? " kbps" : " Mbps";
    return s;
}
