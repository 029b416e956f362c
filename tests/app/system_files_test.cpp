// The command line's file probe on the real file system: only a regular
// file counts as an existing file, never a folder or a device name.
#include "app/start/system_files.h"
#include "tests/support/process_folder.h"
#include "tests/support/win32_emulator.h"
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

TEST(SystemFiles, OnlyARegularFileCountsNotAFolderNorADeviceName)
{
    // Wine answers a disk file's type through its mount manager, another
    // process, and this thread waits for that answer. Under the emulator, once
    // a second thread lives (GoogleTest starts one at a program's first skip
    // or trace), that wait now and then reads the other thread's wake-ups and
    // never ends.
    if (!win32Emulator().empty())
        GTEST_SKIP() << "the emulator loses this thread's wait for the file's type while another thread lives";
    // A folder of this process's own: programs of one run share the working
    // folder, and a program the emulator ended may run again beside itself.
    const ProcessFolder scratch("system-files");
    ASSERT_FALSE(scratch.path().empty());
    const std::string folder = scratch.path();
    const std::string file = scratch.at("list.cdb");
    HANDLE made = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, made);
    DWORD written = 0;
    WriteFile(made, "x", 1, &written, nullptr);
    CloseHandle(made);

    struct Case {
        std::string path;
        bool regular;
    } cases[] = {
        {file, true},
        {folder, false},
        {folder + "\\missing.cdb", false},
        {"NUL", false},
        {"nul", false},
        {"CON", false},
        {"COM1", false},
        {"nul.txt", false},
        {folder + "\\NUL", false},
        {folder + "\\con.cdb", false},
    };
    SystemFiles files;
    for (const Case& c : cases)
        EXPECT_EQ(c.regular, files.isRegularFile(string(c.path.c_str()))) << c.path;

    // A file another program holds open for writing still counts.
    HANDLE held = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_TRUE(files.isRegularFile(string(file.c_str()))) << "held open for writing";
    CloseHandle(held);
}

} // namespace
