/*
 * Reads and writes a file holding one line of text; reading takes a single block of at most 259
 * bytes and leaves finding and trimming the line to a function that works on bytes alone.
 */
#include "app/loader/path_file.h"
#include <stdio.h>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

} // namespace

string firstPathLine(const char* bytes, uint32_t length)
{
    uint32_t end = 0;
    while (end < length && end < PATH_FILE_LINE_MAX && bytes[end] != '\n' && bytes[end] != '\r' && bytes[end] != '\0')
        ++end;
    uint32_t begin = 0;
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return string(bytes + begin, end - begin);
}

string readPathFile(const string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return string();
    char line[PATH_FILE_LINE_MAX];
    const size_t got = fread(line, 1, sizeof line, file);
    fclose(file);
    return firstPathLine(line, static_cast<uint32_t>(got));
}

bool writePathFile(const string& path, const string& line)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = fwrite(line.data(), 1, line.length(), file) == line.length() && fputs("\r\n", file) >= 0;
    // Closing flushes the buffer, so a write error may show only here. It stands first so that the
    // file is closed even when writing failed.
    return fclose(file) == 0 && written;
}
