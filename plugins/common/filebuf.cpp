/*
 * Buffers input and output on a descriptor, through one table of calls that all buffers share.
 * Small reads are served from the get area, which underflow refills once it is empty; large ones
 * drain the area and then fill the caller's memory directly. Refills, seeks and direct reads end
 * in restart, which decides whether a byte can be put back. On the output side xsputn, overflow,
 * seekoff and the destructor rely on sync, so collected bytes reach the descriptor before later
 * ones.
 */
#include "plugins/common/filebuf.h"

#include <string.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

PLUGIN_BEGIN

namespace {

int runtimeRead(int descriptor, void* out, unsigned count)
{
#ifdef _WIN32
    return _read(descriptor, out, count);
#else
    return static_cast<int>(::read(descriptor, out, count));
#endif
}

int runtimeWrite(int descriptor, const void* data, unsigned count)
{
#ifdef _WIN32
    return _write(descriptor, data, count);
#else
    return static_cast<int>(::write(descriptor, data, count));
#endif
}

long runtimeSeek(int descriptor, long offset, int direction)
{
#ifdef _WIN32
    return _lseek(descriptor, offset, direction);
#else
    return static_cast<long>(::lseek(descriptor, offset, direction));
#endif
}

const DescriptorCalls runtimeCalls = {runtimeRead, runtimeWrite, runtimeSeek};
const DescriptorCalls* calls = &runtimeCalls;

const int inputArea = 240;
// Index of the put-back byte: 256 - 240 - 1 = 15, so input starts at 16 and a full read ends
// exactly at the end of the area.
const int putBack = 256 - inputArea - 1;
const int straightThrough = 128;

// Writes all bytes, retrying partial writes; the count that went.
int writeAll(int descriptor, const char* data, int count)
{
    int done = 0;
    while (done < count) {
        int n = calls->write(descriptor, data + done, static_cast<unsigned>(count - done));
        // Zero counts as failure too, otherwise a descriptor that accepts nothing would loop
        // forever. Callers compare the returned count with what they asked for.
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

void setDescriptorCalls(const DescriptorCalls* c) { calls = c ? c : &runtimeCalls; }

ifilebuf::ifilebuf(int d) : descriptor(d) { restart(-1); }

void ifilebuf::restart(int last)
{
    char* start = area + putBack + 1;
    if (last != -1)
        area[putBack] = static_cast<char>(last);
    // With a kept byte getStart lies one before getCurrent, so pbackfail can step back once;
    // without one they are equal and it refuses.
    getStart = last != -1 ? area + putBack : start;
    getCurrent = start;
    getEnd = start;
}

int ifilebuf::underflow()
{
    if (getCurrent < getEnd)
        return static_cast<unsigned char>(*getCurrent);
    // The last consumed byte is fetched before restart moves the pointers. The unsigned cast keeps
    // a 0xFF byte as 255, apart from the -1 that means none.
    restart(getCurrent > getStart ? static_cast<unsigned char>(getCurrent[-1]) : -1);
    int n = calls->read(descriptor, getCurrent, inputArea);
    if (n <= 0)
        return -1;
    getEnd = getCurrent + n;
    return static_cast<unsigned char>(*getCurrent);
}

int ifilebuf::uflow()
{
    int c = underflow();
    if (c != -1)
        ++getCurrent;
    return c;
}

int ifilebuf::pbackfail(int c)
{
    if (getCurrent <= getStart)
        return -1;
    --getCurrent;
    // With -1 the position steps back and the byte keeps its value; 0 then reports success.
    if (c == -1)
        return 0;
    *getCurrent = static_cast<char>(c);
    return c;
}

int ifilebuf::showmanyc() { return static_cast<int>(getEnd - getCurrent); }

int ifilebuf::xsgetn(char* out, int count)
{
    int done = 0;
    if (count >= straightThrough) {
        int buffered = static_cast<int>(getEnd - getCurrent);
        if (buffered > count)
            buffered = count;
        memcpy(out, getCurrent, static_cast<size_t>(buffered));
        getCurrent += buffered;
        done = buffered;
        while (done < count) {
            int n = calls->read(descriptor, out + done, static_cast<unsigned>(count - done));
            if (n <= 0)
                break;
            done += n;
        }
        // Direct bytes bypassed the area, so the last one delivered is planted as the put-back
        // byte. If none arrived, the area and its pointers are still valid and stay as they are.
        if (done > buffered)
            restart(static_cast<unsigned char>(out[done - 1]));
        return done;
    }
    while (done < count) {
        // A request below 128 bytes can span the rest of one fill and the start of the next; end
        // of input or a failed read leaves a short count.
        if (getCurrent == getEnd && underflow() == -1)
            break;
        int n = static_cast<int>(getEnd - getCurrent);
        if (n > count - done)
            n = count - done;
        memcpy(out + done, getCurrent, static_cast<size_t>(n));
        getCurrent += n;
        done += n;
    }
    return done;
}

int ifilebuf::seekoff(int offset, int direction, int)
{
    // The descriptor stands past the buffered bytes: a relative seek counts
    // from the character that would be read next.
    long from = offset;
    // Example: the descriptor is at 240 with 40 bytes unread, so the reader is at 200. Seeking by
    // +10 passes 10 - 40 = -30 and lands on 210.
    if (direction == 1)
        from -= static_cast<long>(getEnd - getCurrent);
    long at = calls->seek(descriptor, from, direction);
    restart(-1);
    return at < 0 ? -1 : static_cast<int>(at);
}

int ifilebuf::seekpos(int position, int mode) { return seekoff(position, 0, mode); }

ofilebuf::ofilebuf(int d) : descriptor(d)
{
    putStart = area;
    putCurrent = area;
    // Ends one byte short of the area, which leaves the spare byte that overflow writes to when
    // the buffer is full.
    putEnd = area + 255;
}

ofilebuf::~ofilebuf() { sync(); }

int ofilebuf::sync()
{
    int n = static_cast<int>(putCurrent - putStart);
    // The area is emptied before the write, so bytes left over by a failed write are dropped, not
    // retried.
    putCurrent = putStart;
    if (n == 0)
        return 0;
    return writeAll(descriptor, putStart, n) == n ? 0 : -1;
}

int ofilebuf::xsputn(const char* data, int count)
{
    if (count >= straightThrough) {
        // Earlier collected bytes must go out first to keep the order; if they fail, nothing of
        // the new data is written.
        if (sync() != 0)
            return 0;
        return writeAll(descriptor, data, count);
    }
    int written = 0;
    while (written < count) {
        int room = static_cast<int>(putEnd - putCurrent);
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

int ofilebuf::overflow(int c)
{
    if (c != -1) {
        // The area's 256th byte takes the character when the 255 are full.
        *putCurrent++ = static_cast<char>(c);
    }
    if (sync() != 0)
        return -1;
    return c == -1 ? 0 : c;
}

int ofilebuf::seekoff(int offset, int direction, int)
{
    if (sync() != 0)
        return -1;
    long at = calls->seek(descriptor, offset, direction);
    return at < 0 ? -1 : static_cast<int>(at);
}

int ofilebuf::seekpos(int position, int mode) { return seekoff(position, 0, mode); }

PLUGIN_END
