// pathor2 and hyvo linked with the stand-in host: the constructor alone
// registers, the services arrive in their order with the manager's count
// given back, every service equals its hand-checked golden dump (slots,
// properties, enumerations and the conditions probed), icons name the
// plug-in's module, and the new-object functions fill their defaults.
#include <gtest/gtest.h>

#include <time.h>

#include <fstream>
#include <string>

#include "plugins/common/plugin_random.h"
#include "plugins/hyvo/hyvo.h"
#include "plugins/pathor2/pathor2.h"
#include "tests/plugin_host/newer/plugin_goldens.h"
#include "tests/plugin_host/newer/standin_test_api.h"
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

// One call: each call makes a new object and draws its random defaults.
std::string newObject(const char* title)
{
    std::string text(1 << 16, '\0');
    unsigned int length = quenlib_test_new_object(title, &text[0], static_cast<unsigned int>(text.size()));
    text.resize(length < text.size() ? length : text.size() - 1);
    return text;
}

// The value of one "caption=value" line of a new object's record.
std::string fieldOf(const std::string& record, const std::string& caption)
{
    size_t at = record.find(caption + "=");
    if (at == std::string::npos)
        return "missing";
    size_t start = at + caption.size() + 1;
    return record.substr(start, record.find('\n', start) - start);
}

void saveArtifact(const char* name, const std::string& text)
{
    if (const char* artifacts = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(artifacts) + "/" + name, std::ios::binary) << text;
}

void expectGoldens(const std::string& plugin, const std::string& dump, const std::vector<std::string>& names)
{
    std::vector<std::string> blocks = dumpBlocks(dump);
    ASSERT_EQ(blocks.size(), names.size()) << dump;
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], pluginGolden(plugin, names[i])) << names[i];
}

class RoutingPlugins : public ::testing::Test {
protected:
    void TearDown() override { quenlib_test_reset(); }
};

TEST_F(RoutingPlugins, Pathor2RegistersSevenServicesInOrderEachEqualToItsGolden)
{
    int managerStart = quenlib_test_manager_refs();
    static char module;
    pw::pathor2::moduleHandle = &module;
    pw::registerCtor(pw::pathor2::pluginConstructor);
    EXPECT_EQ(dumpText(), "") << "registering the constructor registers nothing";
    ASSERT_EQ(quenlib_test_construct(), 1);
    EXPECT_EQ(quenlib_test_manager_refs(), managerStart);

    std::string dump = dumpText();
    saveArtifact("pathor2.dump", dump);
    expectGoldens("pathor2", dump, pathor2GoldenNames());
    EXPECT_GT(quenlib_test_icons(), 0);
    EXPECT_EQ(quenlib_test_icons_not_from(&module), 0);
}

// A new RIP key is valid from UTC midnight of today (the time read around
// the call) until 0xFFFFFFFF, which its end shows as "forever".
TEST_F(RoutingPlugins, NewRipKeyIsValidFromTodayUntilForever)
{
    pw::registerCtor(pw::pathor2::pluginConstructor);
    ASSERT_EQ(quenlib_test_construct(), 1);
    for (int round = 0; round < 2; ++round) { // the second call uses the kept slots
        unsigned int before = static_cast<unsigned int>(time(nullptr));
        std::string record = newObject("RIP Key");
        unsigned int after = static_cast<unsigned int>(time(nullptr));
        std::string from = fieldOf(record, "Valid From");
        char low[32], high[32];
        snprintf(low, sizeof low, "%08x 00000000", before - before % 86400);
        snprintf(high, sizeof high, "%08x 00000000", after - after % 86400);
        EXPECT_TRUE(from == low || from == high) << record;
        EXPECT_EQ(fieldOf(record, "Valid Until"), "ffffffff 00000000") << record;
    }
    EXPECT_NE(dumpText().find("shows{ffffffff/0=\"forever\" 01e13380/3723=\"jan/01/1971 01:02:03\"}"),
              std::string::npos);
}

// The system runtime's generator, written out here: the expectation of a
// seeded run, independent of the plug-ins' seam.
class RuntimeRand {
public:
    explicit RuntimeRand(unsigned int seed) : state(seed) {}
    int next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }

private:
    unsigned int state;
};

std::string expectedMac(RuntimeRand& rand)
{
    char text[32];
    int b[5];
    for (int& v : b)
        v = rand.next() * 256 / 32768;
    snprintf(text, sizeof text, "[6] 02:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4]);
    return text;
}

TEST_F(RoutingPlugins, HyvoRegistersItsServiceEqualToItsGolden)
{
    int managerStart = quenlib_test_manager_refs();
    static char module;
    pw::hyvo::moduleHandle = &module;
    pw::registerCtor(pw::hyvo::pluginConstructor);
    EXPECT_EQ(dumpText(), "");
    ASSERT_EQ(quenlib_test_construct(), 1);
    EXPECT_EQ(quenlib_test_manager_refs(), managerStart);
    std::string dump = dumpText();
    saveArtifact("hyvo.dump", dump);
    expectGoldens("hyvo", dump, hyvoGoldenNames());
    EXPECT_EQ(quenlib_test_icons_not_from(&module), 0);
}

// New interfaces get locally administered addresses from the seeded
// sequence: a machine interface two different ones, a virtual Ethernet
// interface one; the host's empty fields are sized to six bytes first.
TEST_F(RoutingPlugins, NewInterfacesGetRandomMacsFromTheSeededSequence)
{
    pw::registerCtor(pw::hyvo::pluginConstructor);
    ASSERT_EQ(quenlib_test_construct(), 1);
    quenlib_test_seed(4242);
    RuntimeRand rand(4242);
    std::string machine = newObject("Hyvo Interface");
    std::string first = expectedMac(rand), second = expectedMac(rand);
    EXPECT_EQ(fieldOf(machine, "VM MAC Address"), first) << machine;
    EXPECT_EQ(fieldOf(machine, "Dynamic MAC Address"), second) << machine;
    EXPECT_NE(first, second);
    std::string ethernet = newObject("Interface");
    EXPECT_EQ(fieldOf(ethernet, "MAC Address"), expectedMac(rand)) << ethernet;
    // The kept slots serve the next object.
    EXPECT_EQ(fieldOf(newObject("Hyvo Interface"), "VM MAC Address"), expectedMac(rand));
}

TEST(RandomMac, SizesTheFieldToSixBytesWhateverItHeld)
{
    for (unsigned int held : {0u, 3u, 6u, 9u}) {
        pw::pluginSrand(7);
        RuntimeRand rand(7);
        pw::vector<unsigned char> field(held, 0xEE);
        pw::hyvo::randomMac(field);
        ASSERT_EQ(field.size(), 6u) << held;
        EXPECT_EQ(field[0], 0x02);
        for (unsigned int i = 1; i < 6; ++i)
            EXPECT_EQ(field[i], rand.next() * 256 / 32768) << held << " byte " << i;
    }
}

} // namespace
