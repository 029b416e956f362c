// The loader's upgrade: the check, its fetches, other copies of the
// program and another loader process that consents.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include "tests/app/loader_fixture.h"

namespace {

using namespace loader_tests;

// "Check For Updates" and "Upgrade" against the tests' upgrade server
// (upgrade_server.py) through the program's upgrade checker: the status
// texts, the change log card, the question to other copies and the
// download that is checked, refused and deleted.

// Another copy of the program as the instance message sees it: a top-level
// window that answers "who is running?" and counts "close now".
struct OtherCopy {
    static LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        if (upgradeMessage != 0 && msg == upgradeMessage) {
            if (w == 0 && l != 0)
                SendNotifyMessageA(reinterpret_cast<HWND>(l), upgradeMessage, 1, 0);
            if (w == 2)
                ++closeRequests;
            return 0;
        }
        return DefWindowProcA(h, msg, w, l);
    }
    OtherCopy()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "zv_other_copy";
        RegisterClassA(&wc);
        closeRequests = 0;
        window = CreateWindowA("zv_other_copy", "other copy", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    ~OtherCopy() { DestroyWindow(window); }
    HWND window;
    static int closeRequests;
};
int OtherCopy::closeRequests = 0;

class LoaderUpgrade : public LoaderLists {
protected:
    void SetUp() override
    {
        LoaderLists::SetUp();
        if (!feed.available())
            GTEST_SKIP() << UpgradeFeed::NO_UPGRADE_SERVER;
        if (!win32Emulator().empty())
            GTEST_SKIP() << "the system's HTTP client answers on threads of its own, which the emulator fails";
        ASSERT_GT(feed.port, 0);
        // Only this process's windows hear this test's instance message.
        previousMessage = upgradeMessage;
        upgradeMessage = RegisterWindowMessageA(("zv loader upgrade " + std::to_string(GetCurrentProcessId())).c_str());
        createUpgradeChecker();
    }
    void TearDown() override
    {
        Loader::TearDown();
        releaseUpgradeChecker();
        if (previousMessage)
            upgradeMessage = previousMessage;
        releaseAddressBookStore();
        setRoutingHost(previousHost);
    }
    // The feed: newest version, its change log and a program that is not
    // signed.
    void publish(const char* latest, size_t programBytes)
    {
        std::string program(programBytes, 'Z');
        program[0] = 'M';
        ASSERT_TRUE(feed.publish(latest, std::string("What is new in ") + latest, program));
    }
    void configure(const std::string& switches, int serverPort = 0)
    {
        std::string url = loopbackUrl(serverPort ? serverPort : feed.port);
        if (!switches.empty())
            url += "~" + switches + "/";
        url += "loader/";
        IMessage* settings = getSettings(0, nullptr, SETTINGS_READ_LEVEL);
        ASSERT_NE(nullptr, settings);
        settings->set(string("upgradeUrl"), string(url.c_str()));
        settings->set(string("upgradeSigningKey"), string(std::string(64, 'a').c_str()));
    }
    std::string statusText() { return w->statusBar()->getFieldText(1).c_str(); }
    // Pumps until the status is text, keeping each status seen.
    bool statusUntil(const std::string& text, DWORD ms, std::vector<std::string>* seen = nullptr)
    {
        for (DWORD waited = 0; waited < ms; waited += 10) {
            pumpPending();
            const std::string now = statusText();
            if (seen && (seen->empty() || seen->back() != now))
                seen->push_back(now);
            if (now == text)
                return true;
            Sleep(10);
        }
        return false;
    }
    UpgradeFeed feed{"loader"};
    // The program downloads into the temporary folder, which the
    // downloadsLeft() counts read: one of this process's own.
    OwnTempFolder downloads{"loader-upgrade"};
    UINT previousMessage = 0;
    ConnectWindow* w = nullptr;
};

TEST_F(LoaderUpgrade, CheckShowsTheNewestVersionAndItsChangeLog)
{
    struct Case {
        const char* latest;
        const char* status;
        bool offered;
    } cases[] = {
        {"3.42", "There is a new version - 3.42", true},
        {"3.41", "There are no new versions", false},
    };
    w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest);
        publish(c.latest, 1000);
        configure("");
        w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
        EXPECT_TRUE(w->checkingForUpdates());
        EXPECT_TRUE(w->isConnecting());
        EXPECT_TRUE(w->deckPane()->isVisible());
        EXPECT_EQ(1, w->deckPane()->getCurrent());
        ASSERT_TRUE(statusUntil(c.status, 10000)) << statusText();
        EXPECT_EQ(std::string("What is new in ") + c.latest, text(w->upgradeTextEdit()));
        EXPECT_EQ(c.offered, w->buttonRow()->getButton(ConnectWindow::BUTTON_UPGRADE)->isVisible());
        EXPECT_TRUE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CANCEL)->isVisible());
        if (c.offered)
            takeScreenshot(w->getHandle(), "loader-update-card.png");
        // "Cancel" ends the check and shows the form again.
        w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
        pumpFor(50);
        EXPECT_FALSE(w->checkingForUpdates());
        EXPECT_EQ(0, w->deckPane()->getCurrent());
        EXPECT_FALSE(w->isConnecting());
        EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_UPGRADE)->isVisible());
    }
}

TEST_F(LoaderUpgrade, FailedFetchesBecomeTheStatus)
{
    // A port where nothing listens.
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address));
    int length = sizeof address;
    ASSERT_EQ(0, getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length));
    const int refused = ntohs(address.sin_port);
    closesocket(probe);
    struct Case {
        const char* switches;
        int port;
        const char* status;
    } cases[] = {
        {"status.LATEST.3=404", 0, "failed: server answered 404"},
        {"status.CHANGELOG=500", 0, "failed: server answered 500"},
        {"", refused, "failed: could not connect to server"},
        // No server named at all: the build names none and the setting is
        // missing.
        {nullptr, 0, UpgradeChecker::NO_SERVER_TEXT},
    };
    publish("3.42", 1000);
    w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        configure(c.switches ? c.switches : "", c.port);
        if (!c.switches)
            getSettings(0, nullptr, SETTINGS_READ_LEVEL)->set(string("upgradeUrl"), string());
        w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
        EXPECT_TRUE(statusUntil(c.status, 10000)) << statusText();
        EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_UPGRADE)->isVisible());
        w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
        pumpFor(50);
    }
}

// "Upgrade" with no other copy starts at once (after its second); with one,
// the question comes and "yes" closes it, the start follows a second later.
// The download is shown in both progress forms and, unsigned, refused and
// deleted.
TEST_F(LoaderUpgrade, UpgradeAsksOtherCopiesThenRefusesAnUnsignedDownload)
{
    struct Case {
        bool otherCopy;
        const char* switches;
        const char* progressPrefix;
        const char* progressForm;
    } cases[] = {
        {false, "piece=8192,pause=40", "Downloaded ", "% ("},
        {true, "nolength.zorvel64.exe,nolength.zorvel.exe,piece=8192,pause=40", "Downloaded ", "kiB"},
    };
    publish("3.42", 160 * 1024);
    w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        std::unique_ptr<OtherCopy> other(c.otherCopy ? new OtherCopy() : nullptr);
        const int before = downloadsLeft();
        configure(c.switches);
        LogCapture log;
        w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
        ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
        w->buttonRow()->clickButton(ConnectWindow::BUTTON_UPGRADE);
        pumpFor(20);
        EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_UPGRADE)->isVisible());
        EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CANCEL)->isVisible());
        if (c.otherCopy) {
            HWND box = nullptr;
            for (int k = 0; k < 200 && !box; ++k) {
                pumpFor(10);
                box = findOwnWindow(nullptr, "Confirm Upgrade");
            }
            ASSERT_NE(nullptr, box) << "the question to close the other copy";
            EXPECT_TRUE(log.contains("active windows=1"));
            EXPECT_FALSE(log.contains("UPGRADE!!!"));
            IWindow* question = IWindow::findWindow(box);
            ASSERT_NE(nullptr, question);
            for (IWindow* child = question->getChild(nullptr); child; child = question->getChild(child))
                if (IToolbar* t = static_cast<IToolbar*>(child->cast(IToolbar::TYPE_ID)))
                    t->clickButton(4); // "Yes"
            pumpFor(100);
            EXPECT_EQ(1, OtherCopy::closeRequests);
            EXPECT_FALSE(log.contains("UPGRADE!!!")) << "the start waits a second for the others to close";
        }
        std::vector<std::string> seen;
        EXPECT_TRUE(statusUntil("ERROR: Upgrade file was corrupted", 20000, &seen)) << statusText();
        if (!c.otherCopy) {
            EXPECT_TRUE(log.contains("active windows=0"));
        }
        EXPECT_TRUE(log.contains("UPGRADE!!!"));
        bool progress = false;
        for (const std::string& s : seen)
            if (s.find(c.progressPrefix) == 0 && s.find(c.progressForm) != std::string::npos)
                progress = true;
        EXPECT_TRUE(progress) << "no progress text of the form " << c.progressForm;
        EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), "Downloading..."));
        EXPECT_EQ(before, downloadsLeft()) << "the refused download is deleted";
        w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
        pumpFor(50);
    }
}

// A download that fails or is cancelled leaves no file behind; without the
// installation's signing key none starts.
TEST_F(LoaderUpgrade, FailedOrCancelledDownloadIsDeleted)
{
    publish("3.42", 400 * 1024);
    w = open();
    const int before = downloadsLeft();
    configure("");
    getSettings(0, nullptr, SETTINGS_READ_LEVEL)->remove(string("upgradeSigningKey"));
    w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
    ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
    w->startUpgrade();
    EXPECT_TRUE(statusUntil("ERROR: no upgrade signing key is set", 5000)) << statusText();
    EXPECT_EQ(before, downloadsLeft());
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    pumpFor(50);

    configure("short.zorvel64.exe=5000,short.zorvel.exe=5000");
    w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
    ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
    w->startUpgrade();
    EXPECT_TRUE(statusUntil("failed: body ended at 404600 of 409600 bytes", 10000)) << statusText();
    EXPECT_EQ(before, downloadsLeft());
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    pumpFor(50);

    configure("piece=4096,pause=50");
    w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
    ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
    w->startUpgrade();
    for (int k = 0; k < 1000 && statusText().find("Downloaded ") != 0; ++k)
        pumpFor(10);
    ASSERT_EQ(0u, statusText().find("Downloaded ")) << statusText();
    EXPECT_EQ(before + 1, downloadsLeft());
    w->stopUpdateCheck();
    pumpFor(100);
    EXPECT_EQ(before, downloadsLeft());
}

// This test program again, running only the case named, with the instance
// message's name in ZV_OTHER_LOADER, in a folder of its own (its loader's
// settings apart from ours), and its output in a file; it never outlives
// the case.
class OtherLoaderProcess {
public:
    OtherLoaderProcess(const char* testCase, const std::string& messageName) : child(start(testCase, messageName))
    {
        SetEnvironmentVariableA("ZV_OTHER_LOADER", nullptr);
    }
    std::string output() const { return child->output(); }
    // Pumps this thread while waiting for a line of the other process.
    bool waitForOutput(const std::string& text, DWORD ms) const
    {
        for (DWORD waited = 0; waited < ms; waited += 50) {
            if (output().find(text) != std::string::npos)
                return true;
            if (child->waitEnded(0))
                return output().find(text) != std::string::npos;
            pumpFor(50);
        }
        return false;
    }
    // Pumps this thread until the process ends: its exit code, or -1.
    int ended(DWORD ms) const
    {
        for (DWORD waited = 0; waited < ms; waited += 20) {
            if (child->waitEnded(0))
                return static_cast<int>(child->exitCode());
            pumpFor(20);
        }
        return -1;
    }
    HANDLE process() const { return child->process; }

private:
    static LoggedChild* start(const char* testCase, const std::string& messageName)
    {
        // One folder of this process's for every run: its loader's settings
        // are the next run's to overwrite.
        static ProcessFolder own("other-loader");
        const std::string& folder = own.path();
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, sizeof self);
        SetEnvironmentVariableA("ZV_OTHER_LOADER", messageName.c_str());
        return new LoggedChild(std::string("\"") + self + "\" --gtest_filter=" + testCase, folder + "\\output.txt",
                               folder);
    }
    std::unique_ptr<LoggedChild> child;
};

// The other copy of LoaderUpgrade.TwoLoaderProcessesTheOtherEndsOnConsent: it
// shows its loader, says so and runs until the loader ends (the upgrade's
// "close now") or two minutes have passed. Alone it has nothing to do.
TEST_F(Loader, AnotherLoaderProcessForTheUpgrade)
{
    const std::string name = envText("ZV_OTHER_LOADER");
    if (name.empty())
        GTEST_SKIP() << "the other process of LoaderUpgrade.TwoLoaderProcessesTheOtherEndsOnConsent";
    upgradeMessage = RegisterWindowMessageA(name.c_str());
    ConnectWindow* w = open();
    ASSERT_NE(nullptr, w);
    printf("other loader ready\n");
    fflush(stdout);
    loader = nullptr;
    bool quit = false;
    for (int k = 0; k < 6000 && !quit; ++k) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                quit = true;
            else
                processMessage(&msg);
        }
        Sleep(20);
    }
    EXPECT_TRUE(quit) << "no close request came";
    printf("other loader ended\n");
    fflush(stdout);
}

// Two loaders in separate processes: "Upgrade" in one asks who runs, the
// other answers; "Confirm Upgrade" and "Yes" end the other process, and the
// upgrade starts a second later (here an unsigned download, refused).
TEST_F(LoaderUpgrade, TwoLoaderProcessesTheOtherEndsOnConsent)
{
    publish("3.42", 64 * 1024);
    // The fixture's instance message: only this test's processes hear it.
    const std::string messageName = "zv loader upgrade " + std::to_string(GetCurrentProcessId());
    OtherLoaderProcess other("Loader.AnotherLoaderProcessForTheUpgrade", messageName);
    ASSERT_NE(nullptr, other.process());
    ASSERT_TRUE(other.waitForOutput("other loader ready", 120000)) << other.output();
    w = open();
    configure("");
    LogCapture log;
    w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
    ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_UPGRADE);
    HWND box = nullptr;
    for (int k = 0; k < 500 && !box; ++k) {
        pumpFor(10);
        box = findOwnWindow(nullptr, "Confirm Upgrade");
    }
    ASSERT_NE(nullptr, box) << "the question to close the other process's loader";
    EXPECT_TRUE(log.contains("active windows=1")) << "one answer: the other process, not this loader itself";
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(other.process(), 0)) << "nothing closes before the answer";
    IWindow* question = IWindow::findWindow(box);
    ASSERT_NE(nullptr, question);
    for (IWindow* child = question->getChild(nullptr); child; child = question->getChild(child))
        if (IToolbar* t = static_cast<IToolbar*>(child->cast(IToolbar::TYPE_ID)))
            t->clickButton(4); // "Yes"
    pumpFor(100);
    EXPECT_FALSE(log.contains("UPGRADE!!!")) << "the start waits a second for the others to close";
    EXPECT_EQ(0, other.ended(60000)) << other.output();
    EXPECT_NE(std::string::npos, other.output().find("other loader ended")) << other.output();
    EXPECT_TRUE(statusUntil("ERROR: Upgrade file was corrupted", 20000)) << statusText();
    EXPECT_TRUE(log.contains("UPGRADE!!!"));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    pumpFor(50);
}

} // namespace
