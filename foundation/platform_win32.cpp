/*
 * Maps the platform calls onto Win32 and C runtime functions and turns their results into plain
 * values. The only state kept between calls is the random provider, acquired at first use and then
 * reused.
 */
#ifdef _WIN32
#include "foundation/platform.h"

#include <malloc.h>
#include <windows.h>
#include <wincrypt.h>

bool platformWrite(PlatformStream stream, const void* data, uint32_t length)
{
    HANDLE handle = GetStdHandle(stream == PLATFORM_STDERR ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    // GetStdHandle gives NULL when the process has no such stream and INVALID_HANDLE_VALUE when
    // the lookup failed.
    if (handle == NULL || handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    if (!WriteFile(handle, data, length, &written, NULL))
        return false;
    return written == length;
}

bool platformRandomBytes(void* buffer, uint32_t length)
{
    // One provider for the life of the process: acquiring it is slow.
    static HCRYPTPROV provider = 0;
    if (provider == 0 &&
        !CryptAcquireContextA(&provider, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
        // Zero stands for "not acquired", so the next call tries again.
        provider = 0;
        return false;
    }
    return CryptGenRandom(provider, length, static_cast<BYTE*>(buffer)) != FALSE;
}

uint32_t platformTickCount() { return GetTickCount(); }

size_t platformBlockSize(const void* block) { return block ? _msize(const_cast<void*>(block)) : 0; }

uint32_t platformSysColor(int index) { return GetSysColor(index); }
#endif
