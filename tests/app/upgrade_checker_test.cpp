// The upgrade check's phases over a fake fetch, and the download's status
// texts.
#include "app/start/version.h"
#include "app/upgrade/download_progress.h"
#include "app/upgrade/upgrade_checker.h"
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The checker only joins paths to its base: any prefix stands for a server.
const char BASE[] = "feed/quendrix/zorvel/";

// Drives the upgrade checker through its phases by hand: the fake host records what is asked of it
// and answers nothing by itself, and the tests deliver the replies through onDone, onPiece and
// onFailure. What a reply means depends on the phase, so the order of calls is part of each test:
// subscribe, the newest version, the change log, then the upgrade and its pieces. Results are read
// from the recorded requests, statuses and log lines. The progress texts are also checked directly
// from a table.
std::string str(textref t) { return std::string(t.data(), t.length()); }

// Keeps every request and every status the checker shows.
class FakeFetch : public IUpgradeHost {
public:
    void fetchText(const string& url) override { requests.push_back("text " + str(url)); }
    bool fetchToFile(const string& url) override
    {
        // Recorded even when the file cannot be made, so a refused download still leaves its
        // request behind.
        requests.push_back("file " + str(url));
        return fileMade;
    }
    void cancelFetch() override { requests.push_back("cancel"); }
    UpgradeStart verifyAndStart() override
    {
        requests.push_back("verify");
        return verdict;
    }
    void statusChanged() override
    {
        // The pointer is set after the checker has been built, so a status reported before that is
        // skipped.
        if (checker)
            statuses.push_back(str(checker->status()));
    }
    void log(textref line) override { logged.push_back(str(line)); }

    UpgradeChecker* checker = nullptr;
    bool fileMade = true;
    UpgradeStart verdict = UpgradeStart::STARTED;
    std::vector<std::string> requests;
    std::vector<std::string> statuses;
    std::vector<std::string> logged;
};

struct Check {
    // Declared before the checker, which is built with a reference to it: members are made in this
    // order and destroyed in reverse, so the host outlives its user.
    FakeFetch fetch;
    UpgradeChecker checker;
    Check(const char* program = "zorvel64.exe", const char* base = BASE)
        : checker(fetch, base, program, parseVersion("3.41"))
    {
        fetch.checker = &checker;
    }
};

struct LatestCase {
    const char* latest;
    bool found;
    bool newer;
    const char* status;
};

// Only the first line counts, with or without a line end, so a leading empty line hides the
// version below it. "3.41rc1" ranks below the running 3.41 and is therefore found but not newer.
// Text that is no version leaves the check looking up.
const LatestCase LATEST_CASES[] = {
    {"3.42\n", true, true, "There is a new version - 3.42"},
    {"3.42\nsecond line\n", true, true, "There is a new version - 3.42"},
    {"3.42\r\n", true, true, "There is a new version - 3.42"},
    {"3.42", true, true, "There is a new version - 3.42"},
    {"4.0beta2\n", true, true, "There is a new version - 4.0beta2"},
    {"3.41\n", true, false, "There are no new versions"},
    {"3.40\n", true, false, "There are no new versions"},
    {"3.41rc1\n", true, false, "There are no new versions"},
    {"<html>Not Found</html>\n", false, false, "looking up latest version..."},
    {"\n3.42\n", false, false, "looking up latest version..."},
    {"", false, false, "looking up latest version..."},
};

TEST(UpgradeChecker, PhasesByNewestVersion)
{
    for (const LatestCase& c : LATEST_CASES) {
        Check check;
        check.checker.subscribe();
        check.checker.onDone(c.latest);
        std::vector<std::string> expected = {std::string("text ") + BASE + "LATEST.3"};
        // Cuts at the first CR or LF, so "3.42\r\n" gives "3.42" and the expected address of the
        // change log carries no line end.
        std::string version(c.latest, strcspn(c.latest, "\r\n"));
        if (c.found) {
            expected.push_back(std::string("text ") + BASE + version + "/CHANGELOG");
            // The change log is fetched for a version that is found, even if it is not newer, as
            // the 3.41 and 3.40 rows show.
            EXPECT_EQ(UpgradeChecker::CHANGE_LOG, check.checker.phase()) << c.latest;
            check.checker.onDone("- fixes\n");
            EXPECT_EQ("- fixes\n", str(check.checker.changeLog()));
        } else {
            EXPECT_EQ(UpgradeChecker::LOOKING_UP, check.checker.phase()) << c.latest;
        }
        EXPECT_EQ(expected, check.fetch.requests) << c.latest;
        EXPECT_EQ(c.newer, check.checker.newerExists()) << c.latest;
        EXPECT_EQ(c.status, str(check.checker.status())) << c.latest;
        EXPECT_EQ(std::vector<std::string>{"subscribed"}, check.fetch.logged);
    }
}

// A second check starts from nothing: the last one's newer flag, change log
// and version neither show while the feed is asked nor let "Upgrade" start
// before it answered.
TEST(UpgradeChecker, NewCheckForgetsTheLastOne)
{
    Check check;
    check.checker.subscribe();
    check.checker.onDone("3.42\n");
    check.checker.onDone("- fixes\n");
    ASSERT_TRUE(check.checker.newerExists());
    check.checker.unsubscribe();
    check.checker.subscribe();
    EXPECT_FALSE(check.checker.newerExists());
    EXPECT_EQ("", str(check.checker.changeLog()));
    EXPECT_EQ("", str(check.checker.latestVersion()));
    // Has to come before the feed's answer. A newer flag left from the first check would start a
    // download here; instead the command is held back until the version and change log have
    // arrived.
    EXPECT_EQ(UpgradeChecker::Command::DEFERRED, check.checker.upgrade());
    // This time the feed offers the running version, so the held command has nothing to start, and
    // the count of file requests below must be 0.
    check.checker.onDone("3.41\n");
    check.checker.onDone("old log");
    EXPECT_FALSE(check.checker.newerExists());
    EXPECT_EQ("There are no new versions", str(check.checker.status()));
    EXPECT_EQ(0, std::count_if(check.fetch.requests.begin(), check.fetch.requests.end(),
                               [](const std::string& r) { return r.rfind("file ", 0) == 0; }));
}

// Without a server (the build names none and the setting is missing) a check
// and "Upgrade" fail with a clear text and ask nobody; a server set before
// the next check is then asked.
TEST(UpgradeChecker, NoServerAsksNobody)
{
    Check check("zorvel64.exe", "");
    check.checker.subscribe();
    EXPECT_EQ(UpgradeChecker::NO_SERVER_TEXT, str(check.checker.status()));
    EXPECT_EQ(std::vector<std::string>{UpgradeChecker::NO_SERVER_TEXT}, check.fetch.statuses);
    EXPECT_EQ(UpgradeChecker::Command::NO_SERVER, check.checker.upgrade());
    EXPECT_EQ(std::vector<std::string>(), check.fetch.requests);
    EXPECT_FALSE(check.checker.newerExists());
    // The order matters, and the error appears once: the refused "Upgrade" adds its own line but
    // does not repeat the missing server.
    const std::vector<std::string> logged = {"subscribed", "ERROR: no upgrade server is set", "UPGRADE!!!"};
    EXPECT_EQ(logged, check.fetch.logged);
    check.checker.unsubscribe();
    check.checker.setBaseUrl(BASE);
    check.checker.subscribe();
    EXPECT_EQ("looking up latest version...", str(check.checker.status()));
    // Looks at the last request alone, since leaving the previous check may have recorded a cancel
    // before it.
    EXPECT_EQ(std::string("text ") + BASE + "LATEST.3", check.fetch.requests.back());
}

TEST(UpgradeChecker, StatusTextsInOrder)
{
    Check check;
    check.checker.subscribe();
    check.checker.onDone("3.42\n");
    check.checker.onDone("log");
    EXPECT_EQ(UpgradeChecker::Command::STARTED, check.checker.upgrade());
    // 600 of 2000 bytes is 30%, and 600/1024 rounds up to 1kiB. The next 1400 are added to them,
    // giving 2000 bytes, 100% and 2kiB. The empty piece after that leaves the total alone and
    // brings no second 100% text.
    check.checker.onPiece(600, 2000);
    check.checker.onPiece(1400, 2000);
    check.checker.onPiece(0, 2000);
    // Set before the last onDone, because that call is where the finished file is verified and the
    // verdict becomes the status.
    check.fetch.verdict = UpgradeStart::CORRUPTED;
    check.checker.onDone("");
    const std::vector<std::string> expected = {
        "looking up latest version...",
        "fetching changelog...",
        "fetching changelog...", // the change log itself
        "There is a new version - 3.42",
        "Downloading...",
        "Downloaded 30% (1kiB)",
        "Downloaded 100% (2kiB)",
        "Downloaded",
        "ERROR: Upgrade file was corrupted",
    };
    EXPECT_EQ(expected, check.fetch.statuses);
    EXPECT_EQ("verify", check.fetch.requests.back());
    EXPECT_EQ(2000u, check.checker.downloaded());
}

struct CommandCase {
    const char* latest;
    bool early;
    bool fileMade;
    UpgradeChecker::Command answer;
    bool downloads;
    const char* status;
};

const CommandCase COMMAND_CASES[] = {
    {"3.42", false, true, UpgradeChecker::Command::STARTED, true, "Downloading..."},
    {"3.42", false, false, UpgradeChecker::Command::CANNOT_WRITE, false, "There is a new version - 3.42"},
    {"3.41", false, true, UpgradeChecker::Command::NO_NEW_VERSION, false, "There are no new versions"},
    // Before "LATEST.3" arrives: remembered, started after the change log.
    {"3.42", true, true, UpgradeChecker::Command::DEFERRED, true, "Downloading..."},
    // ... silently not started when its file cannot be made ...
    {"3.42", true, false, UpgradeChecker::Command::DEFERRED, false, "There is a new version - 3.42"},
    // ... and forgotten when there is nothing newer.
    {"3.41", true, true, UpgradeChecker::Command::DEFERRED, false, "There are no new versions"},
};

TEST(UpgradeChecker, UpgradeCommandEarlyAndLate)
{
    for (const CommandCase& c : COMMAND_CASES) {
        Check check("zorvel.exe");
        check.fetch.fileMade = c.fileMade;
        check.checker.subscribe();
        UpgradeChecker::Command answer = UpgradeChecker::Command::STARTED;
        // An early command is given while the newest version is still being asked for; a late one
        // follows the change log. Both rows with the same version must end in the same phase, but
        // the early answer is DEFERRED whatever happens later.
        if (c.early)
            answer = check.checker.upgrade();
        check.checker.onDone(c.latest);
        check.checker.onDone("log");
        if (!c.early)
            answer = check.checker.upgrade();
        EXPECT_EQ(c.answer, answer) << c.latest << " early " << c.early;
        const std::string file = std::string("file ") + BASE + c.latest + "/zorvel.exe";
        const bool asked =
            std::find(check.fetch.requests.begin(), check.fetch.requests.end(), file) != check.fetch.requests.end();
        // A request for the file is expected in two situations: the download runs, or it was tried
        // and the file could not be made. For 3.41 there must be none, early or late.
        EXPECT_EQ(c.downloads || (c.latest == std::string("3.42") && !c.fileMade), asked) << c.latest;
        EXPECT_EQ(c.downloads, check.checker.phase() == UpgradeChecker::DOWNLOADING) << c.latest;
        EXPECT_EQ(c.status, str(check.checker.status())) << c.latest << " early " << c.early;
        // Still the last line when the command came early, so a deferred start, a failed one and a
        // forgotten one add nothing to the log.
        EXPECT_EQ("UPGRADE!!!", check.fetch.logged.back());
    }
}

// A failure's text is shown as it came. The piece that follows is ignored because no download
// runs, and leaving the check cancels the fetch even though it has already failed.
TEST(UpgradeChecker, FailuresBecomeTheStatus)
{
    Check check;
    check.checker.subscribe();
    check.checker.onFailure("failed: could not connect to server");
    EXPECT_EQ("failed: could not connect to server", str(check.checker.status()));
    // A piece outside a download changes nothing.
    check.checker.onPiece(100, 0);
    EXPECT_EQ(0u, check.checker.downloaded());
    check.checker.unsubscribe();
    EXPECT_EQ("cancel", check.fetch.requests.back());
    EXPECT_EQ("unsubscribed", check.fetch.logged.back());
}

struct ProgressCase {
    uint64_t bytes;
    uint64_t length;
    const char* text;
};

const uint64_t MB = 1000 * 1000;
const uint64_t MIB = 1024 * 1024;

// Kilobytes round to the nearest, percentages are cut off: 1536 of 4096 is 1.5kiB, shown as 2, and
// 37.5%, shown as 37. One byte short of the end therefore stays at 99%. A length of 0 means
// unknown and drops the percentage. 42 and 43 million bytes stand on either side of the point
// where bytes times 100 passes 32 bits.
const ProgressCase PROGRESS_CASES[] = {
    {600, 0, "Downloaded 1kiB"},
    {600, 2000, "Downloaded 30% (1kiB)"},
    {511, 0, "Downloaded 0kiB"},
    {512, 0, "Downloaded 1kiB"},
    {1535, 4096, "Downloaded 37% (1kiB)"},
    {1536, 4096, "Downloaded 37% (2kiB)"},
    {42 * MB, 50 * MB, "Downloaded 84% (41016kiB)"},
    {43 * MB, 50 * MB, "Downloaded 86% (41992kiB)"},
    {45 * MB, 50 * MB, "Downloaded 90% (43945kiB)"},
    {50 * MB - 1, 50 * MB, "Downloaded 99% (48828kiB)"},
    {50 * MB, 50 * MB, "Downloaded 100% (48828kiB)"},
    {50 * MIB, 50 * MIB, "Downloaded 100% (51200kiB)"},
    {50 * MIB, 0, "Downloaded 51200kiB"},
};

TEST(UpgradeChecker, ProgressTextsUpToFiftyMegabytes)
{
    for (const ProgressCase& c : PROGRESS_CASES)
        EXPECT_EQ(c.text, str(downloadProgressText(c.bytes, c.length))) << c.bytes << " of " << c.length;

    // Pieces add up beyond 32-bit percentages.
    Check check;
    check.checker.subscribe();
    check.checker.onDone("3.42\n");
    check.checker.onDone("log");
    // Needed before the pieces, which count only during a download.
    check.checker.upgrade();
    // 45 pieces add up to 45000000 bytes. Times 100 that is 4500000000, which would wrap in 32
    // bits to 205032704 and show 4% instead of 90%.
    for (uint32_t i = 0; i < 45; ++i)
        check.checker.onPiece(1000 * 1000, 50 * MB);
    EXPECT_EQ("Downloaded 90% (43945kiB)", str(check.checker.status()));
}

} // namespace
