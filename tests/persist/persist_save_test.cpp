// Saving the store: through a temporary file moved over the target, never
// leaving a partial file in its place. The program writes its temporary file
// into the working folder, which other test programs share: each case works
// in a folder of this process's own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "kwt/persist/settings_save.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"
#include "tests/persist/persist_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_folder.h"

namespace {

int collected = 0;

// The store after one collection: message 0 with "collected" = 1.
const Bytes SAVED_ONCE = {0x0E, 0x00, 0x09, 'c',  'o',  'l', 'l', 'e',  'c',  't',  'e',  'd',  0x01, 0x00,
                          0x00, 0x00, 0x07, 0x00, 0x02, 'i', 'd', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

void collect()
{
    ++collected;
    getSettings(0, nullptr, 0)->set("collected", packData((unsigned int)collected));
}

Bytes fileBytes(const char* path)
{
    Bytes bytes;
    FILE* f = fopen(path, "rb");
    if (!f)
        return bytes;
    int c;
    while ((c = fgetc(f)) != EOF)
        bytes.push_back((unsigned char)c);
    fclose(f);
    return bytes;
}

// The temporary file a save names in its first log line, or empty.
std::string loggedTemporary(const std::string& log)
{
    const std::string opening = "saving settings to ";
    const size_t end = log.find("... for ");
    if (log.compare(0, opening.size(), opening) != 0 || end == std::string::npos)
        return std::string();
    return log.substr(opening.size(), end - opening.size());
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int leftoverTemporaries()
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA("sxf*.tmp", &data);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do
        ++n;
    while (FindNextFileA(h, &data));
    FindClose(h);
    return n;
}

class SettingsSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(own.entered) << "no working folder of this process's own";
        releaseSettingsStore();
        collected = 0;
        previousCollector = setSettingsCollector(collect);
    }
    void TearDown() override
    {
        setSettingsCollector(previousCollector);
        releaseSettingsStore();
    }
    OwnWorkingFolder own{"persist-save"};
    SettingsCollector previousCollector = nullptr;
};

TEST_F(SettingsSave, WritesThroughATemporaryFileIntoNewFolders)
{
    const int before = leftoverTemporaries();
    LogCapture log;
    ASSERT_TRUE(saveSettings("save_a\\b\\settings.cfg.sxf"));
    EXPECT_EQ(SAVED_ONCE, fileBytes("save_a\\b\\settings.cfg.sxf"));
    const std::string text = log.text();
    EXPECT_EQ(0u, text.find("saving settings to .\\sxf")) << text;
    EXPECT_NE(std::string::npos, text.find(".tmp... for save_a\\b\\settings.cfg.sxf\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nsettings saved\n")) << text;
    const std::string temporary = loggedTemporary(text);
    ASSERT_FALSE(temporary.empty()) << text;
    EXPECT_FALSE(exists(temporary)) << "moved over the target";
    EXPECT_EQ(before, leftoverTemporaries()) << "no other temporary file is left";

    // An empty path keeps the last one; the collector runs every time.
    getSettings(0, nullptr, 0)->remove("collected");
    ASSERT_TRUE(saveSettings(string()));
    EXPECT_EQ(2, collected);
    EXPECT_EQ(SAVED_ONCE.size(), fileBytes("save_a\\b\\settings.cfg.sxf").size());

    // What was saved loads back.
    loadSettings("save_a\\b\\settings.cfg.sxf");
    unsigned int value = 0;
    EXPECT_TRUE(getU32(getSettings(0, nullptr, 0)->get("collected"), &value));
    EXPECT_EQ(2u, value);
}

// What stands at the target's place before a save: the save makes the
// folders that are missing and clears an empty folder in the file's place,
// whatever of that there is to do.
TEST_F(SettingsSave, TakesTheTargetsPlaceWhateverStandsThere)
{
    struct Case {
        const char* what;
        const char* folder;   // made before the save; null: none
        const char* standing; // null: nothing; "dir": an empty folder; else a file's text
        const char* target;
    } cases[] = {
        {"no folder yet", nullptr, nullptr, "place_new\\a\\settings.cfg.sxf"},
        {"its folder, no file", "place_folder", nullptr, "place_folder\\settings.cfg.sxf"},
        {"an older file", "place_file", "old", "place_file\\settings.cfg.sxf"},
        {"an empty folder", "place_empty", "dir", "place_empty\\settings.cfg.sxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        releaseSettingsStore();
        collected = 0;
        if (c.folder) {
            ASSERT_TRUE(CreateDirectoryA(c.folder, nullptr));
        }
        if (c.standing && std::string(c.standing) == "dir") {
            ASSERT_TRUE(CreateDirectoryA(c.target, nullptr));
        } else if (c.standing) {
            FILE* f = fopen(c.target, "wb");
            ASSERT_NE(nullptr, f);
            fputs(c.standing, f);
            fclose(f);
        }
        LogCapture log;
        EXPECT_TRUE(saveSettings(c.target)) << log.text();
        const DWORD attributes = GetFileAttributesA(c.target);
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
        EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_EQ(SAVED_ONCE, fileBytes(c.target));
        EXPECT_FALSE(exists(loggedTemporary(log.text()))) << "moved over the target";
    }
}

TEST_F(SettingsSave, FailedMoveIsNotReportedAsSaved)
{
    // A directory that cannot be cleared stands where the file belongs.
    ASSERT_TRUE(CreateDirectoryA("save_blocked", nullptr));
    TempFile inside("unused");
    FILE* f = fopen("save_blocked\\inside", "wb");
    ASSERT_NE(nullptr, f);
    fputs("keep", f);
    fclose(f);
    LogCapture log;
    EXPECT_FALSE(saveSettings("save_blocked"));
    EXPECT_TRUE(log.contains("MoveFileEx failed error=")) << log.text();
    EXPECT_FALSE(log.contains("settings saved")) << log.text();
    EXPECT_EQ((Bytes{'k', 'e', 'e', 'p'}), fileBytes("save_blocked\\inside"));
    // The temporary file stays for the user to recover.
    const std::string temporary = loggedTemporary(log.text());
    ASSERT_FALSE(temporary.empty()) << log.text();
    EXPECT_EQ(0u, temporary.find(".\\sxf")) << temporary;
    EXPECT_EQ(SAVED_ONCE, fileBytes(temporary.c_str())) << "the store, whole, in " << temporary;
}

TEST_F(SettingsSave, NoPathSavesNothing)
{
    LogCapture log;
    EXPECT_FALSE(saveSettings(string()));
    EXPECT_EQ("", log.text());
}

} // namespace
