/*
 * Converts text in both directions by calling the system converter twice, first to learn the size
 * and then to fill the buffer.
 */
#include "kwt/window/wide_text.h"

#include <stdlib.h>
#include <windows.h>

string fromWide(const wchar_t* text, unsigned int length)
{
    if (!text || length == 0)
        return string();
    int count = length == 0xFFFFFFFFu ? -1 : static_cast<int>(length);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return string();
    string result(static_cast<uint32_t>(bytes), '\0');
    int written = WideCharToMultiByte(CP_UTF8, 0, text, count, result.data(), bytes, nullptr, nullptr);
    if (written <= 0)
        return string();
    // With -1 the converter counts the NUL too.
    uint32_t size = static_cast<uint32_t>(written);
    if (count == -1 && size > 0 && result[size - 1] == '\0')
        --size;
    // For a single é read up to its NUL, three bytes are written and two remain in the result.
    result.resize(size);
    return result;
}

wchar_t* toWide(const string& text)
{
    // The NUL is converted along with the text, so an empty string still counts 1 and the buffer
    // ends properly.
    int count = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.length()) + 1, nullptr, 0);
    if (count <= 0) {
        wchar_t* empty = static_cast<wchar_t*>(malloc(sizeof(wchar_t)));
        if (empty)
            empty[0] = 0;
        return empty;
    }
    // calloc with one unit to spare leaves a zero after the converted text.
    wchar_t* buffer = static_cast<wchar_t*>(calloc(static_cast<size_t>(count) + 1, sizeof(wchar_t)));
    if (!buffer)
        return nullptr;
    int written = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.length()) + 1, buffer, count);
    if (written <= 0)
        buffer[0] = 0;
    return buffer;
}
