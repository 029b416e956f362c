/*
 * Turns a password into a marked, encrypted byte string and back. A saved value is the three
 * marker bytes followed by the blob from the system's data protection call. Reading checks the
 * marker first, so text without it comes back unchanged.
 */
#include "app/loader/password_protection.h"
#include <string.h>
#include <windows.h>
#include <wincrypt.h>

namespace {

// NUL, then a format letter and version.
const char MARKER[] = {'\0', 'P', '1'};
const uint32_t MARKER_LENGTH = sizeof MARKER;

} // namespace

bool isProtectedPassword(const string& saved)
{
    // The length test runs first, so memcmp never reads past a value shorter than the marker.
    return saved.length() >= MARKER_LENGTH && memcmp(saved.data(), MARKER, MARKER_LENGTH) == 0;
}

string protectPassword(const string& password)
{
    if (password.empty())
        return string();
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(password.data()));
    in.cbData = password.length();
    DATA_BLOB out;
    if (!CryptProtectData(&in, L"zorvel", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return string();
    // The length is passed along because the marker's leading NUL would end a C string at once.
    string saved(MARKER, MARKER_LENGTH);
    saved.append(reinterpret_cast<const char*>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return saved;
}

string unprotectPassword(const string& saved)
{
    if (!isProtectedPassword(saved))
        return saved;
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(saved.data() + MARKER_LENGTH));
    in.cbData = saved.length() - MARKER_LENGTH;
    DATA_BLOB out;
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return string();
    string password(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // The plain bytes are overwritten before the block is freed.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return password;
}
