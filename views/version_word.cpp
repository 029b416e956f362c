#include "views/version_word.h"

namespace {

constexpr VersionShapeTable versionShapes()
{
    VersionShapeTable table{};
    for (uint32_t n = 0; n < 9; ++n)
        table.limits[n] = (2u << n) - 1;
    for (uint32_t index = 0; index < 512; ++index) {
        VersionShape& shape = table.shapes[index];
        // No shape: the first byte must be 1. Where it is a digit, that never
        // matches, so the byte reader reads the text; where it is none, the
        // text is no version and every part reads as 0.
        shape.separators = 1;
        shape.mask = 0xFF;
        uint32_t n = 0;
        while ((index >> (n + 1)) != 0)
            ++n;
        uint32_t places[8] = {};
        uint32_t count = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (index & (1u << i))
                places[count++] = i;
        }
        if (n < 4 || count == 0 || count > 3 || places[0] == 0)
            continue;
        const uint32_t dot = places[0];
        const uint32_t second = count > 1 ? places[1] : n;
        const bool rc = count == 3;
        if (rc && places[2] != second + 1)
            continue;
        const uint32_t lowStart = count == 1 ? n : second + (rc ? 2 : 1);
        const uint32_t lowLength = n - lowStart;
        // Parts of one or two digits; "rc" may end the text, "." not.
        if (dot > 2 || second - dot - 1 < 1 || second - dot - 1 > 2 || lowLength > 2 || (count == 2 && lowLength == 0))
            continue;
        shape.separators = uint64_t('.') << (8 * dot);
        shape.mask = uint64_t(0xFF) << (8 * dot);
        if (count > 1) {
            shape.separators |= uint64_t(rc ? 'r' : '.') << (8 * second);
            shape.mask |= uint64_t(0xFF) << (8 * second);
        }
        if (rc) {
            shape.separators |= uint64_t('c') << (8 * (second + 1));
            shape.mask |= uint64_t(0xFF) << (8 * (second + 1));
        }
        shape.kind = (rc ? 'c' : 'f') << 8;
        shape.ends[0] = static_cast<uint8_t>(dot - 1);
        shape.ends[1] = static_cast<uint8_t>(second - 1);
        // No low part: a byte whose value is 0 (the "c", or the second zero
        // byte behind the text).
        shape.ends[2] = static_cast<uint8_t>(lowLength ? n - 1 : rc ? second + 1 : n + 1);
    }
    return table;
}

} // namespace

// Built by the compiler: no text is read before the table is there.
constexpr VersionShapeTable kVersionShapes = versionShapes();
