#pragma once
// Discovery answers as bytes: a head and type-length-value elements.
#include <algorithm>
#include <string>
#include <vector>

inline std::vector<unsigned char> element(unsigned type, const std::vector<unsigned char>& value)
{
    // Sized once and filled: GCC 12 misreads an insert after a 4-byte list.
    std::vector<unsigned char> e(4 + value.size());
    e[0] = static_cast<unsigned char>(type >> 8);
    e[1] = static_cast<unsigned char>(type);
    e[2] = static_cast<unsigned char>(value.size() >> 8);
    e[3] = static_cast<unsigned char>(value.size());
    std::copy(value.begin(), value.end(), e.begin() + 4);
    return e;
}

inline std::vector<unsigned char> textElement(unsigned type, const std::string& text)
{
    return element(type, std::vector<unsigned char>(text.begin(), text.end()));
}

inline std::vector<unsigned char> answer(std::initializer_list<std::vector<unsigned char>> elements)
{
    std::vector<unsigned char> a = {0, 0, 0, 0};
    for (const auto& e : elements)
        a.insert(a.end(), e.begin(), e.end());
    return a;
}

inline const std::vector<unsigned char> kMac = {0x4c, 0x5e, 0x0c, 0x11, 0x22, 0x33};
