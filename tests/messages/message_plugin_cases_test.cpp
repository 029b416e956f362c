// The program's reader and writer against the "M2" cases that the plug-in
// library's tests read too (tests/data/plugin_m2_cases.txt): both readers
// give the same fields for every case, in either writer's order and in the
// older form, and refuse the same bytes.
#include <gtest/gtest.h>

#include "foundation/message.h"
#include "tests/support/case_file.h"
#include "tests/support/m2_case_fields.h"

namespace {

template <class T> using Vec = vector<T>;

nv::message expectedOf(const CaseLine& c)
{
    nv::message m;
    setM2CaseFields<nv::message, string, nv::byte_vector, Vec, nv::addr6>(m, parseM2CaseFields(c.args, 1));
    return m;
}

TEST(PluginM2Cases, ProgramReadsEveryCase)
{
    std::vector<CaseLine> cases = loadCaseFile(ZV_TEST_DATA_DIR "/plugin_m2_cases.txt");
    ASSERT_GE(cases.size(), 30u / caseStride());
    for (const CaseLine& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        std::string bytes = m2CaseBytes(c.args.at(0));
        nv::message read;
        bool ok = read.unflatten(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        if (c.op == "refuse") {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        nv::message expected = expectedOf(c);
        EXPECT_TRUE(read.equals(expected));
        if (c.op == "program_writes") {
            nv::byte_vector flat = expected.flatten();
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(flat.data()), flat.size()), bytes);
        }
    }
}

} // namespace
