#include "app/app_folder.h"
#include "app/path_file.h"
#include "tests/support/log_capture.h"
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

std::string scratch()
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    return std::string(cwd) + "\\app_folder_scratch";
}

bool ownAppData(string& folder)
{
    folder = scratch().c_str();
    return true;
}

bool noAppData(string&)
{
    return false;
}

bool unusableAppData(string& folder)
{
    // A file where the folder should be: nothing can be made under it.
    folder = (scratch() + "\\blocker").c_str();
    return true;
}

bool isFolder(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

class AppFolder : public ::testing::Test {
protected:
    void SetUp() override { CreateDirectoryA(scratch().c_str(), nullptr); }
    void TearDown() override { setAppDataQuery(nullptr); }
};

TEST_F(AppFolder, LevelsAreMadeUnderTheAppDataFolder)
{
    setAppDataQuery(ownAppData);
    string folder = appFolder();
    EXPECT_EQ(std::string(folder.c_str()), scratch() + "\\Halvaris\\Zorvel");
    EXPECT_TRUE(isFolder(folder.c_str()));
    EXPECT_EQ(std::string(pathFile().c_str()), scratch() + "\\Halvaris\\Zorvel\\path");
    EXPECT_EQ(std::string(sessionPathFile().c_str()), scratch() + "\\Halvaris\\Zorvel\\sessionpath");
    // A second call finds what the first made.
    EXPECT_STREQ(appFolder().c_str(), folder.c_str());
}

TEST_F(AppFolder, WindowsFolderStandsInWhenTheQueryFails)
{
    setAppDataQuery(noAppData);
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    string folder = appFolder();
    EXPECT_EQ(std::string(folder.c_str()), std::string(windows) + "\\AppData\\Halvaris\\Zorvel");
    EXPECT_TRUE(isFolder(folder.c_str()));
}

TEST_F(AppFolder, UnusableFolderGivesEmptyAndOneLine)
{
    std::string blocker = scratch() + "\\blocker";
    HANDLE h = CreateFileA(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    setAppDataQuery(unusableAppData);
    LogCapture log;
    EXPECT_TRUE(appFolder().empty());
    EXPECT_EQ(log.text(), "couldn't make directory " + blocker + "\\Halvaris\n");
    EXPECT_TRUE(pathFile().empty());
    DeleteFileA(blocker.c_str());
}

TEST_F(AppFolder, PathFileIsReadThroughTheFolder)
{
    setAppDataQuery(ownAppData);
    FILE* f = fopen(pathFile().c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("  C:\\lists\\a.cdb \r\nC:\\second.cdb\r\n", f);
    fclose(f);
    EXPECT_STREQ(readPathFile(pathFile()).c_str(), "C:\\lists\\a.cdb");
    DeleteFileA(pathFile().c_str());
}

} // namespace
