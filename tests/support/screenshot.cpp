/*
 * Raises and repaints the windows under test, joins their visible rectangles and saves that part
 * of the screen as a PNG file. takeScreenshot runs these steps in order, since the pixels come
 * from the screen and not from the windows: whatever lies on top there ends up in the picture. The
 * PNG is put together in memory from chunks, and the output file is opened only once both the copy
 * and the compression have succeeded.
 */
#include "tests/support/screenshot.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include <zlib.h>

std::string artifactsDirectory()
{
    const char* dir = getenv("ZV_ARTIFACTS");
    if (dir && *dir)
        return dir;
    // CreateDirectoryA makes one level at a time, so the parent comes first. Where a directory
    // exists already, the call fails and changes nothing.
    CreateDirectoryA("build", nullptr);
    CreateDirectoryA("build\\artifacts", nullptr);
    return "build/artifacts";
}

std::string windowsPath(const std::string& unixPath)
{
    // Wine maps drive Z: to the Unix root by default: "/tmp/a" becomes "Z:\tmp\a", while the
    // relative "build/artifacts" only has its slashes turned.
    std::string out = !unixPath.empty() && unixPath[0] == '/' ? "Z:" + unixPath : unixPath;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

namespace {

// Every window's screen rectangle joined; empty when none is visible.
RECT unionOf(std::initializer_list<HWND> windows)
{
    RECT all = {};
    for (HWND w : windows) {
        RECT r;
        if (!w || !IsWindowVisible(w) || !GetWindowRect(w, &r))
            continue;
        // UnionRect ignores an empty rectangle, so the zeroed start does not pull the screen's
        // origin into the result.
        UnionRect(&all, &all, &r);
    }
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Cuts off what hangs over the primary screen's edge: a window from x = -20 to 300 counts as 0
    // to 300. One wholly outside leaves the area empty.
    IntersectRect(&all, &all, &screen);
    return all;
}

// PNG stores its integers with the high byte first, so 384 (0x180) goes out as 00 00 01 80.
void putBig32(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void putChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, size_t length)
{
    putBig32(out, static_cast<uint32_t>(length));
    // The length field counts the data alone, but the checksum covers the type and the data, so
    // its start is marked after the length is written.
    size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    putBig32(out, static_cast<uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(4 + length))));
}

// The screen's pixels in the area, read through GDI in this process and
// written as an 8-bit RGB picture. No other program is started: under an
// emulated 32-bit Wine a started Unix program can take the test process
// down with it.
bool writeArea(const RECT& area, const std::string& file)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (memory && bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != 0;
        // GDI may batch its calls; the bitmap's memory can be read directly only after a flush.
        GdiFlush();
        // A bitmap still selected into a device context cannot be deleted, so the old one goes
        // back first.
        SelectObject(memory, old);
    }
    std::vector<unsigned char> raw;
    if (copied) {
        // Each row takes one filter byte and three bytes per pixel: 2 by 3 pixels make 3 * (1 + 6)
        // = 21 bytes.
        raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
        const unsigned char* pixels = static_cast<const unsigned char*>(bits);
        for (int y = 0; y < height; ++y) {
            raw.push_back(0); // no filter
            const unsigned char* row = pixels + static_cast<size_t>(y) * width * 4;
            for (int x = 0; x < width; ++x) {
                // The bitmap holds blue, green, red and an unused byte; PNG wants red first.
                raw.push_back(row[4 * x + 2]);
                raw.push_back(row[4 * x + 1]);
                raw.push_back(row[4 * x]);
            }
        }
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!copied)
        return false;

    // The bound is the worst case. compress2 then lowers packedLength to the real size, which is
    // why IDAT takes that and not packed.size().
    uLongf packedLength = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedLength);
    if (compress2(packed.data(), &packedLength, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    // 8 bits per sample, RGB, deflate, the standard filters, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", packed.data(), packedLength);
    putChunk(png, "IEND", nullptr, 0);

    FILE* out = fopen(file.c_str(), "wb");
    if (!out)
        return false;
    bool written = fwrite(png.data(), 1, png.size(), out) == png.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // bytes that fail to leave the buffer.
    return fclose(out) == 0 && written;
}

} // namespace

bool takeScreenshot(std::initializer_list<HWND> windows, const std::string& name)
{
    // Other tests share the display: raise ours above theirs and let them
    // repaint what they uncover before the picture is taken.
    for (HWND w : windows)
        if (w)
            SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (HWND w : windows)
        if (w)
            RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    GdiFlush();
    RECT area = unionOf(windows);
    if (IsRectEmpty(&area))
        return false;
    std::string path = artifactsDirectory() + "/" + name;
    std::string file = windowsPath(path);
    // Removes an earlier run's picture, so that it cannot pass for this one if the capture fails.
    DeleteFileA(file.c_str());
    return writeArea(area, file);
}
