// The names of a multi-selection open dialog, read within the buffer.
#include "app/files/chosen_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Chosen {
    std::string buffer; // as the dialog leaves it, NULs included
    bool ok;
    std::vector<std::string> paths;
};

TEST(ChosenFiles, SplitsOneOrSeveralNamesAndRefusesWhatDoesNotEnd)
{
    const Chosen cases[] = {
        {std::string("C:\\a\\one.txt\0", 14), true, {"C:\\a\\one.txt"}},
        {std::string("C:\\a\0one.txt\0two.bin\0\0", 22), true, {"C:\\a\\one.txt", "C:\\a\\two.bin"}},
        // A drive's root ends in its separator already.
        {std::string("C:\\\0x\0y\0\0", 9), true, {"C:\\x", "C:\\y"}},
        {std::string("\0\0", 2), false, {}},
        // No final NUL inside the buffer: nothing is read past it.
        {std::string("C:\\a\0one.txt", 12), false, {}},
        {std::string("C:\\a\0one.txt\0", 13), false, {}},
        {std::string(), false, {}},
    };
    for (const Chosen& c : cases) {
        // The buffer is exactly the bytes given, so a read past it is caught
        // by the sanitizer.
        std::vector<char> bytes(c.buffer.begin(), c.buffer.end());
        vector<string> paths;
        EXPECT_EQ(c.ok, splitChosenFiles(bytes.data(), bytes.size(), paths)) << c.buffer;
        std::vector<std::string> got;
        for (uint32_t i = 0; i < paths.size(); ++i)
            got.push_back(paths[i].c_str());
        EXPECT_EQ(c.ok ? c.paths : std::vector<std::string>(), got) << c.buffer;
    }

    // Many long names fit the dialog's buffer, as they did not in 260.
    std::string many = "C:\\folder";
    many.push_back('\0');
    for (int i = 0; i < 200; ++i) {
        many += "a file with a long name number " + std::to_string(i) + ".txt";
        many.push_back('\0');
    }
    many.push_back('\0');
    ASSERT_LT(many.size(), CHOSEN_FILES_BUFFER);
    vector<string> paths;
    ASSERT_TRUE(splitChosenFiles(many.data(), many.size(), paths));
    ASSERT_EQ(200u, paths.size());
    EXPECT_STREQ("C:\\folder\\a file with a long name number 199.txt", paths[199].c_str());
}

} // namespace
