// The check before a downloaded program may start, over programs signed at
// build time with throw-away keys: only the expected signer, trusted by the
// system, with the announced version, is ever started; every other file is
// deleted unstarted.
#include "app/upgrade/upgrade_verify.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_folder.h"
#include "tests/support/trusted_test_ca.h"
#include "tests/support/upgrade_feed.h"
#include "tests/support/whole_file.h"
#include "tests/support/win32_emulator.h"
#include "api/connection/routing_host.h"
#include "api/connection/system_routing_host.h"
#include "app/upgrade/upgrade_service.h"
#include "foundation/event.h"
#include "kwt/persist/settings_store.h"
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wincrypt.h>

namespace {

#ifdef ZV_UPGRADE_SAMPLES
const std::string SAMPLES = ZV_UPGRADE_SAMPLES;
#else
const std::string SAMPLES;
#endif

// The program's own string of a test path.
::string programPath(const std::string& path) { return ::string(path.c_str()); }

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The throw-away CA in this prefix's machine Root store for the time of a
// case, and a scratch folder of this process's own for copies of the
// samples (a copy another process started is held until that one ends).
class UpgradeVerifyTest : public testing::Test {
protected:
    void SetUp() override
    {
#ifndef ZV_UPGRADE_SAMPLES
        GTEST_SKIP() << "openssl and osslsigncode were not found at build time: no signed samples";
#else
        const std::string der = wholeFile(SAMPLES + "\\ca.der", "<missing>");
        ASSERT_NE("<missing>", der);
        ca.reset(new TrustedTestCa(der));
        ASSERT_NE(nullptr, ca->added) << "the test CA could not be trusted";
        ASSERT_FALSE(folder.path().empty());
        scratch = folder.path();
        pin = wholeFile(SAMPLES + "\\signer.keypin", "<missing>").substr(0, 64);
#endif
    }
    void TearDown() override { ca.reset(); }
    // A copy of a sample in the scratch folder, as a download would be.
    std::string download(const char* sample)
    {
        const std::string copy = scratch + "\\zrx_" + sample;
        DeleteFileA((copy + ".started").c_str());
        EXPECT_TRUE(CopyFileA((SAMPLES + "\\" + sample).c_str(), copy.c_str(), FALSE)) << sample;
        return copy;
    }

    std::unique_ptr<TrustedTestCa> ca;
    ProcessFolder folder{"upgrade-verify"};
    std::string scratch;
    std::string pin;
    UpgradeSigner signer() const { return UpgradeSigner{upgradeSignerName(), textref(pin.c_str())}; }
};

struct VerdictCase {
    const char* sample;
    const char* announced;
    UpgradeVerdict expected;
    // A refusal for the same file found one check earlier by some trust
    // providers (a root the system does not know).
    UpgradeVerdict alsoAccepted;
};

const VerdictCase VERDICTS[] = {
    {"good.exe", "3.99", UpgradeVerdict::VERIFIED, UpgradeVerdict::VERIFIED},
    // An older signed program served as the newest one.
    {"good.exe", "4.0", UpgradeVerdict::VERSION, UpgradeVerdict::VERSION},
    {"good.exe", "not a version", UpgradeVerdict::VERSION, UpgradeVerdict::VERSION},
    {"other.exe", "3.99", UpgradeVerdict::SIGNER, UpgradeVerdict::SIGNER},
    // The expected name under a CA nobody trusts, with a key of its own.
    {"untrusted.exe", "3.99", UpgradeVerdict::KEY, UpgradeVerdict::SIGNATURE},
    {"changed.exe", "3.99", UpgradeVerdict::SIGNATURE, UpgradeVerdict::SIGNATURE},
    {"unsigned.exe", "3.99", UpgradeVerdict::SIGNATURE, UpgradeVerdict::SIGNATURE},
    {"missing.exe", "3.99", UpgradeVerdict::NOT_HELD, UpgradeVerdict::NOT_HELD},
};

TEST_F(UpgradeVerifyTest, OnlyTheTrustedExpectedSignerWithTheAnnouncedVersionPasses)
{
    for (const VerdictCase& c : VERDICTS) {
        HeldUpgradeFile file(programPath(SAMPLES + "\\" + c.sample));
        const UpgradeVerdict verdict = verifyUpgrade(file, signer(), c.announced);
        EXPECT_TRUE(verdict == c.expected || verdict == c.alsoAccepted)
            << c.sample << " announced " << c.announced << ": " << static_cast<int>(verdict);
    }
    EXPECT_EQ("3.99", std::string(programVersionText(programPath(SAMPLES + "\\good.exe")).c_str()));
#ifdef ZV_PROGRAM_FILE
    EXPECT_EQ("3.41", std::string(programVersionText(ZV_PROGRAM_FILE).c_str())) << "the program's own resource";
#endif
    // The right program against a signer set otherwise: the name, the key,
    // no key at all.
    HeldUpgradeFile good(programPath(SAMPLES + "\\good.exe"));
    std::string otherKey = pin;
    otherKey[0] = otherKey[0] == '0' ? '1' : '0';
    const struct {
        UpgradeSigner signer;
        UpgradeVerdict expected;
    } SIGNERS[] = {
        {{L"Another Name", textref(pin.c_str())}, UpgradeVerdict::SIGNER},
        {{upgradeSignerName(), textref(otherKey.c_str())}, UpgradeVerdict::KEY},
        {{upgradeSignerName(), textref("")}, UpgradeVerdict::NO_KEY},
        {{upgradeSignerName(), textref(pin.c_str(), 63)}, UpgradeVerdict::NO_KEY},
    };
    for (const auto& c : SIGNERS)
        EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(verifyUpgrade(good, c.signer, "3.99")));
}

TEST_F(UpgradeVerifyTest, AHeldFileCanBeNeitherWrittenNorDeleted)
{
    const std::string copy = download("good.exe");
    {
        HeldUpgradeFile file(programPath(copy));
        ASSERT_TRUE(file.held());
        HANDLE writer = CreateFileA(copy.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
        if (writer != INVALID_HANDLE_VALUE)
            CloseHandle(writer);
        EXPECT_FALSE(DeleteFileA(copy.c_str()));
        EXPECT_FALSE(MoveFileA(copy.c_str(), (copy + ".moved").c_str()));
    }
    EXPECT_TRUE(DeleteFileA(copy.c_str())) << "released with its holder";
}

TEST_F(UpgradeVerifyTest, AVerifiedProgramStartsWithTheCopyStep)
{
    const std::string copy = download("good.exe");
    const std::string own = "C:\\Program Files\\Zorvel\\zorvel64.exe";
    ASSERT_EQ(static_cast<int>(UpgradeLaunch::STARTED),
              static_cast<int>(verifyAndStartUpgrade(programPath(copy), "3.99", signer(), programPath(own))));
    std::string note;
    for (int i = 0; i < 300 && (note = wholeFile(copy + ".started", "<missing>")) == "<missing>"; ++i)
        Sleep(100);
    EXPECT_EQ("zorvel \\c " + own, note);
    DeleteFileA((copy + ".started").c_str());
    for (int i = 0; i < 50 && !DeleteFileA(copy.c_str()); ++i)
        Sleep(100);
}

TEST_F(UpgradeVerifyTest, ARefusedProgramIsDeletedAndNeverStarted)
{
    for (const VerdictCase& c : VERDICTS) {
        if (c.expected == UpgradeVerdict::VERIFIED || c.expected == UpgradeVerdict::NOT_HELD)
            continue;
        const std::string copy = download(c.sample);
        EXPECT_EQ(static_cast<int>(UpgradeLaunch::CORRUPTED),
                  static_cast<int>(verifyAndStartUpgrade(programPath(copy), c.announced, signer(), "own.exe")))
            << c.sample;
        EXPECT_FALSE(exists(copy)) << c.sample << " is deleted";
        Sleep(200);
        EXPECT_FALSE(exists(copy + ".started")) << c.sample << " never ran";
    }
}

// The whole road through the program's upgrade service against the tests'
// upgrade server: newest version, change log, download, check, start. Only
// the expected signer's program starts, with the copy step's command line;
// every other download is refused, deleted and never started.
// The temporary folder's files of a pattern.
std::vector<std::string> tempFiles(const char* pattern)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((std::string(temp) + pattern).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(std::string(temp) + found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
}

class QuietHooks : public IHandlerHooks {
public:
    void onMessage(const nv::message&) override {}
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
};

class NoteCounter : public EventListener {
public:
    void onEvent(IEvent*) override { ++notes; }
    int notes = 0;
};

TEST_F(UpgradeVerifyTest, ServiceStartsOnlyTheExpectedSignersDownload)
{
    if (!win32Emulator().empty())
        GTEST_SKIP() << "the system's HTTP client answers on threads of its own, which the emulator fails";
    if (!UpgradeFeed("svc").available())
        GTEST_SKIP() << UpgradeFeed::NO_UPGRADE_SERVER;
    // The service downloads into the temporary folder, which the counts
    // below read: one of this process's own.
    const OwnTempFolder downloads("upgrade-service");
    ASSERT_TRUE(downloads.made());
    IRoutingHost* previousHost = getRoutingHost();
    useSystemRoutingHost();
    char own[MAX_PATH];
    const DWORD ownLength = GetModuleFileNameA(nullptr, own, sizeof own);
    const struct {
        const char* sample;
        bool starts;
    } cases[] = {{"good.exe", true}, {"other.exe", false}, {"changed.exe", false}, {"unsigned.exe", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        for (const std::string& old : tempFiles("zrx*"))
            DeleteFileA(old.c_str());
        const UpgradeFeed feed(std::string("svc_") + c.sample);
        ASSERT_GT(feed.port, 0);
        const std::string program = wholeFile(SAMPLES + "\\" + c.sample);
        ASSERT_FALSE(program.empty()) << c.sample;
        ASSERT_TRUE(feed.publish("3.99", "signed build", program));
        IMessage* settings = getSettings(0, nullptr, SETTINGS_READ_LEVEL);
        ASSERT_NE(nullptr, settings);
        settings->set(string("upgradeUrl"), string(feed.url().c_str()));
        settings->set(string("upgradeSigningKey"), string(pin.c_str()));

        createUpgradeChecker();
        const UpgradeChecker& checker = getUpgradeChecker()->checker();
        Reference<IHandler> handler(createHandler(new QuietHooks(), IHandler::NO_HANDLER));
        Reference<NoteCounter> notes(new NoteCounter());
        const uint32_t path[] = {0, UpgradeService::SERVICE_ID, IHandler::NO_HANDLER};
        nv::message m;
        handler->subscribe(notes, path, m);
        auto pumpUntil = [](const std::function<bool()>& done, DWORD ms) {
            const DWORD start = GetTickCount();
            while (!done() && GetTickCount() - start < ms) {
                MSG msg;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageA(&msg);
                Sleep(5);
            }
            return done();
        };
        EXPECT_TRUE(pumpUntil([&] { return checker.newerExists(); }, 10000)) << checker.status().c_str();
        EXPECT_EQ("signed build", std::string(checker.changeLog().c_str()));
        EXPECT_GT(notes->notes, 0) << "the subscriber hears the status";
        nv::message command;
        handler->sendCommand(UpgradeService::COMMAND_UPGRADE, path, command);
        if (c.starts) {
            std::vector<std::string> started;
            EXPECT_TRUE(pumpUntil(
                [&] {
                    started = tempFiles("zrx*.started");
                    return !started.empty();
                },
                20000))
                << checker.status().c_str();
            ASSERT_EQ(1u, started.size());
            // Its note may still be open for writing: read once it is whole.
            std::string line;
            pumpUntil(
                [&] {
                    line = wholeFile(started[0], "<missing>");
                    return line.find(".exe") != std::string::npos;
                },
                5000);
            EXPECT_EQ("zorvel \\c " + std::string(own, ownLength), line);
            EXPECT_EQ("Downloaded", std::string(checker.status().c_str()));
        } else {
            EXPECT_TRUE(pumpUntil([&] { return checker.status() == "ERROR: Upgrade file was corrupted"; }, 20000))
                << checker.status().c_str();
            pumpUntil([] { return false; }, 300);
            EXPECT_TRUE(tempFiles("zrx*").empty()) << "the refused download is deleted, never started";
        }
        handler->unsubscribe(notes, path, m);
        handler->close();
        releaseUpgradeChecker();
        for (const std::string& left : tempFiles("zrx*"))
            DeleteFileA(left.c_str());
    }
    setRoutingHost(previousHost);
}

} // namespace
