/* Preloaded into the 32-bit programs that run under qemu's user-mode
 * emulator (scripts/emulation.sh): a memory request with MAP_FIXED_NOREPLACE
 * whose address is taken fails with EEXIST, as the kernel answers it.
 *
 * The emulator does not know the flag and places such a request elsewhere.
 * Wine reserves at start-up every part of the address space it does not use,
 * halving each range that does not land where it asked, down to 64 KiB; a
 * request moved elsewhere is kept when it lies high, so the whole upper half
 * gets taken, and the next range it reserves then costs some 65,000 requests,
 * each of which the emulator answers by walking that half: a minute before a
 * program's first line. Answered as the kernel does, start-up takes seconds.
 *
 * Built without any header or library of the 32-bit system, which a machine
 * that cannot run 32-bit programs may lack; the symbols resolve in the
 * program that loads it. */
typedef unsigned long zv_size;

extern void* dlsym(void* handle, const char* name);
extern int* __errno_location(void);
extern int munmap(void* address, zv_size length);

#define ZV_MAP_FIXED 0x10
#define ZV_MAP_FIXED_NOREPLACE 0x100000
#define ZV_EEXIST 17
#define ZV_MAP_FAILED ((void*)-1)
#define ZV_RTLD_NEXT ((void*)-1l)

typedef void* (*zv_mmap64)(void*, zv_size, int, int, int, long long);
typedef void* (*zv_mmap)(void*, zv_size, int, int, int, long);

static void* answer(void* wanted, void* got, zv_size length, int flags)
{
    if ((flags & ZV_MAP_FIXED_NOREPLACE) && !(flags & ZV_MAP_FIXED) && got != ZV_MAP_FAILED && got != wanted) {
        munmap(got, length);
        *__errno_location() = ZV_EEXIST;
        return ZV_MAP_FAILED;
    }
    return got;
}

void* mmap64(void* wanted, zv_size length, int protection, int flags, int fd, long long offset)
{
    static zv_mmap64 next;
    if (!next)
        next = (zv_mmap64)dlsym(ZV_RTLD_NEXT, "mmap64");
    return answer(wanted, next(wanted, length, protection, flags, fd, offset), length, flags);
}

void* mmap(void* wanted, zv_size length, int protection, int flags, int fd, long offset)
{
    static zv_mmap next;
    if (!next)
        next = (zv_mmap)dlsym(ZV_RTLD_NEXT, "mmap");
    return answer(wanted, next(wanted, length, protection, flags, fd, offset), length, flags);
}
