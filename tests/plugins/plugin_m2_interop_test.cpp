// Records cross between the plug-in library and the program's own message
// code as "M2" bytes: random records of every kind, written by one side and
// read by the other, come out equal to the same fields set on that side.
#include <gtest/gtest.h>

#include <random>

#include "foundation/message.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;

namespace {

template <class T> using ProgramVec = vector<T>;

std::string randomBytes(std::mt19937& rng, size_t most)
{
    std::string s(rng() % (most + 1), '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Up to 20 fields of random kinds, numbers and lengths (both sides of the
// 255/256 boundary), keys drawn from a small set so that later fields of
// one key replace earlier ones.
std::vector<M2CaseField> randomFields(std::mt19937& rng)
{
    static const uint32_t KINDS[] = {0x00000000u, 0x08000000u, 0x10000000u, 0x18000000u, 0x20000000u,
                                     0x28000000u, 0x30000000u, 0x80000000u, 0x88000000u, 0x90000000u,
                                     0x98000000u, 0xA0000000u, 0xA8000000u, 0xB0000000u};
    std::vector<M2CaseField> fields(rng() % 21);
    for (M2CaseField& f : fields) {
        uint32_t ns = (rng() % 4 == 0) ? 0xFE0000u : (rng() % 3 == 0) ? 0xFF0000u : 0;
        f.key = KINDS[rng() % 14] | ns | (rng() % 8);
        size_t count = f.isArray() ? rng() % 6 : 1;
        for (size_t i = 0; i < count; ++i) {
            M2CaseField::Element e;
            switch (f.kind()) {
            case 0x00000000u: e.number = rng() % 2; break;
            case 0x08000000u: e.number = rng() % 3 == 0 ? rng() % 300 : rng(); break;
            case 0x10000000u: e.number = (uint64_t(rng()) << 32) | rng(); break;
            case 0x18000000u: e.bytes = randomBytes(rng, 0) + std::string(16, static_cast<char>(rng())); break;
            case 0x28000000u: e.bytes = "M2"; break;
            default: e.bytes = randomBytes(rng, rng() % 4 == 0 ? 300 : 20); break;
            }
            f.elements.push_back(e);
        }
    }
    return fields;
}

nv::message programRecord(const std::vector<M2CaseField>& fields)
{
    nv::message m;
    setM2CaseFields<nv::message, string, nv::byte_vector, ProgramVec, nv::addr6>(m, fields);
    return m;
}

TEST(PluginM2Interop, RandomRecordsCrossBothWays)
{
    std::mt19937 rng(44);
    for (int round = 0; round < 300; ++round) {
        std::vector<M2CaseField> fields = randomFields(rng);
        pw::nv::message ours = pluginRecord(fields);
        nv::message theirs = programRecord(fields);

        std::string fromUs = flatOf(ours);
        nv::message readByProgram;
        ASSERT_TRUE(readByProgram.unflatten(reinterpret_cast<const unsigned char*>(fromUs.data()), fromUs.size()));
        EXPECT_TRUE(readByProgram.equals(theirs)) << "round " << round;

        nv::byte_vector fromProgram = theirs.flatten();
        pw::nv::message readByUs;
        ASSERT_TRUE(readByUs.unflatten(fromProgram.data(), fromProgram.size()));
        EXPECT_TRUE(readByUs.equals(ours)) << "round " << round << "\n" << dumpOf(readByUs) << dumpOf(ours);
        EXPECT_EQ(fromUs.size() <= ours.flattenSize(), true);
    }
}

// The pass-through mark (key bit 25) is kept in the key by both readers:
// neither stores such fields apart, so they cross as ordinary fields.
TEST(PluginM2Interop, PassThroughMarkIsPartOfTheKeyOnBothSides)
{
    std::vector<M2CaseField> fields = parseM2CaseFields({"0a000005=300", "22000001=6162"}, 0);
    std::string flat = flatOf(pluginRecord(fields));
    nv::message program;
    ASSERT_TRUE(program.unflatten(reinterpret_cast<const unsigned char*>(flat.data()), flat.size()));
    EXPECT_EQ(program.getU32(0x0A000005, 0), 300u);
    EXPECT_TRUE(program.hasField(0x22000001));
}

} // namespace
