// The login information merged into the launch parameters, and the minimum
// client version.
#include "app/start/launch_params.h"
#include "app/login/login_reply.h"

#include <gtest/gtest.h>

namespace {

// The outcome is read back from params alone: fields set beforehand must keep their values, and
// program fields that were unset must stay absent.
TEST(LoginReply, DeviceFieldsMergeButNeverTheProgramsOwn)
{
    nv::message params;
    params.setString(PARAM_ADDRESS, string("10.0.0.1"));
    params.setString(PARAM_LOGIN, string("admin"));
    vector<string> files;
    files.add(string("mine.jg"));
    params.setStringArray(PARAM_LOCAL_FILES, files);

    // These two must come through, so a merge that copied nothing would fail as well.
    nv::message reply;
    reply.setString(0x20000018, string("dark"));
    reply.setU32(0x0800000B, 0x4000);
    // A hostile device tries the program's fields of every kind.
    reply.setString(PARAM_ADDRESS, string("evil.example"));
    reply.setString(PARAM_ADDRESS_LIST, string("C:\\elsewhere.cdb"));
    // One entry, like the list already in params, so the size check alone could not tell a
    // replaced list; the comparison with "mine.jg" does.
    reply.setStringArray(PARAM_LOCAL_FILES, vector<string>(1, string("..\\x.jg")));
    reply.setBool(PARAM_SESSION_LOST, true);
    reply.setU32(PARAM_WINDOW_LEFT, 5);
    reply.setMessage(PARAM_CONNECTION, nv::message().flatten());
    reply.setRaw(PARAM_SKIN, nv::byte_vector(3, 1));
    reply.setBool(0x000003FF, true); // 1023: not the program's

    mergeLoginReply(params, reply);
    EXPECT_EQ("dark", std::string(params.getString(0x20000018, string()).c_str()));
    EXPECT_EQ(0x4000u, params.getU32(0x0800000B, 0));
    EXPECT_EQ("10.0.0.1", std::string(params.getString(PARAM_ADDRESS, string()).c_str()));
    EXPECT_EQ("admin", std::string(params.getString(PARAM_LOGIN, string()).c_str()));
    // ASSERT ends the test here on a wrong size, so index 0 below is not read from an empty array.
    ASSERT_EQ(1u, params.stringArraySize(PARAM_LOCAL_FILES));
    EXPECT_EQ("mine.jg", std::string(params.stringArray(PARAM_LOCAL_FILES)[0].c_str()));
    // None of these was set in params, so presence is checked instead of a value.
    for (uint32_t key : {uint32_t(PARAM_ADDRESS_LIST), uint32_t(PARAM_SESSION_LOST), uint32_t(PARAM_WINDOW_LEFT),
                         uint32_t(PARAM_CONNECTION), uint32_t(PARAM_SKIN)})
        EXPECT_FALSE(params.hasField(key)) << std::hex << key;
    EXPECT_TRUE(params.getBool(0x000003FF, false));
}

TEST(LoginReply, MinimumClientVersion)
{
    // The rows bracket a boundary at 3.41: 3.41 and 3.41rc1 expect false, 3.41.1 and 3.42 true. A
    // missing, empty or unparsable version must not demand a newer program.
    struct Case {
        const char* version; // null: no field
        bool newer;
    } cases[] = {{nullptr, false}, {"", false},      {"3.41", false}, {"3.40", false}, {"3.41rc1", false},
                 {"3.42", true},   {"3.41.1", true}, {"4.0", true},   {"junk", false}};
    for (const Case& c : cases) {
        nv::message reply;
        // Skipping the call keeps an absent field distinct from an empty string.
        if (c.version)
            reply.setString(0x20000016, string(c.version));
        EXPECT_EQ(c.newer, needsNewerProgram(reply)) << (c.version ? c.version : "none");
    }
}

} // namespace
