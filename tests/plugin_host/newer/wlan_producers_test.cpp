// The window producers of wavor4 against the stand-in host: the one
// packets producer of a run opens the sniffed packets map's own window as
// "wlan-" "packs" with no interface id, and it ends with the library:
// released on FreeLibrary, only dropped when the process ends.
#include <gtest/gtest.h>

#include <string>

#include "plugins/wavor4/packets_producer.h"
#include "plugins/wavor4/wavor4.h"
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

class WlanProducers : public ::testing::Test {
protected:
    void SetUp() override
    {
        pw::registerCtor(pw::pluginConstructor);
        ASSERT_EQ(quenlib_test_construct(), 1);
    }
    void TearDown() override
    {
        pw::endPacketsProducer(false);
        quenlib_test_reset();
        pw::setBaseAllocHooks(nullptr, nullptr);
    }
};

TEST_F(WlanProducers, OnePacketsProducerOpensThePacketsMapsWindow)
{
    pw::IWindowProducer* producer = pw::packetsProducer();
    ASSERT_NE(producer, nullptr);
    EXPECT_EQ(pw::packetsProducer(), producer) << "every press uses the one producer";
    EXPECT_STREQ(producer->windowType().c_str(), "wlan-");
    EXPECT_STREQ(producer->windowSubtype().c_str(), "packs");
    EXPECT_EQ(producer->cast(pw::PRODUCER_OF_OBJECT), nullptr) << "it names no interface";
    EXPECT_EQ(producer->answersZero(), 0);
    EXPECT_EQ(producer->answersMinusOne(), -1);
    pw::openWindow(producer, nullptr);
    std::string dump = dumpText();
    EXPECT_NE(dump.find("window 1 window of map \"Sniffed Wireless Packets\"\n  opened by \"wlan-packs\"\n  shown\n"),
              std::string::npos)
        << dump;
}

TEST_F(WlanProducers, ThePacketsProducerIsReleasedAtUnloadAndDroppedAtTheEnd)
{
    pw::IWindowProducer* producer = pw::packetsProducer();
    producer->addRef(); // the host's reference
    pw::endPacketsProducer(false);
    EXPECT_EQ(producer->references(), 1) << "FreeLibrary: the plug-in's reference is released";
    EXPECT_NE(pw::packetsProducer(), nullptr);
    pw::IWindowProducer* second = pw::packetsProducer();
    pw::endPacketsProducer(true);
    EXPECT_EQ(second->references(), 1) << "process end: dropped, nothing released";
    second->release();
    producer->release();
}

} // namespace
