#pragma once
// The upgrade samples' throw-away CA in the prefix's machine Root store while
// this lives, so that the system trusts the tests' signer as it would trust
// the real one. The store is one for every process of the prefix: whoever
// holds the CA holds a mutex of that name too, so that no other test program
// (of either width) takes the CA away in the middle of its checks.
#include <windows.h>
#include <wincrypt.h>

#include <string>

class TrustedTestCa {
public:
    explicit TrustedTestCa(const std::string& der)
    {
        guard = CreateMutexA(nullptr, FALSE, "zv-test-machine-root-ca");
        // A holder that ended without letting go leaves it abandoned: ours.
        if (guard)
            owned = WaitForSingleObject(guard, 600000) != WAIT_TIMEOUT;
        root = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
        if (root && !der.empty())
            CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                             static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING, &added);
    }
    ~TrustedTestCa()
    {
        if (added)
            CertDeleteCertificateFromStore(added);
        if (root)
            CertCloseStore(root, 0);
        if (owned)
            ReleaseMutex(guard);
        if (guard)
            CloseHandle(guard);
    }
    TrustedTestCa(const TrustedTestCa&) = delete;
    TrustedTestCa& operator=(const TrustedTestCa&) = delete;

    // Null when the CA could not be added.
    PCCERT_CONTEXT added = nullptr;

private:
    HANDLE guard = nullptr;
    bool owned = false;
    HCERTSTORE root = nullptr;
};
