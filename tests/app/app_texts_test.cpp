// Version numbers, session file paths, path files and error texts.
#include "app/login/error_description.h"
#include "app/addressbook/address_book_entry.h"
#include "app/loader/managed_entry.h"
#include "app/loader/path_file.h"
#include "app/loader/neighbour_pick.h"
#include "app/loader/session_file_path.h"
#include "app/loader/text_functions.h"
#include "app/start/launch_params.h"
#include "app/start/version.h"
#include "foundation/ip6_address.h"
#include "net/discovery/neighbour.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// A version text and its packed number; 0 stands for a text that is refused.
struct VersionCase {
    const char* text;
    uint32_t number;
};

const VersionCase VERSIONS[] = {
    {"3.41", 0x03296600},
    {"6.40.5", 0x06286605},
    {"7.1beta3", 0x07016203},
    {"6.40rc1", 0x06286301},
    {"3.41test", 0x03296680},
    {"7.1alpha2", 0x07016102},
    {"7.1final", 0x07016600},
    {"7.1.2test", 0x07016682},
    {"0.0", 0x00006600},
    {"255.255.255", 0xFFFF66FF},
    // Malformed.
    {"", 0},
    {"3", 0},
    {"3.", 0},
    {".5", 0},
    {"3.41x", 0},
    {"3.41.", 0},
    {"6.48.6rc1", 0},
    {"3.41test2", 0},
    {"7.1beta", 0x07016200},
    {"7.1beta3x", 0},
    {"7.1 ", 0},
    // Components beyond their field give 0 instead of wrapping.
    {"256.1", 0},
    {"1.256", 0},
    {"1.2.256", 0},
    {"1.2.128test", 0},
    {"1.2.127test", 0x010266FF},
    {"1.2rc256", 0},
    {"4294967297.1", 0},
};

TEST(Version, Numbers)
{
    // The text is printed in quotes so that an empty one or a trailing blank shows in a failure.
    for (const VersionCase& c : VERSIONS)
        EXPECT_EQ(parseVersion(textref(c.text)), c.number) << '"' << c.text << '"';
}

TEST(Version, StagesOrderReleases)
{
    // Packed numbers compare as plain integers, because the stage byte stands above the last
    // number: 7.1alpha9 is 07016109 and stays below 7.1beta3, 07016203. Checking neighbours is
    // enough, since the order carries over from pair to pair. A new entry has to go in at its
    // place.
    const char* ascending[] = {"7.1alpha9", "7.1beta3", "7.1rc1", "7.1", "7.1.2", "7.2beta1", "8.0"};
    for (size_t k = 1; k < sizeof ascending / sizeof ascending[0]; ++k)
        EXPECT_LT(parseVersion(textref(ascending[k - 1])), parseVersion(textref(ascending[k])))
            << ascending[k - 1] << " < " << ascending[k];
    // "final" is another spelling of a plain release, with the same stage byte, so neither counts
    // as newer.
    EXPECT_EQ(parseVersion(textref("7.1")), parseVersion(textref("7.1final")));
}

// The session text of an address, the address itself and the file path that follows from both; an
// empty path means no file.
struct SessionCase {
    const char* session;
    const char* address;
    const char* path;
};

// "<own>" names the file after the address and so needs one. A text with a slash or backslash is
// taken as a path and gets only the ending. Any other name goes under the given folder. A colon in
// a name can become '%', as in fe80%%1, while characters such as '|', '?' and '*', control bytes
// and bytes beyond ASCII become '.'. This works byte by byte: the two UTF-8 bytes of an accented
// letter give two dots, and the ending adds a third.
const SessionCase SESSIONS[] = {
    {"<own>", "fe80::1", "S:\\s\\fe80%%1.sxf"},
    {"<own>", "10.0.0.1", "S:\\s\\10.0.0.1.sxf"},
    {"<none>", "10.0.0.1", ""},
    {"<own>", "", ""},
    {"", "10.0.0.1", ""},
    {"C:\\work\\lab", "x", "C:\\work\\lab.sxf"},
    {"C:lab", "x", "S:\\s\\C:lab.sxf"},
    {"a|b?c", "x", "S:\\s\\a.b.c.sxf"},
    {"q\"*<>", "x", "S:\\s\\q.....sxf"},
    {"ab:c", "x", "S:\\s\\ab%c.sxf"},
    {"d:", "x", "S:\\s\\d%.sxf"},
    {"lab/one", "x", "lab/one.sxf"},
    {"tab\there\x01", "x", "S:\\s\\tab.here..sxf"},
    {"caf\xC3\xA9", "x", "S:\\s\\caf...sxf"},
};

TEST(SessionFilePath, CleaningRules)
{
    for (const SessionCase& c : SESSIONS) {
        // The address is "x" wherever the session text alone decides, so an x in such a path would
        // show that the address was used by mistake.
        string path = sessionFilePath(string("S:\\s"), string(c.session), string(c.address));
        EXPECT_STREQ(path.c_str(), c.path) << '"' << c.session << "\" at " << c.address;
    }
}

TEST(SessionFilePath, NameOfAChosenFile)
{
    // The folder is compared without case, but the name keeps the case of the chosen path: Lab.SXF
    // gives Lab. The match has to end at a separator. With an empty folder nothing is taken from
    // the front, and only the ending goes.
    const struct {
        const char* folder;
        const char* chosen;
        const char* name;
    } cases[] = {
        {"C:\\s", "C:\\s\\lab.sxf", "lab"},
        {"C:\\s", "c:\\S\\Lab.SXF", "Lab"},           // folders compare without case
        {"C:\\s\\", "C:\\s\\lab.sxf", "lab"},         // a folder given with its separator
        {"C:\\s", "C:\\s\\sub\\lab.sxf", "sub\\lab"}, // below it: the rest of the path
        {"C:\\s", "C:\\s2\\lab.sxf", "C:\\s2\\lab"},  // a longer folder name is elsewhere
        {"C:\\s", "D:\\other\\lab.sxf", "D:\\other\\lab"},
        {"C:\\s", "C:\\s\\notes.txt", "notes.txt"}, // only ".sxf" goes
        {"C:\\s", "C:\\s\\.sxf", ""},
        {"", "C:\\lab.sxf", "C:\\lab"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.name, sessionNameOfChoice(string(c.folder), string(c.chosen)).c_str()) << c.chosen;
}

// Bytes of a path file and the line expected from them; a null line means that only the length is
// checked.
struct LineCase {
    // A std::string, because one case holds a null byte, which a plain C string could not carry
    // past its end.
    std::string bytes;
    const char* line;
};

TEST(PathFile, FirstLineTrimmed)
{
    // Only the first line counts, even when it is blank: a leading newline gives an empty text,
    // not the second line. A null byte ends the line too, and blanks inside a path stay. The
    // six-byte case needs its explicit length, or the constructor would stop at the null. The case
    // of 300 characters tests the cut only while PATH_FILE_LINE_MAX is below 300.
    const LineCase cases[] = {
        {"  C:\\lists\\a.cdb \r\n", "C:\\lists\\a.cdb"},
        {"C:\\a.cdb\nC:\\b.cdb\n", "C:\\a.cdb"},
        {"\tC:\\x y\\a.cdb\t", "C:\\x y\\a.cdb"},
        {"", ""},
        {"   \r\n", ""},
        {"\nC:\\second", ""},
        {std::string("C:\\a\0b", 6), "C:\\a"},
        {std::string(300, 'x'), nullptr},
    };
    for (const LineCase& c : cases) {
        // The length goes along with the bytes, as the function cannot rely on a terminator to
        // find the end of a file's content.
        string line = firstPathLine(c.bytes.data(), (uint32_t)c.bytes.size());
        if (c.line)
            EXPECT_STREQ(line.c_str(), c.line) << '"' << c.bytes << '"';
        else
            EXPECT_EQ(line.length(), PATH_FILE_LINE_MAX);
    }
}

TEST(PathFile, ReadsOnlyTheFirstLineOfAFile)
{
    const std::string file = ::testing::TempDir() + "zv_path_file_test";
    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("  C:\\lists\\a.cdb \r\nC:\\other.cdb\r\n", f);
    fclose(f);
    EXPECT_STREQ(readPathFile(string(file.c_str())).c_str(), "C:\\lists\\a.cdb");
    remove(file.c_str());
    // A missing file reads like a blank first line, so a caller cannot tell the two apart from the
    // result.
    EXPECT_TRUE(readPathFile(string(file.c_str())).empty());
}

// An error code and the text shown for it when the device sends none.
struct DescriptionCase {
    uint32_t code;
    const char* text;
};

TEST(ErrorDescription, CodeTableAndDeviceText)
{
    // Several codes share one text, and a code without a text of its own, 0 included, falls back
    // to "action failed".
    const DescriptionCase table[] = {
        {0xFE0002, "feature is not implemented"},
        {0xFE0003, "feature is not implemented"},
        {0xFE0004, "object doesn't exist"},
        {0xFE000B, "object doesn't exist"},
        {0xFE0007, "object already exists"},
        {0xFE0009, "not permitted"},
        {0xFE000C, "busy"},
        {0xFE000D, "timeout"},
        {0xFE0001, "action failed"},
        {0xFE0006, "action failed"},
        {0, "action failed"},
        {0xFFFFFFFF, "action failed"},
    };
    for (const DescriptionCase& c : table) {
        EXPECT_STREQ(getErrorDescription(c.code, string()).c_str(), c.text) << std::hex << c.code;
        // A text from the device wins over the table for every row, even where the code has a text
        // of its own.
        EXPECT_STREQ(getErrorDescription(c.code, string("device says no")).c_str(), "device says no");
    }
}

// Builds a device reply. A null text leaves the field out, which is how a case reaches the table
// of codes.
nv::message reply(uint32_t status, uint32_t code, const char* text)
{
    nv::message m;
    // These keys are joined with the type of their value by hand, unlike the PARAM_ and ENTRY_
    // keys further down, which are passed as they are.
    m.setU32(SYS_STATUS | nv::FIELD_U32, status);
    m.setU32(SYS_ERRNO | nv::FIELD_U32, code);
    if (text)
        m.setString(SYS_ERRSTR | nv::FIELD_STRING, string(text));
    return m;
}

TEST(ErrorDescription, ReplyText)
{
    // The result is the action, " - ", the description and a number in brackets. The numbers agree
    // with the low twelve bits of the code in decimal: 0xFE000D gives 13, and 0x123456 gives
    // 0x456, which is 1110.
    EXPECT_STREQ(errorReplyText(string("Could not Redo"), reply(STATUS_ERROR, 0xFE0009, nullptr)).c_str(),
                 "Could not Redo - not permitted (9)");
    EXPECT_STREQ(errorReplyText(string("Could not Undo"), reply(STATUS_ERROR, 0xFE000D, nullptr)).c_str(),
                 "Could not Undo - timeout (13)");
    EXPECT_STREQ(errorReplyText(string("Could not Set"), reply(STATUS_ERROR, 0xFE0009, "in use")).c_str(),
                 "Could not Set - in use (9)");
    EXPECT_STREQ(errorReplyText(string("x"), reply(STATUS_ERROR, 0x123456, nullptr)).c_str(),
                 "x - action failed (1110)");
    // The status alone decides whether there is an error: an OK reply gives no text although it
    // carries a code and a message.
    EXPECT_TRUE(errorReplyText(string("x"), reply(STATUS_OK, 0xFE0009, "text")).empty());
    // A reply without a status is not an error either.
    EXPECT_TRUE(errorReplyText(string("x"), nv::message()).empty());
}

TEST(ErrorDescription, LongTextIsCut)
{
    // Has to be longer than ERROR_TEXT_MAX leaves after the action, or nothing would be cut.
    std::string longText(600, 'e');
    string text = errorReplyText(string("Could not Set"), reply(STATUS_ERROR, 0xFE0009, longText.c_str()));
    ASSERT_EQ(text.length(), ERROR_TEXT_MAX);
    // The cut takes the end of the text, so the 16 characters that say what failed survive.
    EXPECT_EQ(std::string(text.c_str(), 16), "Could not Set - ");
    // A text that just fits is kept whole, code included.
    std::string fits(ERROR_TEXT_MAX - strlen("x -  (9)"), 'f');
    string whole = errorReplyText(string("x"), reply(STATUS_ERROR, 0xFE0009, fits.c_str()));
    EXPECT_EQ(whole.length(), ERROR_TEXT_MAX);
    EXPECT_EQ(std::string(whole.c_str()).substr(whole.length() - 4), " (9)");
}

TEST(TextFunctions, JoinOrderEndsAndPrefixes)
{
    vector<string> parts;
    EXPECT_STREQ(joinTexts(parts, ", ").c_str(), "");
    parts.push_back(string("a"));
    EXPECT_STREQ(joinTexts(parts, ", ").c_str(), "a");
    // An empty part still gets its separators, so the number of parts can be seen in the joined
    // text.
    parts.push_back(string(""));
    parts.push_back(string("c"));
    EXPECT_STREQ(joinTexts(parts, ", ").c_str(), "a, , c");

    // Only the sign of the result is fixed, so the size of the difference is free to change.
    struct Order {
        const char* a;
        const char* b;
        int sign;
    };
    // Texts are ordered by byte value and with case: "B" (0x42) comes before "a" (0x61). The byte
    // 0xC3 has to sort after "z", which fails if characters are compared as signed, where it is
    // negative.
    const Order orders[] = {{"", "", 0},    {"a", "a", 0},  {"a", "b", -1},
                            {"ab", "a", 1}, {"B", "a", -1}, {"\xC3", "z", 1}};
    for (const Order& o : orders) {
        int got = orderTexts(string(o.a), string(o.b));
        EXPECT_EQ((got > 0) - (got < 0), o.sign) << o.a << " vs " << o.b;
    }

    EXPECT_TRUE(endsWithNoCase(string("LIST.CDB"), ".cdb"));
    EXPECT_TRUE(endsWithNoCase(string("a.sxf"), ".SXF"));
    // The text is shorter than the ending, so the length must be checked before any comparison
    // from the back.
    EXPECT_FALSE(endsWithNoCase(string("sxf"), ".sxf"));
    EXPECT_TRUE(endsWithNoCase(string("x"), ""));

    string text("--vinex=10.0.0.9");
    // Unlike endsWithNoCase, this one respects case. It changes the text in place, and only on a
    // match, so a failed try must leave it whole for the next option to be tested.
    EXPECT_FALSE(removePrefix(text, "--VINEX="));
    EXPECT_STREQ(text.c_str(), "--vinex=10.0.0.9");
    EXPECT_TRUE(removePrefix(text, "--vinex="));
    EXPECT_STREQ(text.c_str(), "10.0.0.9");
    EXPECT_TRUE(removePrefix(text, "10.0.0.9"));
    EXPECT_STREQ(text.c_str(), "");
}

} // namespace

namespace {

// A neighbour row as the discovery makes it; a null address leaves it out.
nv::message neighbourRow(const char* address, uint32_t interfaceIndex, bool kvio)
{
    nv::message row;
    const unsigned char mac[6] = {0x00, 0x0C, 0x42, 0x1A, 0x2B, 0xFE};
    // The same six bytes appear in the cases as 00:0C:42:1A:2B:FE, with two upper-case digits for
    // each byte.
    row.setRaw(NEIGHBOUR_MAC, nv::byte_vector(mac, mac + 6));
    if (address) {
        Ip6Address ip;
        // EXPECT and not ASSERT, because a fatal check needs a function that returns void.
        EXPECT_TRUE(ip.parse(address, (uint32_t)strlen(address))) << address;
        nv::addr6 bytes;
        memcpy(bytes.bytes, ip.bytes, 16);
        row.setAddr6(NEIGHBOUR_ADDRESS, bytes);
    }
    row.setU32(NEIGHBOUR_INTERFACE, interfaceIndex);
    row.setBool(NEIGHBOUR_PRESENCE, kvio);
    row.setString(NEIGHBOUR_IDENTITY, string("core-1"));
    return row;
}

// A Kvio neighbour opens in the browser: its address behind this scheme.
const std::string BROWSER = "http://";

} // namespace

TEST(NeighbourPick, ConnectToFollowsTheColumnAndTheAddress)
{
    // A MAC address stands in whenever there is no usable address or the first column was picked.
    // Kvio with an address is decided before the column. IPv6 addresses go in brackets with the
    // interface index after '%', global ones too, while dotted and browser addresses carry no
    // index.
    const struct {
        const char* address;
        uint32_t interfaceIndex;
        bool kvio;
        bool firstColumn;
        std::string connectTo;
    } cases[] = {
        {nullptr, 0, false, false, "00:0C:42:1A:2B:FE"},          // only a MAC address
        {"::ffff:10.0.0.9", 0, false, true, "00:0C:42:1A:2B:FE"}, // the MAC column picked
        {"::ffff:10.0.0.9", 0, false, false, "10.0.0.9"},         // IPv4-mapped: dotted
        {"fe80::20c:42ff:fe1a:2bfe", 7, false, false, "[fe80::20c:42ff:fe1a:2bfe%7]"},
        {"2001:db8::5", 3, false, false, "[2001:db8::5%3]"},
        {"::", 7, false, false, "00:0C:42:1A:2B:FE"}, // unspecified: layer 2
        {"::ffff:0.0.0.0", 0, false, false, "00:0C:42:1A:2B:FE"},
        {"::ffff:10.0.0.9", 0, true, true, BROWSER + "10.0.0.9/"}, // Kvio, whichever column
        {"fe80::1", 7, true, false, BROWSER + "[fe80::1]/"},
        {nullptr, 0, true, false, "00:0C:42:1A:2B:FE"}, // Kvio without an address
    };
    for (const auto& c : cases) {
        const NeighbourPick pick = pickNeighbour(neighbourRow(c.address, c.interfaceIndex, c.kvio), c.firstColumn);
        // One side is a std::string, so the texts are compared and not the pointers.
        EXPECT_EQ(c.connectTo, pick.connectTo.c_str())
            << (c.address ? c.address : "none") << " kvio " << c.kvio << " first " << c.firstColumn;
        EXPECT_STREQ("core-1", pick.note.c_str());
    }

    // Behind a Vinex agent: the MAC address, whatever else the row holds.
    nv::message vinex;
    // These rows have keys of their own, so neighbourRow cannot build them.
    const unsigned char mac[6] = {0x4C, 0x5E, 0x0C, 0x00, 0x00, 0x01};
    vinex.setRaw(VINEX_NEIGHBOUR_MAC, nv::byte_vector(mac, mac + 6));
    vinex.setString(VINEX_NEIGHBOUR_IDENTITY, string("edge"));
    vinex.setBool(VINEX_NEIGHBOUR_ACTIVE, true);
    const NeighbourPick pick = pickVinexNeighbour(vinex);
    EXPECT_STREQ("4C:5E:0C:00:00:01", pick.connectTo.c_str());
    EXPECT_STREQ("edge", pick.note.c_str());
}

namespace {

// A saved address as the address book holds it. A null password or session leaves its field out,
// which differs from an empty text; the user, note, group and agent are the same in every entry.
nv::message savedEntry(const char* address, const char* password, bool keep, bool noSave, const char* session)
{
    nv::message e;
    e.setString(ENTRY_ADDRESS, string(address));
    e.setString(ENTRY_USER, string("admin"));
    if (password)
        e.setString(ENTRY_PASSWORD, string(password));
    e.setBool(ENTRY_KEEP_PASSWORD, keep);
    e.setBool(ENTRY_NO_SESSION_SAVE, noSave);
    if (session)
        e.setString(ENTRY_SESSION, string(session));
    e.setString(ENTRY_NOTE, string("rack 4"));
    e.setString(ENTRY_GROUP, string("lab"));
    e.setString(ENTRY_AGENT, string("10.0.0.254"));
    return e;
}

} // namespace

// A picked saved address gives the form its password only when the entry
// keeps it, its agent only where the form may take one, and "Autosave
// Session" as the opposite of "Don't Save Session".
TEST(ManagedEntry, PickFillsTheForm)
{
    const struct {
        const char* password;
        bool keep;
        bool noSave;
        bool agentField;
        const char* formPassword;
        const char* agent;
    } cases[] = {
        {"pw", true, false, false, "pw", ""},
        {"pw", false, false, false, "", ""}, // a password left in an entry that does not keep it
        {nullptr, true, true, true, "", "10.0.0.254"},
        {"pw", true, true, true, "pw", "10.0.0.254"},
    };
    for (const auto& c : cases) {
        const ManagedPick pick =
            pickManagedEntry(savedEntry("10.0.0.1", c.password, c.keep, c.noSave, "<own>"), c.agentField);
        EXPECT_STREQ("10.0.0.1", pick.connectTo.c_str());
        EXPECT_STREQ("admin", pick.login.c_str());
        EXPECT_STREQ("rack 4", pick.note.c_str());
        EXPECT_STREQ("lab", pick.group.c_str());
        EXPECT_STREQ("<own>", pick.session.c_str());
        EXPECT_STREQ(c.formPassword, pick.password.c_str()) << c.keep;
        // The flag is passed on as saved, even where the entry keeps a password but has none.
        EXPECT_EQ(c.keep, pick.keepPassword);
        EXPECT_EQ(!c.noSave, pick.autosave);
        EXPECT_EQ(c.agentField, pick.setsAgent);
        EXPECT_STREQ(c.agent, pick.agent.c_str());
    }
}

// The launch parameters of a saved address: its session file as the
// session text names it, the no-save flag, and nothing of the other
// parameters lost.
TEST(ManagedEntry, ParamsFromEntry)
{
    const struct {
        const char* address;
        const char* session;
        bool noSave;
        const char* sessionPath;
    } cases[] = {
        {"10.0.0.1", "<own>", false, "C:\\s\\10.0.0.1.sxf"},
        {"fe80::1", "<own>", true, "C:\\s\\fe80%%1.sxf"},
        {"10.0.0.1", "<none>", false, ""},
        {"10.0.0.1", "east", false, "C:\\s\\east.sxf"},
        {"10.0.0.1", nullptr, false, ""}, // no session text: no file
    };
    for (const auto& c : cases) {
        nv::message params;
        // Both values are there beforehand: the reconnect flag has to survive, and the old
        // password has to give way.
        params.setBool(PARAM_AUTO_RECONNECT, true);
        params.setString(PARAM_PASSWORD, string("old"));
        paramsFromEntry(savedEntry(c.address, "pw", true, c.noSave, c.session), string("C:\\s"), params);
        EXPECT_STREQ(c.address, params.getString(PARAM_ADDRESS, string()).c_str());
        EXPECT_STREQ("admin", params.getString(PARAM_LOGIN, string()).c_str());
        EXPECT_STREQ("pw", params.getString(PARAM_PASSWORD, string()).c_str());
        // Nothing in the entry asks for this and the default is false, so paramsFromEntry has to
        // set it itself.
        EXPECT_TRUE(params.getBool(PARAM_SECURE, false));
        // The default tells a field that was set to an empty text from one that was never set;
        // only the first is right here.
        EXPECT_STREQ(c.sessionPath, params.getString(PARAM_SESSION_PATH, string("<absent>")).c_str()) << c.address;
        EXPECT_STREQ(c.session ? c.session : "", params.getString(PARAM_SESSION, string("<absent>")).c_str());
        // The default is the opposite of what is expected, so a missing flag fails in every row.
        EXPECT_EQ(c.noSave, params.getBool(PARAM_NO_SESSION_SAVE, !c.noSave));
        EXPECT_TRUE(params.getBool(PARAM_AUTO_RECONNECT, false));
    }
    // An entry without a password replaces the one the parameters held.
    nv::message params;
    params.setString(PARAM_PASSWORD, string("old"));
    paramsFromEntry(savedEntry("10.0.0.1", nullptr, false, false, "<own>"), string("C:\\s"), params);
    // The password has to be overwritten with an empty text. Leaving the field alone would give
    // "old", and removing it "<absent>".
    EXPECT_STREQ("", params.getString(PARAM_PASSWORD, string("<absent>")).c_str());
}
