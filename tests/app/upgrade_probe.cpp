// The program before an upgrade, for program_test: runs the program's own
// upgrade service as the loader's "Upgrade" does, with the server and the
// signing key it is given (the key is the installation's setting, never built
// in). It prints each status it sees, then "download <path>" while the file
// is fetched, and ends once the verified program was started (exit 0) or the
// upgrade failed (exit 1). The started program then copies itself over this
// one's file ("\c") and starts it to delete the download ("\d").
//   upgrade_probe URL KEY
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>

#include "api/connection/system_routing_host.h"
#include "app/upgrade/upgrade_service.h"
#include "foundation/event.h"
#include "kwt/persist/settings_store.h"

namespace {

class QuietHooks : public IHandlerHooks {
public:
    void onMessage(const nv::message&) override {}
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
};

class Quiet : public EventListener {
public:
    void onEvent(IEvent*) override {}
};

bool startsWith(const string& text, const char* head) { return text.find(head) == 0; }

// The check or the upgrade has come to an end, good or bad.
bool settled(const UpgradeChecker& checker)
{
    const string& status = checker.status();
    return startsWith(status, "failed") || startsWith(status, "ERROR") || status == "There are no new versions";
}

// Pumps this thread's messages until done() or the time is up; prints every
// new status and the download's path.
template <typename Done> bool pumpUntil(const UpgradeChecker& checker, Done done, DWORD ms)
{
    string shown;
    string download;
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (checker.status() != shown) {
            shown = checker.status();
            printf("status %s\n", shown.c_str());
        }
        const string& path = getUpgradeChecker()->downloadPath();
        if (!path.empty() && path != download) {
            download = path;
            printf("download %s\n", download.c_str());
        }
        fflush(stdout);
        if (done())
            return true;
        if (GetTickCount() - start >= ms)
            return false;
        Sleep(5);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    useSystemRoutingHost();
    IMessage* settings = getSettings(0, nullptr, SETTINGS_READ_LEVEL);
    if (!settings)
        return 2;
    settings->set(string("upgradeUrl"), string(argv[1]));
    settings->set(string("upgradeSigningKey"), string(argv[2]));
    createUpgradeChecker();
    const UpgradeChecker& checker = getUpgradeChecker()->checker();
    Reference<IHandler> handler(createHandler(new QuietHooks(), IHandler::NO_HANDLER));
    Reference<Quiet> quiet(new Quiet());
    const uint32_t path[] = {0, UpgradeService::SERVICE_ID, IHandler::NO_HANDLER};
    nv::message m;
    handler->subscribe(quiet, path, m);
    pumpUntil(
        checker, [&] { return checker.newerExists() || settled(checker); }, 30000);
    bool started = false;
    if (checker.newerExists()) {
        nv::message command;
        handler->sendCommand(UpgradeService::COMMAND_UPGRADE, path, command);
        // "Downloaded" comes just before the check and the start, in one go.
        started = pumpUntil(
                      checker, [&] { return checker.status() == "Downloaded" || settled(checker); }, 120000) &&
                  checker.status() == "Downloaded";
    }
    handler->unsubscribe(quiet, path, m);
    handler->close();
    releaseUpgradeChecker();
    return started ? 0 : 1;
}
