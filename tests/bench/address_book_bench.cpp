// The address book's load and save against the same bytes read or written
// plainly, under Wine: the list file of 10k entries enciphered, read and
// merged by the program's store, and a save of that list after one change.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/addressbook/address_book_disk.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_format.h"
#include "app/addressbook/address_book_store.h"
#include "app/loader/password_protection.h"
#include "tests/support/bench_report.h"

namespace {

// A steady clock never runs backwards, so a change of the system time during a run cannot yield a
// negative or inflated duration.
typedef std::chrono::steady_clock Clock;

// The duration keeps its fraction, so 350 microseconds come out as 0.35 rather than rounding to 0.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Builds the entries from the index alone, so separate calls with the same count give equal lists
// and the enciphered and plain files hold the same data. The index is spread over the last three
// octets: k = 9999 gives 39 * 256 + 15, hence 10.0.39.15. Addresses stay distinct up to 2^24
// entries.
vector<nv::message> makeEntries(uint32_t count)
{
    vector<nv::message> entries;
    for (uint32_t k = 0; k < count; ++k) {
        char text[64];
        snprintf(text, sizeof text, "10.%u.%u.%u", (k >> 16) & 255, (k >> 8) & 255, k & 255);
        nv::message e;
        e.setString(ENTRY_ADDRESS, string(text));
        e.setString(ENTRY_USER, string("admin"));
        snprintf(text, sizeof text, "password-%u", k);
        e.setString(ENTRY_PASSWORD, string(text));
        e.setString(ENTRY_NOTE, string("rack 4, second shelf"));
        // Every seventh entry, starting with index 0, goes into "edge" and the others into "core".
        e.setString(ENTRY_GROUP, string(k % 7 ? "core" : "edge"));
        e.setString(ENTRY_SESSION, string("<own>"));
        e.setBool(ENTRY_KEEP_PASSWORD, true);
        e.setBool(ENTRY_SECURE, true);
        entries.add(e);
    }
    return entries;
}

void writeFile(const std::string& path, const vector<unsigned char>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A list of the same size read whole and split into records, copied out,
// plainly (its records in the clear, so that their lengths can be read).
double plainLoad(const std::string& path)
{
    const Clock::time_point start = Clock::now();
    FILE* f = fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    std::vector<std::vector<unsigned char>> records;
    // The walk starts past the file's first four bytes; from there each record is a four-byte
    // length followed by that many bytes.
    size_t pos = 4;
    while (pos + 4 <= bytes.size()) {
        // The length is little-endian: bytes 10 01 00 00 in hex read as 0x110, or 272. The top
        // byte is cast first because it would otherwise be promoted to a signed int, which a shift
        // by 24 can overflow.
        const uint32_t length =
            bytes[pos] | bytes[pos + 1] << 8 | bytes[pos + 2] << 16 | uint32_t(bytes[pos + 3]) << 24;
        pos += 4;
        // Compared with what is left instead of adding length to pos, since that sum could wrap
        // where size_t has 32 bits. The loop condition keeps pos within the size, so the
        // subtraction cannot wrap. A record cut short ends the walk.
        if (length > bytes.size() - pos)
            break;
        records.emplace_back(bytes.begin() + pos, bytes.begin() + pos + length);
        pos += length;
    }
    // The time is taken before the vectors are freed, so it covers reading and copying but not the
    // release of the records.
    const double ms = msSince(start);
    if (records.empty())
        fprintf(stderr, "no records\n");
    return ms;
}

// Closing is part of the timed span because fclose hands over whatever stdio still buffers.
// Nothing forces the data onto the disk itself.
double plainSave(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const Clock::time_point start = Clock::now();
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return msSince(start);
}

// A file that cannot be opened gives an empty result, the same as an empty file.
std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return bytes;
}

const PasswordProtection SYSTEM = {protectPassword, isProtectedPassword, unprotectPassword};

// The store's open of an enciphered list: read, deciphered, parsed, merged.
double storeLoad(AddressBookStore* store, const std::string& path, const char* password)
{
    // The command is filled in before the clock starts, so only the store's handling of it is
    // timed.
    nv::message open;
    open.setString(BOOK_PATH, string(path.c_str()));
    open.setString(BOOK_PASSWORD, string(password));
    const Clock::time_point start = Clock::now();
    store->onCommand(open, AddressBookStore::CMD_OPEN);
    return msSince(start);
}

// Takes the samples by value, so sorting leaves the caller's list in run order. Five samples 9, 4,
// 5, 30, 6 sort to 4, 5, 6, 9, 30 and give 6, so one slow run does not shift the result. The list
// must not be empty; an even count gives the upper of the two middle values.
double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    const std::string base = std::string(folder) + "zv_address_book_bench";
    const unsigned char nonce[BOOK_NONCE_LENGTH] = {1, 2, 3};
    Reference<AddressBookStore> store(new AddressBookStore(systemAddressBookDisk(), SYSTEM));

    double perEntry[2] = {0, 0};
    const uint32_t sizes[2] = {1000, 10000};
    for (int s = 0; s < 2; ++s) {
        const std::string path = base + std::to_string(sizes[s]) + ".cdb";
        vector<unsigned char> bytes;
        writeAddressBook(makeEntries(sizes[s]), string("master"), nonce, bytes);
        writeFile(path, bytes);
        const std::string plainPath = base + std::to_string(sizes[s]) + "-plain.cdb";
        writeAddressBook(makeEntries(sizes[s]), string(), nonce, bytes);
        writeFile(plainPath, bytes);
        std::vector<double> ours, plain;
        // The two loads alternate, so a slow spell of the machine touches both sides.
        for (int run = 0; run < 5; ++run) {
            ours.push_back(storeLoad(store, path, "master"));
            plain.push_back(plainLoad(plainPath));
        }
        // One store has opened the same file five times by now, so a matching count also shows
        // that repeated opens did not pile up entries. A mismatch is only reported; the run goes
        // on.
        if (store->entryCount() != sizes[s])
            fprintf(stderr, "loaded %u of %u entries\n", store->entryCount(), sizes[s]);
        // Milliseconds for the whole list become microseconds per entry: 20 ms for 10000 entries
        // is 2 us.
        perEntry[s] = medianOf(ours) * 1000.0 / sizes[s];
        if (sizes[s] == 10000)
            printComparison("address book load, 10k entries, encrypted", medianOf(ours),
                            "the same bytes read and split into records plainly", medianOf(plain), "ms");
        DeleteFileA(path.c_str());
        DeleteFileA(plainPath.c_str());
    }
    // Similar figures mean that load time grows in step with the list; a clearly larger first
    // figure means that it grows faster than the entry count.
    printComparison("address book load per entry, 10k entries", perEntry[1], "1k entries", perEntry[0], "us");

    // Saves of the plain list (passwords protected for the user): the first
    // protects every password; later ones write the kept forms again.
    const std::string path = base + "-save.cdb";
    vector<unsigned char> bytes;
    writeAddressBook(makeEntries(10000), string(), nonce, bytes);
    writeFile(path, bytes);
    // The time is dropped here: this open only gives the store the list that the flushes below
    // write out.
    storeLoad(store, path, "");
    std::vector<double> ours, plain;
    for (int run = 0; run < 5; ++run) {
        // The user alternates between "admin" and "ops", so each change differs from the one
        // before it. The change is applied before the clock starts, leaving the flush alone in the
        // measurement.
        nv::message change;
        change.setString(ENTRY_ADDRESS, string("10.200.0.1"));
        change.setString(ENTRY_USER, string(run % 2 ? "ops" : "admin"));
        store->onAddObject(change);
        const Clock::time_point start = Clock::now();
        store->flush();
        ours.push_back(msSince(start));
        // Reading the saved file back gives the plain side exactly the bytes that the flush
        // produced, and it falls outside both timed spans.
        const std::vector<unsigned char> saved = fileBytes(path);
        plain.push_back(plainSave(base + "-plain.cdb", saved));
    }
    printComparison("address book save, 10k entries", medianOf(ours), "the same bytes written to a file plainly",
                    medianOf(plain), "ms");
    DeleteFileA(path.c_str());
    DeleteFileA((base + "-plain.cdb").c_str());
    store = nullptr;
    return 0;
}
