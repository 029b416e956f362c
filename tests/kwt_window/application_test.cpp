// The message pump's filters and dialog-style keyboard navigation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kwt/app/focus.h"
#include "kwt/app/pump_filters.h"
#include "tests/kwt_window/window_fixtures.h"

namespace {

// Builds the tree the navigation tests walk: the frame holds a, b, c and d, and the button ok sits
// inside d. Only a, b and ok are tab stops.
struct Dialog : public ::testing::Test {
    void SetUp() override
    {
        // The first argument stands for Shift and the second for Ctrl, as the Shift+Tab and
        // Ctrl+F4 tests use them. Both are released before and after each test so that no held key
        // leaks into the next one.
        setModifiers(false, false);
        frame = new Frame();
        for (int i = 0; i < 4; ++i) {
            boxes[i] = new Box(std::string(1, static_cast<char>('a' + i)));
            boxes[i]->setTabStop(i < 2);
            frame->add(boxes[i]);
        }
        ok = new DefaultBox("ok");
        ok->setTabStop(true);
        boxes[3]->add(ok);
        frame->create(nullptr);
        pumpPending();
    }
    void TearDown() override
    {
        setModifiers(false, false);
        // The Ctrl+F4 test closes the frame itself, so it is destroyed here only while it still
        // has a window.
        if (frame->isRealized())
            frame->destroy();
        pumpPending();
        setMainWindow(nullptr);
    }
    IWindow* focus() { return IWindow::getFocusWindow(); }
    Reference<Frame> frame;
    Reference<Box> boxes[4];
    Reference<DefaultBox> ok;
};

TEST_F(Dialog, TabAndShiftTabCycleThroughTabStopsAndWrap)
{
    HWND h = frame->getHandle();
    ASSERT_TRUE(boxes[0]->requestFocus());
    // Depth first: a, b, c, d, ok; the tab stops are a, b and ok.
    IWindow* forward[] = {boxes[1], ok, boxes[0], boxes[1]};
    for (IWindow* expected : forward) {
        pressKey(h, VK_TAB);
        EXPECT_EQ(focus(), expected);
    }
    setModifiers(true, false);
    // The forward run ended on b after wrapping, so going back gives a, then wraps to ok, then b.
    IWindow* backward[] = {boxes[0], ok, boxes[1]};
    for (IWindow* expected : backward) {
        pressKey(h, VK_TAB);
        EXPECT_EQ(focus(), expected);
    }
    setModifiers(false, false);
    EXPECT_TRUE(boxes[0]->keys.empty() && boxes[1]->keys.empty()) << "Tab is consumed by the navigation";
    // A container that gets the focus hands it to its first tab stop.
    ASSERT_TRUE(boxes[0]->requestFocus());
    boxes[3]->requestFocus();
    EXPECT_EQ(focus(), ok.get());
}

TEST_F(Dialog, ArrowsMoveToAnyFocusableWindowAndStillReachTheWindow)
{
    HWND h = frame->getHandle();
    ASSERT_TRUE(boxes[1]->requestFocus());
    // c is no tab stop but is focusable (its dialog code is not static).
    boxes[2]->dialogCode = 0;
    pressKey(h, VK_RIGHT);
    EXPECT_EQ(focus(), boxes[2].get());
    // The focus moves before the key is dispatched, so the newly focused c records the Right key
    // and b does not.
    EXPECT_EQ(boxes[2]->keys, std::vector<int>{VK_RIGHT}) << "arrows go on to dispatch";
    pressKey(h, VK_UP);
    EXPECT_EQ(focus(), boxes[1].get());
    // A window that wants arrows keeps them.
    boxes[1]->dialogCode = DLGC_WANTARROWS;
    pressKey(h, VK_DOWN);
    EXPECT_EQ(focus(), boxes[1].get());
}

TEST_F(Dialog, TabWithoutAnyCandidateLeavesFocusAndIsNotConsumed)
{
    // The button ok is not disabled itself; its parent d is, and that is enough to leave Tab
    // without a candidate.
    for (auto& b : boxes)
        b->setEnabled(false);
    frame->layouts = 0;
    MSG msg = {};
    msg.hwnd = frame->getHandle();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    bool leaveF4 = false;
    // The filter is called directly instead of through the pump so that its answer can be checked:
    // false means the key goes on to dispatch.
    EXPECT_FALSE(handleDialogKeys(&msg, &leaveF4));
}

// Enter is pressed three times. With no default button, a records the key. With ok as default, ok
// counts one press and a still has one key. Once a wants all keys, ok stays at one press and a has
// two keys.
TEST_F(Dialog, EnterPressesTheDefaultButtonUnlessTheControlWantsAllKeys)
{
    HWND h = frame->getHandle();
    ASSERT_TRUE(boxes[0]->requestFocus());
    pressKey(h, VK_RETURN);
    EXPECT_EQ(ok->presses, 0) << "no default button yet";
    EXPECT_EQ(boxes[0]->keys, std::vector<int>{VK_RETURN});
    ok->isTheDefault = true;
    pressKey(h, VK_RETURN);
    EXPECT_EQ(ok->presses, 1);
    EXPECT_EQ(boxes[0]->keys.size(), 1u) << "consumed by the default button";
    boxes[0]->dialogCode = DLGC_WANTALLKEYS;
    pressKey(h, VK_RETURN);
    EXPECT_EQ(ok->presses, 1);
    EXPECT_EQ(boxes[0]->keys.size(), 2u);
}

TEST_F(Dialog, EscapeClosesSecondaryWindowsOnly)
{
    // Being the main window is what keeps this frame open on Escape; the second frame below is
    // not, and closes.
    setMainWindow(frame);
    ASSERT_TRUE(boxes[0]->requestFocus());
    pressKey(frame->getHandle(), VK_ESCAPE);
    EXPECT_TRUE(frame->isRealized()) << "the main window stays";

    Reference<Frame> second(new Frame(Rect(100, 100, 300, 200)));
    Reference<Box> edit(new Box("edit"));
    edit->setTabStop(true);
    second->add(edit);
    second->create(nullptr);
    ASSERT_TRUE(edit->requestFocus());
    edit->dialogCode = DLGC_WANTALLKEYS;
    pressKey(second->getHandle(), VK_ESCAPE);
    EXPECT_TRUE(second->isRealized()) << "a control that wants all keys keeps Esc";
    // This value makes Box answer with IWindow's own dialog code again, so the edit no longer
    // claims Escape.
    edit->dialogCode = 0xFFFFFFFFu;
    pressKey(second->getHandle(), VK_ESCAPE);
    EXPECT_FALSE(second->isRealized());
    EXPECT_TRUE(second->hasFlag(IWindow::FLAG_DESTROYED));
}

TEST_F(Dialog, CtrlF4ClosesAndF4InAllKeysControlIsLeftToIt)
{
    ASSERT_TRUE(boxes[0]->requestFocus());
    MSG msg = {};
    msg.hwnd = frame->getHandle();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F4;
    bool leaveF4 = false;
    boxes[0]->dialogCode = DLGC_WANTALLKEYS;
    // The answer and leaveF4 are separate results: here the key is not consumed, and leaveF4
    // reports that the focused control keeps F4. With Ctrl held and the ordinary dialog code, the
    // key is consumed, leaveF4 stays false and the frame closes.
    EXPECT_FALSE(handleDialogKeys(&msg, &leaveF4));
    EXPECT_TRUE(leaveF4);
    boxes[0]->dialogCode = 0xFFFFFFFFu;
    setModifiers(false, true);
    leaveF4 = false;
    EXPECT_TRUE(handleDialogKeys(&msg, &leaveF4));
    EXPECT_FALSE(leaveF4);
    EXPECT_FALSE(frame->isRealized());
}

// The pump's filters, in order, each able to end the step.
std::string trace;
// The letter of the filter that shall end the step, or 0 to let the message pass through all of
// them. In the trace H is the hook, M the MDI filter, T the relay and D the frame; c and d are a
// WM_CHAR at the relay and at the frame.
char consumer = 0;

// Like the other filters it passes over unrelated messages, since paints and timers arriving
// during the test would otherwise add letters to the trace.
struct Hook : public IMessageHook {
    bool preTranslate(MSG* msg) override
    {
        if (msg->message != WM_USER + 7 && msg->message != WM_KEYDOWN && msg->message != WM_CHAR)
            return false;
        trace += 'H';
        return consumer == 'H';
    }
};

bool mdiKeys(MSG* msg, bool)
{
    if (msg->message != WM_USER + 7 && msg->message != WM_KEYDOWN && msg->message != WM_CHAR)
        return false;
    trace += 'M';
    return consumer == 'M';
}

bool tooltips(MSG* msg)
{
    if (msg->message != WM_USER + 7 && msg->message != WM_KEYDOWN && msg->message != WM_CHAR)
        return false;
    trace += msg->message == WM_CHAR ? 'c' : 'T';
    return consumer == 'T';
}

// Runs from Frame::onMsg, after the pump has dispatched the message. It answers false so that the
// frame's normal handling still follows.
bool frameSaw(unsigned int msg, WPARAM, LPARAM, LRESULT*)
{
    if (msg == WM_USER + 7 || msg == WM_KEYDOWN)
        trace += 'D';
    if (msg == WM_CHAR)
        trace += 'd';
    return false;
}

TEST_F(Dialog, PumpOffersEachMessageToTheFiltersInOrder)
{
    Hook hook;
    setMessageHook(&hook);
    setMdiKeyFilter(mdiKeys);
    setTooltipRelay(tooltips);
    frame->msgHandler = frameSaw;
    HWND h = frame->getHandle();
    struct Case {
        char consumer;
        // A consumer's own letter is still in the trace, because it notes the message before it
        // answers. With 'M', for example, the trace is "HM": the relay and the frame get nothing.
        const char* expected;
    } cases[] = {{0, "HMTD"}, {'H', "H"}, {'M', "HM"}, {'T', "HMT"}};
    for (const Case& c : cases) {
        trace.clear();
        consumer = c.consumer;
        PostMessageA(h, WM_USER + 7, 0, 0);
        pumpMessage();
        EXPECT_EQ(trace, c.expected) << "consumer " << c.consumer;
    }
    // A key is translated before the relay sees it: its character follows
    // through the whole pump again.
    trace.clear();
    consumer = 0;
    ASSERT_TRUE(boxes[0]->requestFocus());
    PostMessageA(h, WM_KEYDOWN, 'K', 0x00250001);
    pumpPending();
    EXPECT_EQ(trace.substr(0, 4), "HMTD");
    // The key-down fills the first four letters, so the search for its character starts at
    // position 4.
    EXPECT_NE(trace.find("HMcd", 4), std::string::npos) << trace;

    // The main window's accelerators come after the hook and before the rest.
    vector<ACCEL> table;
    // FVIRTKEY alone asks for the plain K key without modifiers; 4242 is the command id it sends.
    ACCEL accel = {FVIRTKEY, 'K', 4242};
    table.add(accel);
    frame->createAccelerators(table);
    setMainWindow(frame);
    trace.clear();
    frame->messages.clear();
    PostMessageA(h, WM_KEYDOWN, 'K', 0x00250001);
    pumpMessage();
    EXPECT_EQ(trace, "H") << "the accelerator took the key";
    EXPECT_NE(std::find(frame->messages.begin(), frame->messages.end(), static_cast<unsigned int>(WM_COMMAND)),
              frame->messages.end());
    // Drains what the accelerator step left in the queue, so that the next trace holds only the
    // message posted for it.
    pumpPending();

    // Clearing takes effect only when the given hook is the installed one, so nullptr leaves this
    // one in place.
    clearMessageHook(nullptr);
    trace.clear();
    PostMessageA(h, WM_USER + 7, 0, 0);
    pumpMessage();
    EXPECT_EQ(trace, "HMTD") << "clearing another hook keeps this one";
    // The hook lives on this test's stack, so it has to be uninstalled before the test returns.
    clearMessageHook(&hook);
    setMdiKeyFilter(nullptr);
    setTooltipRelay(nullptr);
    trace.clear();
    PostMessageA(h, WM_USER + 7, 0, 0);
    pumpMessage();
    EXPECT_EQ(trace, "D");
}

// Runs this program with the arguments and answers its exit code and output.
DWORD runChild(const char* arguments, std::string& output)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string command = std::string("\"") + path + "\" " + arguments;
    // TRUE makes both pipe ends inheritable. The child needs only the write end, so the read end
    // is taken out of inheritance below.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    // 0xFFFFFFFF is the answer for a child that could not be run, which callers must tell apart
    // from a real exit code.
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0))
        return 0xFFFFFFFFu;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi;
    // CreateProcessA takes a non-const command line, so the text is copied to a writable buffer
    // and ended with a zero.
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return 0xFFFFFFFFu;
    }
    // The parent's copy of the write end must be closed before reading. While it is open the pipe
    // has a writer left, and ReadFile would wait forever after the child has ended.
    CloseHandle(writeEnd);
    char buffer[256];
    DWORD got;
    // The output is read to its end before the wait; a child blocked on a full pipe could not
    // exit.
    while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        output.append(buffer, got);
    CloseHandle(readEnd);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}

// WM_QUIT ends the process inside the pump step (see the program's main).
TEST(Pump, QuitLogsExitingAndEndsWithTheQuitCode)
{
    std::string output;
    // If the pump returned after WM_QUIT, the child would print "after the pump" and exit with 1
    // instead of 37.
    EXPECT_EQ(runChild("--quit-child 37", output), 37u);
    EXPECT_NE(output.find("exiting\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("after the pump"), std::string::npos) << output;
}

TEST(WindowTreeStops, AWindowAddedToASecondParentStopsTheProcess)
{
    std::string output;
    DWORD code = runChild("--second-parent-child", output);
    EXPECT_NE(code, 0u);
    // Without this check a child that failed to start would count as one that was stopped, since
    // runChild's failure value is also not 0.
    EXPECT_NE(code, 0xFFFFFFFFu);
    EXPECT_NE(output.find("ERROR: adding window to more than one parent\nASSERT in kwt/window:"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("after the second add"), std::string::npos) << output;
}

} // namespace
