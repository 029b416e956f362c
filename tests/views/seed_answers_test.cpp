// The fuzz targets' seeds give the same answers in every build: each line of
// the committed answers file names a target, a seed file and its answer.
// With ZV_WRITE_SEED_ANSWERS set to a path, the answers of every listed seed
// are written there instead (to bring the file up to date after a change).
#include "tests/fuzz/convertor_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string DATA = ZV_TEST_DATA_DIR;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string answer(const std::string& target, const std::string& seed)
{
    std::string bytes = readFile(DATA + "/../fuzz/corpus/" + target + "/" + seed);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (target == "convertor_fuzz")
        return runConvertorInput(data, bytes.size());
    if (target == "filter_fuzz")
        return runFilterInput(data, bytes.size());
    return runEnumNodeInput(data, bytes.size());
}

TEST(SeedAnswers, EverySeedAnswersAsCommitted)
{
    std::ifstream in(DATA + "/convertor_seed_answers.txt");
    ASSERT_TRUE(in.good());
    std::vector<std::string> written;
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            written.push_back(line);
            continue;
        }
        std::istringstream words(line);
        std::string target, seed;
        words >> target >> seed;
        std::string expected = line.substr(target.size() + seed.size() + 2);
        std::string actual = answer(target, seed);
        EXPECT_EQ(expected, actual) << target << "/" << seed;
        EXPECT_EQ(std::string::npos, actual.find("VIOLATION")) << target << "/" << seed;
        written.push_back(target + " " + seed + " " + actual);
        ++count;
    }
    EXPECT_GT(count, 100);
    if (const char* out = std::getenv("ZV_WRITE_SEED_ANSWERS")) {
        std::ofstream file(out);
        for (const std::string& w : written)
            file << w << "\n";
    }
}

} // namespace
