// The address list's file forms against fixtures written by
// make_address_book_fixtures.py, and the store behind handler 1 driven through the
// looper with held timers and a disk in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "api/connection/ilooper.h"
#include "app/addressbook/address_book_disk.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_format.h"
#include "app/addressbook/address_book_store.h"
#include "app/addressbook/address_index.h"
#include "app/addressbook/entry_list.h"
#include "app/addressbook/entry_record.h"
#include "tests/support/routing_test.h"

namespace {

// The standard vector, as opposed to the program's own vector that the book functions fill.
// toBytes converts the second into the first, so that expected and actual bytes are compared as
// one type.
typedef std::vector<unsigned char> Bytes;

// Reads a whole fixture file. A file that cannot be opened is reported as a failure but does not
// stop the test: the caller goes on with empty bytes, so expect further failures after the one
// that names the file.
Bytes fixture(const char* name)
{
    // Binary mode keeps the bytes as they are; text mode on Windows would change line ends and
    // could stop early at a control byte.
    std::ifstream in(std::string(ZV_TEST_DATA_DIR "/addressbook/") + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A field that is not there reads as "<absent>", which tells it from a field holding an empty
// text. The result passes through c_str() and so ends at the first zero byte. Passwords protected
// by fakeProtect start with one, so tests take those with getString instead.
std::string text(const nv::message& m, uint32_t key) { return m.getString(key, string("<absent>")).c_str(); }

// Reads a list from memory with the strictest settings as defaults: the older form refused and no
// password. For empty bytes the pointer may be null with length 0, which the truncation test
// passes on its first round.
AddressBookRead readBytes(const Bytes& b, bool oldAllowed = false, const char* password = "")
{
    AddressBookRead r;
    readAddressBook(b.data(), (uint32_t)b.size(), oldAllowed, string(password), r);
    return r;
}

Bytes toBytes(const vector<unsigned char>& v) { return Bytes(v.begin(), v.end()); }

// Fixed so that an enciphered list comes out the same on each run. It has to be the nonce
// encrypted.cdb was made with, because WritesTheFixturesBytes compares the whole file.
const unsigned char NONCE[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// The two entries the list fixtures hold.
vector<nv::message> fixtureEntries()
{
    // The order of the entries and each field set here count: WritesTheFixturesBytes compares the
    // written list byte for byte with the fixtures. A field added or changed here needs new
    // fixture files too.
    vector<nv::message> entries;
    nv::message a;
    a.setBool(ENTRY_KEEP_PASSWORD, true);
    a.setU32(ENTRY_ID, 1);
    a.setString(ENTRY_ADDRESS, string("192.168.88.1"));
    nv::message b;
    b.setBool(ENTRY_KEEP_PASSWORD, false);
    b.setU32(ENTRY_ID, 2);
    b.setString(ENTRY_ADDRESS, string("00:0C:42:01:02:03"));
    entries.add(a);
    entries.add(b);
    return entries;
}

// Each row reads one file with one password and with the older form refused. No password and a
// password one letter short both give READ_LOCKED and not READ_NOT_A_LIST, so a caller can tell a
// list it may still unlock from a file that is none.
TEST(AddressBookFormat, ReadsBothListFormsOfTheFixtures)
{
    struct Case {
        const char* file;
        const char* password;
        AddressBookRead::Outcome outcome;
    } cases[] = {
        {"plain.cdb", "", AddressBookRead::READ_LIST},
        {"plain.cdb", "s3cret", AddressBookRead::READ_LIST}, // a plain list needs none
        {"encrypted.cdb", "s3cret", AddressBookRead::READ_LIST},
        {"encrypted.cdb", "", AddressBookRead::READ_LOCKED},
        {"encrypted.cdb", "s3cre", AddressBookRead::READ_LOCKED},
        {"old.zrx", "", AddressBookRead::READ_NOT_A_LIST}, // the older form only where allowed
    };
    for (const Case& c : cases) {
        AddressBookRead r = readBytes(fixture(c.file), false, c.password);
        EXPECT_EQ(c.outcome, r.outcome) << c.file << " " << c.password;
        if (c.outcome != AddressBookRead::READ_LIST)
            continue;
        EXPECT_FALSE(r.stopped);
        // An assertion and not an expectation, because the lines below index both entries. It ends
        // the whole test, so later rows do not run after a failure here.
        ASSERT_EQ(2u, r.entries.size()) << c.file;
        EXPECT_EQ("192.168.88.1", text(r.entries[0], ENTRY_ADDRESS));
        // The default is the opposite of the expected value, so a field that was not read at all
        // fails the check. The same trick is used with the other flags in these tests.
        EXPECT_TRUE(r.entries[0].getBool(ENTRY_KEEP_PASSWORD, false));
        EXPECT_EQ("00:0C:42:01:02:03", text(r.entries[1], ENTRY_ADDRESS));
        EXPECT_EQ(2u, r.entries[1].getU32(ENTRY_ID, 0));
    }
}

TEST(AddressBookFormat, WritesTheFixturesBytes)
{
    vector<unsigned char> out;
    // The nonce is handed over for the plain list as well, but does not appear in it: the plain
    // form has a head of 4 bytes followed directly by the records.
    writeAddressBook(fixtureEntries(), string(), NONCE, out);
    EXPECT_EQ(fixture("plain.cdb"), toBytes(out));
    // Writes into the vector that still holds the plain list. The comparison of the whole vector
    // therefore also shows that the writer starts afresh and does not append.
    writeAddressBook(fixtureEntries(), string("s3cret"), NONCE, out);
    EXPECT_EQ(fixture("encrypted.cdb"), toBytes(out));
}

TEST(AddressBookFormat, OlderFormReadWithItsDefaultsAndWritten)
{
    // The second argument allows the older form. Without it the same file gives READ_NOT_A_LIST,
    // as the last row of ReadsBothListFormsOfTheFixtures shows.
    AddressBookRead r = readBytes(fixture("old.zrx"), true);
    ASSERT_EQ(AddressBookRead::READ_LIST, r.outcome);
    EXPECT_TRUE(r.oldFormat);
    EXPECT_FALSE(r.stopped);
    ASSERT_EQ(2u, r.entries.size()); // the "note" entry is not an address
    const nv::message& full = r.entries[0];
    EXPECT_EQ("10.0.0.1", text(full, ENTRY_ADDRESS));
    EXPECT_EQ("ops", text(full, ENTRY_USER));
    EXPECT_EQ("pw1", text(full, ENTRY_PASSWORD));
    EXPECT_EQ("core", text(full, ENTRY_NOTE));
    EXPECT_EQ("lab", text(full, ENTRY_GROUP));
    EXPECT_FALSE(full.getBool(ENTRY_SECURE, true));
    EXPECT_TRUE(full.getBool(ENTRY_KEEP_PASSWORD, false));
    // This entry shows what the reader supplies: the user "admin" and both flags set. For the
    // password it makes no field at all, so "<absent>" is expected and not an empty text.
    const nv::message& bare = r.entries[1];
    EXPECT_EQ("10.0.0.2", text(bare, ENTRY_ADDRESS));
    EXPECT_EQ("admin", text(bare, ENTRY_USER));
    EXPECT_EQ("<absent>", text(bare, ENTRY_PASSWORD));
    EXPECT_TRUE(bare.getBool(ENTRY_SECURE, false));
    EXPECT_TRUE(bare.getBool(ENTRY_KEEP_PASSWORD, false));

    // The export of those two: the bare one's "keep-pwd" is set, so give it
    // an entry that keeps no password to see "pwd" left out.
    vector<nv::message> entries = r.entries;
    entries[1].setBool(ENTRY_KEEP_PASSWORD, false);
    // With a password present and the keep flag off, only the flag can be the reason that it is
    // left out, even though the export below asks for passwords.
    entries[1].setString(ENTRY_PASSWORD, string("never"));
    vector<unsigned char> out;
    writeOldAddressBook(entries, true, out);
    EXPECT_EQ(fixture("export.zrx"), toBytes(out));
    // Now passwords are not wanted. Reading the result back must give neither entry a password,
    // and the keep flag must be off in both, including the first, which had it on. The default of
    // true in that check means the file has to say so itself.
    writeOldAddressBook(entries, false, out);
    AddressBookRead back = readBytes(toBytes(out), true);
    ASSERT_EQ(2u, back.entries.size());
    for (uint32_t k = 0; k < 2; ++k) {
        EXPECT_FALSE(back.entries[k].hasField(ENTRY_PASSWORD)) << k;
        EXPECT_FALSE(back.entries[k].getBool(ENTRY_KEEP_PASSWORD, true)) << k;
    }
}

// Cut anywhere, a list gives a prefix of its entries, and says so unless the
// cut falls between records.
TEST(AddressBookFormat, EveryTruncationKeepsTheEntriesBefore)
{
    // Both fixtures hold the same two records behind heads of different length. The loops cut each
    // file after every possible number of bytes short of the whole and work out from n alone what
    // the reader should report.
    const char* files[] = {"plain.cdb", "encrypted.cdb"};
    for (const char* file : files) {
        const Bytes whole = fixture(file);
        // Goes by the first letter of the file name, so renaming a fixture could pick the wrong
        // head length.
        const bool enc = file[0] == 'e';
        // The number of bytes before the first record. A cut inside them leaves nothing to
        // recognise as a list, whatever the password. In the enciphered form bytes 4 to 35 are the
        // nonce.
        const uint32_t head = enc ? 40 : 4;
        const Bytes plain = fixture("plain.cdb"); // the records' lengths in the clear
        // Where the first record ends: the head, 4 bytes of length, then the record. Lengths are
        // stored low byte first, and the two low bytes suffice for records below 65536. Bytes 0x2C
        // and 0x01 would mean 300, giving 308 in the plain file and 344 in the enciphered one. The
        // plain file's length serves for both because enciphering does not change a record's
        // length.
        const uint32_t firstEnd = head + 4 + (plain[4] | plain[5] << 8);
        for (uint32_t n = 0; n < whole.size(); ++n) {
            AddressBookRead r = readBytes(Bytes(whole.begin(), whole.begin() + n), false, "s3cret");
            // An empty file counts as a list without entries, not as a foreign file. The store
            // depends on this to start a new list in an empty file.
            if (n == 0) {
                EXPECT_EQ(AddressBookRead::READ_LIST, r.outcome);
                continue;
            }
            if (n < head) {
                EXPECT_EQ(AddressBookRead::READ_NOT_A_LIST, r.outcome) << file << " " << n;
                EXPECT_FALSE(r.damage.empty());
                continue;
            }
            ASSERT_EQ(AddressBookRead::READ_LIST, r.outcome) << file << " " << n;
            // The only two cuts that leave no partial record: directly after the head and directly
            // after the first record. The end of the second record is the whole file, which the
            // loop does not reach.
            const bool boundary = n == head || n == firstEnd;
            EXPECT_EQ(!boundary, r.stopped) << file << " " << n;
            // One byte short of firstEnd gives no entry and a stopped reading; exactly firstEnd
            // gives one entry and no stop; one byte more gives one entry and a stop, for the
            // length of the second record is then incomplete.
            EXPECT_EQ(n >= firstEnd ? 1u : 0u, r.entries.size()) << file << " " << n;
        }
    }
}

TEST(AddressBookFormat, DamagedRecordsAreSkippedOrEndTheReading)
{
    nv::message good;
    good.setString(ENTRY_ADDRESS, string("10.1.1.1"));
    nv::byte_vector record = good.flatten();
    // Builds a plain list by hand, so that it can hold records writeAddressBook would not make.
    // After the 4-byte head each record is preceded by its length in four bytes, low byte first:
    // 65536 becomes 0, 0, 1, 0.
    auto list = [](std::initializer_list<Bytes> records) {
        Bytes b = {0x0D, 0xF0, 0x1D, 0xC0};
        for (const Bytes& r : records) {
            const uint32_t n = r.size();
            b.insert(b.end(),
                     {(unsigned char)n, (unsigned char)(n >> 8), (unsigned char)(n >> 16), (unsigned char)(n >> 24)});
            b.insert(b.end(), r.begin(), r.end());
        }
        return b;
    };
    const Bytes goodBytes(record.begin(), record.end());
    // The bytes are no message, but the length in front of them is right. The reader can thus find
    // the next record, which is why this one is counted as skipped while the reading goes on.
    const Bytes notAMessage = {'X', 'Y', 1, 2, 3};
    // A valid message is skipped only when it is no message at all.
    AddressBookRead skipped = readBytes(list({goodBytes, notAMessage, goodBytes}));
    EXPECT_FALSE(skipped.stopped);
    EXPECT_EQ(1u, skipped.skipped);
    EXPECT_EQ(2u, skipped.entries.size());

    // A length past 65535 ends the reading there, even with the bytes present.
    Bytes huge = list({goodBytes});
    // One byte past the limit of 65535, the smallest length that must be refused.
    const Bytes big(65536, 0);
    Bytes tail = list({big, goodBytes});
    // Leaves out the first 4 bytes of tail, its head, so that only its records follow the good
    // one. The file then holds a good, an oversized and another good record; only the first may be
    // read.
    huge.insert(huge.end(), tail.begin() + 4, tail.end());
    AddressBookRead longRecord = readBytes(huge);
    EXPECT_TRUE(longRecord.stopped);
    EXPECT_EQ(1u, longRecord.entries.size());
    EXPECT_NE(std::string::npos, std::string(longRecord.damage.c_str()).find("65535"));

    // A plain file that is none of the forms is no list, password or not.
    const Bytes foreign = {'P', 'K', 3, 4, 0, 0};
    // Six bytes are more than the plain head of 4, so the refusal comes from the content and not
    // from a file that is too short. The second call shows that allowing the older form and giving
    // a password does not turn it into a locked list.
    EXPECT_EQ(AddressBookRead::READ_NOT_A_LIST, readBytes(foreign).outcome);
    EXPECT_EQ(AddressBookRead::READ_NOT_A_LIST, readBytes(foreign, true, "pw").outcome);
}

// The probe decides whether a save may replace what is on the disk. A plain list is writable with
// or without a password. An enciphered one needs its own password, and its first 20 bytes count as
// a mismatch even with the right one, although readAddressBook calls such a cut no list. The older
// form is foreign and is not replaced.
TEST(AddressBookFormat, ProbeTellsWhatASaveMayReplace)
{
    const Bytes enc = fixture("encrypted.cdb");
    struct Case {
        Bytes head;
        const char* password;
        BookProbe expected;
    } cases[] = {
        {{}, "", PROBE_WRITABLE},
        {fixture("plain.cdb"), "", PROBE_WRITABLE},
        {fixture("plain.cdb"), "any", PROBE_WRITABLE},
        {enc, "s3cret", PROBE_WRITABLE},
        {enc, "other", PROBE_MISMATCH},
        {enc, "", PROBE_MISMATCH},
        {Bytes(enc.begin(), enc.begin() + 20), "s3cret", PROBE_MISMATCH},
        {fixture("old.zrx"), "", PROBE_FOREIGN},
        {{1, 2}, "", PROBE_FOREIGN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, probeAddressBook(c.head.data(), c.head.size(), string(c.password)))
            << c.head.size() << " " << c.password;
}

// The merge index across growth, freed slots and texts whose joined bytes
// are alike: every id is found by its own address and user, and only by them.
TEST(AddressIndex, FindsEachEntryByItsTextsThroughGrowthAndRemoval)
{
    // find is handed the records as well as the index, so the test keeps both in step: put stores
    // the record before it adds the id, and the loop below takes the id out of the index before it
    // removes the record.
    EntryList objects;
    AddressIndex index;
    auto put = [&](uint32_t id, const std::string& address, const std::string& user) {
        nv::message e;
        e.setString(ENTRY_ADDRESS, string(address.c_str()));
        e.setString(ENTRY_USER, string(user.c_str()));
        const nv::byte_vector bytes = e.flatten();
        ASSERT_TRUE(objects.put(id, bytes.data(), bytes.size()));
        index.add(string(address.c_str()), string(user.c_str()), id);
    };
    auto find = [&](const std::string& address, const std::string& user) {
        return index.find(string(address.c_str()), string(user.c_str()), objects);
    };
    // 0 is the answer for "not found", so no entry may have the id 0.
    EXPECT_EQ(0u, find("10.0.0.1", "admin")); // empty index
    put(1, "ab", "c");
    put(2, "a", "bc");
    put(3, "abc", "");
    put(4, "", "abc");
    // The addresses and users of the entries join to the same letters: "ab" with "c" and "a" with
    // "bc" both make "abc". An index that joined the two texts without regard to where one ends
    // would mix them up. The last two rows ask for pairs that were not put in and expect 0.
    const struct {
        const char* address;
        const char* user;
        uint32_t id;
    } alike[] = {{"ab", "c", 1}, {"a", "bc", 2}, {"abc", "", 3}, {"", "abc", 4}, {"abc", "abc", 0}, {"", "", 0}};
    for (const auto& c : alike)
        EXPECT_EQ(c.id, find(c.address, c.user)) << c.address << "/" << c.user;

    // Many entries, every third removed again (freed slots left on the probe
    // paths), then half of those added back under new ids.
    const uint32_t count = 3000;
    // Adds 3000 entries with the ids 100 to 3099, enough to make the index grow. Odd k belong to
    // "admin" and even k to "ops".
    for (uint32_t k = 0; k < count; ++k)
        put(100 + k, "10.1." + std::to_string(k), k % 2 ? "admin" : "ops");
    for (uint32_t k = 0; k < count; k += 3) {
        const std::string address = "10.1." + std::to_string(k);
        EXPECT_TRUE(index.remove(string(address.c_str()), string(k % 2 ? "admin" : "ops"), 100 + k));
        // The second removal of the same entry must report false: the first one left nothing
        // behind that still matches.
        EXPECT_FALSE(index.remove(string(address.c_str()), string(k % 2 ? "admin" : "ops"), 100 + k));
        objects.remove(100 + k);
    }
    // Steps by 6, so k is even and the user is "ops" here. 500 of the 1000 removed pairs come
    // back, with ids from 10000 up so that an old id found by mistake would be noticed.
    for (uint32_t k = 0; k < count; k += 6)
        put(10000 + k, "10.1." + std::to_string(k), k % 2 ? "admin" : "ops");
    for (uint32_t k = 0; k < count; ++k) {
        const std::string address = "10.1." + std::to_string(k);
        // The three fates of an entry: k = 4 was not touched and keeps 104, k = 3 was removed and
        // gives 0, and k = 6 was removed and added again as 10006.
        const uint32_t expected = k % 3 ? 100 + k : k % 6 ? 0 : 10000 + k;
        ASSERT_EQ(expected, find(address, k % 2 ? "admin" : "ops")) << address;
        EXPECT_EQ(0u, find(address, k % 2 ? "ops" : "admin")) << address;
    }
    // The four alike entries, plus 3000, less the 1000 removed, plus the 500 added back: 3504.
    // Freed slots must not be counted.
    EXPECT_EQ(4 + count - count / 3 + count / 6, index.size());
    for (const auto& c : alike)
        EXPECT_EQ(c.id, find(c.address, c.user)) << c.address << "/" << c.user;
    index.clear();
    // The record of "ab" and "c" is still in objects, so finding nothing shows that clear emptied
    // the index itself.
    EXPECT_EQ(0u, find("ab", "c"));
}

// The store reads records field by field instead of as messages: every
// record it calls a message in the common form must be one the message
// reader accepts, with the same texts and the same flattenSize bound, and
// every record the message reader refuses must be refused.
TEST(EntryRecord, ReadsRecordsAsTheMessageReaderDoes)
{
    nv::message rich;
    rich.setString(ENTRY_ADDRESS, string("10.0.0.1"));
    rich.setString(ENTRY_USER, string("ops"));
    rich.setString(ENTRY_PASSWORD, string("pw"));
    rich.setString(ENTRY_GROUP, string("lab"));
    rich.setString(ENTRY_AGENT, std::string(280, 'a').c_str()); // a text in the long form
    rich.setString(ENTRY_NOTE, std::string(300, 'n').c_str());
    rich.setString(ENTRY_SESSION, string());
    rich.setBool(ENTRY_SECURE, true);
    rich.setBool(ENTRY_KEEP_PASSWORD, false);
    rich.setU32(ENTRY_ID, 7);
    rich.setU32(ENTRY_GROUP_ID, 0x12345678);
    // From here on the fields have numbers the store does not use, one for each of several types.
    // The record reader must still step over each by its proper size to reach the end and to add
    // up the same bound as the message reader.
    rich.setU64(40 | nv::FIELD_U64, 1ull << 40);
    rich.setU32Array(41 | nv::FIELD_U32_ARRAY, vector<uint32_t>(3, 9));
    rich.setStringArray(42 | nv::FIELD_STRING_ARRAY, vector<string>(2, string("x")));
    rich.setRaw(43 | nv::FIELD_RAW, nv::byte_vector(3, 1));
    rich.setBoolArray(44 | nv::FIELD_BOOL_ARRAY, vector<bool>(2, true));
    rich.setAddr6(45 | nv::FIELD_ADDR6, nv::addr6());
    nv::message bare;
    bare.setBool(ENTRY_SECURE, false);
    std::vector<Bytes> records = {Bytes(), toBytes(rich.flatten()), toBytes(bare.flatten())};
    // Every cut of the rich record, and bytes the writer never makes.
    const Bytes whole = records[1];
    // Cuts the record after each possible number of bytes, so that lengths, keys and values are
    // all broken off somewhere. The message reader's verdict on each cut is what readEntryRecord
    // is held to.
    for (size_t n = 1; n < whole.size(); ++n)
        records.push_back(Bytes(whole.begin(), whole.begin() + n));
    Bytes twice = whole; // a key given twice: the reader keeps the last
    nv::message other;
    other.setString(ENTRY_ADDRESS, string("10.9.9.9"));
    const Bytes address = toBytes(other.flatten());
    twice.insert(twice.end(), address.begin() + 2, address.end());
    records.push_back(twice);
    Bytes unknownType = toBytes(bare.flatten());
    // Byte 5 lies inside bare's only field, behind the two starting bytes, so the change leaves
    // the start of the message intact and spoils only the field.
    unknownType[5] = 0x38; // a type code no field has
    records.push_back(unknownType);
    Bytes trailing = whole;
    trailing.push_back(0);
    records.push_back(trailing);
    records.push_back(Bytes{0x4D, 0x33, 0, 0, 0, 0});    // another magic
    records.push_back(Bytes{1, 0, 3, 0, 0, 0, 0, 0, 0}); // the older form
    for (size_t k = 0; k < records.size(); ++k) {
        const Bytes& r = records[k];
        nv::message m;
        // The message reader sets the standard for each record: accepted here must mean
        // RECORD_PLAIN below, and refused must mean that it is not RECORD_PLAIN.
        const bool accepted = m.unflatten(r.data(), (uint32_t)r.size());
        EntryRecordTexts texts;
        const EntryRecordForm form = readEntryRecord(r.data(), (uint32_t)r.size(), texts);
        SCOPED_TRACE(testing::Message() << "record " << k << " of " << r.size() << " bytes");
        // An irregular record is no verdict but a request to use the message reader instead, so
        // there is nothing to compare.
        if (form == RECORD_IRREGULAR)
            continue; // read as a message by the store
        ASSERT_EQ(accepted, form == RECORD_PLAIN);
        if (!accepted)
            continue;
        const std::pair<textref, uint32_t> fields[] = {{texts.address, ENTRY_ADDRESS},
                                                       {texts.user, ENTRY_USER},
                                                       {texts.password, ENTRY_PASSWORD},
                                                       {texts.group, ENTRY_GROUP},
                                                       {texts.agent, ENTRY_AGENT}};
        for (const auto& f : fields)
            EXPECT_EQ(text(m, f.second),
                      m.hasField(f.second) ? std::string(f.first.data(), f.first.length()) : "<absent>");
        EXPECT_EQ(m.hasField(ENTRY_PASSWORD), texts.hasPassword);
        EXPECT_EQ(m.hasField(ENTRY_SESSION), texts.hasSession);
        // The bound must equal flattenSize exactly, not merely be large enough, for records with
        // fields of unknown number too.
        EXPECT_EQ(m.flattenSize(), texts.bound);
    }
    EntryRecordTexts texts;
    // The loop passes over irregular records, so a reader that called each record irregular would
    // get through it. These two lines rule that out: only the record with the repeated key may be
    // irregular, and the full one must be read directly.
    EXPECT_EQ(RECORD_IRREGULAR, readEntryRecord(twice.data(), (uint32_t)twice.size(), texts));
    EXPECT_EQ(RECORD_PLAIN, readEntryRecord(whole.data(), (uint32_t)whole.size(), texts));
}

// Records of many sizes put, replaced and removed in a mixed order read
// back unchanged, and a block goes back once nothing of it is held.
TEST(EntryList, RecordsReadBackWhateverWasPutReplacedOrRemovedAround)
{
    EntryList list;
    // Keeps the expected bytes by id. A std::map runs in ascending order of its keys, which is
    // also the order list.at must give, whatever order the records were put in.
    std::map<uint32_t, Bytes> model;
    auto put = [&](uint32_t id, size_t size) {
        Bytes b(size);
        // The content depends on the id and the position, so bytes from a wrong record or a wrong
        // offset are noticed. For id 2, byte 3 is 2 * 31 + 3 = 65; larger sums wrap at 256.
        for (size_t k = 0; k < size; ++k)
            b[k] = (unsigned char)(id * 31 + k);
        ASSERT_TRUE(list.put(id, b.data(), (uint32_t)b.size()));
        model[id] = b;
    };
    // Compares the whole list with the model after each phase: the size, the order, the bytes, and
    // that find returns the very item that at does. The id 100000 is above any the test uses and
    // must give null.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(model.size(), list.size());
        uint32_t k = 0;
        for (const auto& m : model) {
            const EntryList::Item& item = list.at(k++);
            ASSERT_EQ(m.first, item.id);
            EXPECT_EQ(m.second, Bytes(item.bytes, item.bytes + item.size)) << m.first;
            EXPECT_EQ(&item, list.find(m.first));
        }
        EXPECT_EQ(nullptr, list.find(100000));
    };
    // Most records take 40 to 189 bytes. Ids divisible by 97 take 20000 more than their id, so 97
    // gets 20097 bytes.
    for (uint32_t id = 1; id <= 3000; ++id)
        put(id, id % 97 == 0 ? 20000 + id : 40 + id % 150); // some with a block of their own
    check("in ascending ids");
    // Puts 6000, 5993 and so on down to 3004. Each new id belongs before the one put just ahead of
    // it but after the first 3000, so the list has to insert in the middle and not only at its
    // end.
    for (uint32_t id = 6000; id > 3000; id -= 7)
        put(id, 60);
    // Replaces every fifth record from id 2: id 2 shrinks to 10 bytes and id 12 becomes 300.
    // Neighbouring records must come through both unharmed.
    for (uint32_t id = 2; id <= 3000; id += 5)
        put(id, id % 3 ? 10 : 300); // replaced in place, shorter and longer
    check("descending ids and replacements among them");
    // Many odd ids above 3000 were never put, such as 3001, while others like 3011 were. remove
    // must return true exactly when the model also held the id.
    for (uint32_t id = 1; id <= 6000; id += 2) {
        EXPECT_EQ(model.erase(id) == 1, list.remove(id)) << id;
    }
    check("every odd id removed");
    // Taken before the remaining ids up to 3000 are removed. Their blocks hold nothing afterwards,
    // so the count has to fall; a list that only marked records as gone would fail here.
    const uint32_t before = list.blockCount();
    for (auto i = model.begin(); i != model.end();) {
        if (i->first <= 3000) {
            EXPECT_TRUE(list.remove(i->first));
            i = model.erase(i);
        } else {
            ++i;
        }
    }
    check("the first records removed");
    EXPECT_LT(list.blockCount(), before);
    // A record of no bytes still counts as an entry: it has an id, is found and reads back with
    // size 0. The id 5 is free because the odd ids were removed above.
    put(5, 0);
    check("an empty record");
    list.clear();
    model.clear();
    check("cleared");
    EXPECT_EQ(0u, list.blockCount());
}

// A disk in memory: files by path, switches for failures, a nonce counter.
class MemoryDisk : public IAddressBookDisk {
public:
    // The answer for an unreadable path comes before the lookup, so a file that exists can still
    // fail to read. Only the presence of the key in unreadable matters, not its value. A file
    // longer than limit is cut there and still counts as read.
    ReadResult readFile(const string& path, vector<unsigned char>& bytes, uint32_t limit) override
    {
        bytes.clear();
        if (unreadable.count(path.c_str()))
            return DISK_FAILED;
        auto f = files.find(path.c_str());
        if (f == files.end())
            return DISK_MISSING;
        for (uint32_t k = 0; k < f->second.size() && k < limit; ++k)
            bytes.add(f->second[k]);
        return DISK_READ;
    }
    bool replaceFile(const string& path, const vector<unsigned char>& bytes) override
    {
        // Counts the call before the failure switch is looked at, so writes tells how often a
        // write was tried, not how often it worked. DamagedListIsSetAsideBeforeItIsSaved needs
        // this: with failing writes, a count of 0 shows that the list itself was not even tried.
        ++writes[path.c_str()];
        if (failWrites)
            return false;
        files[path.c_str()] = toBytes(bytes);
        return true;
    }
    bool listFolder(const string& folder, vector<string>& names) override
    {
        auto f = folders.find(folder.c_str());
        if (f == folders.end())
            return false;
        for (const std::string& n : f->second)
            names.add(string(n.c_str()));
        return true;
    }
    // Repeatable but different on each call: the first gives 0, 1, 2 and so on, the second 1, 2,
    // 3. Tests can thus see whether a save asked for a new nonce.
    bool randomBytes(unsigned char* out, uint32_t length) override
    {
        for (uint32_t k = 0; k < length; ++k)
            out[k] = (unsigned char)(nonceSeed + k);
        ++nonceSeed;
        return true;
    }
    std::map<std::string, Bytes> files;
    std::map<std::string, int> writes;
    std::map<std::string, std::vector<std::string>> folders;
    std::map<std::string, bool> unreadable;
    bool failWrites = false;
    unsigned char nonceSeed = 0;
};

// The protection of tests: a marker, then the bytes reversed; counted.
int protects = 0;
// Turns "abc" into the three marker bytes followed by "cba". The reversal makes a protected
// password differ from the typed one, and the counter shows whether the store protected a password
// again or reused the form it had.
string fakeProtect(const string& p)
{
    ++protects;
    // The length is given because the marker begins with a zero byte, at which a plain C string
    // would end.
    string out("\0P1", 3);
    // Counts down from the length and reads at k - 1, so the unsigned index stops at 0 and does
    // not wrap round, also for an empty password.
    for (uint32_t k = p.length(); k > 0; --k)
        out.append(p.data() + k - 1, 1);
    return out;
}
// The length is checked first, so memcmp does not read past a text shorter than the marker.
bool fakeIsProtected(const string& s) { return s.length() >= 3 && memcmp(s.data(), "\0P1", 3) == 0; }
// Returns a text without the marker unchanged, so a password that was saved as typed passes
// through. Otherwise the loop reverses the rest and stops at 3, just after the marker.
string fakeUnprotect(const string& s)
{
    if (!fakeIsProtected(s))
        return s;
    string out;
    for (uint32_t k = s.length(); k > 3; --k)
        out.append(s.data() + k - 1, 1);
    return out;
}
const PasswordProtection FAKE_PROTECTION = {fakeProtect, fakeIsProtected, fakeUnprotect};

const uint32_t STORE_PATH[] = {0, 1, NO_HANDLER};
const uint32_t OBJS = STD_OBJS | nv::FIELD_MESSAGE_ARRAY;

// Without a group the field is left out altogether and not set to an empty text. The group tests
// use this to take an entry out of its group.
nv::message entryOf(const char* address, const char* user, const char* group = nullptr)
{
    nv::message e;
    e.setString(ENTRY_ADDRESS, string(address));
    e.setString(ENTRY_USER, string(user));
    if (group)
        e.setString(ENTRY_GROUP, string(group));
    return e;
}

// Runs the store on a disk in memory with the timers held. host.fireAll(0) delivers what is
// waiting without a delay, while a save waits until a test fires SAVE_DELAY_MS. A test can
// therefore look at the state between a change and its save.
class AddressBookStoreTest : public RoutingTest {
protected:
    void SetUp() override
    {
        // The counter is global and would otherwise carry over from the test before.
        protects = 0;
        store = new AddressBookStore(&disk, FAKE_PROTECTION);
        client = createHandler(nullptr, NO_HANDLER);
        replies = new MessageCollector();
        notes = new MessageCollector();
        nv::message m;
        client->subscribe(notes, STORE_PATH, m);
        host.fireAll(0);
    }
    // The client and the store are released before the base class takes down what they ran on.
    void TearDown() override
    {
        client = nullptr;
        store = nullptr;
        RoutingTest::TearDown();
    }
    // Makes a request look like a plain call: it empties the collector, sends the command,
    // delivers what is waiting and expects exactly one reply. Delayed saves do not run here, so a
    // file that has changed after ask was written by the command itself. Without a reply it
    // reports the failure and returns an empty message, so that the test can go on.
    nv::message ask(uint32_t command, nv::message m = nv::message())
    {
        replies->got.clear();
        client->requestCommand(command, STORE_PATH, m, replies, 0);
        host.fireAll(0);
        EXPECT_EQ(1u, replies->got.size());
        return replies->got.empty() ? nv::message() : replies->got.back();
    }
    // Does not judge the reply, since several tests open files that are locked, damaged or foreign
    // on purpose.
    nv::message open(const char* path, const char* password = "")
    {
        nv::message m;
        m.setString(BOOK_PATH, string(path));
        m.setString(BOOK_PASSWORD, string(password));
        return ask(AddressBookStore::CMD_OPEN, m);
    }
    uint32_t add(const nv::message& e)
    {
        nv::message reply = ask(CMD_ADDOBJ, e);
        EXPECT_FALSE(isError(reply, nullptr, nullptr));
        return reply.getU32(ENTRY_ID, 0);
    }
    // Lists the entries as a client would see them, which means after the agent filter. The
    // optional argument receives the whole reply, where BOOK_ERRORS and BOOK_LOCKED are found.
    std::vector<nv::message> all(nv::message* reply = nullptr)
    {
        nv::message r = ask(CMD_GETALL);
        if (reply)
            *reply = r;
        std::vector<nv::message> out;
        for (const nv::byte_vector& b : r.getMessageArray(OBJS))
            out.push_back(nv::message(b));
        return out;
    }
    // Returns 0 for a reply that is no error, so success can be tested as a number.
    uint32_t errorOf(const nv::message& reply)
    {
        uint32_t code = 0;
        return isError(reply, &code, nullptr) ? code : 0;
    }
    AddressBookRead fileAt(const char* path, const char* password = "")
    {
        // The lookup adds an empty file for an unknown path, and empty bytes read as a list
        // without entries. The outcome alone therefore does not prove that a file was written;
        // tests check the number of entries for that.
        return readBytes(disk.files[path], false, password);
    }
    // Declared before store, which holds a pointer to it: members are destroyed in reverse order,
    // so the disk lasts longer.
    MemoryDisk disk;
    Reference<AddressBookStore> store;
    Reference<IHandler> client;
    Reference<MessageCollector> replies;
    Reference<MessageCollector> notes;
};

TEST_F(AddressBookStoreTest, MergeByAddressAndUser)
{
    open("a.cdb");
    struct Step {
        nv::message entry;
        uint32_t id;
        const char* session;
    } steps[] = {
        {entryOf("10.0.0.1", "admin"), 1, "<own>"},
        {entryOf("10.0.0.1", "ops"), 2, "<own>"},      // another user: a second entry
        {entryOf("10.0.0.1", "admin"), 1, "<absent>"}, // same pair: replaced, id kept
        {entryOf("10.0.0.2", "admin"), 3, "<own>"},
    };
    // Only the third step has a note, so finding it in entry 1 afterwards proves that the entry
    // was replaced and not merely left as it was.
    steps[2].entry.setString(ENTRY_NOTE, string("replaced"));
    for (const Step& s : steps) {
        EXPECT_EQ(s.id, add(s.entry));
        const nv::message held = store->entryMessage(s.id);
        ASSERT_FALSE(held.isEmpty());
        // A new entry without a session is given "<own>". A replacement takes the fields of the
        // request as they are, so the third step leaves entry 1 without a session.
        EXPECT_EQ(s.session, text(held, ENTRY_SESSION)) << s.id;
    }
    // Four requests but three entries, since the third met the address and user of the first.
    EXPECT_EQ(3u, store->entryCount());
    EXPECT_EQ("replaced", text(store->entryMessage(1), ENTRY_NOTE));
    EXPECT_EQ(uint32_t(ERROR_UNKNOWNID), errorOf(ask(CMD_REMOVEOBJ, [] {
                  nv::message m;
                  m.setU32(ENTRY_ID, 99);
                  return m;
              }())));
    nv::message remove;
    remove.setU32(ENTRY_ID, 2);
    EXPECT_EQ(0u, errorOf(ask(CMD_REMOVEOBJ, remove)));
    EXPECT_EQ(2u, all().size());
    // The request's own fields never become part of the entry.
    const nv::message kept = store->entryMessage(1);
    EXPECT_FALSE(kept.hasField(SYS_CMD | nv::FIELD_U32));
    EXPECT_FALSE(kept.hasArray(SYS_FROM | nv::FIELD_U32_ARRAY));
}

// A group name lasts as long as some entry uses it. Moving h1 from a to b must take one use from a
// (2 to 1) and give one to b (0 to 1) in the same step; a use that was not returned would keep an
// unused name in the list.
TEST_F(AddressBookStoreTest, GroupCountsFollowEveryChange)
{
    open("a.cdb");
    struct Step {
        const char* what;
        nv::message entry;
        bool remove;
        std::map<std::string, uint32_t> uses;
    } steps[] = {
        {"a in a", entryOf("h1", "u", "a"), false, {{"a", 1}}},
        {"b in a", entryOf("h2", "u", "a"), false, {{"a", 2}}},
        {"h1 to b", entryOf("h1", "u", "b"), false, {{"a", 1}, {"b", 1}}},
        {"h2 to b", entryOf("h2", "u", "b"), false, {{"a", 0}, {"b", 2}}},
        {"h2 to none", entryOf("h2", "u"), false, {{"b", 1}, {"", 0}}},
        {"h1 removed", entryOf("h1", "u"), true, {{"b", 0}}},
    };
    for (const Step& s : steps) {
        if (s.remove) {
            nv::message m;
            // The id of h1, which it has kept through the replacement in the third step. The entry
            // in the row is not used when remove is set.
            m.setU32(ENTRY_ID, 1);
            ask(CMD_REMOVEOBJ, m);
        } else {
            add(s.entry);
        }
        for (const auto& u : s.uses)
            EXPECT_EQ(u.second, store->groupNames()->uses(string(u.first.c_str()))) << s.what << " " << u.first;
    }
    // A name whose count reaches 0 is removed and not kept with no uses.
    EXPECT_TRUE(store->groupNames()->getObjects().empty());
    add(entryOf("h3", "u", "c"));
    ASSERT_EQ(1u, store->groupNames()->getObjects().size());
    const nv::message& group = store->groupNames()->getObjects().begin()->value;
    EXPECT_EQ("c", text(group, STD_NAME | nv::FIELD_STRING));
    // The new entry is number 3 although number 1 was removed, so a freed id is not given out
    // again. Its group id must be the id under which the name itself is listed.
    EXPECT_EQ(group.getU32(STD_ID | nv::FIELD_U32, 0), store->entryMessage(3).getU32(ENTRY_GROUP_ID, 0));
    // Opening a list lets go of the names its entries held.
    open("b.cdb");
    EXPECT_TRUE(store->groupNames()->getObjects().empty());
    EXPECT_EQ(0u, store->groupNames()->uses(string("c")));
}

TEST_F(AddressBookStoreTest, AgentFilterHidesAllButItsMacEntries)
{
    open("a.cdb");
    nv::message bound = entryOf("00:0C:42:00:00:01", "u");
    bound.setString(ENTRY_AGENT, string("10.0.0.9"));
    nv::message other = entryOf("00:0C:42:00:00:02", "u");
    other.setString(ENTRY_AGENT, string("10.0.0.8"));
    add(entryOf("10.0.0.1", "u"));
    add(bound);
    add(other);
    add(entryOf("00:0C:42:00:00:03", "u"));
    add(entryOf("00:00:00:00:00:00", "u"));
    EXPECT_EQ(5u, all().size());
    nv::message agent;
    agent.setString(BOOK_AGENT, string("10.0.0.9"));
    ask(AddressBookStore::CMD_AGENT, agent);
    std::vector<std::string> shown;
    for (const nv::message& m : all())
        shown.push_back(text(m, ENTRY_ADDRESS));
    EXPECT_EQ((std::vector<std::string>{"00:0C:42:00:00:01", "00:0C:42:00:00:03"}), shown);
    agent.setString(BOOK_AGENT, string());
    ask(AddressBookStore::CMD_AGENT, agent);
    // The five entries are back, so the filter only affected the listing and removed nothing from
    // the store.
    EXPECT_EQ(5u, all().size());
}

// CMD_SETOBJ is refused because an entry is changed by adding it again with the same address and
// user, as MergeByAddressAndUser shows.
TEST_F(AddressBookStoreTest, UnknownCommandsAndSetObjectAreNotImplemented)
{
    open("a.cdb");
    EXPECT_EQ(uint32_t(ERROR_NOTIMP), errorOf(ask(8)));
    EXPECT_EQ(uint32_t(ERROR_NOTIMP), errorOf(ask(CMD_SETOBJ, entryOf("h", "u"))));
}

TEST_F(AddressBookStoreTest, BurstIsWrittenOnceAfterTheDelay)
{
    open("a.cdb");
    for (int k = 0; k < 5; ++k)
        add(entryOf(("10.0.0." + std::to_string(k)).c_str(), "u"));
    EXPECT_EQ(0, disk.writes["a.cdb"]);
    // Five changes leave one timer pending and not five, which is what makes the burst a single
    // write.
    EXPECT_EQ(1, host.count(AddressBookStore::SAVE_DELAY_MS));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ(1, disk.writes["a.cdb"]);
    AddressBookRead r = fileAt("a.cdb");
    ASSERT_EQ(AddressBookRead::READ_LIST, r.outcome);
    EXPECT_EQ(5u, r.entries.size());
    // Nothing changed: no write.
    store->flush();
    EXPECT_EQ(1, disk.writes["a.cdb"]);
}

TEST_F(AddressBookStoreTest, SaveErrorComesAndGoes)
{
    open("a.cdb");
    disk.failWrites = true;
    add(entryOf("h1", "u"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    nv::message reply;
    // A failed save is not answered to anyone directly, since it runs from a timer. It is reported
    // with the next listing.
    all(&reply);
    std::vector<std::string> errors;
    for (const string& s : reply.getStringArray(BOOK_ERRORS))
        errors.push_back(s.c_str());
    EXPECT_EQ(std::vector<std::string>{"Could not save configuration"}, errors);
    disk.failWrites = false;
    add(entryOf("h2", "u"));
    // Cleared after the add, so that whatever arrives from here on was caused by the save and not
    // by the new entry.
    notes->got.clear();
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    all(&reply);
    EXPECT_FALSE(reply.hasArray(BOOK_ERRORS));
    EXPECT_FALSE(notes->got.empty()); // the subscribers heard it go
    // Both entries are in the file: the change whose save failed was kept and went out with the
    // next one.
    EXPECT_EQ(2u, fileAt("a.cdb").entries.size());
}

// A locked list is open but shows no entries, and it must not be saved in that state: the file
// would be replaced by an empty list.
TEST_F(AddressBookStoreTest, EncryptedListLockedUntilTheRightPassword)
{
    disk.files["e.cdb"] = fixture("encrypted.cdb");
    const Bytes original = disk.files["e.cdb"];
    struct Case {
        const char* password;
        bool locked;
        uint32_t entries;
    } cases[] = {{"", true, 0}, {"wrong", true, 0}, {"s3cret", false, 2}};
    for (const Case& c : cases) {
        nv::message reply = open("e.cdb", c.password);
        // The default is the opposite of what the row expects, so a reply without the field fails
        // in each row.
        EXPECT_EQ(c.locked, reply.getBool(BOOK_LOCKED, !c.locked)) << c.password;
        EXPECT_EQ(c.entries, all().size()) << c.password;
    }
    // Locked again, then unlocked by command 4: a wrong one fails and keeps it.
    open("e.cdb");
    nv::message wrong;
    wrong.setString(BOOK_PASSWORD, string("nope"));
    EXPECT_EQ(uint32_t(ERROR_FAILED), errorOf(ask(AddressBookStore::CMD_SET_PASSWORD, wrong)));
    EXPECT_TRUE(store->isLocked());
    // While locked nothing is added, written or saved over the file.
    EXPECT_EQ(uint32_t(ERROR_FAILED), errorOf(ask(CMD_ADDOBJ, entryOf("h", "u"))));
    nv::message write;
    write.setString(BOOK_PATH, string());
    EXPECT_EQ(uint32_t(ERROR_FAILED), errorOf(ask(AddressBookStore::CMD_WRITE, write)));
    // Fires the save timer as well, to show that the refused requests above left no delayed save
    // behind.
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ(original, disk.files["e.cdb"]);
    nv::message unlock;
    unlock.setString(BOOK_PASSWORD, string("s3cret"));
    // The right password alone is enough: the list is read by this command, without opening the
    // path again.
    EXPECT_EQ(0u, errorOf(ask(AddressBookStore::CMD_SET_PASSWORD, unlock)));
    EXPECT_FALSE(store->isLocked());
    EXPECT_EQ(2u, all().size());
}

// The store had the list open when the password of the file changed. A save must then neither
// overwrite the other writer's file nor lose the change in memory; it waits until somebody gives
// the password that the file has now.
TEST_F(AddressBookStoreTest, MismatchLeavesTheFileAndTheRightPasswordClearsIt)
{
    disk.files["e.cdb"] = fixture("encrypted.cdb");
    open("e.cdb", "s3cret");
    // Another writer gives the file a new password meanwhile.
    vector<unsigned char> other;
    writeAddressBook(fixtureEntries(), string("theirs"), NONCE, other);
    disk.files["e.cdb"] = toBytes(other);
    add(entryOf("h1", "u"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ(toBytes(other), disk.files["e.cdb"]);
    EXPECT_TRUE(store->hasPasswordMismatch());
    nv::message reply;
    all(&reply);
    // The listing reports the same flag as for a locked list, although the entries are in memory,
    // so that a client asks for the password in both cases.
    EXPECT_TRUE(reply.getBool(BOOK_LOCKED, false));

    nv::message password;
    password.setString(BOOK_PASSWORD, string("guess"));
    EXPECT_EQ(uint32_t(ERROR_FAILED), errorOf(ask(AddressBookStore::CMD_SET_PASSWORD, password)));
    EXPECT_TRUE(store->hasPasswordMismatch());
    EXPECT_EQ(toBytes(other), disk.files["e.cdb"]);
    password.setString(BOOK_PASSWORD, string("theirs"));
    // The command also makes up for the save that was held back. No save timer is fired between
    // here and the reading of the file, which then holds the two fixture entries and h1.
    EXPECT_EQ(0u, errorOf(ask(AddressBookStore::CMD_SET_PASSWORD, password)));
    EXPECT_FALSE(store->hasPasswordMismatch());
    all(&reply);
    EXPECT_FALSE(reply.hasBool(BOOK_LOCKED));
    AddressBookRead r = fileAt("e.cdb", "theirs");
    ASSERT_EQ(AddressBookRead::READ_LIST, r.outcome);
    EXPECT_EQ(3u, r.entries.size());
}

TEST_F(AddressBookStoreTest, NewMasterPasswordRewritesWithAFreshNonce)
{
    open("a.cdb");
    add(entryOf("h1", "u"));
    nv::message password;
    password.setString(BOOK_PASSWORD, string("pw"));
    // Setting a password writes the file within the command, so the bytes can be taken on the next
    // line without firing the timer.
    ask(AddressBookStore::CMD_SET_PASSWORD, password);
    const Bytes first = disk.files["a.cdb"];
    ASSERT_EQ(AddressBookRead::READ_LIST, fileAt("a.cdb", "pw").outcome);
    add(entryOf("h2", "u"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    const Bytes second = disk.files["a.cdb"];
    // The ranges below reach to byte 36, so a shorter file has to end the test before they are
    // formed.
    ASSERT_GE(second.size(), 36u);
    // Compares bytes 4 to 35, where the nonce stands in the enciphered form. The disk gives a
    // different sequence on each call, so equal bytes would mean that the nonce of the first save
    // was used again.
    EXPECT_NE(Bytes(first.begin() + 4, first.begin() + 36), Bytes(second.begin() + 4, second.begin() + 36));
    EXPECT_EQ(2u, fileAt("a.cdb", "pw").entries.size());
}

TEST_F(AddressBookStoreTest, PasswordsProtectedInPlainFilesOnlyAndOnlyOnce)
{
    open("a.cdb");
    nv::message e = entryOf("h1", "u");
    e.setString(ENTRY_PASSWORD, string("secret"));
    add(e);
    add(entryOf("h2", "u"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    AddressBookRead r = fileAt("a.cdb");
    ASSERT_EQ(2u, r.entries.size());
    const string saved = r.entries[0].getString(ENTRY_PASSWORD, string());
    EXPECT_TRUE(fakeIsProtected(saved));
    EXPECT_EQ("secret", std::string(fakeUnprotect(saved).c_str()));
    // Two entries but one protection, because h2 has no password to protect.
    EXPECT_EQ(1, protects);
    add(entryOf("h3", "u"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ(1, protects); // the kept form is written again

    // Read back: the password is plain in the store.
    open("a.cdb");
    EXPECT_EQ("secret", text(store->entryMessage(1), ENTRY_PASSWORD));
    // An encrypted list keeps it as typed.
    nv::message password;
    password.setString(BOOK_PASSWORD, string("pw"));
    ask(AddressBookStore::CMD_SET_PASSWORD, password);
    // Reads the entry straight from the file: the whole list is enciphered there, so its passwords
    // are stored without the marker.
    EXPECT_EQ("secret", text(fileAt("a.cdb", "pw").entries[0], ENTRY_PASSWORD));

    // A plain password of an older file goes back protected.
    nv::message plain = entryOf("h9", "u");
    plain.setString(ENTRY_PASSWORD, string("typed"));
    vector<nv::message> list;
    list.add(plain);
    vector<unsigned char> bytes;
    writeAddressBook(list, string(), NONCE, bytes);
    disk.files["old.cdb"] = toBytes(bytes);
    open("old.cdb");
    add(entryOf("h10", "u"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    // The entry h9 was not changed itself. Adding h10 caused the save, and the save protects any
    // password still held as typed.
    EXPECT_TRUE(fakeIsProtected(fileAt("old.cdb").entries[0].getString(ENTRY_PASSWORD, string())));
}

// A save writes again only what changed since the last one: every step
// below must still reach the file, in the form of that file (a plain list
// never holds a password as typed, an enciphered one always does).
TEST_F(AddressBookStoreTest, EverySaveCarriesTheChangesSinceTheLast)
{
    // The address doubles as the name of the entry in the expected texts, with a fixed user, so
    // adding the same address again replaces the entry.
    auto withPassword = [](const char* address, const char* password, const char* note) {
        nv::message e = entryOf(address, "u");
        e.setString(ENTRY_PASSWORD, string(password));
        e.setString(ENTRY_NOTE, string(note));
        e.setBool(ENTRY_KEEP_PASSWORD, true);
        return e;
    };
    // The file's entries as "address:password:note", passwords unprotected
    // and marked "*" when the file held them protected.
    auto contents = [&](const char* path, const char* master) {
        std::vector<std::string> out;
        for (const nv::message& e : fileAt(path, master).entries) {
            const string saved = e.getString(ENTRY_PASSWORD, string());
            const bool isProtected = fakeIsProtected(saved);
            out.push_back(text(e, ENTRY_ADDRESS) + ":" + (isProtected ? "*" : "") +
                          std::string((isProtected ? fakeUnprotect(saved) : saved).c_str()) + ":" +
                          text(e, ENTRY_NOTE));
        }
        // Sorted so that the comparison does not depend on the order of the entries in the file.
        std::sort(out.begin(), out.end());
        return out;
    };
    typedef std::vector<std::string> Texts;
    open("a.cdb");
    add(withPassword("h1", "a", "first"));
    const uint32_t second = add(withPassword("h2", "b", "second"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ((Texts{"h1:*a:first", "h2:*b:second"}), contents("a.cdb", ""));
    EXPECT_EQ(2, protects);

    add(withPassword("h1", "c", "changed")); // same address and user
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ((Texts{"h1:*c:changed", "h2:*b:second"}), contents("a.cdb", ""));
    // One more than before: only the new password of h1 was protected, while h2 went out in the
    // form kept from the first save.
    EXPECT_EQ(3, protects);

    nv::message remove;
    remove.setU32(ENTRY_ID, second);
    EXPECT_EQ(0u, errorOf(ask(CMD_REMOVEOBJ, remove)));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ((Texts{"h1:*c:changed"}), contents("a.cdb", ""));

    nv::message password;
    password.setString(BOOK_PASSWORD, string("pw"));
    ask(AddressBookStore::CMD_SET_PASSWORD, password);
    // Changing to an enciphered file must not carry the kept protected forms over. The password
    // appears without the "*", although nothing about the entry has changed since the last save.
    EXPECT_EQ((Texts{"h1:c:changed"}), contents("a.cdb", "pw"));
    add(withPassword("h3", "d", "third"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ((Texts{"h1:c:changed", "h3:d:third"}), contents("a.cdb", "pw"));

    // Back to a plain file: the kept protected form is written again, the
    // password added meanwhile is protected now.
    nv::message write;
    // The request has no password, so the copy is plain even though the open list is enciphered.
    write.setString(BOOK_PATH, string("b.cdb"));
    EXPECT_EQ(0u, errorOf(ask(AddressBookStore::CMD_WRITE, write)));
    EXPECT_EQ((Texts{"h1:*c:changed", "h3:*d:third"}), contents("b.cdb", ""));
    EXPECT_EQ(4, protects);
    // And the enciphered list after it still holds them as typed.
    add(withPassword("h3", "e", "third"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ((Texts{"h1:c:changed", "h3:e:third"}), contents("a.cdb", "pw"));
}

TEST_F(AddressBookStoreTest, FilesThatAreNoListAreNeverWrittenOver)
{
    const Bytes foreign = {'P', 'K', 3, 4, 9, 9, 9, 9};
    disk.files["f.cdb"] = foreign;
    disk.files["x.cdb"] = fixture("plain.cdb");
    // The content is a proper list, so only the failed read can be the reason that this file is
    // left alone.
    disk.unreadable["x.cdb"] = true;
    // The older form may be imported but not opened as the list. Saving over it would replace it
    // with another format.
    disk.files["o.cdb"] = fixture("old.zrx");
    const char* paths[] = {"f.cdb", "x.cdb", "o.cdb"};
    for (const char* path : paths) {
        const Bytes before = disk.files[path];
        nv::message reply = open(path, "pw");
        // A password was given, yet the file must not be reported as locked: no password would
        // open it.
        EXPECT_FALSE(reply.getBool(BOOK_LOCKED, true)) << path;
        add(entryOf("h1", "u"));
        host.fireAll(AddressBookStore::SAVE_DELAY_MS);
        // flush would write at once if a change were waiting for a save. Together with the timer
        // this covers both ways in which a save can start.
        store->flush();
        EXPECT_EQ(before, disk.files[path]) << path;
        EXPECT_EQ(0, disk.writes[path]) << path;
        nv::message all;
        // Needs this-> because the local message has the same name as the method.
        this->all(&all);
        ASSERT_EQ(1u, all.stringArraySize(BOOK_ERRORS)) << path;
        EXPECT_NE(std::string::npos, std::string(all.getStringArray(BOOK_ERRORS)[0].c_str()).find(path));
    }
    // "Save As" to it on purpose writes it, and from then on it is a list.
    open("f.cdb");
    add(entryOf("h1", "u"));
    nv::message write;
    // This path stands for the file that is open, as the check of f.cdb two lines below shows. A
    // write asked for outright is allowed where a save by timer is not.
    write.setString(BOOK_PATH, string());
    EXPECT_EQ(0u, errorOf(ask(AddressBookStore::CMD_WRITE, write)));
    EXPECT_EQ(1u, fileAt("f.cdb").entries.size());
    add(entryOf("h2", "u"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ(2u, fileAt("f.cdb").entries.size());
    // A missing or empty file is an empty list that is written.
    disk.files["empty.cdb"] = Bytes();
    const char* fresh[] = {"missing.cdb", "empty.cdb"};
    for (const char* path : fresh) {
        open(path);
        add(entryOf("h1", "u"));
        host.fireAll(AddressBookStore::SAVE_DELAY_MS);
        EXPECT_EQ(1u, fileAt(path).entries.size()) << path;
    }
}

// Entries lost to damage may still be recovered from the file, so its bytes are copied to another
// name before the list is saved over it. What could be read remains usable in the meantime.
TEST_F(AddressBookStoreTest, DamagedListIsSetAsideBeforeItIsSaved)
{
    Bytes damaged = fixture("plain.cdb");
    damaged.resize(damaged.size() - 3); // the second record is cut
    disk.files["d.cdb"] = damaged;
    // Because this name is taken, the copy has to go to "d.cdb.damaged2". Both files are checked
    // below.
    disk.files["d.cdb.damaged"] = {1, 2, 3}; // an earlier one stays
    open("d.cdb");
    EXPECT_EQ(1u, all().size());
    nv::message reply;
    all(&reply);
    ASSERT_EQ(1u, reply.stringArraySize(BOOK_ERRORS));
    EXPECT_NE(std::string::npos, std::string(reply.getStringArray(BOOK_ERRORS)[0].c_str()).find("damaged"));
    EXPECT_EQ(0, disk.writes["d.cdb"]); // nothing happens before a change
    add(entryOf("h1", "u"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ(damaged, disk.files["d.cdb.damaged2"]);
    EXPECT_EQ((Bytes{1, 2, 3}), disk.files["d.cdb.damaged"]);
    // The one entry that survived the cut, and h1.
    EXPECT_EQ(2u, fileAt("d.cdb").entries.size());
    all(&reply);
    EXPECT_NE(std::string::npos, std::string(reply.getStringArray(BOOK_ERRORS)[0].c_str()).find("d.cdb.damaged2"));
    // Saved whole now: the next save sets nothing aside.
    add(entryOf("h2", "u"));
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ(0, disk.writes["d.cdb.damaged3"]);

    // When the original cannot be set aside, it is not written over.
    disk.files["e.cdb"] = damaged;
    open("e.cdb");
    add(entryOf("h1", "u"));
    // Set only after the file was opened and changed, so the first write that can fail is the copy
    // of the damaged file.
    disk.failWrites = true;
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ(damaged, disk.files["e.cdb"]);
    // Not even tried: replaceFile counts failed calls too, so 0 shows that the store gave up after
    // the copy failed.
    EXPECT_EQ(0, disk.writes["e.cdb"]);
}

// The store writes every list from one room that it keeps: each save writes
// exactly its own list whatever was written before (a larger enciphered
// list, a smaller plain one, an import between).
TEST_F(AddressBookStoreTest, EachSaveWritesItsOwnListWhateverCameBefore)
{
    // Makes n entries with different addresses, such as "big0" to "big39". Every second one
    // belongs to a group, so the records differ in length and their boundaries fall elsewhere in
    // each list.
    auto entries = [](const char* prefix, uint32_t n) {
        vector<nv::message> out;
        for (uint32_t k = 0; k < n; ++k) {
            char address[32];
            snprintf(address, sizeof address, "%s%u", prefix, k);
            nv::message e = entryOf(address, "u", k % 2 ? "core" : nullptr);
            e.setString(ENTRY_NOTE, string("a note long enough to make each record take room"));
            out.add(e);
        }
        return out;
    };
    const unsigned char nonce[BOOK_NONCE_LENGTH] = {9, 8, 7};
    vector<unsigned char> bytes;
    writeAddressBook(entries("big", 40), string("pw"), nonce, bytes);
    disk.files["big.cdb"] = toBytes(bytes);
    writeAddressBook(entries("small", 2), string(), nonce, bytes);
    disk.files["small.cdb"] = toBytes(bytes);
    writeAddressBook(entries("more", 30), string(), nonce, bytes);
    disk.files["more.cdb"] = toBytes(bytes);

    // Every step adds one entry, and the lists keep what earlier steps saved: 40 + 1 = 41, then 2
    // + 1 = 3, then 3 + 30 imported + 1 = 34, then 41 + 1 = 42, then 34 + 1 = 35. The sizes go up
    // and down so that bytes left from a larger list would show.
    const struct {
        const char* what;
        const char* list;
        const char* password;
        const char* import; // or null
        uint32_t expected;  // entries in the list once saved
    } steps[] = {
        {"the large enciphered list read and saved", "big.cdb", "pw", nullptr, 41},
        {"a smaller plain list after it", "small.cdb", "", nullptr, 3},
        {"an import between read and save", "small.cdb", "", "more.cdb", 34},
        {"the enciphered list again", "big.cdb", "pw", nullptr, 42},
        {"the plain list again", "small.cdb", "", nullptr, 35},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        open(s.list, s.password);
        if (s.import) {
            nv::message m;
            m.setString(BOOK_PATH, string(s.import));
            EXPECT_EQ(0u, errorOf(ask(AddressBookStore::CMD_IMPORT, m)));
        }
        // Uses the description as the address, which differs in each step and so adds an entry
        // instead of replacing one.
        add(entryOf(s.what, "u"));
        host.fireAll(AddressBookStore::SAVE_DELAY_MS);
        const AddressBookRead read = fileAt(s.list, s.password);
        EXPECT_EQ(AddressBookRead::READ_LIST, read.outcome);
        EXPECT_FALSE(read.stopped) << read.damage.c_str();
        // Bytes left over from another list would turn up as a stopped reading or a skipped
        // record, even if the number of entries happened to be right.
        EXPECT_EQ(0u, read.skipped);
        EXPECT_EQ(s.expected, read.entries.size());
    }
}

// The store keeps each entry as its record: a table of lists opened (plain
// and enciphered), written elsewhere and opened again must list what
// merging the same entries as messages gives: same address and user keep
// the first id and take the later fields, a new entry without a session
// gets "<own>", a protected password is opened, every other field stays.
TEST_F(AddressBookStoreTest, KeptRecordsListWhatMergingTheEntriesAsMessagesGives)
{
    auto full = [](const char* address, const char* user, const char* note) {
        nv::message e = entryOf(address, user, "core");
        e.setString(ENTRY_NOTE, string(note));
        e.setString(ENTRY_PASSWORD, string("pw"));
        e.setBool(ENTRY_SECURE, true);
        e.setBool(ENTRY_KEEP_PASSWORD, true);
        return e;
    };
    // Long fields, fields with numbers the store does not use, and a session of its own: the store
    // has to hand them all back unchanged.
    nv::message others = full("10.0.0.9", "admin", std::string(700, 'l').c_str());
    others.setU32(ENTRY_ID, 77); // ids and group ids of the file are not kept
    others.setU32(ENTRY_GROUP_ID, 5);
    others.setU64(40 | nv::FIELD_U64, 1ull << 40);
    others.setStringArray(42 | nv::FIELD_STRING_ARRAY, vector<string>(2, string("x")));
    others.setRaw(43 | nv::FIELD_RAW, nv::byte_vector(300, 1));
    others.setString(ENTRY_SESSION, string("kept"));
    nv::message guarded = full("10.0.0.3", "ops", "");
    guarded.setString(ENTRY_PASSWORD, fakeProtect(string("opened")));
    // Shares address and user with the first entry of its list but has another group and no
    // password. The merged entry must end up without a password, since fields are replaced as a
    // whole and not filled in from the earlier entry.
    nv::message regrouped = full("10.0.0.1", "admin", "later");
    regrouped.setString(ENTRY_GROUP, string("edge"));
    regrouped.removeField(ENTRY_PASSWORD);
    const struct {
        const char* what;
        std::vector<nv::message> entries;
    } lists[] = {
        {"distinct entries", {full("10.0.0.1", "admin", "a"), full("10.0.0.2", "admin", "b"), entryOf("h", "")}},
        {"same address and user again",
         {full("10.0.0.1", "admin", "a"), full("10.0.0.1", "ops", "b"), regrouped, full("10.0.0.2", "", "c")}},
        {"fields the store does not know", {others, full("10.0.0.2", "admin", "b")}},
        {"a protected password", {guarded}},
        {"an empty entry", {nv::message(), full("10.0.0.1", "admin", "a")}},
    };
    // The expected result, worked out with messages only. It serves as an independent model of the
    // store's merging, so a rule changed in the store has to be changed here too.
    auto merged = [](const std::vector<nv::message>& entries) {
        std::vector<nv::message> out;
        std::map<std::string, size_t> at;
        for (nv::message e : entries) {
            e.removeU32(ENTRY_ID);
            e.removeU32(ENTRY_GROUP_ID);
            if (fakeIsProtected(e.getString(ENTRY_PASSWORD, string())))
                e.setString(ENTRY_PASSWORD, fakeUnprotect(e.getString(ENTRY_PASSWORD, string())));
            // The bar keeps pairs such as "ab" with "c" and "a" with "bc" apart. An entry without
            // the fields gets "<absent>" for both and is merged like any other.
            const std::string key = text(e, ENTRY_ADDRESS) + "|" + text(e, ENTRY_USER);
            if (at.count(key)) {
                // Takes the place of the earlier entry and so keeps its position and id. It skips
                // the session below: only an entry that is new gets "<own>".
                out[at[key]] = e;
                continue;
            }
            if (!e.hasField(ENTRY_SESSION))
                e.setString(ENTRY_SESSION, string("<own>"));
            at[key] = out.size();
            out.push_back(e);
        }
        return out;
    };
    auto expectListed = [&](const std::vector<nv::message>& expected) {
        const std::vector<nv::message> listed = all();
        ASSERT_EQ(expected.size(), listed.size());
        for (size_t k = 0; k < listed.size(); ++k) {
            nv::message got = listed[k];
            // The ids are given out from 1 in the order of the list each time it is opened, so the
            // 77 in the file must not appear.
            EXPECT_EQ(k + 1, got.getU32(ENTRY_ID, 0));
            const string group = expected[k].getString(ENTRY_GROUP, string());
            EXPECT_EQ(store->groupNames()->take(group, group), got.getU32(ENTRY_GROUP_ID, 0));
            // Both ids are the store's own and were checked above. They are removed because the
            // expected entries have none and equals compares whole messages.
            got.removeU32(ENTRY_ID);
            got.removeU32(ENTRY_GROUP_ID);
            EXPECT_TRUE(got.equals(expected[k])) << "entry " << k;
        }
    };
    for (const auto& list : lists) {
        for (const char* password : {"", "pw"}) {
            SCOPED_TRACE(testing::Message() << list.what << (*password ? ", enciphered" : ", plain"));
            vector<nv::message> entries;
            for (const nv::message& e : list.entries)
                entries.add(e);
            vector<unsigned char> bytes;
            writeAddressBook(entries, string(password), NONCE, bytes);
            disk.files["list.cdb"] = toBytes(bytes);
            open("list.cdb", password);
            const std::vector<nv::message> expected = merged(list.entries);
            expectListed(expected);
            nv::message write;
            write.setString(BOOK_PATH, string("copy.cdb"));
            write.setString(BOOK_PASSWORD, string(password));
            EXPECT_EQ(0u, errorOf(ask(AddressBookStore::CMD_WRITE, write)));
            // Read again, the copy's entries are merged as any others.
            open("copy.cdb", password);
            // Merging an already merged list changes nothing: the pairs are distinct, the sessions
            // are set and the passwords are open. The copy must therefore list the same entries.
            expectListed(merged(expected));
        }
    }
}

TEST_F(AddressBookStoreTest, ImportExportAndWriteReportWhatHappened)
{
    open("a.cdb");
    disk.files["old.zrx"] = fixture("old.zrx");
    disk.files["enc.cdb"] = fixture("encrypted.cdb");
    struct Import {
        const char* path;
        bool ok;
        uint32_t entries;
    } imports[] = {{"old.zrx", true, 2}, {"enc.cdb", false, 2}, {"missing.zrx", false, 2}, {"old.zrx", true, 2}};
    for (const Import& i : imports) {
        nv::message m;
        m.setString(BOOK_PATH, string(i.path));
        EXPECT_EQ(i.ok, errorOf(ask(AddressBookStore::CMD_IMPORT, m)) == 0) << i.path;
        EXPECT_EQ(i.entries, store->entryCount()) << i.path;
    }
    host.fireAll(AddressBookStore::SAVE_DELAY_MS);
    EXPECT_EQ(2u, fileAt("a.cdb").entries.size());

    nv::message exp;
    exp.setString(BOOK_PATH, string("out.zrx"));
    exp.setBool(BOOK_WITH_PASSWORDS, true);
    EXPECT_EQ(0u, errorOf(ask(AddressBookStore::CMD_EXPORT, exp)));
    AddressBookRead back = readBytes(disk.files["out.zrx"], true);
    ASSERT_EQ(2u, back.entries.size());
    // The password is in the exported file as typed, because the export was asked to include
    // passwords.
    EXPECT_EQ("pw1", text(back.entries[0], ENTRY_PASSWORD));

    disk.failWrites = true;
    EXPECT_EQ(uint32_t(ERROR_FAILED), errorOf(ask(AddressBookStore::CMD_EXPORT, exp)));
    nv::message write;
    write.setString(BOOK_PATH, string("copy.cdb"));
    EXPECT_EQ(uint32_t(ERROR_FAILED), errorOf(ask(AddressBookStore::CMD_WRITE, write)));
    disk.failWrites = false;
    write.setString(BOOK_PASSWORD, string("pw"));
    EXPECT_EQ(0u, errorOf(ask(AddressBookStore::CMD_WRITE, write)));
    EXPECT_EQ(2u, fileAt("copy.cdb", "pw").entries.size());
    EXPECT_EQ("a.cdb", std::string(store->path().c_str())); // the store stays on its list
}

TEST_F(AddressBookStoreTest, SessionNamesOfTheFolder)
{
    // The six names try the rules: "b%1.sxf" is shown as "b:1", and the ending is recognised in
    // capitals too. The settings file, a name that is only the ending, and names that end
    // otherwise are left out.
    disk.folders["s"] = {"b%1.sxf", "A.SXF", "settings.cfg.sxf", "notes.txt", ".sxf", "x.sxf.bak"};
    nv::message m;
    m.setString(BOOK_PATH, string("s"));
    ask(AddressBookStore::CMD_SESSIONS, m);
    std::vector<std::string> names;
    for (U32MessageMap::iterator i = store->sessionNames()->getObjects().begin();
         i != store->sessionNames()->getObjects().end(); ++i)
        names.push_back(text(i->value, STD_NAME | nv::FIELD_STRING));
    EXPECT_EQ((std::vector<std::string>{"b:1", "A", "<none>", "<own>"}), names);
}

TEST(AddressBookDisk, ReplacesAWholeFileBesideIt)
{
    // Joins the seed of the run with the address of a local variable, so that test programs
    // running side by side are unlikely to share a folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zv-addr-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + std::to_string((uintptr_t)&dir));
    std::filesystem::create_directories(dir);
    const string folder(dir.string().c_str());
    const string path = folder + "/list.cdb";
    IAddressBookDisk* disk = systemAddressBookDisk();
    vector<unsigned char> bytes;
    EXPECT_EQ(IAddressBookDisk::DISK_MISSING, disk->readFile(path, bytes, IAddressBookDisk::MAX_FILE));
    vector<unsigned char> content;
    // The values wrap at 256, so the content includes zero bytes and line ends, which a write in
    // text mode would change.
    for (int k = 0; k < 1000; ++k)
        content.add((unsigned char)k);
    ASSERT_TRUE(disk->replaceFile(path, content));
    // The first call creates the file and the second has to replace one that exists, which not
    // every way of renaming a file allows.
    ASSERT_TRUE(disk->replaceFile(path, content));
    ASSERT_EQ(IAddressBookDisk::DISK_READ, disk->readFile(path, bytes, IAddressBookDisk::MAX_FILE));
    EXPECT_EQ(toBytes(content), toBytes(bytes));
    ASSERT_EQ(IAddressBookDisk::DISK_READ, disk->readFile(path, bytes, 40));
    // A limit below the file's size cuts the result and is not an error, which MemoryDisk
    // imitates.
    EXPECT_EQ(40u, bytes.size());
    vector<string> names;
    ASSERT_TRUE(disk->listFolder(folder, names));
    ASSERT_EQ(1u, names.size()); // no temporary file is left
    // A folder that does not exist makes the write fail.
    EXPECT_FALSE(disk->replaceFile(folder + "/no/such/list.cdb", content));
    std::filesystem::remove_all(dir);
}

} // namespace
