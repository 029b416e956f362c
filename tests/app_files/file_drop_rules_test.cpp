// Where drops on the file list go: the upload folder at a row, the folder
// that moved rows go into, the moves refused, over a tree that has a folder
// cycle and a row whose container is missing, as a device may send them.
#include "app/files/file_drop_rules.h"

#include <gtest/gtest.h>

#include "tests/app_files/transfer_fakes.h"

namespace {

const uint32_t TOP = FileRow::TOP;

class DropRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows.add(1, TOP, "a", 0, true);
        rows.add(2, 1, "a/x", 10);
        rows.add(3, 1, "a/b", 0, true);
        rows.add(4, 3, "a/b/y", 20);
        rows.add(5, TOP, "top.txt", 30);
        rows.add(6, 7, "c1", 0, true); // two folders that hold each other
        rows.add(7, 6, "c2", 0, true);
        rows.add(8, 6, "c1/z", 5);
        rows.add(9, 99, "lost", 5); // its container is not in the map
        rows.add(10, 11, "f1", 1);  // two files that hold each other
        rows.add(11, 10, "f2", 1);
    }
    MemoryRows rows;
};

TEST_F(DropRules, UploadPrefixIsTheFirstFolderUpFromTheRow)
{
    const struct {
        uint32_t row;
        const char* prefix;
    } cases[] = {
        {NO_ROW, ""}, {1, "a/"}, {2, "a/"}, {3, "a/b/"}, {4, "a/b/"}, {5, ""}, {8, "c1/"}, {9, ""}, {10, ""}, {99, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.prefix, uploadPrefixAt(&rows, c.row).c_str()) << c.row;
}

TEST_F(DropRules, MoveTargetIsTheFolderRowOrTheFilesContainer)
{
    const struct {
        uint32_t row;
        uint32_t folder;
    } cases[] = {{NO_ROW, TOP}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, TOP}, {9, 99}, {99, TOP}};
    for (const auto& c : cases)
        EXPECT_EQ(c.folder, moveTargetAt(&rows, c.row)) << c.row;
}

TEST_F(DropRules, MovesIntoItselfItsSubfoldersAFileOrACycleAreRefused)
{
    const struct {
        uint32_t id;
        uint32_t folder;
        bool may;
    } cases[] = {
        {5, 1, true},    // a top file into a folder
        {2, 3, true},    // a file into a sibling folder
        {3, TOP, true},  // a folder to the top
        {4, TOP, true},  // a deep file to the top
        {2, 1, false},   // already there
        {5, TOP, false}, // already at the top
        {1, 1, false},   // a folder onto itself
        {1, 3, false},   // a folder into its own subfolder
        {4, 5, false},   // a file is no folder
        {2, 99, false},  // no such folder
        {99, 1, false},  // no such object
        {2, 6, false},   // into a folder cycle: the walk ends, nothing moves
        {6, TOP, true},  // out of the cycle to the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.may, mayMoveInto(&rows, c.id, c.folder)) << c.id << " into " << c.folder;
}

TEST_F(DropRules, RowKindFlags)
{
    EXPECT_EQ(uint32_t(DROP_OVER_FOLDER), rowKindFlag(&rows, 1));
    EXPECT_EQ(uint32_t(DROP_OVER_FILE), rowKindFlag(&rows, 2));
    EXPECT_EQ(0u, rowKindFlag(&rows, NO_ROW));
    EXPECT_EQ(0u, rowKindFlag(&rows, 99));
}

} // namespace
