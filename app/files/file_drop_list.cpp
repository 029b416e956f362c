/*
 * Packs paths into one memory block and unpacks such blocks from other programs. The reader checks
 * size and offset, then hands the names to an ANSI or a 16-bit loop, and both loops stop at the
 * first empty name. Numbers go through byte-wise helpers, so the layout does not depend on the
 * machine's byte order.
 */
#include "app/files/file_drop_list.h"

namespace {

void appendLe32(string& out, uint32_t value)
{
    // Low byte first: 20 goes out as the bytes 20, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t loadLe32(const unsigned char* p)
{
    // The top byte is widened before its shift, since 0x80 or more shifted by 24 does not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Invariant of both readers: `at` never passes `size`; a name is taken only
// when its terminator lies inside the block.
FileDropReadResult readAnsi(const unsigned char* data, uint32_t at, uint32_t size, vector<string>& paths)
{
    for (;;) {
        uint32_t end = at;
        while (end < size && data[end] != 0)
            ++end;
        // This also catches an offset equal to the size, where not even the closing NUL is
        // present.
        if (end == size)
            return FILE_DROP_UNTERMINATED;
        if (end == at)
            return FILE_DROP_OK;
        paths.push_back(string(reinterpret_cast<const char*>(data) + at, end - at));
        at = end + 1;
    }
}

FileDropReadResult readWide(const unsigned char* data, uint32_t at, uint32_t size, vector<string>& paths,
                            uint32_t& skipped)
{
    for (;;) {
        string name;
        bool plain = true;
        uint32_t units = 0;
        for (;;) {
            // Written as a subtraction, which cannot wrap because `at` never passes `size`; a
            // single odd byte at the end counts as unterminated.
            if (size - at < 2)
                return FILE_DROP_UNTERMINATED;
            uint32_t unit = data[at] | (data[at + 1] << 8);
            at += 2;
            if (unit == 0)
                break;
            // Units are counted apart from `name`, which stays empty for a name wholly outside
            // ASCII; testing `name` instead would take that for the end of the list.
            ++units;
            if (unit < 0x80)
                name += static_cast<char>(unit);
            else
                plain = false;
        }
        if (units == 0)
            return FILE_DROP_OK;
        if (plain)
            paths.push_back(name);
        else
            ++skipped;
    }
}

} // namespace

// One path of 4 characters gives 20 + 5 + 1 = 26 bytes, and no paths give 21. An empty path would
// read back as the end of the list and hide those after it.
string makeFileDropList(const vector<string>& paths)
{
    string block;
    appendLe32(block, FILE_DROP_HEADER_SIZE);
    appendLe32(block, 0); // drop point x
    appendLe32(block, 0); // drop point y
    appendLe32(block, 0); // not in a non-client area
    appendLe32(block, 0); // ANSI names
    for (uint32_t i = 0; i < paths.size(); ++i) {
        block += paths[i];
        block += '\0';
    }
    block += '\0';
    return block;
}

const char* describe(FileDropReadResult result)
{
    switch (result) {
    case FILE_DROP_OK: return "ok";
    case FILE_DROP_SHORT: return "file-drop list shorter than its header";
    case FILE_DROP_BAD_OFFSET: return "file-drop list names start outside the block";
    case FILE_DROP_UNTERMINATED: return "file-drop list not terminated";
    }
    return "file-drop list unreadable";
}

FileDropReadResult readFileDropList(const unsigned char* data, uint32_t size, vector<string>& paths, uint32_t& skipped)
{
    paths.clear();
    skipped = 0;
    if (data == nullptr || size < FILE_DROP_HEADER_SIZE)
        return FILE_DROP_SHORT;
    uint32_t offset = loadLe32(data);
    if (offset < FILE_DROP_HEADER_SIZE || offset > size)
        return FILE_DROP_BAD_OFFSET;
    // The flag is the fifth header field, at byte 16; the size check above keeps this read inside
    // the block.
    bool wide = loadLe32(data + 16) != 0;
    FileDropReadResult result =
        wide ? readWide(data, offset, size, paths, skipped) : readAnsi(data, offset, size, paths);
    if (result != FILE_DROP_OK) {
        paths.clear();
        skipped = 0;
    }
    return result;
}
