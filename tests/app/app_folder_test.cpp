#include "app/start/app_folder.h"
#include "app/loader/file_dialogs.h"
#include "app/loader/path_file.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_folder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// A folder of this process's own, made at its first use: programs of a run
// share the working folder, and every case here needs the folder, whichever
// runs first.
std::string scratch()
{
    static const ProcessFolder folder("app-folder");
    return folder.path();
}

bool ownAppData(string& folder)
{
    folder = scratch().c_str();
    return true;
}

bool noAppData(string&) { return false; }

// Unlike noAppData, this query succeeds, so the failure comes later, when the first level is to be
// made.
bool unusableAppData(string& folder)
{
    // A file where the folder should be: nothing can be made under it.
    folder = (scratch() + "\\blocker").c_str();
    return true;
}

bool isFolder(const std::string& path)
{
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so without the first
    // test a missing path would pass as a folder.
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

class AppFolder : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the body of the case, so no case builds paths on an empty
    // folder name.
    void SetUp() override { ASSERT_FALSE(scratch().empty()); }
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
    // This case needs a Windows folder in which the levels exist already or can be made.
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
    // Only the first level is named: once Halvaris fails, Zorvel is not tried.
    EXPECT_EQ(log.text(), "couldn't make directory " + blocker + "\\Halvaris\n");
    // Asked after the log is compared, because a second failing lookup could add a line of its
    // own.
    EXPECT_TRUE(pathFile().empty());
    DeleteFileA(blocker.c_str());
}

TEST_F(AppFolder, PathFileIsReadThroughTheFolder)
{
    setAppDataQuery(ownAppData);
    // fopen makes no folders, so this also needs pathFile() to have left its folder in place.
    // Binary mode keeps the \r\n as written.
    FILE* f = fopen(pathFile().c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("  C:\\lists\\a.cdb \r\nC:\\second.cdb\r\n", f);
    fclose(f);
    EXPECT_STREQ(readPathFile(pathFile()).c_str(), "C:\\lists\\a.cdb");
    DeleteFileA(pathFile().c_str());
}

TEST(AppFiles, TemporaryFilesAndFolderListing)
{
    string first = tempFileName();
    string second = tempFileName();
    ASSERT_FALSE(first.empty());
    EXPECT_STRNE(first.c_str(), second.c_str());
    // The system takes the first three letters of the prefix.
    EXPECT_NE(std::string(first.c_str()).find("zve"), std::string::npos) << first.c_str();
    // The name comes with a file already made, so both have to be deleted here.
    EXPECT_NE(GetFileAttributesA(first.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(first.c_str());
    DeleteFileA(second.c_str());

    std::string folder = scratch() + "\\listing";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "\\sub").c_str(), nullptr);
    FILE* f = fopen((folder + "\\a.sxf").c_str(), "wb");
    ASSERT_TRUE(f);
    fclose(f);
    vector<string> names;
    ASSERT_TRUE(listFolder(string(folder.c_str()), names));
    std::vector<std::string> got;
    for (uint32_t k = 0; k < names.size(); ++k)
        got.push_back(names[k].c_str());
    // The listing promises no order. Comparing the whole list also shows that "." and ".." are
    // left out.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"a.sxf", "sub"}));
    vector<string> none;
    EXPECT_FALSE(listFolder(string((folder + "\\missing").c_str()), none));
    // RemoveDirectoryA takes only empty folders, so the contents go first.
    DeleteFileA((folder + "\\a.sxf").c_str());
    RemoveDirectoryA((folder + "\\sub").c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(AppFiles, FileDialogRecordStartsInTheCurrentFolder)
{
    OPENFILENAMEA record;
    char name[MAX_PATH] = "list.cdb";
    char folder[MAX_PATH];
    initFileDialog(record, name, nullptr, "Open", "Address lists\0*.cdb\0", "cdb", OFN_FILEMUSTEXIST, folder);
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    EXPECT_EQ(record.lStructSize, sizeof record);
    EXPECT_STREQ(record.lpstrInitialDir, cwd);
    // Compares pointers, not text: the dialog must write the chosen name into the caller's own
    // buffer.
    EXPECT_EQ(record.lpstrFile, name);
    EXPECT_EQ(record.nMaxFile, (DWORD)MAX_PATH);
    EXPECT_EQ(record.nFilterIndex, 1u);
    EXPECT_STREQ(record.lpstrDefExt, "cdb");
    EXPECT_EQ(record.Flags, (DWORD)OFN_FILEMUSTEXIST);
}

} // namespace
