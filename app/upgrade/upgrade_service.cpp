/*
 * Connects the upgrade check to the network, the download file, the settings and the subscribers.
 * The first subscriber starts a check; the check asks for its fetches through fetchText and
 * fetchToFile, which share one HttpFetch, and the fetch's events return to the check through
 * fetchProgress, fetchPiece and fetchDone. Each status change is published as STATUS_OBJECT. The
 * download's handle and name belong to the service until verifyAndStart takes the file over or
 * dropDownload deletes it.
 */
#include "app/upgrade/upgrade_service.h"

#include "app/login/login_reply.h"
#include "app/start/version.h"
#include "app/upgrade/upgrade_verify.h"
#include "foundation/stream.h"
#include "kwt/app/application.h"
#include "kwt/persist/settings_store.h"
#include "kwt/window/iwindow.h"

namespace {

const uint32_t STATUS_KEY = 5 | nv::FIELD_STRING;
const uint32_t CHANGE_LOG_KEY = 3 | nv::FIELD_STRING;
const uint32_t NEWER_KEY = 4 | nv::FIELD_BOOL;

const char* programFile() { return sizeof(void*) == 8 ? "zorvel64.exe" : "zorvel.exe"; }

// Missing settings and a missing key both give an empty string, which callers treat as not set.
string mainSetting(const char* key)
{
    IMessage* settings = getSettings(0, nullptr, SETTINGS_READ_LEVEL);
    if (!settings)
        return string();
    const string* value = settings->get(string(key));
    return value ? *value : string();
}

UpgradeService* service = nullptr;

} // namespace

// The setting wins over the built-in URL. The slash is added because the check appends names
// directly: "x" becomes "x/", while an empty URL stays empty and means no server.
string upgradeBaseUrl()
{
    string url = mainSetting("upgradeUrl");
    if (url.empty())
        url = ZV_UPGRADE_URL;
    if (url.empty())
        return url;
    if (url[url.length() - 1] != '/')
        url += "/";
    return url;
}

string upgradeSigningKey() { return mainSetting("upgradeSigningKey"); }

UpgradeService::UpgradeService()
    : MessageHandlerBase(SERVICE_ID), check(*this, upgradeBaseUrl(), programFile(), parseVersion(PROGRAM_VERSION_TEXT))
{
    fetch = new HttpFetch(*this);
    nv::message status;
    status.setString(STATUS_KEY, string());
    setObject(STATUS_OBJECT, status);
}

UpgradeService::~UpgradeService()
{
    // The request is closed before its file, so no more pieces are written to a handle that is
    // gone.
    fetch->close();
    dropDownload();
}

nv::message UpgradeService::onCommand(const nv::message&, uint32_t command)
{
    if (command != COMMAND_UPGRADE)
        return makeErrorReply(ERROR_NOTIMP, string());
    // Nothing may start unverified: without the installation's key there is
    // nothing to download for.
    uint8_t key[SIGNING_KEY_BYTES];
    if (!parseSigningKey(upgradeSigningKey(), key))
        return makeErrorReply(ERROR_FAILED, string("no upgrade signing key is set"));
    switch (check.upgrade()) {
    case UpgradeChecker::Command::NO_NEW_VERSION:
        return makeErrorReply(ERROR_FAILED, string("there is no new version to upgrade to"));
    case UpgradeChecker::Command::NO_SERVER: return makeErrorReply(ERROR_FAILED, string("no upgrade server is set"));
    case UpgradeChecker::Command::CANNOT_WRITE:
        return makeErrorReply(ERROR_FAILED, string("could not write new version on disk"));
    // STARTED and DEFERRED both answer with an empty message: a request made during the lookup is
    // accepted although nothing is being downloaded yet.
    default: return nv::message();
    }
}

void UpgradeService::onFirstSubscriber()
{
    // Read again for each check, so a changed setting takes effect without a restart.
    check.setBaseUrl(upgradeBaseUrl());
    check.subscribe();
}

void UpgradeService::onLastSubscriber() { check.unsubscribe(); }

void UpgradeService::fetchText(const string& url)
{
    // get works only when idle, so the previous request is closed first. A start that fails comes
    // back through fetchProgress, which is why the result is not used.
    fetch->close();
    fetch->get(url, INVALID_HANDLE_VALUE, TEXT_LIMIT);
}

bool UpgradeService::fetchToFile(const string& url)
{
    fetch->close();
    dropDownload();
    // Nothing may start unverified, so without a key nothing is downloaded.
    uint8_t key[SIGNING_KEY_BYTES];
    // Needed besides the test in onCommand: a deferred download starts later from the check's
    // onDone, and the setting may have changed by then.
    if (!parseSigningKey(upgradeSigningKey(), key)) {
        logStream << "ERROR: no upgrade signing key is set" << endl;
        return false;
    }
    char folder[MAX_PATH];
    char name[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder || GetTempFileNameA(folder, "zrx", 0, name) == 0)
        return false;
    // No sharing while it is written; the check holds it again before the
    // start.
    file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    // GetTempFileNameA has already created an empty file under this name, so it must be deleted
    // even though it could not be opened.
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileA(name);
        return false;
    }
    // Set only once the file is open: a name in download means a file that dropDownload has to
    // delete.
    download = name;
    if (!fetch->get(url, file, PROGRAM_LIMIT)) {
        // A failed start has usually dropped the download already through fetchProgress; a second
        // call finds no handle and no name and does nothing.
        dropDownload();
        return false;
    }
    return true;
}

void UpgradeService::cancelFetch()
{
    fetch->close();
    dropDownload();
}

void UpgradeService::closeDownload()
{
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
}

void UpgradeService::dropDownload()
{
    // The handle goes first, since it was opened without sharing and would keep DeleteFileA from
    // removing the file.
    closeDownload();
    if (!download.empty()) {
        DeleteFileA(download.c_str());
        download.clear();
    }
}

UpgradeStart UpgradeService::verifyAndStart()
{
    // The exclusive handle must be closed before the file can be opened again for the check and
    // the start.
    closeDownload();
    const string path = download;
    // Forgetting the name hands the file over: a later dropDownload, from the next download or the
    // destructor, cannot delete a program that was started.
    download.clear();
    char own[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, own, sizeof own);
    // A length equal to the buffer size means the path was cut off, so it counts as a failure too.
    if (length == 0 || length >= sizeof own) {
        logStream << "ERROR: could get path to myself" << endl;
        DeleteFileA(path.c_str());
        return UpgradeStart::NOT_STARTED;
    }
    const string key = upgradeSigningKey();
    const UpgradeSigner signer = {upgradeSignerName(), key};
    switch (verifyAndStartUpgrade(path, check.latestVersion(), signer, string(own, length))) {
    case UpgradeLaunch::CORRUPTED: return UpgradeStart::CORRUPTED;
    case UpgradeLaunch::NOT_STARTED: DeleteFileA(path.c_str()); return UpgradeStart::NOT_STARTED;
    case UpgradeLaunch::STARTED: break;
    }
    // The new program copies itself over this one once this one has gone.
    if (IWindow* main = getMainWindow())
        PostMessageA(main->getHandle(), WM_CLOSE, 0, 0);
    return UpgradeStart::STARTED;
}

void UpgradeService::statusChanged()
{
    nv::message status;
    status.setString(STATUS_KEY, check.status());
    status.setString(CHANGE_LOG_KEY, check.changeLog());
    status.setBool(NEWER_KEY, check.newerExists());
    setObject(STATUS_OBJECT, status);
}

void UpgradeService::log(textref line) { logStream << line << endl; }

void UpgradeService::fetchProgress(textref text, int value)
{
    // Only failures are shown; every failure drops the download.
    if (value >= 0)
        return;
    // Dropped before the check hears of it, so the file is gone by the time subscribers see the
    // failure.
    dropDownload();
    check.onFailure(string(text));
}

void UpgradeService::fetchPiece(uint32_t length) { check.onPiece(length, fetch->contentLength()); }

void UpgradeService::fetchDone(const string& text)
{
    // The zero length sets the status to "Downloaded". It comes before onDone, whose verification
    // may replace that status with the corrupted-file error.
    if (check.phase() == UpgradeChecker::DOWNLOADING)
        check.onPiece(0, fetch->contentLength());
    check.onDone(text);
}

void createUpgradeChecker()
{
    if (service)
        return;
    service = new UpgradeService();
    service->addRef();
}

void releaseUpgradeChecker()
{
    if (!service)
        return;
    service->release();
    // Cleared so that getUpgradeChecker returns null from here on and createUpgradeChecker can
    // make a new service.
    service = nullptr;
}

UpgradeService* getUpgradeChecker() { return service; }
