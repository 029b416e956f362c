#pragma once
// Output streams in the classic shape, without locales or exceptions, and the
// two console streams: logStream (standard output) and errorStream (standard
// error). A log line is written as logStream << parts << endl.
#include <stdint.h>
#include <stdlib.h>

#include "foundation/platform.h"
#include "foundation/string.h"

class streambuf;

// The virtual operations of these classes stay inline (or call out-of-line
// helpers) so that code built with run-time type information can use them.

// Formatting state; a virtual base of every stream.
class ios {
public:
    enum fmtflags : uint32_t {
        boolalpha = 0x1,
        dec = 0x2,
        hex = 0x4,
        oct = 0x8,
        basefield = 0xE,
        left = 0x10,
        right = 0x40,
        adjustfield = 0x70,
        showbase = 0x80,
        scientific = 0x200,
    };
    enum iostate : uint32_t { goodbit = 0, badbit = 0x1, failbit = 0x4 };
    enum openmode : uint32_t { ate = 0x1, in = 0x8, out = 0x10 };
    enum seekdir : int { beg = 0, cur = 1, end = 2 };

    ios();
    virtual ~ios() { free(words); }

    uint32_t flags() const { return flagBits; }
    uint32_t flags(uint32_t f)
    {
        uint32_t old = flagBits;
        flagBits = f;
        return old;
    }
    uint32_t setf(uint32_t bits) { return flags(flagBits | bits); }
    uint32_t setf(uint32_t bits, uint32_t mask) { return flags((flagBits & ~mask) | (bits & mask)); }
    void unsetf(uint32_t bits) { flagBits &= ~bits; }
    int precision() const { return precisionValue; }
    int precision(int n)
    {
        int old = precisionValue;
        precisionValue = n;
        return old;
    }
    int width() const { return widthValue; }
    int width(int n)
    {
        int old = widthValue;
        widthValue = n;
        return old;
    }
    char fill() const { return fillChar; }
    char fill(char c)
    {
        char old = fillChar;
        fillChar = c;
        return old;
    }
    // 8 for oct, else 16 for hex, else 10.
    int base() const;

    uint32_t rdstate() const { return state; }
    bool good() const { return state == goodbit; }
    bool bad() const { return (state & badbit) != 0; }
    bool fail() const { return (state & (badbit | failbit)) != 0; }
    void setstate(uint32_t bits) { state |= bits | (buffer ? 0u : static_cast<uint32_t>(badbit)); }
    void clear(uint32_t bits = goodbit) { state = bits | (buffer ? 0u : static_cast<uint32_t>(badbit)); }

    streambuf* rdbuf() const { return buffer; }
    // Attaches a buffer: good, or bad for none. Answers the old buffer.
    streambuf* rdbuf(streambuf* sb);

    // A process-wide index for iword, counting from 0.
    static int xalloc();
    uint32_t& iword(int index);

private:
    ios(const ios&) = delete;
    ios& operator=(const ios&) = delete;

    uint32_t flagBits;
    int precisionValue;
    int widthValue;
    char fillChar;
    uint32_t state;
    streambuf* buffer;
    uint32_t* words;
    int wordCount;
};

// Base of all buffers: a get area and a put area, refilled and emptied through
// the virtual operations. -1 stands for end of file throughout.
class streambuf {
public:
    streambuf();
    virtual ~streambuf() {}

    int sputc(char c)
    {
        if (putNext < putEnd) {
            *putNext++ = c;
            return static_cast<unsigned char>(c);
        }
        return overflow(static_cast<unsigned char>(c));
    }
    int sputn(const char* s, int n) { return xsputn(s, n); }
    int sgetc()
    {
        if (getNext < getEnd)
            return static_cast<unsigned char>(*getNext);
        return underflow();
    }
    int sbumpc()
    {
        if (getNext < getEnd)
            return static_cast<unsigned char>(*getNext++);
        return uflow();
    }
    int snextc() { return sbumpc() == -1 ? -1 : sgetc(); }
    int sgetn(char* s, int n) { return xsgetn(s, n); }
    int sputbackc(char c);
    int sungetc();
    int in_avail();
    int pubsync() { return sync(); }
    int64_t pubseekoff(int64_t offset, int direction, uint32_t mode) { return seekoff(offset, direction, mode); }
    int64_t pubseekpos(int64_t position, uint32_t mode) { return seekpos(position, mode); }
    streambuf* pubsetbuf(char* s, int n) { return setbuf(s, n); }

protected:
    // Inline so that code built with run-time type information can derive.
    virtual streambuf* setbuf(char*, int) { return this; }
    virtual int64_t seekoff(int64_t, int, uint32_t) { return -1; }
    virtual int64_t seekpos(int64_t, uint32_t) { return -1; }
    virtual int sync() { return 0; }
    virtual int showmanyc() { return 0; }
    virtual int xsgetn(char* s, int n) { return getFromArea(s, n); }
    virtual int underflow() { return -1; }
    virtual int uflow() { return takeAfterUnderflow(); }
    virtual int pbackfail(int) { return -1; }
    virtual int xsputn(const char* s, int n) { return putToArea(s, n); }
    virtual int overflow(int) { return -1; }

    // The base behaviours of xsgetn, uflow and xsputn.
    int getFromArea(char* s, int n);
    int takeAfterUnderflow();
    int putToArea(const char* s, int n);

    char* eback() const { return getStart; }
    char* gptr() const { return getNext; }
    char* egptr() const { return getEnd; }
    char* pbase() const { return putStart; }
    char* pptr() const { return putNext; }
    char* epptr() const { return putEnd; }
    void setg(char* start, char* next, char* end)
    {
        getStart = start;
        getNext = next;
        getEnd = end;
    }
    void setp(char* start, char* end)
    {
        putStart = putNext = start;
        putEnd = end;
    }
    void pbump(int n) { putNext += n; }
    void gbump(int n) { getNext += n; }

private:
    streambuf(const streambuf&) = delete;
    streambuf& operator=(const streambuf&) = delete;

    char* getStart;
    char* getNext;
    char* getEnd;
    char* putStart;
    char* putNext;
    char* putEnd;
};

// A buffer over an owned string.
class stringbuf : public streambuf {
public:
    explicit stringbuf(uint32_t mode = ios::in | ios::out);
    stringbuf(const string& text, uint32_t mode);

    // The text written so far in out mode, else a copy of the owned string.
    string str() const;
    void str(const string& text);

protected:
    int underflow() override { return peek(); }
    int overflow(int c) override { return grow(c); }

private:
    int peek();
    int grow(int c);

    string text;
    uint32_t mode;
};

// Sends its bytes to a standard handle through a writer that reports whether
// every byte was written.
typedef bool (*ConsoleWriter)(PlatformStream stream, const void* data, uint32_t length);

// A 256-byte area inside the object: 255 bytes of put area, and one spare for
// the character that triggers a flush, so that a line of up to 255 bytes
// leaves in one system write.
class consolebuf : public streambuf {
public:
    // The standard-handle number: -11 for output, -12 for error.
    explicit consolebuf(int standardHandle, ConsoleWriter writer = platformWrite);
    ~consolebuf() override { writeOut(); }

protected:
    int sync() override { return writeOut() ? 0 : -1; }
    int overflow(int c) override { return spill(c); }

private:
    bool writeOut();
    int spill(int c);

    char area[256];
    PlatformStream stream;
    ConsoleWriter writer;
};

class ostream : public virtual ios {
public:
    explicit ostream(streambuf* sb) { rdbuf(sb); }
    ~ostream() override {}

    ostream& put(char c);
    ostream& write(const char* s, uint32_t n);
    ostream& flush();
    ostream& seekp(int64_t position);
    ostream& seekp(int64_t offset, int direction);
    int64_t tellp();

    ostream& operator<<(const char* s);
    ostream& operator<<(textref t);
    ostream& operator<<(const string& s) { return *this << textref(s); }
    ostream& operator<<(char c);
    ostream& operator<<(unsigned int value);
    ostream& operator<<(int value);
    ostream& operator<<(unsigned long long value);
    ostream& operator<<(long long value);
    ostream& operator<<(unsigned long value)
    {
        return sizeof(unsigned long) == 8 ? *this << static_cast<unsigned long long>(value)
                                          : *this << static_cast<unsigned int>(value);
    }
    ostream& operator<<(long value)
    {
        return sizeof(long) == 8 ? *this << static_cast<long long>(value) : *this << static_cast<int>(value);
    }
    ostream& operator<<(unsigned short value) { return *this << static_cast<unsigned int>(value); }
    ostream& operator<<(short value) { return *this << static_cast<int>(value); }
    ostream& operator<<(bool value);
    ostream& operator<<(const void* p);
    ostream& operator<<(double value);
    ostream& operator<<(streambuf* source);
    ostream& operator<<(ostream& (*manipulator)(ostream&)) { return manipulator(*this); }
    ostream& operator<<(ios& (*manipulator)(ios&))
    {
        manipulator(*this);
        return *this;
    }

    // Writes the text under the width, fill and adjust flags; the width and
    // left adjustment apply to this one write only.
    void writeFormatted(const char* s, uint32_t n);

private:
    void writeUnsigned(unsigned long long value, bool wide);
};

// A stream over its own heap-allocated string buffer.
class ostringstream : public ostream {
public:
    explicit ostringstream(uint32_t mode = ios::out);
    explicit ostringstream(const string& text, uint32_t mode = ios::out);
    ~ostringstream() override { delete buffer; }

    string str() const { return buffer->str(); }
    void str(const string& text) { buffer->str(text); }

private:
    stringbuf* buffer;
};

ostream& endl(ostream& s);
ostream& flush(ostream& s);
ios& dec(ios& s);
ios& hex(ios& s);
ios& oct(ios& s);
ios& showbase(ios& s);
ios& noshowbase(ios& s);
ios& left(ios& s);
ios& right(ios& s);
ios& boolalpha(ios& s);
ios& noboolalpha(ios& s);
ios& scientific(ios& s);
ios& fixed(ios& s);

struct setw {
    explicit setw(int n) : value(n) {}
    int value;
};
struct setfill {
    explicit setfill(char c) : value(c) {}
    char value;
};
struct setprecision {
    explicit setprecision(int n) : value(n) {}
    int value;
};
inline ostream& operator<<(ostream& s, setw m)
{
    s.width(m.value);
    return s;
}
inline ostream& operator<<(ostream& s, setfill m)
{
    s.fill(m.value);
    return s;
}
inline ostream& operator<<(ostream& s, setprecision m)
{
    s.precision(m.value);
    return s;
}

// Standard output and standard error, alive from before the other static
// objects until after them.
extern ostream logStream;
extern ostream errorStream;
