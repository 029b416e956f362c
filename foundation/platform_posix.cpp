#ifndef _WIN32
#include "foundation/platform.h"

#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

bool platformWrite(PlatformStream stream, const void* data, uint32_t length)
{
    int fd = stream == PLATFORM_STDERR ? 2 : 1;
    ssize_t written = ::write(fd, data, length);
    return written == static_cast<ssize_t>(length);
}

bool platformRandomBytes(void* buffer, uint32_t length)
{
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    uint32_t done = 0;
    while (done < length) {
        ssize_t n = ::read(fd, out + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<uint32_t>(n);
    }
    ::close(fd);
    return true;
}

uint32_t platformTickCount()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000u + now.tv_nsec / 1000000);
}

size_t platformBlockSize(const void* block) { return block ? malloc_usable_size(const_cast<void*>(block)) : 0; }

namespace {

// Table replies, descriptor texts and their copies are blocks of up to a few
// MiB that are built and freed over and over. With the C library's moving
// defaults such a block was either mapped afresh or, once freed, trimmed off
// the top of the heap, so the next one touched every page for the first time
// again: one page fault per 4 KiB, which on a virtual machine cost more than
// writing the bytes (a 1 MB reply took ~400 faults per encode). Fixed limits
// keep blocks below 16 MiB on the heap and up to 64 MiB of freed heap in the
// process, so a block of the same size reuses pages that are already there.
const bool heapLimitsSet = [] {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
}();

} // namespace

uint32_t platformSysColor(int) { return 0; }
#endif
