#pragma once
// Stream buffers on a C runtime file descriptor: one that reads and one
// that writes. Each keeps an in-object area of 256 bytes. The reader fills
// the last 240 bytes per read of the descriptor and keeps the last
// character it handed out in the byte before them, so that one character
// can always be put back; reads of 128 bytes and more take what is
// buffered and then go straight to the descriptor. The writer collects up
// to 255 bytes; writes of 128 bytes and more flush and then go straight to
// the descriptor, and overflow stores its character and flushes. Seeking
// flushes (writer) or drops what is buffered (reader) and positions the
// descriptor. The descriptor stays the caller's: no buffer closes it.
#include "plugins/common/ostream.h"

PLUGIN_BEGIN

// The descriptor calls the buffers make; tests swap in their own.
struct DescriptorCalls {
    int (*read)(int descriptor, void* out, unsigned count);
    int (*write)(int descriptor, const void* data, unsigned count);
    long (*seek)(int descriptor, long offset, int direction);
};
// Null restores the C runtime's _read/_write/_lseek (read/write/lseek).
void setDescriptorCalls(const DescriptorCalls* calls);

class ifilebuf : public streambuf {
public:
    explicit ifilebuf(int descriptor);
    int seekoff(int offset, int direction, int mode) override;
    int seekpos(int position, int mode) override;
    int showmanyc() override;
    int xsgetn(char* out, int count) override;
    int underflow() override;
    int uflow() override;
    int pbackfail(int c) override;

private:
    // Starts an empty get area whose put-back byte is c (-1: none).
    void restart(int last);

    char area[256];
    int descriptor;
};

class ofilebuf : public streambuf {
public:
    explicit ofilebuf(int descriptor);
    ~ofilebuf() override;
    int seekoff(int offset, int direction, int mode) override;
    int seekpos(int position, int mode) override;
    int sync() override;
    int xsputn(const char* data, int count) override;
    int overflow(int c) override;

private:
    char area[256];
    int descriptor;
};

PLUGIN_END
