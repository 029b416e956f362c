#pragma once
// Colours in the platform's layout 0x00BBGGRR: red in the low byte.
#include <stdint.h>

class Color {
public:
    Color() : value(0) {}
    explicit Color(uint32_t packed) : value(packed) {}
    Color(int red, int green, int blue)
        : value((static_cast<uint32_t>(red) & 0xFF) + ((static_cast<uint32_t>(green) & 0xFF) << 8) +
                ((static_cast<uint32_t>(blue) & 0xFF) << 16))
    {
    }

    int red() const { return value & 0xFF; }
    int green() const { return (value >> 8) & 0xFF; }
    int blue() const { return (value >> 16) & 0xFF; }

    // Darker below 100 percent, lighter above; 0 is black, 200 white.
    Color brightness(int percent) const;

    bool operator==(const Color& other) const { return value == other.value; }
    bool operator!=(const Color& other) const { return value != other.value; }

    uint32_t value;
};

// A colour of the system's colour scheme, read when constructed.
class SysColor : public Color {
public:
    explicit SysColor(int index);
};
