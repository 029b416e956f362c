/*
 * Turns values into text and hands it to a stream buffer. The inserters build their characters in
 * a local array or take the caller's text, formatted adds the padding, and write passes the result
 * to the buffer's xsputn. A short write sets the bad bit, after which output is skipped until
 * clear or a new buffer resets the state. The buffers here either collect bytes for a standard
 * handle, going out when full, on flush and on destruction, or append them to a growing text.
 */
#include "plugins/common/ostream.h"

#include "plugins/common/plugin_memory.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

PLUGIN_BEGIN

streambuf::streambuf()
    : getStart(nullptr), getCurrent(nullptr), getEnd(nullptr), putStart(nullptr), putCurrent(nullptr), putEnd(nullptr)
{
}

streambuf::~streambuf() {}

streambuf* streambuf::setbuf(char*, int) { return this; }

int streambuf::seekoff(int, int, int) { return -1; }

int streambuf::seekpos(int, int) { return -1; }

int streambuf::sync() { return 0; }

int streambuf::showmanyc() { return 0; }

int streambuf::xsgetn(char*, int) { return 0; }

int streambuf::underflow() { return -1; }

int streambuf::uflow() { return -1; }

int streambuf::pbackfail(int) { return -1; }

int streambuf::xsputn(const char* data, int count)
{
    int written = 0;
    // Feeds overflow byte by byte, so a derived buffer that only overrides overflow already works.
    // The unsigned cast keeps a 0xFF byte from looking like the -1 that means failure.
    while (written < count && overflow(static_cast<unsigned char>(data[written])) != -1)
        ++written;
    return written;
}

int streambuf::overflow(int) { return -1; }

namespace {

// One write of the bytes to the standard handle; the count written.
int writeHandle(int handleNumber, const char* data, int count)
{
    if (count <= 0)
        return 0;
#ifdef _WIN32
    HANDLE h = GetStdHandle(handleNumber == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD done = 0;
    if (h == nullptr || h == INVALID_HANDLE_VALUE || !WriteFile(h, data, static_cast<DWORD>(count), &done, nullptr))
        return 0;
    return static_cast<int>(done);
#else
    // Here the handle number is itself the descriptor, 1 or 2. A partial write is not continued;
    // sync sees the lower count and reports failure.
    ssize_t done = ::write(handleNumber, data, static_cast<size_t>(count));
    return done < 0 ? 0 : static_cast<int>(done);
#endif
}

} // namespace

consolebuf::consolebuf(int number) : handleNumber(number)
{
    putStart = area;
    putCurrent = area;
    putEnd = area + 255;
}

consolebuf::~consolebuf() { sync(); }

int consolebuf::sync()
{
    int n = static_cast<int>(putCurrent - putStart);
    // Emptied before the write, so a failing handle loses these bytes but leaves room for later
    // ones.
    putCurrent = putStart;
    if (n == 0)
        return 0;
    return writeHandle(handleNumber, putStart, n) == n ? 0 : -1;
}

int consolebuf::xsputn(const char* data, int count)
{
    int written = 0;
    while (written < count) {
        int room = static_cast<int>(putEnd - putCurrent);
        // The area is flushed only when more data needs room, so this function may return with it
        // exactly full.
        if (room == 0) {
            if (sync() != 0)
                return written;
            continue;
        }
        int n = count - written < room ? count - written : room;
        memcpy(putCurrent, data + written, static_cast<size_t>(n));
        putCurrent += n;
        written += n;
    }
    return written;
}

int consolebuf::overflow(int c)
{
    if (c == -1)
        return sync() == 0 ? 0 : -1;
    // Needed because xsputn can leave the area full; storing without this flush would run past
    // putEnd.
    if (putCurrent == putEnd && sync() != 0)
        return -1;
    *putCurrent++ = static_cast<char>(c);
    if (putCurrent == putEnd)
        return sync() == 0 ? c : -1;
    return c;
}

// The text's own growth is exact-fit; a collector doubles instead, so long
// dumps stay linear.
void textbuf::makeRoom(uint32_t more)
{
    uint32_t needed = collected.length() + more;
    // Example: with capacity 100 and length 90, adding 20 needs 110 and reserves 200; adding 300
    // needs 390, more than double, and reserves exactly that.
    if (needed > collected.capacity())
        collected.reserve(needed < collected.capacity() * 2 ? collected.capacity() * 2 : needed);
}

int textbuf::xsputn(const char* data, int count)
{
    if (count > 0) {
        makeRoom(static_cast<uint32_t>(count));
        collected.append(data, static_cast<uint32_t>(count));
    }
    return count;
}

int textbuf::overflow(int c)
{
    if (c != -1) {
        makeRoom(1);
        collected += static_cast<char>(c);
    }
    return c;
}

ios::ios(streambuf* b)
    : formatFlags(dec), digits(6), fieldWidth(0), fillChar(' '), state(b ? goodbit : badbit), buffer(b),
      userWords(nullptr), userWordCount(0)
{
}

ios::~ios() { pluginFree(userWords); }

long& ios::iword(int index)
{
    // Shared by all streams and zeroed on each failure, so callers always get a writable word, but
    // nothing stored there lasts.
    static long scratch;
    if (index < 0 || index > 0xFFFFFF) {
        state |= badbit;
        scratch = 0;
        return scratch;
    }
    if (index >= userWordCount) {
        // Doubles, or goes straight to the index if that is further: from 0 words index 3 gives 4,
        // then index 4 gives 8. Growth moves the array, so a reference from an earlier call must
        // not be kept.
        int count = userWordCount * 2 > index + 1 ? userWordCount * 2 : index + 1;
        // Not fatal, unlike the texts' and vectors' growth: a stream only
        // fails.
        long* words = static_cast<long*>(malloc(sizeof(long) * size_t(count)));
        if (!words) {
            state |= badbit;
            scratch = 0;
            return scratch;
        }
        if (userWordCount)
            memcpy(words, userWords, sizeof(long) * size_t(userWordCount));
        memset(words + userWordCount, 0, sizeof(long) * size_t(count - userWordCount));
        pluginFree(userWords);
        userWords = words;
        userWordCount = count;
    }
    return userWords[index];
}

streambuf* ios::rdbuf(streambuf* b)
{
    // The old buffer is neither flushed nor deleted, only returned; it remains the caller's.
    streambuf* old = buffer;
    buffer = b;
    clear();
    return old;
}

// Since ios is a virtual base, a class derived from ostream has to construct ios itself; this
// initializer is then ignored.
ostream::ostream(streambuf* b) : ios(b) {}

ostream::~ostream() {}

ostream& ostream::write(const char* data, uint32_t length)
{
    // A good state implies a buffer, because the constructor and clear both set the bad bit
    // without one. That is why buffer needs no null check here.
    if (!good() || length == 0)
        return *this;
    if (buffer->xsputn(data, static_cast<int>(length)) != static_cast<int>(length))
        state |= badbit;
    return *this;
}

ostream& ostream::flush()
{
    // Does not ask for a good state, so a stream that has failed still tries to push out what its
    // buffer holds.
    if (buffer && buffer->sync() != 0)
        state |= badbit;
    return *this;
}

void ostream::formatted(const char* data, uint32_t length)
{
    // Width and adjustment apply to one item only. They are taken and reset before the state
    // check, so a failed stream does not carry them over to a later item.
    int w = fieldWidth;
    bool leftAdjust = (formatFlags & left) != 0;
    fieldWidth = 0;
    formatFlags = (formatFlags & ~uint32_t(adjustfield)) | internalAdjust;
    if (!good())
        return;
    uint32_t pad = w > 0 && static_cast<uint32_t>(w) > length ? static_cast<uint32_t>(w) - length : 0;
    char fillText[64];
    memset(fillText, fillChar, sizeof fillText);
    // Padding goes out in pieces of at most 64: a pad of 100 is written as 64 and 36.
    if (!leftAdjust)
        for (uint32_t done = 0; done < pad; done += 64)
            write(fillText, pad - done < 64 ? pad - done : 64);
    write(data, length);
    if (leftAdjust)
        for (uint32_t done = 0; done < pad; done += 64)
            write(fillText, pad - done < 64 ? pad - done : 64);
}

void ostream::number(uint64_t magnitude, bool negative)
{
    char text[32];
    int at = sizeof text;
    uint32_t base = (formatFlags & hex) ? 16 : (formatFlags & oct) ? 8 : 10;
    // Digits are placed from the end backwards, and running the loop at least once makes zero
    // print as "0". The longest case, 22 octal digits and a prefix, fits easily in 32 bytes.
    do {
        text[--at] = "0123456789abcdef"[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    // Being built backwards, the prefix gets its "x" before its "0". Octal 8 becomes "010", while
    // zero already starts with "0" and gets no second one.
    if (formatFlags & showbase) {
        if (base == 16) {
            text[--at] = 'x';
            text[--at] = '0';
        } else if (base == 8 && text[at] != '0') {
            text[--at] = '0';
        }
    }
    if (negative)
        text[--at] = '-';
    formatted(text + at, static_cast<uint32_t>(sizeof text - at));
}

ostream& ostream::operator<<(const char* text)
{
    // A null text prints as an empty one and still takes up the field width.
    const char* t = text ? text : "";
    formatted(t, static_cast<uint32_t>(strlen(t)));
    return *this;
}

ostream& ostream::operator<<(const string& text)
{
    formatted(text.c_str(), text.length());
    return *this;
}

ostream& ostream::operator<<(char c)
{
    formatted(&c, 1);
    return *this;
}

// The magnitude is formed by unsigned subtraction from 0, which also works for the smallest value,
// whose positive counterpart does not fit in a long long.
ostream& ostream::operator<<(long long value)
{
    // Signed only in decimal; octal and hexadecimal show the bits.
    if ((formatFlags & (hex | oct)) == 0 && value < 0)
        number(0 - static_cast<uint64_t>(value), true);
    else
        number(static_cast<uint64_t>(value), false);
    return *this;
}

ostream& ostream::operator<<(unsigned long long value)
{
    number(value, false);
    return *this;
}

ostream& ostream::operator<<(int value)
{
    // Converting at the type's own width first avoids sign extension: with a 32-bit int, -1 in
    // hexadecimal shows ffffffff rather than sixteen digits.
    if ((formatFlags & (hex | oct)) && value < 0)
        return *this << static_cast<unsigned int>(value);
    return *this << static_cast<long long>(value);
}

ostream& ostream::operator<<(unsigned int value) { return *this << static_cast<unsigned long long>(value); }

ostream& ostream::operator<<(long value)
{
    if ((formatFlags & (hex | oct)) && value < 0)
        return *this << static_cast<unsigned long>(value);
    return *this << static_cast<long long>(value);
}

ostream& ostream::operator<<(unsigned long value) { return *this << static_cast<unsigned long long>(value); }

ostream& ostream::operator<<(bool value)
{
    if (formatFlags & boolalpha)
        return *this << (value ? "true" : "false");
    return *this << (value ? "1" : "0");
}

ostream& ostream::operator<<(double value)
{
    char text[32];
    // A negative precision falls back to 6 and anything above 20 is held to 20.
    int p = digits < 0 ? 6 : (digits > 20 ? 20 : digits);
    int n = snprintf(text, sizeof text, (formatFlags & scientific) ? "%.*e" : "%.*f", p, value);
    if (n < 0)
        n = 0;
    // snprintf returns the length the whole text would have had, which can exceed the array; at
    // most 31 characters are really there.
    if (n >= static_cast<int>(sizeof text))
        n = sizeof text - 1;
    formatted(text, static_cast<uint32_t>(n));
    return *this;
}

ostream& ostream::operator<<(const void* pointer)
{
    uint32_t saved = formatFlags;
    formatFlags = (formatFlags & ~uint32_t(basefield)) | hex | showbase;
    number(reinterpret_cast<uintptr_t>(pointer), false);
    // Brings back the caller's base and prefix flags, but not the adjustment: restoring that as
    // well would undo the reset in formatted and apply it to the next item.
    formatFlags = (saved & ~uint32_t(adjustfield)) | internalAdjust;
    return *this;
}

ostream& ostream::operator<<(streambuf* source)
{
    if (!good())
        return *this;
    if (!source) {
        state |= badbit;
        return *this;
    }
    char chunk[256];
    for (;;) {
        int n = source->xsgetn(chunk, static_cast<int>(sizeof chunk));
        if (n <= 0)
            break;
        write(chunk, static_cast<uint32_t>(n));
        // A chunk shorter than 256 bytes is taken as the end of the source, so no further read is
        // attempted after it.
        if (!good() || n < static_cast<int>(sizeof chunk))
            break;
    }
    return *this;
}

ostream& endl(ostream& stream)
{
    // The newline goes through formatted, so a pending width pads it. The flush then makes every
    // endl push the buffer out.
    stream << '\n';
    return stream.flush();
}

ostream& dec(ostream& stream)
{
    stream.setf(ios::dec, ios::basefield);
    return stream;
}

ostream& hex(ostream& stream)
{
    stream.setf(ios::hex, ios::basefield);
    return stream;
}

ostream& oct(ostream& stream)
{
    stream.setf(ios::oct, ios::basefield);
    return stream;
}

namespace {
// The buffers are defined before the streams that point to them, so they are built first and
// destroyed last; their destructors write out what is still collected at exit.
consolebuf standardOutput(1);
consolebuf standardError(2);
ostream standardLog(&standardOutput);
ostream errorLog(&standardError);
} // namespace

ostream& logStream() { return standardLog; }

ostream& errorLogStream() { return errorLog; }

PLUGIN_END
