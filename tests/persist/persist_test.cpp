// Settings messages, their file and buffer forms, the store's ids and files,
// the packed values and the persistent registry.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "kwt/persist/key_value_map.h"
#include "kwt/persist/persistent.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"
#include "net/crypto/file_writer.h"
#include "tests/persist/persist_files.h"
#include "tests/support/log_capture.h"

namespace {

// Passes the length along, so values with zero bytes inside, such as packed numbers, are not cut
// short.
string text(const std::string& s) { return string(s.data(), (uint32_t)s.size()); }

std::string std_(const string& s) { return std::string(s.data(), s.length()); }

// Gives the file form of one message by writing it to a scratch file and reading that back. It
// also checks that the count write returns equals the bytes that reached the file.
Bytes messageBytes(IMessage* message)
{
    TempFile file("msg");
    FILE* f = fopen(file.path(), "wb");
    EXPECT_NE(nullptr, f);
    unsigned int n = message->write(f);
    fclose(f);
    Bytes bytes = file.read();
    EXPECT_EQ(bytes.size(), n);
    return bytes;
}

Bytes storeBytes()
{
    TempFile file("store");
    FILE* f = fopen(file.path(), "wb");
    EXPECT_TRUE(writeAllSettings(f));
    fclose(f);
    return file.read();
}

// loadSettings takes a path, so the bytes go through a scratch file. That file is gone when this
// returns; tests look only at what the store took from it.
void loadBytes(const Bytes& bytes)
{
    TempFile file("load");
    file.write(bytes);
    loadSettings(file.path());
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // A fresh store (ids from 1 again) for every test.
    void SetUp() override { releaseSettingsStore(); }
    // The store belongs to the whole process, so it is emptied here too; otherwise a test outside
    // this fixture could find leftovers.
    void TearDown() override { releaseSettingsStore(); }
};

TEST(SettingsMessage, FileFormOfOneMessage)
{
    Reference<IMessage> m = createMessage();
    m->add("a", "xy");
    m->set("id", packData(5u));
    // A record is a two-byte little-endian length, a key length byte, the key and the value. The
    // length counts all that follows it: "a" with "xy" gives 1 + 1 + 2 = 4, and "id" with a
    // four-byte number gives 1 + 2 + 4 = 7. Two zero bytes end the message.
    const Bytes expected = {0x04, 0x00, 0x01, 0x61, 0x78, 0x79, 0x07, 0x00, 0x02,
                            0x69, 0x64, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(expected, messageBytes(m));
}

TEST(SettingsMessage, MapOperations)
{
    Reference<IMessage> m = createMessage();
    m->add("k", "first");
    m->add("k", "second"); // add keeps an existing value
    EXPECT_EQ("first", std_(*m->get("k")));
    m->set("k", "third");
    EXPECT_EQ("third", std_(*m->get("k")));
    m->set("n", "new");
    EXPECT_EQ(2u, m->count());
    m->remove("k");
    // Removing a key that is not there changes nothing, so the count drops from 2 to 1 only.
    m->remove("absent");
    EXPECT_EQ(nullptr, m->get("k"));
    EXPECT_EQ(1u, m->count());
}

TEST(SettingsMessage, BufferFormDiffersFromFileForm)
{
    Reference<IMessage> m = createMessage();
    m->add("b", std::string(300, 'v').c_str());
    // Added last but expected first: records come out in key order, not in the order of the calls.
    m->add("a", "xy");
    // Key length first, a big-endian value length, no terminator.
    Bytes expected = {0x01, 'a', 0x00, 0x02, 'x', 'y', 0x01, 'b', 0x01, 0x2C};
    expected.insert(expected.end(), 300, 'v');
    unsigned char buffer[400];
    const unsigned int n = m->pack(buffer, sizeof buffer);
    ASSERT_EQ(expected.size(), n);
    EXPECT_EQ(expected, Bytes(buffer, buffer + n));

    Reference<IMessage> back = createMessage();
    // Unpacking must replace a value already present, or the two messages would differ in "a".
    back->set("a", "old");
    EXPECT_TRUE(back->unpack(buffer, n));
    EXPECT_EQ(messageBytes(m), messageBytes(back));

    // The records must end strictly before the end of the buffer.
    LogCapture log;
    // The records need 6 + 304 = 310 bytes. A buffer of exactly 310 is refused with 0xFFFFFFFF,
    // and one of 311 is accepted.
    EXPECT_EQ(0xFFFFFFFFu, m->pack(buffer, (unsigned int)expected.size()));
    EXPECT_TRUE(log.contains("shit: b, vvv")) << log.text();
    EXPECT_EQ(expected.size(), m->pack(buffer, (unsigned int)expected.size() + 1));
}

TEST(SettingsMessage, UnpackStopsAtARecordRunningPastTheEnd)
{
    // The first record is whole in 5 bytes. The second announces a value of 5 bytes but only 'y'
    // is left, so unpack fails, yet "a" stays in the message and "b" is not added.
    const Bytes bytes = {0x01, 'a', 0x00, 0x01, 'x', 0x01, 'b', 0x00, 0x05, 'y'};
    Reference<IMessage> m = createMessage();
    EXPECT_FALSE(m->unpack(bytes.data(), (unsigned int)bytes.size()));
    ASSERT_NE(nullptr, m->get("a"));
    EXPECT_EQ("x", std_(*m->get("a")));
    EXPECT_EQ(nullptr, m->get("b"));
    // An empty buffer counts as a failure, not as a message without records.
    EXPECT_FALSE(m->unpack(bytes.data(), 0));
    // Every prefix ends inside a record or exactly after one.
    for (unsigned int n = 1; n <= 5; ++n) {
        Reference<IMessage> p = createMessage();
        EXPECT_EQ(n == 5, p->unpack(bytes.data(), n)) << n;
    }
}

TEST(SettingsMessage, DumpShowsBytesOrLength)
{
    Reference<IMessage> m = createMessage();
    // At 32 bytes a value is shown by its length alone. The shorter ones are listed as decimal
    // bytes, and 0xFF must appear as 255, so bytes are printed unsigned.
    m->add("long", std::string(32, 'z').c_str());
    m->add("short", "\x01\xFF");
    m->add("exact", std::string(31, 'a').substr(0, 3).c_str());
    ostringstream out;
    m->dump(out);
    EXPECT_EQ("exact= 97 97 97\nlong=#32\nshort= 1 255\n", std_(out.str()));
}

TEST(SettingsMessage, RecordsTheFormCannotCarryAreLeftOut)
{
    Reference<IMessage> m = createMessage();
    // The key length is stored in one byte, so a key of 256 does not fit.
    m->add(std::string(256, 'k').c_str(), "v");
    // The record length has 16 bits and counts the key too: 1 + 3 + 65535 = 65539 is too much,
    // although the value alone would fit.
    m->add("big", text(std::string(65535, 'x')));
    m->add("ok", "1");
    LogCapture log;
    const Bytes bytes = messageBytes(m);
    EXPECT_EQ((Bytes{0x04, 0x00, 0x02, 'o', 'k', '1', 0x00, 0x00}), bytes);
    EXPECT_TRUE(log.contains("WARNING: settings record too long")) << log.text();
}

TEST_F(SettingsStoreTest, FileHoldsMessagesInIdOrderWithTheirIds)
{
    getSettings(0, nullptr, 0)->set("zoom", packData(2u));
    unsigned int id = 0xFFFFFFFFu;
    // The id 0xFFFFFFFF is not in use, so a new message is made and its number, 1 in a fresh
    // store, is written to id.
    IMessage* other = getSettings(0xFFFFFFFFu, &id, 16384);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(1u, id);
    other->set("a", "1");
    other->set("j", "2");
    // Each message carries an "id" record that the test never set, placed among the others by key
    // order: before "zoom" in message 0, between "a" and "j" in message 1.
    const Bytes expected = {// message 0: "id" then "zoom"
                            0x07, 0x00, 0x02, 'i', 'd', 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x04, 'z', 'o', 'o', 'm',
                            0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                            // message 1: "a", "id", "j"
                            0x03, 0x00, 0x01, 'a', '1', 0x07, 0x00, 0x02, 'i', 'd', 0x01, 0x00, 0x00, 0x00, 0x03, 0x00,
                            0x01, 'j', '2', 0x00, 0x00};
    EXPECT_EQ(expected, storeBytes());
}

TEST_F(SettingsStoreTest, FilesReadBackEqual)
{
    getSettings(0, nullptr, 0)->set("main", "value");
    unsigned int a = 0, b = 0;
    getSettings(0xFFFFFFFFu, &a, 1)->set("rect", packRect(Rect(-1, 2, 300, -400)));
    // An empty array gives a value of no bytes, a record that must survive the round trip as well.
    getSettings(0xFFFFFFFFu, &b, 2)->set("cols", packArray16(vector<unsigned int>()));
    removeSettings(a);
    // The value starts with a zero byte, so it would come back empty if anything on the way
    // treated it as a C string.
    getSettings(0xFFFFFFFFu, &a, 1)->set("bytes", text(std::string("\0\1\2", 3)));
    const Bytes first = storeBytes();
    loadBytes(first);
    EXPECT_EQ(first, storeBytes());
}

TEST_F(SettingsStoreTest, LoadingKeepsTheFirstMessageOfEachIdAndDropsThoseWithout)
{
    // Builds the file bytes of one message from key and value pairs; a case leaves "id" out or
    // gives it an odd size to get a message that the store would not write itself.
    auto msg = [](std::vector<std::pair<std::string, std::string>> records) {
        Reference<IMessage> m = createMessage();
        for (auto& r : records)
            m->set(text(r.first), text(r.second));
        return messageBytes(m);
    };
    auto id = [](uint32_t v) { return std_(packData(v)); };
    struct Case {
        const char* name;
        std::vector<Bytes> messages;
        std::vector<std::pair<uint32_t, std::string>> expected; // id, value of "k"
        int warnings;
    } cases[] = {
        {"second without id",
         {msg({{"id", id(3)}, {"k", "one"}}), msg({{"k", "two"}}), msg({{"id", id(4)}, {"k", "three"}})},
         {{3, "one"}, {4, "three"}},
         1},
        {"same id twice",
         {msg({{"id", id(2)}, {"k", "first"}}), msg({{"id", id(2)}, {"k", "second"}})},
         {{2, "first"}},
         0},
        {"two-byte id counts as 0", {msg({{"id", std::string("\x07\x00", 2)}, {"k", "short"}})}, {{0, "short"}}, 0},
        {"two-byte id after message 0",
         {msg({{"id", id(0)}, {"k", "zero"}}), msg({{"id", std::string("\x07\x00", 2)}, {"k", "short"}})},
         {{0, "zero"}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file;
        for (const Bytes& m : c.messages)
            file.insert(file.end(), m.begin(), m.end());
        LogCapture log;
        loadBytes(file);
        int warnings = 0;
        // Moving one past each match lets the next search find the following warning instead of
        // the same one.
        for (size_t at = 0; (at = log.text().find("WARNING: bad message id", at)) != std::string::npos; ++at)
            ++warnings;
        EXPECT_EQ(c.warnings, warnings);
        for (const auto& e : c.expected) {
            // With a null id pointer an unknown id gives null and no new message, so looking
            // cannot add what is being looked for.
            IMessage* m = getSettings(e.first, nullptr, 4096);
            ASSERT_NE(nullptr, m) << e.first;
            ASSERT_NE(nullptr, m->get("k"));
            EXPECT_EQ(e.second, std_(*m->get("k")));
        }
        // Message 0 is always there, and nothing else was stored.
        EXPECT_NE(nullptr, getSettings(0, nullptr, 0));
        // Ids 0 to 7 cover the cases, whose highest is 4. Message 0 exists even when no file
        // message has that id, so the case expecting 3 and 4 must count three messages.
        unsigned int count = 0;
        for (uint32_t probe = 0; probe < 8; ++probe)
            count += getSettings(probe, nullptr, 0) != nullptr;
        bool hasZero = false;
        for (const auto& e : c.expected)
            hasZero |= e.first == 0;
        EXPECT_EQ(c.expected.size() + (hasZero ? 0 : 1), count);
    }
}

TEST_F(SettingsStoreTest, BadRecordIsSkippedAndTheRestLoads)
{
    // The first record claims a key of 5 bytes, but its length of 5 leaves only 4 after the key
    // length byte. The loader must still step over all 5 bytes to find the next record.
    const Bytes file = {0x05, 0x00, 0x05, 'a', 'b', 'c',  'd', // keyLen 5, len 5
                        0x03, 0x00, 0x01, 'k', 'v', 0x07, 0x00, 0x02, 'i', 'd', 0x06, 0x00, 0x00, 0x00, 0x00, 0x00};
    LogCapture log;
    loadBytes(file);
    EXPECT_TRUE(log.contains("bad record - skipping\n"));
    IMessage* m = getSettings(6, nullptr, 0);
    ASSERT_NE(nullptr, m);
    ASSERT_NE(nullptr, m->get("k"));
    EXPECT_EQ("v", std_(*m->get("k")));
}

TEST_F(SettingsStoreTest, TruncatedFilesKeepWhatWasReadAndSayWhichStepFailed)
{
    // Cut points are counted from the start: record "k" fills bytes 0 to 4, "id" 5 to 13 and "z"
    // 14 to 19, followed by the two-byte terminator. Message 6 can be stored once its "id" record
    // is complete, from length 14 on.
    const Bytes whole = {0x03, 0x00, 0x01, 'k',  'v',  0x07, 0x00, 0x02, 'i', 'd',  0x06,
                         0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 'z',  'z',  'z', 0x00, 0x00};
    struct Case {
        size_t length;
        const char* log;
        bool stored;
    } cases[] = {
        {1, "len read failed", false},
        {2, "keyLen read failed", false},
        {3, "key read failed", false},
        {4, "value read failed", false},
        {14, "", true}, // ends cleanly after the "id" record
        {15, "len read failed", true},
        {18, "value read failed", true},
        {20, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        LogCapture log;
        loadBytes(Bytes(whole.begin(), whole.begin() + c.length));
        // An empty expected text means that nothing at all may be logged: a file that ends between
        // two records is accepted without its terminator.
        if (*c.log)
            EXPECT_TRUE(log.contains(c.log)) << log.text();
        else
            EXPECT_EQ("", log.text());
        EXPECT_EQ(c.stored, getSettings(6, nullptr, 0) != nullptr);
    }
}

TEST_F(SettingsStoreTest, IdsSkipThoseInUse)
{
    Bytes file;
    for (uint32_t id = 1; id <= 3; ++id) {
        Reference<IMessage> m = createMessage();
        m->set("id", packData(id));
        Bytes b = messageBytes(m);
        file.insert(file.end(), b.begin(), b.end());
    }
    loadBytes(file);
    Reference<IMessage> m = createMessage();
    // Ids 1 to 3 came from the file, so the first free number is 4.
    EXPECT_EQ(4u, registerSettings(m, 0));
    EXPECT_EQ(5u, registerSettings(createMessage(), 0));
    // The store hands back the very object that was registered, not a copy.
    EXPECT_EQ(m.get(), getSettings(4, nullptr, 0));
    // Unknown ids: nothing without a place for the new id.
    EXPECT_EQ(nullptr, getSettings(77, nullptr, 0));
    unsigned int id = 0;
    // Given a place for the id, the store makes a new message under its next number, 6, and does
    // not use the 77 that was asked for.
    EXPECT_NE(nullptr, getSettings(77, &id, 0));
    EXPECT_EQ(6u, id);
    removeSettings(4);
    EXPECT_EQ(nullptr, getSettings(4, nullptr, 0));
    // Reset empties the store but keeps counting.
    resetSettings();
    EXPECT_NE(nullptr, getSettings(0, nullptr, 0));
    EXPECT_EQ(nullptr, getSettings(1, nullptr, 0));
    // Only message 0 is left, yet the next id is 7, so numbers given out before the reset are not
    // reused.
    EXPECT_EQ(7u, registerSettings(createMessage(), 0));
}

TEST_F(SettingsStoreTest, MissingFileGivesAnEmptyStore)
{
    getSettings(0, nullptr, 0)->set("x", "y");
    LogCapture log;
    // A missing file is no error: nothing is logged, the old content is dropped, and the path is
    // remembered all the same.
    loadSettings("no-such-settings-file.sxf");
    EXPECT_EQ("", log.text());
    IMessage* main = getSettings(0, nullptr, 0);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(0u, main->count());
    EXPECT_EQ("no-such-settings-file.sxf", std_(getSettingsPath()));
}

TEST_F(SettingsStoreTest, WriteFailureIsReported)
{
    TempFile file("ro");
    file.write(Bytes{1});
    // Opened for reading only, so each write to it fails without the need for a full disk.
    FILE* f = fopen(file.path(), "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_FALSE(writeAllSettings(f));
    fclose(f);
}

TEST(SettingsValues, PackedForms)
{
    EXPECT_EQ(std::string("\x78\x56\x34\x12", 4), std_(packData(0x12345678u)));
    vector<unsigned int> v;
    v.add(0x1234);
    v.add(0xABCDEF);
    // Each element keeps only its low 16 bits, low byte first: 0xABCDEF becomes 0xCDEF, stored as
    // EF CD. packArray8 below keeps the low 8 bits, EF.
    EXPECT_EQ(std::string("\x34\x12\xEF\xCD", 4), std_(packArray16(v)));
    EXPECT_EQ(std::string("\x34\xEF", 2), std_(packArray8(v)));
    EXPECT_EQ(std::string("\xFF\xFF\x00\x00\x0A\x00\x14\x00", 8), std_(packRect(Rect(-1, 0, 10, 20))));

    string r(std::string("\xFF\xFF\x00\x00\x0A\x00\x14\x00", 8).c_str(), 8);
    Rect rect;
    ASSERT_TRUE(unpackRect(&r, rect));
    EXPECT_EQ(Rect(-1, 0, 10, 20), rect);
    string seven("1234567");
    // A rectangle is four 16-bit numbers, so 7 bytes are refused, as is a missing value.
    EXPECT_FALSE(unpackRect(&seven, rect));
    EXPECT_FALSE(unpackRect(nullptr, rect));

    string three("\x01\x02\x03");
    vector<unsigned int> out;
    // The old element must go: three bytes hold one whole 16-bit number, 0x0201, the odd byte is
    // ignored, and the size is 1 rather than 2.
    out.add(99);
    ASSERT_TRUE(unpackArray16(&three, out));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(0x0201u, out[0]);
    ASSERT_TRUE(unpackArray8(&three, out));
    EXPECT_EQ(3u, out.size());
    EXPECT_FALSE(unpackArray8(nullptr, out));

    struct U32Case {
        std::string bytes;
        bool ok;
    } u32cases[] = {{std::string("\x01\x00\x00\x80", 4), true}, {"abc", false}, {"abcde", false}};
    for (const auto& c : u32cases) {
        string s = text(c.bytes);
        // Starts at 7 to show that a value of the wrong size is refused without touching the
        // output.
        unsigned int value = 7;
        EXPECT_EQ(c.ok, getU32(&s, &value));
        EXPECT_EQ(c.ok ? 0x80000001u : 7u, value);
    }
    bool flag = false;
    string one("\x01"), two("\x01\x01");
    EXPECT_TRUE(getBool(&one, &flag));
    EXPECT_TRUE(flag);
    flag = false;
    // A bool must be exactly one byte long; two bytes are refused even though the first is 1.
    EXPECT_FALSE(getBool(&two, &flag));
    EXPECT_FALSE(getBool(nullptr, &flag));
    EXPECT_FALSE(flag);

    string src("data"), dst;
    EXPECT_TRUE(unpackData(&src, dst));
    EXPECT_EQ("data", std_(dst));
    // Source and target are the same object here, and the content must survive that.
    EXPECT_TRUE(unpackData(&dst, dst));
    EXPECT_EQ("data", std_(dst));
    EXPECT_FALSE(unpackData(nullptr, dst));
}

// Answers id 1 with a pointer, which is how the registry tells a window from other objects.
class FakeWindow : public virtual IBase {
public:
    void* cast(unsigned int id) override { return id == 1 ? this : nullptr; }
};

// Saves and restores nothing, because these tests look only at which object is registered for a
// window.
class FakePersistent : public IPersistent {
public:
    void restoreState(IMessage*) override {}
    void saveState(IMessage*, unsigned int) override {}
};

TEST(PersistentRegistry, RegistersWindowsOnly)
{
    Reference<FakeWindow> window = new FakeWindow();
    // The registry looks windows up by the pointer that cast(1) returns, so the test asks for the
    // same one.
    IWindow* key = static_cast<IWindow*>(window->cast(1));
    FakePersistent p, other;
    registerPersistent(window, &p);
    EXPECT_EQ(&p, getPersistent(key));
    LogCapture log;
    // Naming another object than the registered one warns and leaves the entry in place.
    unregisterPersistent(window, &other);
    EXPECT_EQ("WARNING unregistering unregisterded persitent\n", log.text());
    EXPECT_EQ(&p, getPersistent(key));
    unregisterPersistent(window, &p);
    EXPECT_EQ(nullptr, getPersistent(key));
    // Cleared so that the exact comparison below sees only the warning for removing an entry that
    // is already gone.
    log.clear();
    unregisterPersistent(window, &p);
    EXPECT_EQ("WARNING unregistering unregisterded persitent\n", log.text());
}

// Each death costs a process start, which under emulated 32-bit Wine takes a
// minute; the registry is the same code in every build.
#ifndef _WIN32
TEST(PersistentRegistryDeathTest, NonWindowOrTwiceIsAnAssertion)
{
    Reference<FakeWindow> window = new FakeWindow();
    FakePersistent p;
    // Adds no answer for id 1, so registering it must end in the assertion.
    class Plain : public virtual IBase {};
    Reference<Plain> plain = new Plain();
    EXPECT_DEATH(registerPersistent(plain, &p), "");
    // The first registration is accepted; the second one for the same window is what must stop the
    // process.
    EXPECT_DEATH(
        {
            registerPersistent(window, &p);
            registerPersistent(window, &p);
        },
        "");
    // Only in the child: nothing is registered here.
    EXPECT_EQ(nullptr, getPersistent(static_cast<IWindow*>(window->cast(1))));
}
#endif

} // namespace

namespace {

TEST(KeyValueMap, WritesTheSettingsFileForm)
{
    KeyValueMap map;
    map.set("name", "router");
    map.set("empty", "");
    map.set("flag", std::string("\x01", 1).c_str());
    EXPECT_EQ("router", std_(map.getString("name", "x")));
    EXPECT_EQ("x", std_(map.getString("absent", "x")));
    EXPECT_TRUE(map.getBool("flag", false));
    // "router" has six bytes, so getBool cannot read it and returns whichever default it is given,
    // true here and false on the next line.
    EXPECT_TRUE(map.getBool("name", true)); // not one byte: the default
    EXPECT_FALSE(map.getBool("name", false));

    TempFile file("kvm");
    FILE* f = fopen(file.path(), "wb");
    ASSERT_NE(nullptr, f);
    FileWriter writer(f);
    const unsigned int n = map.write(writer);
    // Closing flushes the buffered bytes, which must happen before the file is read back.
    fclose(f);
    // Keys are sorted, unlike the order of the set calls. "empty" has length 1 + 5 = 6 with no
    // value bytes, and "name" has 1 + 4 + 6 = 11, written 0B.
    const Bytes expected = {0x06, 0x00, 0x05, 'e', 'm', 'p', 't', 'y', 0x06, 0x00, 0x04, 'f', 'l', 'a',  'g', 0x01,
                            0x0B, 0x00, 0x04, 'n', 'a', 'm', 'e', 'r', 'o',  'u',  't',  'e', 'r', 0x00, 0x00};
    EXPECT_EQ(expected, file.read());
    EXPECT_EQ(expected.size(), n);

    // The same bytes read back as a settings message.
    f = fopen(file.path(), "rb");
    Reference<IMessage> m = createMessage();
    // The count that read returns includes the two-byte terminator, as the one from write does.
    EXPECT_EQ(expected.size(), m->read(f));
    fclose(f);
    EXPECT_EQ("router", std_(*m->get("name")));
}

} // namespace
