// Hosting in place, against the tests' own control (no control of the
// system is needed or registered).
#include <gtest/gtest.h>

#include <ole2.h>

#include <string>

#include "kwt/activex/activex_control.h"
#include "kwt/activex/control_site.h"
#include "kwt/app/application.h"
#include "kwt/gdi/dc.h"
#include "kwt/status_bar/status_text.h"
#include "tests/kwt_clipboard/clipboard_fixtures.h"
#include "tests/kwt_clipboard/test_control.h"
#include "tests/support/log_capture.h"

namespace {

// Keeps each status text in order. The copy uses the explicit length, so it does not depend on a
// terminating zero.
class StatusLine : public IStatusText {
public:
    void setText(const string& text) override { texts.push_back(std::string(text.data(), text.length())); }
    std::vector<std::string> texts;
};

class ActiveXTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(controlClass.registered());
        // The record is shared by all tests and written by the control, so it is reset before each
        // test and again for each case.
        controlRecord = TestControlRecord();
        host = openWindow(Rect(600, 300, 800, 420));
        status = new StatusLine();
    }
    void TearDown() override { pumpPending(); }

    // As a member it is constructed before SetUp() runs, which can therefore ask at once whether
    // the class was registered.
    TestControlClass controlClass;
    Reference<TestWindow> host;
    Reference<StatusLine> status;
};

TEST_F(ActiveXTest, AControlIsActivatedInPlaceInsideTheHost)
{
    struct Case {
        DWORD misc;
        bool siteFirst;
    } cases[] = {{OLEMISC_SETCLIENTSITEFIRST, true}, {0, false}};
    // A control that sets OLEMISC_SETCLIENTSITEFIRST must have its site before the verb runs; for
    // one without the flag the record must say the opposite.
    for (const Case& c : cases) {
        controlRecord = TestControlRecord();
        controlRecord.miscStatus = c.misc;
        status->texts.clear();
        IUnknown* control = nullptr;
        HWND window = createActiveXControl(host.get(), CLSID_TestControl, &control, status.get());
        ASSERT_NE(window, nullptr);
        ASSERT_NE(control, nullptr);
        // A reference and not a copy, so the checks read what the control has written up to that
        // point.
        const TestControlRecord& r = controlRecord;
        EXPECT_EQ(window, r.window);
        EXPECT_EQ(GetParent(window), host->getHandle());
        EXPECT_EQ(r.siteBeforeVerb, c.siteFirst);
        EXPECT_EQ(r.verb, OLEIVERB_UIACTIVATE);
        // Compared with whatever main window the application has at this time, so the test need
        // not set one.
        EXPECT_EQ(r.verbParent, getWindowHandle(getMainWindow()));
        EXPECT_TRUE(r.verbSiteIsClientSite);
        EXPECT_TRUE(r.inPlaceSite);
        EXPECT_EQ(r.canActivate, S_OK);
        EXPECT_EQ(r.siteWindow, host->getHandle());
        EXPECT_TRUE(r.gotFrame);
        EXPECT_TRUE(r.documentNull);
        EXPECT_TRUE(r.rectsEmpty);
        EXPECT_TRUE(r.frameInfoZero);
        EXPECT_EQ(r.statusResult, S_OK);
        // The two bytes C3 A9 are one accented letter in UTF-8. The literal is split after them
        // because a hex escape takes in all hex digits that follow, and the "ad" of "ady" would be
        // read as part of it.
        EXPECT_EQ(status->texts, std::vector<std::string>{"control r\xc3\xa9"
                                                          "ady"});
        EXPECT_EQ(r.getBorder, E_NOTIMPL);
        EXPECT_EQ(r.saveObject, E_FAIL);
        EXPECT_EQ(r.scroll, S_FALSE);
        EXPECT_EQ(r.alive, 1);
        // The caller's reference is the last one: once it is released, the count of live controls
        // must fall from 1 to 0, so no cycle between control and site may remain.
        control->Release();
        EXPECT_EQ(controlRecord.alive, 0) << "the control and its site were not let go";
    }
}

TEST_F(ActiveXTest, ControlsThatCannotBeHostedAnswerNoWindow)
{
    struct Case {
        bool ole;
        bool inPlace;
        bool windowFails;
        bool known;
        // Each row breaks one step of the hosting, and the text is what the log must contain. For
        // the unknown class it is empty, so that row checks the result and not the log.
        const char* log;
    } cases[] = {
        {false, true, false, true, "no IOleObject\n"},
        {true, false, false, true, "no IOleInPlaceObject\n"},
        {true, true, true, true, "GetWindow failed\n"},
        {true, true, false, false, ""},
    };
    for (const Case& c : cases) {
        controlRecord = TestControlRecord();
        controlRecord.hasOleObject = c.ole;
        controlRecord.hasInPlaceObject = c.inPlace;
        controlRecord.windowFails = c.windowFails;
        GUID clsid = CLSID_TestControl;
        if (!c.known)
            clsid.Data1 ^= 1;
        // A marker value that is not null: on failure the out parameter must be left untouched,
        // not merely cleared.
        IUnknown* control = reinterpret_cast<IUnknown*>(1);
        LogCapture log;
        EXPECT_EQ(createActiveXControl(host.get(), clsid, &control, status.get()), nullptr) << c.log;
        EXPECT_EQ(control, reinterpret_cast<IUnknown*>(1)) << c.log;
        EXPECT_TRUE(log.contains(c.log)) << log.text();
        // Where the control was created before the failure, it must have been released again.
        EXPECT_EQ(controlRecord.alive, 0) << c.log;
    }
    IUnknown* control = nullptr;
    EXPECT_EQ(createActiveXControl(nullptr, CLSID_TestControl, &control, status.get()), nullptr);
}

TEST(ControlSite, AnswersItsInterfacesAndTheHostWindow)
{
    Reference<TestWindow> host = openWindow(Rect(600, 450, 700, 500));
    // The new site starts with one reference owned by the test, which is why the last Release()
    // returns 0.
    ControlSite* site = new ControlSite(host.get(), nullptr);
    void* out = nullptr;
    EXPECT_EQ(site->QueryInterface(IID_IOleClientSite, &out), S_OK);
    // The site has several base interfaces at different addresses, so the answer is compared with
    // the pointer for that very base.
    EXPECT_EQ(out, static_cast<IOleClientSite*>(site));
    // Balances the reference added by the successful query; the failed ones below add none.
    site->Release();
    EXPECT_EQ(site->QueryInterface(IID_IOleInPlaceSite, &out), S_OK);
    EXPECT_EQ(out, static_cast<IOleInPlaceSite*>(site));
    site->Release();
    EXPECT_EQ(site->QueryInterface(IID_IDataObject, &out), E_NOINTERFACE);
    EXPECT_EQ(site->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    HWND window = nullptr;
    EXPECT_EQ(site->GetWindow(&window), S_OK);
    EXPECT_EQ(window, host->getHandle());
    // Without a status object the text goes nowhere, successfully.
    EXPECT_EQ(site->SetStatusText(L"ignored"), S_OK);
    EXPECT_EQ(site->GetContainer(nullptr), E_NOTIMPL);
    EXPECT_EQ(site->RequestNewObjectLayout(), E_NOTIMPL);
    EXPECT_EQ(site->SetActiveObject(nullptr, nullptr), S_OK);
    EXPECT_EQ(site->TranslateAccelerator(nullptr, 0), E_NOTIMPL);
    EXPECT_EQ(site->Release(), 0u);

    ControlSite* hostless = new ControlSite(nullptr, nullptr);
    // Starting from a value that is not null proves that GetWindow() writes a null for a site
    // without a host.
    window = reinterpret_cast<HWND>(1);
    hostless->GetWindow(&window);
    EXPECT_EQ(window, nullptr);
    hostless->Release();
}

} // namespace
