// Saving the store: through a temporary file moved over the target, never
// leaving a partial file in its place.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "kwt/persist/settings_save.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"
#include "tests/persist/persist_files.h"
#include "tests/support/log_capture.h"

namespace {

int collected = 0;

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
        releaseSettingsStore();
        collected = 0;
        previousCollector = setSettingsCollector(collect);
    }
    void TearDown() override
    {
        setSettingsCollector(previousCollector);
        releaseSettingsStore();
        DeleteFileA("save_a\\b\\settings.cfg.sxf");
        RemoveDirectoryA("save_a\\b");
        RemoveDirectoryA("save_a");
        DeleteFileA("save_blocked\\inside");
        RemoveDirectoryA("save_blocked");
    }
    SettingsCollector previousCollector = nullptr;
};

TEST_F(SettingsSave, WritesThroughATemporaryFileIntoNewFolders)
{
    const int before = leftoverTemporaries();
    LogCapture log;
    ASSERT_TRUE(saveSettings("save_a\\b\\settings.cfg.sxf"));
    const Bytes expected = {0x0E, 0x00, 0x09, 'c',  'o',  'l', 'l', 'e',  'c',  't',  'e',  'd',  0x01, 0x00,
                            0x00, 0x00, 0x07, 0x00, 0x02, 'i', 'd', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(expected, fileBytes("save_a\\b\\settings.cfg.sxf"));
    const std::string text = log.text();
    EXPECT_EQ(0u, text.find("saving settings to .\\sxf")) << text;
    EXPECT_NE(std::string::npos, text.find(".tmp... for save_a\\b\\settings.cfg.sxf\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nsettings saved\n")) << text;
    EXPECT_EQ(before, leftoverTemporaries());

    // An empty path keeps the last one; the collector runs every time.
    getSettings(0, nullptr, 0)->remove("collected");
    ASSERT_TRUE(saveSettings(string()));
    EXPECT_EQ(2, collected);
    EXPECT_EQ(expected.size(), fileBytes("save_a\\b\\settings.cfg.sxf").size());

    // What was saved loads back.
    loadSettings("save_a\\b\\settings.cfg.sxf");
    unsigned int value = 0;
    EXPECT_TRUE(getU32(getSettings(0, nullptr, 0)->get("collected"), &value));
    EXPECT_EQ(2u, value);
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
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA("sxf*.tmp", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    do
        DeleteFileA(data.cFileName);
    while (FindNextFileA(h, &data));
    FindClose(h);
}

TEST_F(SettingsSave, NoPathSavesNothing)
{
    LogCapture log;
    EXPECT_FALSE(saveSettings(string()));
    EXPECT_EQ("", log.text());
}

} // namespace
