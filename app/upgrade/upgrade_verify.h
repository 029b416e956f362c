#pragma once
// The downloaded program is started only when the system trusts its
// signature, its signer is the expected one and its version resource is the
// version the server announced. The file is held from the check until the
// start has returned, so that nothing can change it in between.
#include <winsock2.h>
#include <windows.h>

#include "foundation/string.h"

// The expected signer: the display name of the code-signing certificate.
// A build setting (ZV_UPGRADE_SIGNER); the tree carries a placeholder.
const wchar_t* upgradeSignerName();

// Who may sign an upgrade: the certificate's display name and the SHA-256 of
// its public key (DER SubjectPublicKeyInfo) as 64 hex digits. The key is a
// setting of the installation, never built in; without one nothing starts.
struct UpgradeSigner {
    const wchar_t* name;
    textref key;
};
enum : uint32_t { SIGNING_KEY_BYTES = 32 };
// False unless hex is exactly 64 hex digits.
bool parseSigningKey(textref hex, uint8_t* key);

// The file opened for reading with read sharing only: while held, it can be
// neither written nor deleted nor renamed.
class HeldUpgradeFile {
public:
    explicit HeldUpgradeFile(const string& path);
    ~HeldUpgradeFile();
    HeldUpgradeFile(const HeldUpgradeFile&) = delete;
    HeldUpgradeFile& operator=(const HeldUpgradeFile&) = delete;

    bool held() const { return handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle; }
    const string& path() const { return name; }
    void release();

private:
    string name;
    HANDLE handle;
};

enum class UpgradeVerdict { VERIFIED, NOT_HELD, NO_KEY, SIGNATURE, SIGNER, KEY, VERSION };

// The system's trust in the signature of the held file, its signer's name and
// its signer's key.
UpgradeVerdict verifyUpgradeSignature(const HeldUpgradeFile& file, const UpgradeSigner& signer);
// The version text of the file's version resource ("ProductVersion"), empty
// without one.
string programVersionText(const string& path);
// Signature, signer and version resource in turn.
UpgradeVerdict verifyUpgrade(const HeldUpgradeFile& file, const UpgradeSigner& signer, textref announcedVersion);

enum class UpgradeLaunch { STARTED, CORRUPTED, NOT_STARTED };
// Verifies the download and starts it with "zorvel \c <ownPath>". A refused
// file is deleted and never started ("ERROR: Upgrade file was corrupted" is
// the caller's status); a start failure logs "ERROR: failed to start updated
// version".
UpgradeLaunch verifyAndStartUpgrade(const string& download, textref announcedVersion, const UpgradeSigner& signer,
                                    const string& ownPath);
