/*
 * Runs parseCommandLine over argument lists and compares the outcome, the refused argument and the
 * launch parameters with a table. Files and the hand-over are reached through two interfaces,
 * which the scene classes here implement, so no disk or other process is involved. Further cases
 * cover how often and when a hand-over is read, the length limit, the notice about a password
 * among the arguments, and the codes from reportCommandLine.
 */
#include "app/start/command_line.h"
#include "app/start/launch_params.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The files of the scene: "list.cdb" is a regular file, "folder" a folder;
// the full path of a file is its name under C:\work.
class SceneFiles : public IFileProbe {
public:
    // compare gives 0 for equal texts, so only the exact name "list.cdb" is a file.
    bool isRegularFile(const string& path) override { return path.compare("list.cdb") == 0; }
    string fullPath(const string& path) override { return string("C:\\work\\") + path; }
};

// A hand-over that brings address "h-addr" and login "h-login", counting reads.
class SceneHandOver : public IHandOverInput {
public:
    int reads = 0;
    nv::message readHandOver() override
    {
        ++reads;
        nv::message m;
        m.setString(PARAM_ADDRESS, string("h-addr"));
        m.setString(PARAM_LOGIN, string("h-login"));
        return m;
    }
};

// The parameters a row expects; a null text means that the field must be absent, not merely empty.
struct Expect {
    const char* address;
    const char* login;
    const char* password;
    const char* session;
    const char* addressList;
    const char* vinex;
    int secure;             // -1 absent
    const char* localFiles; // joined by ',' ; nullptr absent
};

// One command line and its result. A refusal checks only the argument; a start checks only the
// expected parameters.
struct Case {
    std::vector<std::string> arguments;
    CommandLine::Outcome outcome;
    const char* argument; // for the refusals
    Expect expect;
};

const char* const N = nullptr;

// Arguments are read from left to right, so "-h" wins over a fifth positional argument that comes
// later. "-" replaces the parameters but does not restart the count of positions: in "x - pw", x
// was the first, so pw becomes the login, while in "- p" the p is first and replaces the address
// from the hand-over. After "--" everything is a file name, even "--help", and a bare "--" still
// leaves an empty list behind. A "--vinex" without an address after it is ignored.
const Case CASES[] = {
    {{}, CommandLine::START, "", {N, N, N, N, N, N, -1, N}},
    {{"10.0.0.1", "admin", "pw"}, CommandLine::START, "", {"10.0.0.1", "admin", "pw", N, N, N, -1, N}},
    {{"a", "b", "c", "d"}, CommandLine::START, "", {"a", "b", "c", "d", N, N, -1, N}},
    {{"a", "b", "c", "d", "e"}, CommandLine::UNKNOWN_ARGUMENT, "e", {}},
    {{"--help"}, CommandLine::USAGE, "--help", {}},
    {{"a", "-?"}, CommandLine::USAGE, "-?", {}},
    {{"-h", "a", "b", "c", "d", "e"}, CommandLine::USAGE, "-h", {}},
    {{"--nosecure", "a"}, CommandLine::START, "", {"a", N, N, N, N, N, 0, N}},
    {{"a", "--vinex"}, CommandLine::START, "", {"a", N, N, N, N, N, -1, N}},
    {{"--vinex", "10.0.0.9", "00:0C:42:00:00:01"},
     CommandLine::START,
     "",
     {"00:0C:42:00:00:01", N, N, N, N, "10.0.0.9", -1, N}},
    // The Vinex address does not count as a positional argument.
    {{"a", "b", "c", "d", "--vinex", "v"}, CommandLine::START, "", {"a", "b", "c", "d", N, "v", -1, N}},
    {{"list.cdb", "10.0.0.1"}, CommandLine::START, "", {"10.0.0.1", N, N, N, "C:\\work\\list.cdb", N, -1, N}},
    // Only before the first positional argument, and only a regular file.
    {{"10.0.0.1", "list.cdb"}, CommandLine::START, "", {"10.0.0.1", "list.cdb", N, N, N, N, -1, N}},
    {{"folder", "x"}, CommandLine::START, "", {"folder", "x", N, N, N, N, -1, N}},
    {{"10.0.0.1", "--", "a.jg", "b.jg"}, CommandLine::START, "", {"10.0.0.1", N, N, N, N, N, -1, "a.jg,b.jg"}},
    {{"10.0.0.1", "--", "--help", "-"}, CommandLine::START, "", {"10.0.0.1", N, N, N, N, N, -1, "--help,-"}},
    {{"--"}, CommandLine::START, "", {N, N, N, N, N, N, -1, ""}},
    // "-" replaces everything before it; what follows still applies.
    {{"x", "--nosecure", "-"}, CommandLine::START, "", {"h-addr", "h-login", N, N, N, N, -1, N}},
    {{"-", "p"}, CommandLine::START, "", {"p", "h-login", N, N, N, N, -1, N}},
    {{"x", "-", "pw"}, CommandLine::START, "", {"h-addr", "pw", N, N, N, N, -1, N}},
    {{"x", "-", "--nosecure", "s2"}, CommandLine::START, "", {"h-addr", "s2", N, N, N, N, 0, N}},
};

std::string caseName(const Case& c)
{
    std::string name;
    for (const std::string& a : c.arguments)
        name += "[" + a + "]";
    return name;
}

// The absent case is tested with hasField, because a default text would hide the difference
// between a missing field and an empty one.
void expectString(const nv::message& m, uint32_t key, const char* expected, const std::string& name)
{
    if (!expected) {
        EXPECT_FALSE(m.hasField(key)) << name << " key " << std::hex << key;
        return;
    }
    string got = m.getString(key, string("<absent>"));
    EXPECT_EQ(std::string(got.c_str()), expected) << name << " key " << std::hex << key;
}

vector<string> toArguments(const std::vector<std::string>& in)
{
    vector<string> out;
    for (const std::string& a : in)
        out.push_back(string(a.c_str()));
    return out;
}

TEST(CommandLine, EveryRowAndOrderingRule)
{
    for (const Case& c : CASES) {
        const std::string name = caseName(c);
        SceneFiles files;
        SceneHandOver handOver;
        CommandLine result = parseCommandLine(toArguments(c.arguments), files, handOver);
        // A wrong outcome ends the whole test, since the parameters of that row would mean
        // nothing.
        ASSERT_EQ(result.outcome, c.outcome) << name;
        // Refusals stop here, so the zeros in their empty Expect are never compared.
        if (c.outcome != CommandLine::START) {
            EXPECT_STREQ(result.argument.c_str(), c.argument) << name;
            continue;
        }
        const nv::message& p = result.params;
        expectString(p, PARAM_ADDRESS, c.expect.address, name);
        expectString(p, PARAM_LOGIN, c.expect.login, name);
        expectString(p, PARAM_PASSWORD, c.expect.password, name);
        expectString(p, PARAM_SESSION, c.expect.session, name);
        expectString(p, PARAM_ADDRESS_LIST, c.expect.addressList, name);
        // The agent's address is nested in a message of its own, under the same key as the main
        // address.
        if (c.expect.vinex) {
            ASSERT_TRUE(p.hasField(PARAM_VINEX_ROUTE)) << name;
            nv::message route = p.getMessage(PARAM_VINEX_ROUTE, nv::message());
            EXPECT_STREQ(route.getString(PARAM_ADDRESS, string()).c_str(), c.expect.vinex) << name;
        } else {
            EXPECT_FALSE(p.hasField(PARAM_VINEX_ROUTE)) << name;
        }
        // The field has to be missing unless an option set it, so that the reader's default
        // applies. For a row with 0 the default is true, so a missing field fails there.
        if (c.expect.secure < 0)
            EXPECT_FALSE(p.hasBool(PARAM_SECURE)) << name;
        else
            EXPECT_EQ(p.getBool(PARAM_SECURE, true), c.expect.secure != 0) << name;
        if (c.expect.localFiles) {
            ASSERT_TRUE(p.hasArray(PARAM_LOCAL_FILES)) << name;
            std::string joined;
            vector<string> files2 = p.getStringArray(PARAM_LOCAL_FILES);
            for (uint32_t k = 0; k < files2.size(); ++k)
                joined += (k ? "," : "") + std::string(files2[k].c_str());
            EXPECT_EQ(joined, c.expect.localFiles) << name;
        } else {
            EXPECT_FALSE(p.hasArray(PARAM_LOCAL_FILES)) << name;
        }
    }
}

TEST(CommandLine, HandOverIsReadOncePerDash)
{
    SceneFiles files;
    SceneHandOver handOver;
    // Nothing is kept from the first read: each "-" asks again.
    parseCommandLine(toArguments({"-", "a", "-"}), files, handOver);
    EXPECT_EQ(handOver.reads, 2);
    SceneHandOver none;
    // Here "-" follows "--" and is a file name, so the hand-over must stay untouched.
    parseCommandLine(toArguments({"a", "--", "-"}), files, none);
    EXPECT_EQ(none.reads, 0);
}

// An argument longer than the limit is refused as a whole, before a hand-over
// is read; one at the limit is taken unchanged.
TEST(CommandLine, LongArgumentIsRefusedNotCut)
{
    SceneFiles files;
    SceneHandOver handOver;
    // The limit itself is still allowed; the case below adds a single byte to it.
    std::string atLimit(MAX_ARGUMENT_BYTES, 'p');
    CommandLine ok = parseCommandLine(toArguments({"a", "b", atLimit}), files, handOver);
    ASSERT_EQ(ok.outcome, CommandLine::START);
    EXPECT_EQ(ok.params.getString(PARAM_PASSWORD, string()).length(), MAX_ARGUMENT_BYTES);

    CommandLine refused = parseCommandLine(toArguments({"-", "a", atLimit + "p"}), files, handOver);
    EXPECT_EQ(refused.outcome, CommandLine::TOO_LONG);
    // The refusal names the argument by its position, counted from 1, and not by its text.
    EXPECT_STREQ(refused.argument.c_str(), "3");
    // "-" comes first in the list and yet nothing was read, so all lengths are checked before any
    // argument is acted on.
    EXPECT_EQ(handOver.reads, 0);
    EXPECT_EQ(reportCommandLine(refused), 1);
}

// Only a password taken from the arguments is one other programs could read:
// a hand-over replaces what came before it.
TEST(CommandLine, PasswordArgumentIsNoticed)
{
    // A password is the third positional argument. A list file in front does not count, so
    // "list.cdb a b" has only an address and a login, and what follows "--" is a file name.
    const struct {
        std::vector<std::string> arguments;
        bool seen;
    } cases[] = {
        {{"a", "b"}, false},
        {{"a", "b", "pw"}, true},
        {{"a", "b", "pw", "session"}, true},
        {{"-"}, false},
        {{"a", "b", "pw", "-"}, false},
        {{"-", "a", "b", "pw"}, true},
        {{"list.cdb", "a", "b"}, false},
        {{"a", "b", "--", "pw"}, false},
    };
    SceneFiles files;
    for (const auto& c : cases) {
        // Made anew for each row, while the file probe holds no state and is shared.
        SceneHandOver handOver;
        CommandLine result = parseCommandLine(toArguments(c.arguments), files, handOver);
        ASSERT_EQ(result.outcome, CommandLine::START);
        EXPECT_EQ(result.passwordOnCommandLine, c.seen) << ::testing::PrintToString(c.arguments);
    }
}

TEST(CommandLine, ExitCodes)
{
    CommandLine usage;
    usage.outcome = CommandLine::USAGE;
    EXPECT_EQ(reportCommandLine(usage), 0);
    CommandLine unknown;
    unknown.outcome = CommandLine::UNKNOWN_ARGUMENT;
    unknown.argument = "e";
    EXPECT_EQ(reportCommandLine(unknown), 1);
    CommandLine start;
    start.outcome = CommandLine::START;
    // -1 is no exit code: it tells the caller to go on and start. Usage ends with 0, because help
    // was asked for, and refusals end with 1.
    EXPECT_EQ(reportCommandLine(start), -1);
}

} // namespace
