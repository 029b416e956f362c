/*
 * Formats values as text and passes them through character buffers to a string or the console. The
 * operator<< overloads for values produce characters for writeFormatted, which pads them and calls
 * write; write hands them to the attached streambuf. Its put area takes them until it is full,
 * when overflow must make room: stringbuf enlarges its string there, consolebuf writes its area
 * out. Failures come back as -1 or a short count and become state bits in ios, after which put and
 * write do nothing until clear or rdbuf resets the state. A stream does not delete the buffer
 * attached to it; ostringstream deletes its own.
 */
#include "foundation/stream.h"

#include <stdio.h>
#include <stdlib.h>

// ---- ios

ios::ios()
    : flagBits(dec), precisionValue(6), widthValue(0), fillChar(' '), state(badbit), buffer(nullptr), words(nullptr),
      wordCount(0)
{
}

int ios::base() const
{
    if (flagBits & oct)
        return 8;
    if (flagBits & hex)
        return 16;
    return 10;
}

streambuf* ios::rdbuf(streambuf* sb)
{
    streambuf* old = buffer;
    buffer = sb;
    // The state is replaced, not added to, so attaching a buffer also forgets earlier failures.
    // The old buffer is not flushed or deleted here; that stays with the caller.
    state = sb ? static_cast<uint32_t>(goodbit) : static_cast<uint32_t>(badbit);
    return old;
}

int ios::xalloc()
{
    static int next = 0;
    return next++;
}

// The answered reference holds only until a call with a larger index, which moves the words to a
// new block. Words never set read as 0. On failure the answer is one spare word shared by all
// streams and zeroed at each failure, so nothing kept there lasts.
uint32_t& ios::iword(int index)
{
    static uint32_t spare;
    if (index < 0) {
        setstate(badbit);
        spare = 0;
        return spare;
    }
    if (index >= wordCount) {
        // Grows to exactly index + 1 words: index 3 on a fresh stream gives four zeroed words. The
        // old words are freed only after the copy, so a failed allocation leaves them usable.
        uint32_t* grown = static_cast<uint32_t*>(calloc(static_cast<size_t>(index) + 1, sizeof(uint32_t)));
        if (!grown) {
            setstate(badbit);
            spare = 0;
            return spare;
        }
        if (wordCount)
            memcpy(grown, words, static_cast<size_t>(wordCount) * sizeof(uint32_t));
        free(words);
        words = grown;
        wordCount = index + 1;
    }
    return words[index];
}

// ---- streambuf

streambuf::streambuf()
    : getStart(nullptr), getNext(nullptr), getEnd(nullptr), putStart(nullptr), putNext(nullptr), putEnd(nullptr)
{
}

int streambuf::sputbackc(char c)
{
    // Steps back only over the same character, so the area itself is never written; a different
    // one is left to pbackfail, which in the base refuses.
    if (getStart < getNext && getNext[-1] == c) {
        --getNext;
        return static_cast<unsigned char>(c);
    }
    return pbackfail(static_cast<unsigned char>(c));
}

int streambuf::sungetc()
{
    if (getStart < getNext) {
        --getNext;
        return static_cast<unsigned char>(*getNext);
    }
    return pbackfail(-1);
}

int streambuf::in_avail()
{
    if (getEnd > getNext)
        return static_cast<int>(getEnd - getNext);
    return showmanyc();
}

// Copies whole runs from the get area; once it is empty, uflow both refills it and consumes one
// character, which is why that character is stored separately. The answer is below n only when the
// input ended.
int streambuf::getFromArea(char* s, int n)
{
    int done = 0;
    while (done < n) {
        if (getNext < getEnd) {
            int k = static_cast<int>(getEnd - getNext);
            if (k > n - done)
                k = n - done;
            memcpy(s + done, getNext, static_cast<size_t>(k));
            getNext += k;
            done += k;
        } else {
            int c = uflow();
            if (c == -1)
                break;
            s[done++] = static_cast<char>(c);
        }
    }
    return done;
}

int streambuf::takeAfterUnderflow()
{
    // underflow only makes a character available and does not consume it. It must leave that
    // character in the get area, or this answers -1 even though underflow succeeded.
    if (underflow() == -1 || getNext >= getEnd)
        return -1;
    return static_cast<unsigned char>(*getNext++);
}

int streambuf::putToArea(const char* s, int n)
{
    int done = 0;
    while (done < n) {
        if (putNext < putEnd) {
            int k = static_cast<int>(putEnd - putNext);
            if (k > n - done)
                k = n - done;
            memcpy(putNext, s + done, static_cast<size_t>(k));
            putNext += k;
            done += k;
        } else {
            // overflow consumes the character it is given, hence the single step after it. The
            // cast keeps byte 0xFF apart from the -1 that means failure. With a consolebuf, 600
            // bytes go as 255 copied and one through overflow, twice, making two writes of 256;
            // the last 88 stay in the area.
            if (overflow(static_cast<unsigned char>(s[done])) == -1)
                break;
            ++done;
        }
    }
    return done;
}

// ---- stringbuf

stringbuf::stringbuf(uint32_t m) : mode(m) { str(string()); }

stringbuf::stringbuf(const string& initial, uint32_t m) : mode(m) { str(initial); }

string stringbuf::str() const
{
    // Only what lies before the put position counts, not the padding grow adds behind it. A buffer
    // made for output from "abc" without ate therefore answers an empty text until something is
    // written.
    if (mode & ios::out)
        return string(pbase(), pptr());
    return text;
}

void stringbuf::str(const string& t)
{
    // The areas point into the owned string, so they must be set again whenever it is replaced.
    // Writing starts over the first character unless ate moves it to the end.
    text = t;
    char* start = text.data();
    char* end = start + text.length();
    if (mode & ios::out) {
        setp(start, end);
        if (mode & ios::ate)
            pbump(static_cast<int>(text.length()));
    } else {
        setp(nullptr, nullptr);
    }
    if (mode & ios::in)
        setg(start, start, end);
    else
        setg(nullptr, nullptr, nullptr);
}

int stringbuf::peek()
{
    // The get area already covers all there is to read, so an empty one means the end and there is
    // nothing to refill.
    if (gptr() < egptr())
        return static_cast<unsigned char>(*gptr());
    return -1;
}

int stringbuf::grow(int c)
{
    if (c == -1 || !(mode & ios::out))
        return -1;
    // Positions are kept as offsets because resize may move the characters and leave the area
    // pointers dangling.
    uint32_t offset = static_cast<uint32_t>(pptr() - pbase());
    uint32_t getOffset = static_cast<uint32_t>(gptr() - eback());
    uint32_t getLength = static_cast<uint32_t>(egptr() - eback());
    uint32_t len = text.length();
    // Doubles the string, but adds at least 20: length 0 becomes 20, 5 becomes 25, 50 becomes 100.
    // So there is room for the character stored below.
    text.resize(len + (len > 20 ? len : 20), '\0');
    char* start = text.data();
    setp(start, start + text.length());
    pbump(static_cast<int>(offset));
    if (mode & ios::in)
        setg(start, start + getOffset, start + getLength);
    *pptr() = static_cast<char>(c);
    pbump(1);
    return c;
}

// ---- consolebuf

consolebuf::consolebuf(int standardHandle, ConsoleWriter w)
    : stream(standardHandle == -12 ? PLATFORM_STDERR : PLATFORM_STDOUT), writer(w)
{
    setp(area, area + 255);
}

bool consolebuf::writeOut()
{
    uint32_t n = static_cast<uint32_t>(pptr() - pbase());
    if (n == 0)
        return true;
    // On failure the area is left as it was, so the bytes stay pending and the next flush tries
    // them again.
    if (!writer(stream, pbase(), n))
        return false;
    setp(area, area + 255);
    return true;
}

// With -1 this only flushes, answering 0 for success. Otherwise the character joins the full area
// first, so all 256 bytes leave in one write.
int consolebuf::spill(int c)
{
    if (c != -1) {
        // The spare 256th byte: the area is full when overflow is called.
        *pptr() = static_cast<char>(c);
        pbump(1);
    }
    if (!writeOut()) {
        // Takes the character back out, since the caller is told it was not accepted. Without this
        // the put position would stay past the spare byte and the next call would store outside
        // the area.
        if (c != -1)
            pbump(-1);
        return -1;
    }
    return c == -1 ? 0 : c;
}

// ---- ostream

ostream& ostream::put(char c)
{
    // This also guards against a missing buffer: setstate and clear keep badbit set while none is
    // attached, so a good stream has one.
    if (!good())
        return *this;
    if (rdbuf()->sputc(c) == -1)
        setstate(badbit);
    return *this;
}

ostream& ostream::write(const char* s, uint32_t n)
{
    if (!good())
        return *this;
    while (n > 0) {
        // sputn counts in int, so long texts go in pieces of at most 1 GiB: 3 GiB takes three
        // rounds. A short count is not yet an error; the rest is tried again, and only a round
        // without progress sets badbit.
        int chunk = n > 0x40000000u ? 0x40000000 : static_cast<int>(n);
        int done = rdbuf()->sputn(s, chunk);
        if (done <= 0) {
            setstate(badbit);
            break;
        }
        s += done;
        n -= static_cast<uint32_t>(done);
    }
    return *this;
}

ostream& ostream::flush()
{
    if (!good() || !rdbuf())
        return *this;
    if (rdbuf()->pubsync() == -1)
        setstate(badbit);
    return *this;
}

ostream& ostream::seekp(int64_t position)
{
    if (fail())
        return *this;
    // stringbuf and consolebuf keep the base seekpos, which answers -1, so seeking on them sets
    // failbit and later writes are skipped.
    if (rdbuf()->pubseekpos(position, ios::out) == -1)
        setstate(failbit);
    return *this;
}

ostream& ostream::seekp(int64_t offset, int direction)
{
    if (fail())
        return *this;
    if (rdbuf()->pubseekoff(offset, direction, ios::out) == -1)
        setstate(failbit);
    return *this;
}

int64_t ostream::tellp()
{
    if (fail())
        return -1;
    // A move by 0 from the current position asks where it is. A failure is answered as -1 and sets
    // no state bit.
    return rdbuf()->pubseekoff(0, ios::cur, ios::out);
}

void ostream::writeFormatted(const char* s, uint32_t n)
{
    int w = width();
    // The flags are read before the adjustment is reset to right, as the choice below needs the
    // old one.
    uint32_t f = flags();
    setf(right, adjustfield);
    width(0);
    // The test for w > 0 comes first so that a negative width is not turned into a huge unsigned
    // one. Width 6 with "abc" gives a run of three fill characters, after the text for left and
    // before it otherwise.
    if (w > 0 && n < static_cast<uint32_t>(w)) {
        string run(static_cast<uint32_t>(w) - n, fill());
        if (f & left) {
            write(s, n);
            write(run.data(), run.length());
        } else {
            write(run.data(), run.length());
            write(s, n);
        }
    } else {
        write(s, n);
    }
}

ostream& ostream::operator<<(const char* s)
{
    // A null text writes nothing and leaves width and adjustment pending for the next item.
    if (s)
        writeFormatted(s, static_cast<uint32_t>(strlen(s)));
    return *this;
}

ostream& ostream::operator<<(textref t)
{
    writeFormatted(t.data(), t.length());
    return *this;
}

ostream& ostream::operator<<(char c)
{
    // Goes through writeFormatted so that the width applies, which put ignores.
    writeFormatted(&c, 1);
    return *this;
}

namespace {

// The digits of a value in base 8, 10 or 16 (lower-case), as the C formatter's
// "%o", "%u" and "%x" give them, written backwards from end; answers the
// first digit. The buffer holds at least 22 characters.
char* digitsOf(unsigned long long value, int base, char* end)
{
    static const char hexDigits[] = "0123456789abcdef";
    char* p = end;
    if (base == 16) {
        // The test comes last so that zero still yields one digit. The longest result is octal: 64
        // bits take 22 digits.
        do {
            *--p = hexDigits[value & 15];
            value >>= 4;
        } while (value);
    } else if (base == 8) {
        do {
            *--p = static_cast<char>('0' + (value & 7));
            value >>= 3;
        } while (value);
    } else if (value <= 0xFFFFFFFFu) {
        // 32-bit division is the cheaper one where the value allows it.
        uint32_t v = static_cast<uint32_t>(value);
        do {
            *--p = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
    } else {
        do {
            *--p = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
    }
    return p;
}

} // namespace

void ostream::writeUnsigned(unsigned long long value, bool wide)
{
    char text[32];
    int b = base();
    if (b == 8) {
        if (flags() & showbase)
            writeFormatted("0", 1);
    } else if (b == 16) {
        // The prefix is a write of its own and so uses up the width: 255 in hex at width 6 gives
        // four blanks, "0x", then "ff".
        if (flags() & showbase)
            writeFormatted("0x", 2);
    } else {
        b = 10;
    }
    if (!wide)
        value = static_cast<unsigned int>(value);
    char* end = text + sizeof text;
    char* first = digitsOf(value, b, end);
    writeFormatted(first, static_cast<uint32_t>(end - first));
}

ostream& ostream::operator<<(unsigned int value)
{
    writeUnsigned(value, false);
    return *this;
}

ostream& ostream::operator<<(int value)
{
    // Octal and hex show the bit pattern without a sign: -1 in hex is "ffffffff".
    if (base() != 10) {
        writeUnsigned(static_cast<unsigned int>(value), false);
        return *this;
    }
    char text[16];
    char* end = text + sizeof text;
    // Negating in unsigned arithmetic avoids overflow for the smallest int, whose magnitude
    // 2147483648 no int can hold. Ten digits and a sign fit the 16 characters.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char* first = digitsOf(magnitude, 10, end);
    if (value < 0)
        *--first = '-';
    writeFormatted(first, static_cast<uint32_t>(end - first));
    return *this;
}

ostream& ostream::operator<<(unsigned long long value)
{
    writeUnsigned(value, true);
    return *this;
}

ostream& ostream::operator<<(long long value)
{
    // As for int, but over 64 bits: -1 in hex gives sixteen f's.
    if (base() != 10) {
        writeUnsigned(static_cast<unsigned long long>(value), true);
        return *this;
    }
    char text[32];
    char* end = text + sizeof text;
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char* first = digitsOf(magnitude, 10, end);
    if (value < 0)
        *--first = '-';
    writeFormatted(first, static_cast<uint32_t>(end - first));
    return *this;
}

ostream& ostream::operator<<(bool value)
{
    if (flags() & boolalpha)
        return *this << (value ? "true" : "false");
    return *this << (value ? "1" : "0");
}

ostream& ostream::operator<<(const void* p)
{
    // Restoring the saved flags at the end also brings back a left adjustment, which
    // writeFormatted would otherwise have reset.
    uint32_t saved = flags();
    setf(showbase | hex, showbase | basefield);
    writeUnsigned(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)), true);
    flags(saved);
    return *this;
}

ostream& ostream::operator<<(double value)
{
    const char* format = (flags() & scientific) ? "%.*e" : "%.*f";
    char text[32];
    // snprintf answers the length the whole text needs, without its terminating zero, even when it
    // was cut. 1e30 at precision 6 needs 38 characters, so it takes the string below; up to 31 fit
    // here.
    int n = snprintf(text, sizeof text, format, precision(), value);
    if (n < 0)
        return *this;
    if (static_cast<size_t>(n) < sizeof text) {
        writeFormatted(text, static_cast<uint32_t>(n));
        return *this;
    }
    // Large magnitudes do not fit the stack buffer: format them whole.
    string big(static_cast<uint32_t>(n), '\0');
    // The extra byte is for the terminating zero; with a size of n the last character would be cut
    // off.
    snprintf(big.data(), static_cast<size_t>(n) + 1, format, precision(), value);
    writeFormatted(big.data(), big.length());
    return *this;
}

ostream& ostream::operator<<(streambuf* source)
{
    if (!good() || !source)
        return *this;
    char chunk[256];
    for (;;) {
        // Announced characters move in blocks of up to 256: 600 go as 256, 256 and 88. With none
        // announced, sbumpc is used to make the source refill or report its end, since 0 does not
        // mean the end. Reaching the end sets no state bit.
        int announced = source->in_avail();
        if (announced > 0) {
            int want = announced < static_cast<int>(sizeof chunk) ? announced : static_cast<int>(sizeof chunk);
            int got = source->sgetn(chunk, want);
            if (got > 0)
                write(chunk, static_cast<uint32_t>(got));
            if (got < want || !good())
                break;
        } else {
            int c = source->sbumpc();
            if (c == -1)
                break;
            put(static_cast<char>(c));
            if (!good())
                break;
        }
    }
    return *this;
}

// ---- ostringstream

ostringstream::ostringstream(uint32_t mode) : ostream(nullptr), buffer(new stringbuf(mode | ios::out))
{
    // The base is constructed before the buffer member exists, so it starts with none and is bad;
    // attaching the buffer here makes the stream good.
    rdbuf(buffer);
}

ostringstream::ostringstream(const string& text, uint32_t mode)
    : ostream(nullptr), buffer(new stringbuf(text, mode | ios::out))
{
    // Without ate in the mode, the first write goes over the start of the given text.
    rdbuf(buffer);
}

// ---- manipulators

ostream& endl(ostream& s)
{
    s.put('\n');
    return s.flush();
}

ostream& flush(ostream& s) { return s.flush(); }

ios& dec(ios& s)
{
    // The mask clears the other base bits; a leftover oct or hex bit would win in base().
    s.setf(ios::dec, ios::basefield);
    return s;
}

ios& hex(ios& s)
{
    s.setf(ios::hex, ios::basefield);
    return s;
}

ios& oct(ios& s)
{
    s.setf(ios::oct, ios::basefield);
    return s;
}

ios& showbase(ios& s)
{
    s.setf(ios::showbase);
    return s;
}

ios& noshowbase(ios& s)
{
    s.unsetf(ios::showbase);
    return s;
}

ios& left(ios& s)
{
    // Holds for one item only, as writeFormatted goes back to right after each write.
    s.setf(ios::left, ios::adjustfield);
    return s;
}

ios& right(ios& s)
{
    s.setf(ios::right, ios::adjustfield);
    return s;
}

ios& boolalpha(ios& s)
{
    s.setf(ios::boolalpha);
    return s;
}

ios& noboolalpha(ios& s)
{
    s.unsetf(ios::boolalpha);
    return s;
}

ios& scientific(ios& s)
{
    s.setf(ios::scientific);
    return s;
}

ios& fixed(ios& s)
{
    // There is no flag for fixed: it is the format used whenever scientific is clear.
    s.unsetf(ios::scientific);
    return s;
}

// ---- the console streams

// Built before, and destroyed after, the static objects of the other units,
// so that their constructors and destructors may log. Their buffers are never
// freed: output pending at exit is written by nothing.
__attribute__((init_priority(101))) ostream logStream(new consolebuf(-11));
__attribute__((init_priority(101))) ostream errorStream(new consolebuf(-12));
