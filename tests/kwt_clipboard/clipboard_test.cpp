// Copy and paste through the one system clipboard of the Wine prefix, which
// other test programs may use at the same time: every payload is unique to
// the run, and a copy that another program overwrote is tried again.
#include <gtest/gtest.h>

#include <ole2.h>
#include <stdio.h>
#include <string.h>

#include "kwt/clipboard/clipboard.h"
#include "kwt/clipboard/clipboard_formats.h"
#include "kwt/clipboard/handle_bytes.h"
#include "tests/kwt_clipboard/clipboard_fixtures.h"
#include "tests/kwt_clipboard/other_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/win32_emulator.h"

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = openWindow(Rect(40, 40, 240, 160));
        second = openWindow(Rect(260, 40, 460, 160));
    }
    void TearDown() override
    {
        // Other programs' tests find no data that only this process can
        // render.
        if (ownClipboard())
            OleSetClipboard(nullptr);
    }

    // Copies a fresh token from the source and pastes it into the target,
    // again when another program took the clipboard in between.
    bool copyAndPaste(IWindow* source, IWindow* target, PasteHooks& paste, CopyHooks* copy, bool* pasted)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            copy->payload = uniqueToken("copy");
            if (!copyToClipboard(source, copy) || !ownClipboard()) {
                Sleep(50);
                continue;
            }
            *pasted = pasteFromClipboard(target, &paste);
            if (paste.pastes == 0 || paste.payload == copy->payload)
                return true;
        }
        return false;
    }

    Reference<TestWindow> first;
    Reference<TestWindow> second;
};

TEST_F(ClipboardTest, CopyAndPasteBetweenWindowsTellsTheWindowOfOrigin)
{
    struct Case {
        bool sameWindow;
        bool local;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        Reference<CopyHooks> copy(new CopyHooks());
        PasteHooks paste;
        IWindow* target = c.sameWindow ? first.get() : second.get();
        bool pasted = false;
        ASSERT_TRUE(copyAndPaste(first.get(), target, paste, copy.get(), &pasted));
        EXPECT_TRUE(pasted);
        EXPECT_EQ(paste.pastes, 1);
        EXPECT_EQ(paste.payload, copy->payload);
        EXPECT_EQ(paste.text, copy->payload);
        EXPECT_EQ(paste.local, c.local) << "same window: " << c.sameWindow;
        EXPECT_EQ(paste.target, static_cast<IBase*>(target));
        EXPECT_EQ(paste.where, Point(-1, -1));
        ASSERT_EQ(paste.asked.size(), 1u);
        EXPECT_EQ(paste.asked[0], Point(-1, -1));
        EXPECT_EQ(paste.dropEffect, static_cast<unsigned int>(DROPEFFECT_COPY));
        EXPECT_EQ(copy->lastSource, static_cast<IBase*>(first.get()));
        EXPECT_EQ(copy->commits, 1);
        EXPECT_EQ(systemClipboardText(), copy->payload);
    }
}

// Only the paste's answer decides a clipboard paste; an effect a drag would
// refuse (copy and move together) still pastes.
TEST_F(ClipboardTest, CanPasteDecidesWhetherThePasteHappens)
{
    struct Case {
        unsigned int effect;
        bool pasteAnswer;
        bool pasted;
        int pastes;
    } cases[] = {
        {0, true, false, 0},
        {DROPEFFECT_COPY, true, true, 1},
        {DROPEFFECT_MOVE, false, false, 1},
        {DROPEFFECT_COPY | DROPEFFECT_MOVE, true, true, 1},
    };
    for (const Case& c : cases) {
        Reference<CopyHooks> copy(new CopyHooks());
        PasteHooks paste;
        paste.effect = c.effect;
        paste.pasteAnswer = c.pasteAnswer;
        bool pasted = false;
        ASSERT_TRUE(copyAndPaste(first.get(), second.get(), paste, copy.get(), &pasted));
        EXPECT_EQ(pasted, c.pasted) << c.effect;
        EXPECT_EQ(paste.pastes, c.pastes) << c.effect;
        EXPECT_EQ(paste.asked.size(), 1u);
    }
}

TEST_F(ClipboardTest, NothingToCopyEmptiesTheClipboardAndFails)
{
    Reference<CopyHooks> copy(new CopyHooks());
    PasteHooks paste;
    bool pasted = false;
    ASSERT_TRUE(copyAndPaste(first.get(), second.get(), paste, copy.get(), &pasted));
    ASSERT_TRUE(pasted);

    Reference<CopyHooks> nothing(new CopyHooks());
    LogCapture log;
    EXPECT_FALSE(copyToClipboard(first.get(), nothing.get()));
    EXPECT_TRUE(log.contains("nothing to copy!\n")) << log.text();
    EXPECT_EQ(nothing->copies, 1);
    EXPECT_EQ(nothing->commits, 0);
    // The data object already named its source when the hooks found nothing.
    EXPECT_EQ(nothing->released, 1);
    EXPECT_EQ(copy->released, 1);
    EXPECT_FALSE(IsClipboardFormatAvailable(payloadFormat()));
    PasteHooks after;
    EXPECT_FALSE(pasteFromClipboard(second.get(), &after) && after.payload == copy->payload);
}

TEST_F(ClipboardTest, TheHooksHearWhenTheClipboardLetsGoOfTheData)
{
    Reference<CopyHooks> copy(new CopyHooks());
    PasteHooks paste;
    bool pasted = false;
    ASSERT_TRUE(copyAndPaste(first.get(), second.get(), paste, copy.get(), &pasted));
    EXPECT_EQ(copy->released, 0);
    OleSetClipboard(nullptr);
    EXPECT_EQ(copy->released, 1);
}

// A handle written by a build of the other pointer width is put on the
// clipboard as another instance would; only this build's width can make a
// paste local, however the bytes begin.
TEST_F(ClipboardTest, HandlesOfTheOtherPointerWidthAreNeverLocal)
{
    struct Case {
        size_t width;
        bool local;
    } cases[] = {{HANDLE_BYTES, true}, {HANDLE_BYTES == 8 ? 4u : 8u, false}};
    for (const Case& c : cases) {
        std::string token = uniqueToken("width");
        std::string payload;
        bool local = false;
        for (int attempt = 0; attempt < 5; ++attempt) {
            ASSERT_TRUE(openClipboardBriefly(first->getHandle()));
            EmptyClipboard();
            unsigned long long handle = reinterpret_cast<uintptr_t>(first->getHandle());
            HGLOBAL source = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, c.width);
            memcpy(GlobalLock(source), &handle, c.width);
            GlobalUnlock(source);
            SetClipboardData(getSourceFormat(), source);
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, token.size() + 1);
            memcpy(GlobalLock(block), token.c_str(), token.size() + 1);
            GlobalUnlock(block);
            SetClipboardData(payloadFormat(), block);
            CloseClipboard();
            PasteHooks paste;
            pasteFromClipboard(first.get(), &paste);
            payload = paste.payload;
            local = paste.local;
            if (payload == token)
                break;
        }
        ASSERT_EQ(payload, token);
        EXPECT_EQ(local, c.local) << "width " << c.width;
    }
}

struct ChildReport {
    std::string text;
    std::string value(const char* key) const
    {
        std::string k = std::string(key) + "=";
        size_t at = text.find(k);
        if (at == std::string::npos)
            return "(missing)";
        size_t end = text.find_first_of("\r\n", at);
        return text.substr(at + k.size(), end == std::string::npos ? std::string::npos : end - at - k.size());
    }
};

// The second process is another instance of this program: it pastes what
// this one copied, then copies for this one to paste.
TEST_F(ClipboardTest, CopyAndPasteBetweenTwoProcesses)
{
    // Where 32-bit programs run under qemu's user mode, the emulator dies in
    // this exchange more often than not ("qemu: uncaught target signal 11"
    // in this program or the other one, in the exchange or at exit). The
    // 64-bit run covers the exchange; the pointer width is covered above.
    std::string emulator = win32Emulator();
    if (!emulator.empty())
        GTEST_SKIP() << "under " << emulator << ", which fails two 32-bit Wine processes sharing the clipboard";
    std::string events = uniqueToken("zv-clipboard-events");
    HANDLE pasted = createNamedEvent(events + "-pasted");
    HANDLE copied = createNamedEvent(events + "-copied");
    HANDLE done = createNamedEvent(events + "-done");

    Reference<CopyHooks> copy(new CopyHooks());
    copy->payload = uniqueToken("parent");
    bool copiedHere = false;
    for (int i = 0; i < 20 && !copiedHere; ++i)
        copiedHere = copyToClipboard(first.get(), copy.get()) && ownClipboard();
    ASSERT_TRUE(copiedHere);
    std::string theirs = uniqueToken("child");

    OtherInstance child;
    ASSERT_TRUE(child.start("--clipboard-child " + events + " " + copy->payload + " " + theirs));
    // A second instance starts slowly under emulation.
    ASSERT_TRUE(child.waitFor(pasted, 150000)) << child.output();
    ASSERT_TRUE(child.waitFor(copied, 60000)) << child.output();

    PasteHooks paste;
    bool pastedHere = pasteFromClipboard(second.get(), &paste);
    std::string text = systemClipboardText();
    SetEvent(done);
    EXPECT_EQ(child.finish(60000), 0u);
    ChildReport report{child.output()};

    // This process to the other one.
    EXPECT_EQ(report.value("pasted"), "1") << report.text;
    EXPECT_EQ(report.value("payload"), copy->payload) << report.text;
    EXPECT_EQ(report.value("local"), "0") << report.text;
    EXPECT_EQ(report.value("effect"), "1") << report.text;
    EXPECT_EQ(report.value("where"), "-1,-1") << report.text;
    EXPECT_EQ(report.value("system-text"), copy->payload) << report.text;

    // The other process to this one.
    EXPECT_EQ(report.value("copied"), "1") << report.text;
    EXPECT_TRUE(pastedHere);
    EXPECT_EQ(paste.payload, theirs);
    EXPECT_EQ(paste.text, theirs);
    EXPECT_FALSE(paste.local);
    EXPECT_EQ(paste.sourceSize, static_cast<size_t>(HANDLE_BYTES));
    EXPECT_EQ(std::to_string(paste.sourceHandle), report.value("source")) << report.text;
    EXPECT_EQ(text, theirs);

    CloseHandle(pasted);
    CloseHandle(copied);
    CloseHandle(done);
}

} // namespace
