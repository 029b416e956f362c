// The file window's dialogs as the program sets them up, answered through
// the dialog seams.
#include "app/files/transfer_dialogs.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string.h>

#include <string>

#include "app/files/chosen_files.h"
#include "app/loader/file_dialogs.h"

namespace {

struct Asked {
    std::string title;
    DWORD flags = 0;
    DWORD room = 0;
    bool answer = true;
    std::string names; // what the dialog leaves in the buffer
};
Asked asked;

bool answerOpen(OPENFILENAMEA& record, bool save)
{
    EXPECT_FALSE(save);
    asked.title = record.lpstrTitle ? record.lpstrTitle : "";
    asked.flags = record.Flags;
    asked.room = record.nMaxFile;
    // Copies by length, not as a C string, because the names are separated by zero bytes.
    if (asked.names.size() <= record.nMaxFile)
        memcpy(record.lpstrFile, asked.names.data(), asked.names.size());
    return asked.answer;
}

// Sets chosen even when the answer is false, so the caller has to go by the return value.
bool answerFolder(BROWSEINFOA& info, string& chosen)
{
    asked.title = info.lpszTitle ? info.lpszTitle : "";
    asked.flags = info.ulFlags;
    chosen = string("C:\\into");
    return asked.answer;
}

TEST(TransferDialogs, UploadTakesManyExistingFilesAndDownloadAFolder)
{
    FileDialogRunner previous = setFileDialogRunner(answerOpen);
    // The length is given because the text holds zero bytes: 4 for the folder, 7 for each name,
    // and 4 zeros make 22. A multiple selection comes as the folder, then the bare names, then an
    // empty string as the end.
    asked.names = std::string("C:\\d\0one.txt\0two.txt\0\0", 22);
    vector<string> paths;
    ASSERT_TRUE(chooseUploadFiles(nullptr, paths));
    ASSERT_EQ(2u, paths.size());
    EXPECT_STREQ("C:\\d\\one.txt", paths[0].c_str());
    EXPECT_STREQ("C:\\d\\two.txt", paths[1].c_str());
    EXPECT_EQ("Upload File", asked.title);
    const DWORD wanted = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    EXPECT_EQ(wanted, asked.flags & wanted);
    EXPECT_GE(asked.room, CHOSEN_FILES_BUFFER) << "room for many names";

    // The names are still copied into the buffer here, so an empty list shows that the dialog's
    // answer decides.
    asked.answer = false;
    paths.clear();
    EXPECT_FALSE(chooseUploadFiles(nullptr, paths));
    EXPECT_EQ(0u, paths.size());
    setFileDialogRunner(previous);

    FolderBrowserRunner previousBrowser = setFolderBrowserRunner(answerFolder);
    asked.answer = true;
    string folder;
    ASSERT_TRUE(chooseDownloadFolder(nullptr, folder));
    EXPECT_STREQ("C:\\into", folder.c_str());
    EXPECT_EQ("Select Download Folder:", asked.title);
    const UINT folderFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    EXPECT_EQ(folderFlags, asked.flags & folderFlags);
    asked.answer = false;
    EXPECT_FALSE(chooseDownloadFolder(nullptr, folder));
    setFolderBrowserRunner(previousBrowser);
}

} // namespace
