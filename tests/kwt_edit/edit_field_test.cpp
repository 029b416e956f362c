// The edit field on a real window: keys through SendInput (so GetKeyState
// sees Shift and Ctrl), the clipboard shared with another window, the context
// menu driven by keys from a timer, focus, key target, size, hint, scrolling
// and the system caret.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/widget/edit_field.h"
#include "kwt/widget/widget_event.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"

namespace {

std::string textOf(IWindow* w)
{
    string t = w->getText();
    return std::string(t.data(), t.length());
}

// A window that records the keys and focus changes handed on to it.
class KeyTarget : public IWindow {
public:
    void realize(IWindow* parent) override { createLightweight(parent); }
    bool onKeyDown(int key, int) override
    {
        keysSeen.push_back(key);
        return answer;
    }
    void onFocus() override { ++focused; }
    void onFocusLost() override { ++blurred; }
    unsigned int getDialogCode(MSG*) override { return DLGC_WANTARROWS; }
    std::vector<int> keysSeen;
    bool answer = true;
    int focused = 0;
    int blurred = 0;
};

class EditFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board = showBoard();
        field = new EditField();
        place(board.get(), field.get(), Rect(20, 20, 220, 20 + field->computeSize(0, 0).y));
        changes = new Recorder();
        field->addChangeListener(changes.get());
        focus();
    }
    void TearDown() override
    {
        board->destroy();
        pumpPending();
    }
    void focus()
    {
        bringToFront(board->getHandle());
        field->requestFocus();
        pumpPending();
    }
    void expectState(const char* text, unsigned int anchor, unsigned int end)
    {
        EXPECT_EQ(textOf(field.get()), text);
        unsigned int a = 99, e = 99;
        field->getSelection(&a, &e);
        EXPECT_EQ(a, anchor);
        EXPECT_EQ(e, end);
        EXPECT_EQ(field->model().getCaret(), end);
    }

    Reference<Board> board;
    Reference<EditField> field;
    Reference<Recorder> changes;
};

std::string clipboardText(HWND owner)
{
    std::string out;
    if (!OpenClipboard(owner))
        return "<closed>";
    HANDLE h = GetClipboardData(CF_TEXT);
    if (h) {
        const char* p = static_cast<const char*>(GlobalLock(h));
        if (p)
            out = p;
        GlobalUnlock(h);
    } else {
        out = "<none>";
    }
    CloseClipboard();
    return out;
}

// Puts text on the clipboard from another window with its terminating zero.
void putClipboardBytes(HWND owner, std::string bytes, bool terminated = true)
{
    if (terminated)
        bytes.push_back('\0');
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    ASSERT_NE(block, nullptr);
    memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

HWND otherWindow()
{
    static HWND other =
        CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return other;
}

} // namespace

TEST_F(EditFieldTest, KeysThroughTheInputQueue)
{
    struct Case {
        const char* name;
        std::vector<WORD> vks;
        bool shift;
        bool ctrl;
        const char* text;
        unsigned int anchor, end;
        bool told;
    };
    // Each case starts from "hello" with the caret at 2 and no selection.
    const Case cases[] = {
        {"typing", {'X', 'Y'}, false, false, "hexyllo", 4, 4, true},
        {"backspace", {VK_BACK}, false, false, "hllo", 1, 1, true},
        {"delete", {VK_DELETE}, false, false, "helo", 2, 2, true},
        {"home", {VK_HOME}, false, false, "hello", 0, 0, false},
        {"end", {VK_END}, false, false, "hello", 5, 5, false},
        {"left and right", {VK_LEFT, VK_LEFT, VK_RIGHT}, false, false, "hello", 1, 1, false},
        {"shift right twice", {VK_RIGHT, VK_RIGHT}, true, false, "hello", 2, 4, false},
        {"shift home", {VK_HOME}, true, false, "hello", 2, 0, false},
        {"ctrl+A", {'A'}, false, true, "hello", 0, 5, false},
        {"shift+delete cuts nothing without a selection", {VK_DELETE}, true, false, "hello", 2, 2, true},
        {"left at the start", {VK_HOME, VK_LEFT}, false, false, "hello", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(string("hello"));
        field->setSelection(2, 2);
        changes->events.clear();
        sendKeys(c.vks, c.shift, c.ctrl);
        expectState(c.text, c.anchor, c.end);
        EXPECT_EQ(!changes->events.empty(), c.told);
    }
    // Shift+Right twice, then Left without Shift collapses at the moved caret.
    field->setSelection(2, 2);
    sendKeys({VK_RIGHT, VK_RIGHT}, true);
    sendKeys({VK_LEFT});
    expectState("hello", 3, 3);
    // Backspace at 0 and Delete at the end tell nobody.
    changes->events.clear();
    sendKeys({VK_HOME, VK_BACK, VK_END, VK_DELETE});
    EXPECT_TRUE(changes->events.empty());
    // The change event names the field.
    sendKeys({'Q'});
    ASSERT_EQ(changes->events.size(), 1u);
    WidgetEvent* e = static_cast<WidgetEvent*>(changes->events[0].get());
    EXPECT_EQ(e->getSource(), static_cast<IBase*>(static_cast<IWindow*>(field.get())));
}

TEST_F(EditFieldTest, TypingStopsAtTheLimitWhilePasteGoesOn)
{
    field->setText(string(4096, 'x'));
    field->setSelection(0, 0);
    changes->events.clear();
    sendKeys({'Y'});
    EXPECT_EQ(field->getText().length(), 4096u);
    EXPECT_TRUE(changes->events.empty());
    putClipboardBytes(otherWindow(), std::string("ab\0", 3));
    sendKeys({'V'}, false, true);
    EXPECT_EQ(field->getText().length(), 4098u);
    EXPECT_EQ(field->model().getCaret(), 2u);
    EXPECT_EQ(textOf(field.get()).substr(0, 3), "abx");
}

TEST_F(EditFieldTest, ClipboardRoundTripsWithAnotherWindow)
{
    field->setText(string("alpha beta"));
    field->setSelection(6, 10);
    sendKeys({'C'}, false, true);
    EXPECT_EQ(clipboardText(otherWindow()), "beta");

    // Text from another program, cut at the line break.
    putClipboardBytes(otherWindow(), "one\r\ntwo");
    field->setSelection(0, 5);
    changes->events.clear();
    sendKeys({VK_INSERT}, true);
    EXPECT_EQ(textOf(field.get()), "one beta");
    EXPECT_EQ(changes->events.size(), 1u);
    putClipboardBytes(otherWindow(), "xyz");
    field->setSelection(0, 0);
    field->paste();
    EXPECT_EQ(textOf(field.get()), "xyzone beta");

    // A block without its terminating zero is read only within its size.
    putClipboardBytes(otherWindow(), "QRS", false);
    field->setSelection(0, 3);
    field->paste();
    std::string pasted = textOf(field.get());
    ASSERT_GE(pasted.size(), 8u);
    EXPECT_EQ(pasted.substr(pasted.size() - 8), "one beta");
    EXPECT_LE(pasted.size(), 11u);
    EXPECT_EQ(std::string("QRS").substr(0, pasted.size() - 8), pasted.substr(0, pasted.size() - 8));
    field->setText(string("xyzone beta"));

    // A leading tab pastes nothing but still tells the listeners.
    putClipboardBytes(otherWindow(), std::string("\tlater\0", 7));
    changes->events.clear();
    field->paste();
    EXPECT_EQ(textOf(field.get()), "xyzone beta");
    EXPECT_EQ(changes->events.size(), 1u);

    // Cut puts the selection on the clipboard and removes it.
    field->setSelection(0, 3);
    sendKeys({'X'}, false, true);
    EXPECT_EQ(textOf(field.get()), "one beta");
    EXPECT_EQ(clipboardText(otherWindow()), "xyz");
    // Ctrl+Insert copies too.
    field->setSelection(4, 8);
    sendKeys({VK_INSERT}, false, true);
    EXPECT_EQ(clipboardText(otherWindow()), "beta");
}

TEST_F(EditFieldTest, PasswordCharacterKeepsTheClipboardButCutStillDeletes)
{
    field->setPasswordChar('*');
    field->setText(string("secret"));
    putClipboardBytes(otherWindow(), "before");
    field->setSelection(0, 6);
    field->copy();
    sendKeys({'C'}, false, true);
    EXPECT_EQ(clipboardText(otherWindow()), "before");
    field->setSelection(0, 3);
    sendKeys({'X'}, false, true);
    EXPECT_EQ(textOf(field.get()), "ret");
    EXPECT_EQ(clipboardText(otherWindow()), "before");
}

namespace {

struct MenuLook {
    std::vector<UINT> states;
    std::vector<std::string> texts;
    bool seen = false;
};
MenuLook menuLook;
std::vector<WORD> menuKeys;
HWND menuOwner = nullptr;

BOOL CALLBACK findOwnMenu(HWND w, LPARAM found)
{
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof(cls));
    if (std::string(cls) == "#32768" && IsWindowVisible(w)) {
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
    }
    return TRUE;
}

// Reads the open context menu's items (this thread's menu window, whatever
// else the desktop shows), then chooses with keys posted to the menu's
// owner, as the menu loop reads them.
void CALLBACK driveMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND popup = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findOwnMenu, reinterpret_cast<LPARAM>(&popup));
    if (popup) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
        int n = GetMenuItemCount(menu);
        for (int i = 0; i < n; ++i) {
            char buffer[32] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), buffer, sizeof(buffer), MF_BYPOSITION);
            menuLook.texts.push_back(buffer);
            menuLook.states.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
        }
        menuLook.seen = true;
    }
    for (WORD vk : menuKeys)
        PostMessageA(menuOwner, WM_KEYDOWN, vk, 0);
}

// Ends a menu that the keys did not close, so that no run can hang in it.
void CALLBACK endStuckMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    EndMenu();
}

void rightClick(EditField* field, const std::vector<WORD>& chooseWith)
{
    menuLook = MenuLook();
    menuKeys = chooseWith;
    menuOwner = field->getHandle();
    SetTimer(nullptr, 0, 300, driveMenu);
    UINT_PTR guard = SetTimer(nullptr, 0, 5000, endStuckMenu);
    Rect b = field->getBounds();
    field->onRButtonUp(0, Point(b.left + 5, b.top + 3));
    KillTimer(nullptr, guard);
    pumpPending();
}

} // namespace

TEST_F(EditFieldTest, ContextMenuGreysWhatNeedsASelectionAndDismissingChangesNothing)
{
    field->setText(string("menu text"));
    field->setSelection(4, 4);
    putClipboardBytes(otherWindow(), "kept");
    changes->events.clear();
    rightClick(field.get(), {VK_ESCAPE});
    ASSERT_TRUE(menuLook.seen);
    EXPECT_EQ(menuLook.texts, (std::vector<std::string>{"Cut", "Copy", "Paste", "Delete", "", "Select All"}));
    const UINT grey = MF_GRAYED;
    EXPECT_EQ(menuLook.states[0] & grey, grey);
    EXPECT_EQ(menuLook.states[1] & grey, grey);
    EXPECT_EQ(menuLook.states[2] & grey, 0u);
    EXPECT_EQ(menuLook.states[3] & grey, grey);
    EXPECT_EQ(menuLook.states[5] & grey, 0u);
    expectState("menu text", 4, 4);
    EXPECT_EQ(clipboardText(otherWindow()), "kept");
    EXPECT_TRUE(changes->events.empty());

    // With a selection all is enabled; "Select All" (up from the top: the
    // last item) selects everything with the caret at the end.
    field->setSelection(0, 2);
    rightClick(field.get(), {VK_UP, VK_RETURN});
    ASSERT_TRUE(menuLook.seen);
    EXPECT_EQ(menuLook.states[0] & grey, 0u);
    expectState("menu text", 0, 9);
    // "Delete" (four down) removes the selection.
    rightClick(field.get(), {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    expectState("", 0, 0);
}

TEST_F(EditFieldTest, FocusTabbingClickingAndLeaving)
{
    Reference<EditField> second(new EditField());
    place(board.get(), second.get(), Rect(20, 80, 220, 80 + second->computeSize(0, 0).y));
    second->setText(string("second field"));
    field->setText(string("first"));
    Reference<Recorder> focusSeen(new Recorder()), blurSeen(new Recorder());
    second->addFocusListener(focusSeen.get());
    second->addBlurListener(blurSeen.get());
    focus();
    // Tab moves on and selects all of the next field.
    sendKeys({VK_TAB});
    ASSERT_TRUE(second->hasFocus());
    unsigned int a = 0, e = 0;
    second->getSelection(&a, &e);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(e, 12u);
    EXPECT_EQ(focusSeen->events.size(), 1u);
    // Leaving drops the selection and the caret.
    field->requestFocus();
    pumpPending();
    second->getSelection(&a, &e);
    EXPECT_EQ(a, e);
    EXPECT_FALSE(second->model().hasCaret());
    EXPECT_EQ(blurSeen->events.size(), 1u);
    // A click places the caret where it lands, selecting nothing.
    Rect b = second->getBounds();
    int x = b.left + second->textInsets().left + second->model().getPositions()[5];
    sendMouse(board.get(), WM_LBUTTONDOWN, Point(x + 1, b.top + 5));
    sendMouse(board.get(), WM_LBUTTONUP, Point(x + 1, b.top + 5));
    ASSERT_TRUE(second->hasFocus());
    second->getSelection(&a, &e);
    EXPECT_EQ(a, 6u);
    EXPECT_EQ(e, 6u);
    // Dragging selects from the press.
    sendMouse(board.get(), WM_LBUTTONDOWN, Point(x + 1, b.top + 5));
    sendMouse(board.get(), WM_MOUSEMOVE, Point(b.right - 4, b.top + 5));
    sendMouse(board.get(), WM_LBUTTONUP, Point(b.right - 4, b.top + 5));
    second->getSelection(&a, &e);
    EXPECT_EQ(a, 6u);
    EXPECT_EQ(e, 12u);
}

TEST_F(EditFieldTest, UnusedKeysReachTheKeyTargetAndLeftRightStayInTheField)
{
    Reference<KeyTarget> target(new KeyTarget());
    place(board.get(), target.get(), Rect(300, 20, 320, 40));
    MSG up = {board->getHandle(), WM_KEYDOWN, VK_UP, 0, 0, {0, 0}};
    MSG left = {board->getHandle(), WM_KEYDOWN, VK_LEFT, 0, 0, {0, 0}};
    // Without a target: unused keys are not handled.
    EXPECT_FALSE(field->onKeyDown(VK_UP, 0));
    EXPECT_FALSE(field->onKeyDown(VK_RETURN, 0));
    EXPECT_EQ(field->getDialogCode(&up), 0u);
    EXPECT_EQ(field->getDialogCode(&left), static_cast<unsigned int>(DLGC_WANTALLKEYS));
    field->setKeyTarget(target.get());
    sendKeys({VK_UP, VK_RETURN, VK_F5});
    sendKeys({'B'}, false, true);
    // Ctrl itself, pressed while Ctrl is held, goes on like any other key.
    EXPECT_EQ(target->keysSeen, (std::vector<int>{VK_UP, VK_RETURN, VK_F5, VK_CONTROL, 'B'}));
    EXPECT_EQ(field->getDialogCode(&up), static_cast<unsigned int>(DLGC_WANTARROWS));
    EXPECT_EQ(field->getDialogCode(&left), static_cast<unsigned int>(DLGC_WANTARROWS | DLGC_WANTALLKEYS));
    // Focus changes are handed on too.
    target->requestFocus();
    field->requestFocus();
    EXPECT_GE(target->focused, 1);
    EXPECT_GE(target->blurred, 1);
}

class EditFieldDisplay : public ::testing::TestWithParam<unsigned int> {
protected:
    void SetUp() override
    {
        setDPI(GetParam(), GetParam());
        board = showBoard();
    }
    void TearDown() override
    {
        board->destroy();
        pumpPending();
        setDPI(96, 96);
    }
    Reference<Board> board;
};

TEST_P(EditFieldDisplay, SizeHintLookAheadCaretAndScreenshot)
{
    Reference<EditField> field(new EditField());
    field->setHint(string("Find"));
    board->add(field.get());
    // Size from the columns and insets, growing in width only.
    Reference<IDC> dc(createWindowDC(field.get()));
    dc->selectFont(getDefaultGUIFont());
    Point w = dc->getTextSize(string("W"));
    Insets in = field->textInsets();
    const int u = getEMSize(0.1f);
    EXPECT_EQ(in.left, u + 2);
    EXPECT_EQ(in.bottom, u + 2);
    Point natural = field->computeSize(0, 0);
    EXPECT_EQ(natural, Point(5 * w.x + in.left + in.right, w.y + in.top + in.bottom));
    EXPECT_EQ(field->computeSize(400, 300), Point(400, natural.y));
    field->setColumns(10);
    EXPECT_EQ(field->computeSize(0, 0).x, 10 * w.x + in.left + in.right);
    EXPECT_EQ(field->getBaseline(0), natural.y - in.bottom);
    place(board.get(), field.get(), Rect(Point(20, 20), field->computeSize(0, 0)));

    // The hint shows in grey while empty, with or without the focus.
    Rect textArea = field->getBounds();
    textArea.narrow(in);
    EXPECT_GT(Capture(board.get()).count(textArea, sys(COLOR_BTNSHADOW)), 0);
    bringToFront(board->getHandle());
    field->requestFocus();
    pumpPending();
    EXPECT_GT(Capture(board.get()).count(textArea, sys(COLOR_BTNSHADOW)), 0);
    sendKeys({'M'});
    EXPECT_EQ(Capture(board.get()).count(textArea, sys(COLOR_BTNSHADOW)), 0);

    // Typing past the right edge: the view jumps so that look-ahead shows.
    sendKeys(std::vector<WORD>(40, 'M'));
    const EditCore& m = field->model();
    EXPECT_EQ(m.getCaret(), 41u);
    EXPECT_GT(m.getFirstVisible(), 0u);
    int width = field->getBounds().width();
    EXPECT_LE(m.xOf(m.getCaret(), in.left), width - in.right);
    // The system caret sits where the model puts it.
    POINT caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, field->getBounds().left + m.xOf(m.getCaret(), in.left));
    EXPECT_EQ(caret.y, field->getBounds().top + 2);
    // Home scrolls back to the start, and the caret follows.
    sendKeys({VK_HOME});
    EXPECT_EQ(m.getFirstVisible(), 0u);
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, field->getBounds().left + in.left);

    // A selected part shows in the highlight colour.
    field->setSelection(0, 3);
    pumpPending();
    EXPECT_GT(Capture(board.get()).count(field->getBounds(), sys(COLOR_HIGHLIGHT)), 0);

    // A second field, read-only, with a long device text holding zeros.
    Reference<EditField> device(new EditField());
    std::string bytes(100000, 'a');
    bytes[3] = '\0';
    bytes[50] = '\xFF';
    device->setText(string(bytes.data(), static_cast<uint32_t>(bytes.size())));
    device->setEditable(false);
    place(board.get(), device.get(), Rect(Point(20, 60), device->computeSize(200, 0)));
    Capture shot(board.get());
    Rect inner = device->getBounds();
    inner.narrow(in);
    EXPECT_GT(shot.count(inner, sys(COLOR_BTNFACE)), 0);
    // An empty field with its hint, for the screenshot.
    Reference<EditField> empty(new EditField());
    empty->setHint(string("Find"));
    place(board.get(), empty.get(), Rect(Point(20, 100), empty->computeSize(120, 0)));
    board->invalidate(false);
    pumpFor(100);
    takeScreenshot(board->getHandle(), "kwt_edit_field_" + std::to_string(GetParam()) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Dpi, EditFieldDisplay, ::testing::Values(96u, 144u));
