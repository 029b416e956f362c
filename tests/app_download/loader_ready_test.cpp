// The program's loader on the login road against the device peer: started
// with address, user and password it logs in, downloads, loads the
// descriptors and shows the ready state; "Cancel" drops the link and returns
// to idle; the next Connect finds the cache current; a dropped link leads to
// the lost-session display; a loader closed during a failing login hears no
// more of it.
#include "tests/net_connection/connection_fixture.h"

#include <windows.h>

#include "app/start/app_folder.h"
#include "app/loader/connect_window.h"
#include "app/start/launch_params.h"
#include "app/loader/loader_road.h"
#include "app/login/login.h"
#include "app/start/program_start.h"
#include "kwt/app/program_instance.h"
#include "kwt/menu/toolbar.h"
#include "kwt/status_bar/status_bar.h"
#include "tests/app_download/peer_road_fixture.h"
#include "tests/support/log_capture.h"

namespace {

std::string scratchAppData;

bool scratchFolderQuery(string& folder)
{
    folder = scratchAppData.c_str();
    return true;
}

// The pump until the quit message that closing the loader posts.
bool pumpUntilQuit(unsigned int boundMs)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < boundMs) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return true;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    return false;
}

bool buttonShown(ConnectWindow* w, unsigned int id)
{
    IWindow* b = w->buttonRow()->getButton(id);
    return b && b->isVisible();
}

// The loader of the program on the login road, with the scratch folder as
// its application folder, and the device peer.
class LoaderReady : public PeerRoadTest {
protected:
    void SetUp() override
    {
        PeerRoadTest::SetUp();
        scratchAppData = app.path();
        previousQuery = setAppDataQuery(scratchFolderQuery);
        programInstance = GetModuleHandleA(nullptr);
        useLoginRoad();
    }
    void TearDown() override
    {
        releaseLogin();
        setAppDataQuery(previousQuery);
    }
    AppDataQuery previousQuery = nullptr;
};

} // namespace

TEST_F(LoaderReady, ReadyStateCancelCurrentCacheAndLostLink)
{
    device("ec", 3, 8);
    ASSERT_FALSE(HasFatalFailure());

    const std::string address = "127.0.0.1:" + std::to_string(port);
    nv::message params;
    params.setString(PARAM_ADDRESS, string(address.c_str()));
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("secret"));
    ConnectWindow* w = openLoader(params);
    IStatusBar* bar = w->statusBar();
    auto status = [&] { return std::string(bar->getFieldText(1).c_str()); };
    auto ready = [&] { return status().rfind("Logged in to ", 0) == 0; };

    // The automatic connect runs the whole road.
    ASSERT_TRUE(pumpUntil(ready, 30000)) << status();
    EXPECT_EQ("Logged in to " + address + " as admin: 12 descriptor files ready (12 downloaded)", status());
    EXPECT_TRUE(bar->getFieldColor(1) == Color(0, 0, 0));
    EXPECT_TRUE(w->isConnecting());
    EXPECT_FALSE(w->addressEdit()->isEditable());
    EXPECT_FALSE(w->deckPane()->isVisible());
    EXPECT_TRUE(buttonShown(w, ConnectWindow::BUTTON_CANCEL));
    EXPECT_FALSE(buttonShown(w, ConnectWindow::BUTTON_CONNECT));
    // The login record holds the session's user, restored from the road.
    EXPECT_TRUE(getLogin()->isLoggedIn());
    EXPECT_STREQ("admin", getLogin()->user().c_str());
    // The connection stays up in the ready state.
    pumpFor(300);
    EXPECT_EQ(0u, peer.wait("closed", 1, 200));

    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    pumpFor(100);
    EXPECT_FALSE(w->isConnecting());
    EXPECT_TRUE(w->addressEdit()->isEditable());
    EXPECT_TRUE(buttonShown(w, ConnectWindow::BUTTON_CONNECT));
    EXPECT_FALSE(buttonShown(w, ConnectWindow::BUTTON_CANCEL));
    EXPECT_EQ("", status());
    EXPECT_FALSE(getLogin()->isLoggedIn()) << "the login record goes with the connection";
    // The close may finish on the pump: pump between short looks.
    EXPECT_TRUE(pumpUntil([&] { return peer.wait("closed", 1, 20) == 1; }, 5000)) << "the peer sees the link close";

    // Connect again: the cache is current, nothing is downloaded.
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT);
    ASSERT_TRUE(pumpUntil(ready, 30000)) << status();
    EXPECT_EQ("Logged in to " + address + " as admin: 12 descriptor files ready (0 downloaded)", status());

    // The device drops the link: with "Auto Reconnect" a countdown, then the
    // session again.
    const std::string lost = "Router " + address + " has been disconnected";
    ASSERT_EQ(0u, peer.command("close").find("ok"));
    ASSERT_TRUE(pumpUntil([&] { return status().rfind(lost + ". Will retry in ", 0) == 0; }, 5000)) << status();
    EXPECT_TRUE(w->isConnecting());
    EXPECT_TRUE(buttonShown(w, ConnectWindow::BUTTON_CANCEL));
    EXPECT_FALSE(buttonShown(w, ConnectWindow::BUTTON_RECONNECT));
    ASSERT_TRUE(pumpUntil(ready, 30000)) << status();

    // Without it: how long ago, until "Reconnect".
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    w->autoReconnectBox()->setChecked(false);
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT);
    ASSERT_TRUE(pumpUntil(ready, 30000)) << status();
    ASSERT_EQ(0u, peer.command("close").find("ok"));
    ASSERT_TRUE(pumpUntil([&] { return status() == lost + " 00:00:01 ago"; }, 5000)) << status();
    EXPECT_TRUE(buttonShown(w, ConnectWindow::BUTTON_RECONNECT));
    EXPECT_TRUE(buttonShown(w, ConnectWindow::BUTTON_CANCEL));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_RECONNECT);
    ASSERT_TRUE(pumpUntil(ready, 30000)) << status();
    EXPECT_FALSE(buttonShown(w, ConnectWindow::BUTTON_RECONNECT));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);

    PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(pumpUntilQuit(10000));
}

// A loader started for a session lost elsewhere: without "Auto Reconnect"
// how long ago until "Reconnect", with it the countdown; both end in a new
// login to the same device.
TEST_F(LoaderReady, StartedForALostSession)
{
    device("ec", 3, 2);
    ASSERT_FALSE(HasFatalFailure());

    const std::string address = "127.0.0.1:" + std::to_string(port);
    const std::string lost = "Router " + address + " has been disconnected";
    size_t links = 0;
    for (bool autoReconnect : {false, true}) {
        SCOPED_TRACE(autoReconnect ? "Auto Reconnect" : "no Auto Reconnect");
        nv::message params;
        params.setString(PARAM_ADDRESS, string(address.c_str()));
        params.setString(PARAM_LOGIN, string("admin"));
        params.setString(PARAM_PASSWORD, string("secret"));
        params.setBool(PARAM_AUTO_RECONNECT, autoReconnect);
        params.setBool(PARAM_SESSION_LOST, true);
        ConnectWindow* w = openLoader(params);
        IStatusBar* bar = w->statusBar();
        auto status = [&] { return std::string(bar->getFieldText(1).c_str()); };
        auto ready = [&] { return status().rfind("Logged in to " + address + " as admin: ", 0) == 0; };

        EXPECT_TRUE(w->isConnecting());
        EXPECT_FALSE(w->addressEdit()->isEditable());
        EXPECT_FALSE(buttonShown(w, ConnectWindow::BUTTON_CONNECT));
        EXPECT_TRUE(buttonShown(w, ConnectWindow::BUTTON_CANCEL));
        EXPECT_EQ(autoReconnect, !buttonShown(w, ConnectWindow::BUTTON_RECONNECT));
        if (autoReconnect) {
            EXPECT_EQ(lost + ". Will retry in 5 seconds", status());
            ASSERT_TRUE(pumpUntil([&] { return status() == lost + ". Will retry in 4 seconds"; }, 5000)) << status();
            EXPECT_EQ(links, peer.wait("links", links + 1, 20)) << "no connect during the countdown";
        } else {
            EXPECT_EQ(lost + " 00:00:00 ago", status());
            ASSERT_TRUE(pumpUntil([&] { return status() == lost + " 00:00:02 ago"; }, 5000)) << status();
            EXPECT_EQ(links, peer.wait("links", links + 1, 20)) << "no connect before Reconnect";
            EXPECT_TRUE(buttonShown(w, ConnectWindow::BUTTON_RECONNECT));
            w->buttonRow()->clickButton(ConnectWindow::BUTTON_RECONNECT);
            EXPECT_FALSE(buttonShown(w, ConnectWindow::BUTTON_RECONNECT));
        }
        ASSERT_TRUE(pumpUntil(ready, 30000)) << status();
        EXPECT_TRUE(getLogin()->isLoggedIn());
        ++links;

        w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
        pumpFor(100);
        EXPECT_FALSE(w->isConnecting());
        PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(pumpUntilQuit(10000));
    }
}

// Closed while the device keeps the key exchange waiting: the loader's going
// away ends the link at once, and the exchange's failure that the device's
// close would bring reaches no window.
TEST_F(LoaderReady, ClosedDuringAFailingLoginHearsNoMore)
{
    ASSERT_TRUE(peer.set("noproof", "1"));
    device("ec");
    ASSERT_FALSE(HasFatalFailure());

    const std::string address = "127.0.0.1:" + std::to_string(port);
    nv::message params;
    params.setString(PARAM_ADDRESS, string(address.c_str()));
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("secret"));
    ConnectWindow* w = openLoader(params);
    IStatusBar* bar = w->statusBar();
    ASSERT_TRUE(pumpUntil([&] { return std::string(bar->getFieldText(1).c_str()) == "Logging in..."; }, 10000));
    // The client's answer has gone out and waits for a proof that never comes.
    ASSERT_TRUE(pumpUntil([&] { return peer.wait("bytes", 1, 20) >= 1; }, 5000));
    pumpFor(300);
    ASSERT_EQ(0u, peer.wait("closed", 1, 20)) << "the link is still up when the loader closes";

    LogCapture log;
    PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpUntilQuit(10000));
    log.clear(); // what the close itself logs
    EXPECT_TRUE(pumpUntil([&] { return peer.wait("closed", 1, 20) == 1; }, 5000)) << "the link outlived the loader";
    // Whatever the device does now comes too late for the loader.
    peer.command("close");
    pumpFor(500);
    EXPECT_EQ("", log.text());
}
