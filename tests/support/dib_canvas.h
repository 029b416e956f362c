#pragma once
// A 32-bit top-down DIB section selected into a memory context of its own,
// so that tests can read back what was drawn.
#include <windows.h>

#include <stdint.h>

#include "foundation/color.h"

class DibCanvas {
public:
    DibCanvas(int width, int height);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return memory; }
    HBITMAP bitmap() const { return section; }
    // 0x00RRGGBB; 0xFFFFFFFF outside the canvas or when no bitmap could be made.
    uint32_t pixel(int x, int y) const;
    // The pixel as a colour; the invalid colour where pixel() answers 0xFFFFFFFF.
    Color at(int x, int y) const;

    const int width;
    const int height;

private:
    HDC memory;
    HBITMAP section;
    HGDIOBJ old;
    uint32_t* bits;
};
