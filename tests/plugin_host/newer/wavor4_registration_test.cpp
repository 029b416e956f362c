// wavor4 linked with the stand-in host: the constructor alone registers,
// four services in their order with the manager's count given back, every
// type equal to its service's golden dump (and the kept tool types to
// theirs), every checked base inside an announced block, and every icon
// from the plug-in's own module.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "plugins/wavor4/wavor4.h"
#include "tests/plugin_host/newer/standin_test_api.h"
#include "tests/plugin_host/newer/wavor4_goldens.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;

namespace {

std::string dumpText()
{
    std::string text(quenlib_test_dump(nullptr, 0) + 1, '\0');
    quenlib_test_dump(&text[0], static_cast<unsigned int>(text.size()));
    text.pop_back();
    return text;
}

class Wavor4Registration : public ::testing::Test {
protected:
    void TearDown() override
    {
        quenlib_test_reset();
        pw::setBaseAllocHooks(nullptr, nullptr);
    }
};

TEST_F(Wavor4Registration, FourServicesInOrderEachEqualToItsGolden)
{
    int managerStart = quenlib_test_manager_refs();
    static char module;
    pw::moduleHandle = &module;
    pw::registerCtor(pw::pluginConstructor);
    EXPECT_EQ(dumpText(), "") << "registering the constructor registers nothing";
    ASSERT_EQ(quenlib_test_construct(), 1);
    EXPECT_EQ(quenlib_test_manager_refs(), managerStart);

    std::string dump = dumpText();
    if (const char* artifacts = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(artifacts) + "/wavor4.dump", std::ios::binary) << dump;
    std::vector<std::string> blocks = dumpBlocks(dump);
    std::vector<std::string> goldens = wavor4GoldenNames();
    ASSERT_EQ(blocks.size(), goldens.size()) << dump;
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], wavor4Golden(goldens[i].c_str())) << goldens[i];

    EXPECT_EQ(quenlib_test_unannounced_bases(), 0);
    EXPECT_GT(quenlib_test_announced_blocks(), 0);
    EXPECT_GT(quenlib_test_icons(), 0);
    EXPECT_EQ(quenlib_test_icons_not_from(&module), 0);
}

} // namespace
