#pragma once
// The self-upgrade as the client's own service (handler 4): one status object
// (string 5 the status line, string 3 the change log, bool 4 a newer version
// exists) for the loader, command 1 to download, verify and start the newest
// program. The phases are UpgradeChecker's; this service fetches over
// HttpFetch, keeps the download file and starts the verified program.
//
// Settings (the main settings, id 0): "upgradeUrl" overrides the build's base
// URL (the tree's build names none, so there the setting is required: with
// neither, every check says no server is set); "upgradeSigningKey" is the SHA-256 of the signer's public key, the
// installation's to give: without it no download is ever started.
#include <winsock2.h>
#include <windows.h>

#include "app/upgrade/http_fetch.h"
#include "app/upgrade/upgrade_checker.h"
#include "net/service/message_handler_base.h"

class UpgradeService : public MessageHandlerBase, private IUpgradeHost, private IHttpFetchListener {
public:
    enum : uint32_t {
        SERVICE_ID = 4,
        COMMAND_UPGRADE = 1,
        STATUS_OBJECT = 1,
        // Bounds of what the server may send.
        TEXT_LIMIT = 1u << 20,
    };
    static const uint64_t PROGRAM_LIMIT = 256ull << 20;

    UpgradeService();
    ~UpgradeService() override;

    const UpgradeChecker& checker() const { return check; }
    // The path of the running download, empty when none.
    const string& downloadPath() const { return download; }

private:
    nv::message onCommand(const nv::message& request, uint32_t command) override;
    void onFirstSubscriber() override;
    void onLastSubscriber() override;

    void fetchText(const string& url) override;
    bool fetchToFile(const string& url) override;
    void cancelFetch() override;
    UpgradeStart verifyAndStart() override;
    void statusChanged() override;
    void log(textref line) override;

    void fetchProgress(textref text, int value) override;
    void fetchPiece(uint32_t length) override;
    void fetchDone(const string& text) override;

    // Closes and deletes the download file, if any.
    void dropDownload();
    void closeDownload();

    Reference<HttpFetch> fetch;
    UpgradeChecker check;
    HANDLE file = INVALID_HANDLE_VALUE;
    string download;
};

// The base URL the build names (ZV_UPGRADE_URL) unless the setting
// "upgradeUrl" overrides it; ends with "/", empty when neither names one.
string upgradeBaseUrl();
// The setting "upgradeSigningKey", empty when the installation set none.
string upgradeSigningKey();

// Made at start-up, dropped at the end.
void createUpgradeChecker();
void releaseUpgradeChecker();
UpgradeService* getUpgradeChecker();
