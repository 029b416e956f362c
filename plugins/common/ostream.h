#pragma once
// Output streams of the plug-in library: the formatting state `ios` (a
// virtual base), `ostream`, and stream buffers whose virtual operations keep
// the order the host expects. Two log streams write to the standard output
// and standard error handles; library warnings go to the first.
#include <stdint.h>

#include "plugins/common/string.h"

PLUGIN_BEGIN

class streambuf {
public:
    streambuf();
    virtual ~streambuf();
    virtual streambuf* setbuf(char* area, int length);
    virtual int seekoff(int offset, int direction, int mode);
    virtual int seekpos(int position, int mode);
    virtual int sync();
    virtual int showmanyc();
    virtual int xsgetn(char* out, int count);
    virtual int underflow();
    virtual int uflow();
    virtual int pbackfail(int c);
    virtual int xsputn(const char* data, int count);
    virtual int overflow(int c);

protected:
    char* getStart;
    char* getCurrent;
    char* getEnd;
    char* putStart;
    char* putCurrent;
    char* putEnd;
};

// Collects up to 255 bytes and writes them to a standard handle (1 or 2).
class consolebuf : public streambuf {
public:
    explicit consolebuf(int handleNumber);
    ~consolebuf() override;
    int sync() override;
    int xsputn(const char* data, int count) override;
    int overflow(int c) override;

private:
    char area[256];
    int handleNumber;
};

// Keeps everything written in a text: the dump tool and tests read it.
class textbuf : public streambuf {
public:
    int xsputn(const char* data, int count) override;
    int overflow(int c) override;
    const string& text() const { return collected; }
    void clear() { collected.clear(); }

private:
    void makeRoom(uint32_t more);

    string collected;
};

class ios {
public:
    enum : uint32_t {
        boolalpha = 0x1,
        dec = 0x2,
        hex = 0x4,
        oct = 0x8,
        basefield = 0xE,
        left = 0x10,
        adjustfield = 0x70,
        internalAdjust = 0x40,
        showbase = 0x80,
        scientific = 0x200,
    };
    enum : uint32_t { goodbit = 0, badbit = 1, failbit = 4 };

    explicit ios(streambuf* buffer);
    virtual ~ios();
    ios(const ios&) = delete;
    ios& operator=(const ios&) = delete;

    uint32_t flags() const { return formatFlags; }
    uint32_t flags(uint32_t f)
    {
        uint32_t old = formatFlags;
        formatFlags = f;
        return old;
    }
    void setf(uint32_t f, uint32_t group) { formatFlags = (formatFlags & ~group) | (f & group); }
    int width() const { return fieldWidth; }
    int width(int w)
    {
        int old = fieldWidth;
        fieldWidth = w;
        return old;
    }
    int precision(int p)
    {
        int old = digits;
        digits = p;
        return old;
    }
    char fill(char c)
    {
        char old = fillChar;
        fillChar = c;
        return old;
    }
    uint32_t rdstate() const { return state; }
    bool good() const { return state == goodbit; }
    void clear(uint32_t s = goodbit) { state = buffer ? s : (s | badbit); }
    streambuf* rdbuf() const { return buffer; }
    // Replaces the buffer and clears the state (bad without a buffer).
    streambuf* rdbuf(streambuf* b);
    // The user word at index, zero until written; the array grows (zero
    // filled) to reach it. A negative index or a failed growth sets the bad
    // bit and answers a scratch word.
    long& iword(int index);

protected:
    uint32_t formatFlags;
    int digits;
    int fieldWidth;
    char fillChar;
    uint32_t state;
    streambuf* buffer;
    long* userWords;
    int userWordCount;
};

class ostream : virtual public ios {
public:
    explicit ostream(streambuf* buffer);
    ~ostream() override;

    ostream& operator<<(const char* text);
    ostream& operator<<(const string& text);
    ostream& operator<<(char c);
    ostream& operator<<(int value);
    ostream& operator<<(unsigned int value);
    ostream& operator<<(long value);
    ostream& operator<<(unsigned long value);
    ostream& operator<<(long long value);
    ostream& operator<<(unsigned long long value);
    ostream& operator<<(bool value);
    ostream& operator<<(double value);
    ostream& operator<<(const void* pointer);
    // Everything the buffer still holds, up to its end (unformatted).
    ostream& operator<<(streambuf* source);
    ostream& operator<<(ostream& (*manipulator)(ostream&)) { return manipulator(*this); }

    ostream& write(const char* data, uint32_t length);
    ostream& flush();

private:
    // Pads to the width (then resets width and adjustment) and writes.
    void formatted(const char* data, uint32_t length);
    void number(uint64_t magnitude, bool negative);
};

ostream& endl(ostream& stream);
ostream& dec(ostream& stream);
ostream& hex(ostream& stream);
ostream& oct(ostream& stream);

// The log streams on the standard output and standard error handles.
ostream& logStream();
ostream& errorLogStream();

PLUGIN_END
