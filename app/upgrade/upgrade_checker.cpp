/*
 * Runs an upgrade check as a chain of fetches, where the current phase tells onDone what the
 * arriving text is. subscribe asks for the newest version, onDone then asks for that version's
 * change log, and the comparison with the program's own version follows. A download starts from
 * upgrade, or from onDone when upgrade was called too early. Every new status goes through the
 * host's statusChanged, and subscribers read the results from the accessors.
 */
#include "app/upgrade/upgrade_checker.h"
#include "app/start/version.h"
#include "app/upgrade/download_progress.h"

const char UpgradeChecker::NO_SERVER_TEXT[] = "failed: no upgrade server is set (setting \"upgradeUrl\")";

UpgradeChecker::UpgradeChecker(IUpgradeHost& host, textref baseUrl, textref programFile, uint32_t ownVersion)
    : host(host), base(baseUrl), program(programFile), ownVersion(ownVersion)
{
}

void UpgradeChecker::setStatus(const char* text)
{
    statusText = text;
    host.statusChanged();
}

void UpgradeChecker::setStatus(const string& text)
{
    statusText = text;
    host.statusChanged();
}

void UpgradeChecker::subscribe()
{
    host.log("subscribed");
    // A new check knows nothing of the last one: its version, change log and
    // newer flag would otherwise show until the feed answers.
    current = LOOKING_UP;
    latest.clear();
    latestNumber = 0;
    downloadRequested = false;
    log.clear();
    newer = false;
    bytes = 0;
    if (base.empty()) {
        host.log(string("ERROR: no upgrade server is set"));
        setStatus(NO_SERVER_TEXT);
        return;
    }
    // Set before the fetch: a request that cannot start reports its failure from inside fetchText,
    // and a status set afterwards would hide it.
    setStatus("looking up latest version...");
    string url(base);
    url += "LATEST.3";
    host.fetchText(url);
}

void UpgradeChecker::unsubscribe()
{
    host.log("unsubscribed");
    host.cancelFetch();
}

// With base "x/", version "3.1" and program "zorvel.exe" the URL is "x/3.1/zorvel.exe". When the
// host cannot make the file, phase and status stay as they were.
bool UpgradeChecker::startDownload()
{
    downloadRequested = false;
    string url(base);
    url += latest;
    url += "/";
    url += program;
    if (!host.fetchToFile(url))
        return false;
    current = DOWNLOADING;
    bytes = 0;
    setStatus("Downloading...");
    return true;
}

UpgradeChecker::Command UpgradeChecker::upgrade()
{
    host.log("UPGRADE!!!");
    if (base.empty())
        return Command::NO_SERVER;
    // Tested before the versions: latestNumber is still 0 during the lookup and would read as no
    // new version. Once the version is known, a download need not wait for the change log;
    // fetchToFile closes that fetch.
    if (current == LOOKING_UP) {
        downloadRequested = true;
        return Command::DEFERRED;
    }
    if (latestNumber <= ownVersion)
        return Command::NO_NEW_VERSION;
    return startDownload() ? Command::STARTED : Command::CANNOT_WRITE;
}

void UpgradeChecker::onDone(const string& text)
{
    switch (current) {
    case LOOKING_UP: {
        uint32_t end = text.find('\n');
        if (end == string::npos)
            end = text.length();
        // A feed written with CRLF line ends names the same version.
        if (end > 0 && text[end - 1] == '\r')
            --end;
        const string version(text, 0, end);
        const uint32_t number = parseVersion(version);
        if (number == 0)
            return;
        latest = version;
        latestNumber = number;
        // The phase moves on before the fetch, because onDone goes by it when the change log
        // arrives. It stays CHANGE_LOG afterwards until a download or a new check.
        current = CHANGE_LOG;
        setStatus("fetching changelog...");
        string url(base);
        url += latest;
        url += "/CHANGELOG";
        host.fetchText(url);
        return;
    }
    case CHANGE_LOG:
        log = text;
        host.statusChanged();
        if (latestNumber > ownVersion) {
            newer = true;
            string status("There is a new version - ");
            status += latest;
            setStatus(status);
            // An early "Upgrade" that cannot make its file reports nothing.
            if (downloadRequested)
                startDownload();
        } else {
            downloadRequested = false;
            setStatus("There are no new versions");
        }
        return;
    case DOWNLOADING:
        if (host.verifyAndStart() == UpgradeStart::CORRUPTED)
            setStatus("ERROR: Upgrade file was corrupted");
        return;
    }
}

void UpgradeChecker::onFailure(const string& text) { setStatus(text); }

void UpgradeChecker::onPiece(uint32_t length, uint64_t contentLength)
{
    // The pieces of the version and change log texts come through here too and must not count as
    // download progress.
    if (current != DOWNLOADING)
        return;
    if (length == 0) {
        setStatus("Downloaded");
        return;
    }
    bytes += length;
    setStatus(downloadProgressText(bytes, contentLength));
}
