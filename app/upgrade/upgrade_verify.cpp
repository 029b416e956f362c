/*
 * Decides whether a downloaded program may run and starts it if so. verifyAndStartUpgrade opens
 * the download as a HeldUpgradeFile and passes it to verifyUpgrade, which checks signature, signer
 * name, signer key and last the version resource, stopping at the first failure. TrustState keeps
 * the system's verification state open while name and key are read from it. The file handle stays
 * open from the first check until CreateProcessA has returned; a refused download is deleted.
 */
#include "app/upgrade/upgrade_verify.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include "app/start/version.h"
#include "net/crypto/sha256.h"
#include "foundation/stream.h"
#include <string.h>
#include <wchar.h>

#ifndef ZV_UPGRADE_SIGNER
#define ZV_UPGRADE_SIGNER L"Zorvel Upgrade Signer (placeholder)"
#endif

namespace {

const uint32_t MAX_PATH_CHARS = 255;
const uint32_t MAX_NAME_CHARS = 512;

// Closes the verification state whatever the verdict. The primary signature
// is the one checked (the default without signature settings).
class TrustState {
public:
    TrustState(HANDLE file, const wchar_t* path)
    {
        ZeroMemory(&info, sizeof info);
        info.cbStruct = sizeof info;
        info.pcwszFilePath = path;
        info.hFile = file;
        ZeroMemory(&data, sizeof data);
        data.cbStruct = sizeof data;
        data.dwUIChoice = WTD_UI_NONE;
        data.fdwRevocationChecks = WTD_REVOKE_NONE;
        data.dwUnionChoice = WTD_CHOICE_FILE;
        // data points into this same object, so a copy would refer to the original's info and
        // close its state a second time; hence the deleted copies.
        data.pFile = &info;
        // VERIFY leaves the provider state open in data.hWVTStateData, where firstCertificate
        // looks for the signer. The destructor's CLOSE call must get the same data to free it.
        data.dwStateAction = WTD_STATEACTION_VERIFY;
        result = WinVerifyTrustEx(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    }
    ~TrustState()
    {
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrustEx(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    }
    TrustState(const TrustState&) = delete;
    TrustState& operator=(const TrustState&) = delete;

    // ERROR_SUCCESS when the system trusts the signature, otherwise the error code that gets
    // logged.
    LONG result;

    // SHA-256 of the first signer's public key (its DER SubjectPublicKeyInfo).
    bool signerKeyDigest(uint8_t* out) const
    {
        CRYPT_PROVIDER_CERT* certificate = firstCertificate();
        if (!certificate || !certificate->pCert)
            return false;
        CERT_PUBLIC_KEY_INFO* key = &certificate->pCert->pCertInfo->SubjectPublicKeyInfo;
        DWORD size = 0;
        // The first call, without a buffer, only asks for the size; the second fills the buffer
        // and sets size to the bytes really written, which are what gets hashed.
        if (!CryptEncodeObject(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, key, nullptr, &size) || size == 0 ||
            size > 16384)
            return false;
        vector<unsigned char> encoded;
        encoded.resize(size);
        if (!CryptEncodeObject(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, key, encoded.data(), &size))
            return false;
        Sha256 hash;
        hash.init();
        hash.update(encoded.data(), size);
        hash.final(out);
        return true;
    }

    // The display name of the first signer's certificate into name (room for
    // MAX_NAME_CHARS); false without one.
    bool signerName(wchar_t* name) const
    {
        CRYPT_PROVIDER_CERT* certificate = firstCertificate();
        if (!certificate || !certificate->pCert)
            return false;
        const DWORD n =
            CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, MAX_NAME_CHARS);
        // The count includes the terminating zero, so 1 means an empty name, which is treated as
        // no name.
        return n > 1;
    }

private:
    // Signer 0 and its certificate 0, the signing certificate itself and not one of its issuers.
    // The pointer belongs to the provider state and is valid only until the destructor closes it.
    CRYPT_PROVIDER_CERT* firstCertificate() const
    {
        CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data.hWVTStateData);
        CRYPT_PROVIDER_SGNR* signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        return signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
    }

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_FILE_INFO info;
    WINTRUST_DATA data;
};

} // namespace

const wchar_t* upgradeSignerName() { return ZV_UPGRADE_SIGNER; }

HeldUpgradeFile::HeldUpgradeFile(const string& path) : name(path)
{
    // Without FILE_SHARE_WRITE or FILE_SHARE_DELETE the open fails if someone already has the file
    // open for writing. The handle is then INVALID_HANDLE_VALUE and verification answers NOT_HELD.
    handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

HeldUpgradeFile::~HeldUpgradeFile() { release(); }

void HeldUpgradeFile::release()
{
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    // Resetting the handle makes release repeatable: verifyAndStartUpgrade calls it early and the
    // destructor calls it again.
    handle = INVALID_HANDLE_VALUE;
}

bool parseSigningKey(textref hex, uint8_t* key)
{
    if (hex.length() != 2 * SIGNING_KEY_BYTES)
        return false;
    for (uint32_t i = 0; i < 2 * SIGNING_KEY_BYTES; ++i) {
        const char c = hex.data()[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        // The even digit sets the high half and clears the low one, the odd digit fills it: "a7"
        // gives 0xA0, then 0xA7. On a bad digit the bytes before it are already written, so key
        // counts only when the answer is true.
        if (i % 2 == 0)
            key[i / 2] = static_cast<uint8_t>(digit << 4);
        else
            key[i / 2] |= static_cast<uint8_t>(digit);
    }
    return true;
}

UpgradeVerdict verifyUpgradeSignature(const HeldUpgradeFile& file, const UpgradeSigner& signer)
{
    if (!file.held())
        return UpgradeVerdict::NOT_HELD;
    uint8_t expectedKey[SIGNING_KEY_BYTES];
    // Checked before the system is asked about the file, so an empty or malformed key ends here
    // whatever the signature says.
    if (!parseSigningKey(signer.key, expectedKey)) {
        logStream << "ERROR: no upgrade signing key is set" << endl;
        return UpgradeVerdict::NO_KEY;
    }
    wchar_t path[MAX_PATH_CHARS + 1];
    // Length -1 converts the terminating zero too, so path comes out terminated. A path longer
    // than MAX_PATH_CHARS does not fit, gives 0 and is refused.
    const int n = MultiByteToWideChar(CP_UTF8, 0, file.path().c_str(), -1, path, MAX_PATH_CHARS + 1);
    if (n <= 0)
        return UpgradeVerdict::SIGNATURE;
    // Lives to the end of the function, because signerName and signerKeyDigest below read its open
    // state.
    TrustState trust(file.get(), path);
    if (trust.result != ERROR_SUCCESS) {
        logStream << "upgrade signature refused: " << static_cast<uint32_t>(trust.result) << endl;
        return UpgradeVerdict::SIGNATURE;
    }
    wchar_t name[MAX_NAME_CHARS];
    // The whole name must match, case included.
    if (!trust.signerName(name) || wcscmp(name, signer.name) != 0) {
        logStream << "upgrade signed by another signer" << endl;
        return UpgradeVerdict::SIGNER;
    }
    // The system's trust alone is not enough: not every trust provider
    // refuses a root it does not know. The signer's key is the one set.
    uint8_t key[SIGNING_KEY_BYTES];
    if (!trust.signerKeyDigest(key) || memcmp(key, expectedKey, SIGNING_KEY_BYTES) != 0) {
        logStream << "upgrade signed with another key" << endl;
        return UpgradeVerdict::KEY;
    }
    return UpgradeVerdict::VERIFIED;
}

string programVersionText(const string& path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    // Size 0 means there is no version resource; the upper bound limits what a file can make this
    // allocate.
    if (size == 0 || size > 1024 * 1024)
        return string();
    vector<char> block;
    block.resize(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data()))
        return string();
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation))
        return string();
    char query[64];
    // Strings are filed under language and code page as eight hex digits: language 0x0409 with
    // code page 0x04b0 asks for \StringFileInfo\040904b0\ProductVersion. Only the first
    // translation listed is tried.
    wsprintfA(query, "\\StringFileInfo\\%04x%04x\\ProductVersion", translations[0].language, translations[0].codePage);
    char* text = nullptr;
    if (!VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&text), &length) || !text || length == 0)
        return string();
    // The length counts the terminating zero when there is one.
    uint32_t used = 0;
    // Stops at the first zero or at length, so a text without a terminator is not read past its
    // end.
    while (used < length && text[used])
        ++used;
    return string(text, used);
}

UpgradeVerdict verifyUpgrade(const HeldUpgradeFile& file, const UpgradeSigner& signer, textref announcedVersion)
{
    const UpgradeVerdict signature = verifyUpgradeSignature(file, signer);
    if (signature != UpgradeVerdict::VERIFIED)
        return signature;
    // Read by path, not through the handle; the handle still held by file keeps the content the
    // same as the one just verified.
    const string version = programVersionText(file.path());
    const uint32_t number = parseVersion(version);
    // 0 is refused by itself, since two texts that both parse to 0 would otherwise count as the
    // same version.
    if (number == 0 || number != parseVersion(announcedVersion)) {
        logStream << "upgrade program has version \"" << version << "\", announced " << announcedVersion << endl;
        return UpgradeVerdict::VERSION;
    }
    return UpgradeVerdict::VERIFIED;
}

UpgradeLaunch verifyAndStartUpgrade(const string& download, textref announcedVersion, const UpgradeSigner& signer,
                                    const string& ownPath)
{
    HeldUpgradeFile file(download);
    if (verifyUpgrade(file, signer, announcedVersion) != UpgradeVerdict::VERIFIED) {
        // The handle does not share deletion, so DeleteFileA would fail while it is open.
        file.release();
        DeleteFileA(download.c_str());
        return UpgradeLaunch::CORRUPTED;
    }
    string commandLine = "zorvel \\c " + ownPath;
    // CreateProcessA takes the command line as a writable buffer, so it gets a copy with its
    // terminator. The program to run is named separately by download; "zorvel" is just the first
    // argument it sees.
    vector<char> line;
    line.resize(commandLine.length() + 1);
    memcpy(line.data(), commandLine.c_str(), commandLine.length() + 1);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    const BOOL started =
        CreateProcessA(download.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    // Held until the start has returned: the program that runs is the one
    // that was verified.
    file.release();
    if (!started) {
        logStream << "ERROR: failed to start updated version" << endl;
        return UpgradeLaunch::NOT_STARTED;
    }
    // Closing both handles does not end the new program; it only gives up this process's hold on
    // it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return UpgradeLaunch::STARTED;
}
