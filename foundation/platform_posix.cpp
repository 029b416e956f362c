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

uint32_t platformSysColor(int) { return 0; }
#endif
