// The copy step of a self-upgrade on the real file system: the program at
// the target is always whole, the new one or the old one.
#include "app/start/upgrade_steps.h"
#include "tests/support/log_capture.h"
#include "tests/support/whole_file.h"
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

// Both tests share this folder under the current directory, and nothing removes it.
// CreateDirectoryA's result is ignored because it also fails when the folder is left from an
// earlier run, so a caller must expect old files inside.
std::string stepsScratchFolder()
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    const std::string folder = std::string(cwd) + "\\upgrade_steps_scratch";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// The target held open the way a program that is still ending holds it.
HANDLE holdOpen(const std::string& path)
{
    // Sharing only reads lets others read the file, but opening it for writing, deleting it or
    // renaming over it fails until this handle is closed.
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(UpgradeCopy, TheTargetIsTheNewProgramOrKeepsTheOldOne)
{
    const std::string folder = stepsScratchFolder();
    const std::string source = folder + "\\fresh.exe", target = folder + "\\zorvel.exe", beside = target + ".new";
    const std::string bigNew(200000, 'N');
    struct Case {
        const char* name;
        const char* sourceText; // nullptr: no source file
        const char* targetText; // nullptr: no target file
        const char* leftover;   // an earlier attempt's copy beside the target
        bool held;
        const char* expected; // target afterwards; nullptr: the source
        const char* logStart;
    } cases[] = {
        {"replaced", "new program", "old program", nullptr, false, nullptr, ""},
        {"larger than one block", bigNew.c_str(), "old", nullptr, false, nullptr, ""},
        {"no old program", "new program", nullptr, nullptr, false, nullptr, ""},
        {"an earlier copy beside it", "new", "old program", "cut cop", false, nullptr, ""},
        {"no source", nullptr, "old program", nullptr, false, "old program", "ERROR: could not open "},
        {"held past the limit", "new program", "old program", nullptr, true, "old program",
         "ERROR: could not overwrite executable: still in use after 300 ms"},
    };
    for (const Case& c : cases) {
        // Each row starts from nothing: the rows without a source or an old program depend on
        // files of the previous row being gone. A delete that finds no file simply fails, which is
        // fine here.
        DeleteFileA(source.c_str());
        DeleteFileA(target.c_str());
        DeleteFileA(beside.c_str());
        if (c.sourceText) {
            ASSERT_TRUE(writeWholeFile(source, c.sourceText));
        }
        if (c.targetText) {
            ASSERT_TRUE(writeWholeFile(target, c.targetText));
        }
        if (c.leftover) {
            ASSERT_TRUE(writeWholeFile(beside, c.leftover));
        }
        // The hold must come after the target is written, since it would block that write. The 300
        // ms passed below is also the number in the last row's expected log text, so change both
        // together.
        HANDLE holder = c.held ? holdOpen(target) : INVALID_HANDLE_VALUE;
        LogCapture log;
        const bool replaced = replaceExecutable(source.c_str(), string(target.c_str()), 300);
        // Released before the next row, whose DeleteFileA on the target would otherwise fail.
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        const std::string expected = c.expected ? c.expected : c.sourceText;
        // A null expected stands for success: the call must return true and the target must equal
        // the source. A text there means a refusal that leaves those bytes.
        EXPECT_EQ(replaced, c.expected == nullptr) << c.name;
        EXPECT_EQ(wholeFile(target, "<missing>"), expected) << c.name;
        // No copy may stay beside the target, whether the step succeeded, failed or found an
        // earlier attempt's leftover.
        EXPECT_EQ(wholeFile(beside, "<missing>"), "<missing>") << c.name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. An empty logStart matches whatever was logged.
        EXPECT_EQ(log.text().rfind(c.logStart, 0), 0u) << c.name << ": " << log.text();
        if (c.sourceText) {
            EXPECT_EQ(wholeFile(source, "<missing>"), c.sourceText) << c.name;
        }
    }
}

DWORD WINAPI releaseLater(void* handle)
{
    // Long enough for the copy to meet the held target first, and far below the 20000 ms it may
    // wait.
    Sleep(400);
    CloseHandle(handle);
    return 0;
}

// The old program ends while the copy waits: the replacement follows.
TEST(UpgradeCopy, WaitsForTheOldProgramToEnd)
{
    const std::string folder = stepsScratchFolder();
    const std::string source = folder + "\\fresh.exe", target = folder + "\\zorvel.exe";
    ASSERT_TRUE(writeWholeFile(source, "new program"));
    ASSERT_TRUE(writeWholeFile(target, "old program"));
    HANDLE holder = holdOpen(target);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    // From here the thread owns the holder's handle and closes it, so the test must not close it
    // as well.
    HANDLE releaser = CreateThread(nullptr, 0, releaseLater, holder, 0, nullptr);
    LogCapture log;
    EXPECT_TRUE(replaceExecutable(source.c_str(), string(target.c_str()), 20000)) << log.text();
    WaitForSingleObject(releaser, INFINITE);
    CloseHandle(releaser);
    EXPECT_EQ(wholeFile(target, "<missing>"), "new program");
    // Waiting that ends in success logs nothing.
    EXPECT_EQ(log.text(), "");
}

} // namespace
