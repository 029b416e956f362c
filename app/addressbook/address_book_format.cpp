/*
 * Turns address book bytes into entries and back, without touching a disk. readAddressBook picks
 * the form by the first four bytes; plain and enciphered lists share readRecords, which draws its
 * bytes through PlainBytes or CipheredBytes, while the older key/value form has its own reader.
 * Entries go to the sink when one is given, otherwise into AddressBookRead::entries. A list is
 * written by begin, one add per record and end, with the same password and nonce at both ends,
 * because end enciphers in place what the others laid down. probeAddressBook judges from the head
 * alone whether a file may be replaced.
 */
#include "app/addressbook/address_book_format.h"

#include "app/addressbook/address_book_entry.h"
#include "foundation/maps.h"
#include "foundation/stream.h"
#include "net/crypto/rc4.h"
#include "net/crypto/wipe.h"

namespace {

// Put together byte by byte, so neither alignment nor the machine's byte order matters: 0D F0 1D
// C0 gives 0xC01DF00D. The caller has checked that four bytes are there.
uint32_t load32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The byte vector's insert grows to the exact size; a list written piece by
// piece needs the doubling, or its writing takes time square in its size.
void addBytes(vector<unsigned char>& out, const void* data, uint32_t n)
{
    const uint32_t need = out.size() + n;
    // With room for 100 and 98 bytes held, 10 more need 108, so 200 are reserved; 300 more would
    // need 398, which is past the doubling and is reserved exactly.
    if (need > out.capacity())
        out.reserve(need > 2 * out.capacity() ? need : 2 * out.capacity());
    const unsigned char* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + n);
}

// The inverse of load32, lowest byte first on any machine.
void add32(vector<unsigned char>& out, uint32_t v)
{
    const unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                                (unsigned char)(v >> 24)};
    addBytes(out, b, 4);
}

// A plain list's bytes, taken in place.
class PlainBytes {
public:
    explicit PlainBytes(const unsigned char* d) : data(d) {}
    // [pos, pos + n) in the clear; the caller has checked that it lies inside.
    const unsigned char* take(uint32_t pos, uint32_t) { return data + pos; }

private:
    const unsigned char* data;
};

// An enciphered list's bytes after the nonce, deciphered piece by piece into one
// buffer the size of the largest record, so that no deciphered copy of the
// whole list is made. The key stream runs in order: pieces are taken in file
// order, each once.
class CipheredBytes {
public:
    // Every piece readRecords asks for fits: it takes either 4 bytes or a length already checked
    // against BOOK_MAX_RECORD.
    CipheredBytes(const unsigned char* d, Rc4& c) : data(d), cipher(c) { buffer.resize(4 + BOOK_MAX_RECORD); }
    // The last deciphered pieces, passwords among them, are still in the buffer.
    ~CipheredBytes() { wipe(buffer.data(), buffer.size()); }
    // The pointer holds only until the next take, which writes over the same buffer. The cipher
    // moves on by n bytes per call and knows nothing of pos, so a piece left out or taken twice
    // would garble all that follows.
    const unsigned char* take(uint32_t pos, uint32_t n)
    {
        cipher.crypt(data + pos, buffer.data(), n);
        return buffer.data();
    }

private:
    const unsigned char* data;
    Rc4& cipher;
    vector<unsigned char> buffer;
};

// Records of a u32 length and one entry each, from [pos, size) of the source.
// An entry read whole: to the sink, or kept.
void deliver(nv::message& entry, IAddressBookSink* sink, AddressBookRead& out)
{
    if (sink)
        sink->onEntry(entry);
    else
        out.entries.add(static_cast<nv::message&&>(entry));
}

// Broken framing ends the walk, because no later record's start can be found then; a well framed
// record that does not parse only adds to skipped. Entries delivered before the break stay
// delivered.
template <class Source>
void readRecords(Source& source, uint32_t pos, uint32_t size, AddressBookRead& out, IAddressBookSink* sink)
{
    nv::message entry;
    // pos never passes size, so the subtractions below cannot wrap: it moves on by 4 + length only
    // after both were seen to fit. With size 20 and pos 4, a length of 12 is the largest accepted
    // and ends the walk at exactly 20.
    while (pos < size) {
        if (size - pos < 4) {
            out.stopped = true;
            out.damage = "the list ends inside a record's length";
            return;
        }
        const uint32_t length = load32(source.take(pos, 4));
        // Must come before the record is taken, as the deciphering buffer has no room for more.
        if (length > BOOK_MAX_RECORD) {
            out.stopped = true;
            out.damage = "a record is longer than 65535 bytes";
            return;
        }
        if (size - pos - 4 < length) {
            out.stopped = true;
            out.damage = "the list ends inside a record";
            return;
        }
        const unsigned char* record = source.take(pos + 4, length);
        // A sink gets the raw bytes and decides itself whether to parse them;
        // IAddressBookSink::onRecord does by default what the other branch does here.
        if (sink) {
            if (!sink->onRecord(record, length))
                ++out.skipped;
        } else if (entry.unflatten(record, length)) {
            deliver(entry, sink, out);
        } else {
            ++out.skipped;
        }
        // The contents may have been moved into out.entries; a fresh message also keeps one
        // record's fields out of the next.
        entry = nv::message();
        pos += 4 + length;
    }
}

uint16_t load16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// One older entry's key/value records up to its zero terminator. Answers
// false when the bytes end first or a key or value cannot be read whole.
bool readOldPairs(const unsigned char* data, uint32_t size, uint32_t& pos, StringMap& pairs, AddressBookRead& out)
{
    for (;;) {
        // A pair is a u16 length, a key length byte, the key and the value; the length counts all
        // but itself. "login" with "admin" has 1 + 5 + 5 = 11 and starts 0B 00 05.
        if (size - pos < 2) {
            out.damage = "the list ends inside an entry";
            return false;
        }
        const uint32_t length = load16(data + pos);
        pos += 2;
        if (length == 0)
            return true;
        if (size - pos < 1) {
            logStream << "ERROR: could not read key" << endl;
            out.damage = "a key cannot be read";
            return false;
        }
        const uint32_t keyLength = data[pos++];
        // The length includes the key length byte, so a key this long cannot lie inside the
        // record. That byte is already consumed, so length - 1 more lead to the next record: with
        // length 5 and key length 9, 4 bytes are passed over and the entry goes on without this
        // pair.
        if (keyLength >= length) {
            logStream << "ERROR: bad record - skipping" << endl;
            if (size - pos < length - 1) {
                out.damage = "the list ends inside a record";
                return false;
            }
            pos += length - 1;
            continue;
        }
        if (size - pos < keyLength) {
            logStream << "ERROR: could not read key" << endl;
            out.damage = "a key cannot be read";
            return false;
        }
        const string key(reinterpret_cast<const char*>(data + pos), keyLength);
        pos += keyLength;
        // Cannot wrap, since keyLength is below length here; a key that fills the record leaves an
        // empty value.
        const uint32_t valueLength = length - 1 - keyLength;
        if (size - pos < valueLength) {
            logStream << "ERROR: could not read value" << endl;
            out.damage = "a value cannot be read";
            return false;
        }
        pairs.set(key, string(reinterpret_cast<const char*>(data + pos), valueLength));
        pos += valueLength;
    }
}

// A missing value, or one that is not exactly one byte long, counts as true. A single byte is
// false only when it is 0, so the digit "0" reads as true.
bool oldBool(const StringMap& pairs, const char* key)
{
    const string* value = pairs.find(string(key));
    if (!value || value->length() != 1)
        return true;
    return (*value)[0] != 0;
}

// Starts behind the four magic bytes. Each entry collects its own pairs, so nothing carries over
// to the next; one that breaks off is dropped whole and ends the reading, while those before it
// stay delivered.
void readOld(const unsigned char* data, uint32_t size, AddressBookRead& out, IAddressBookSink* sink)
{
    uint32_t pos = 4;
    while (pos < size) {
        StringMap pairs;
        if (!readOldPairs(data, size, pos, pairs, out)) {
            out.stopped = true;
            return;
        }
        const string* type = pairs.find(string("type"));
        // An entry of another type is passed over without counting as skipped. Its pairs are
        // consumed by now, so pos already stands at the next entry.
        if (!type || *type != "addr")
            continue;
        nv::message entry;
        const string* host = pairs.find(string("host"));
        entry.setString(ENTRY_ADDRESS, host ? *host : string());
        const string* login = pairs.find(string("login"));
        // Only a missing login becomes "admin"; one that is present but empty stays empty.
        entry.setString(ENTRY_USER, login ? *login : string("admin"));
        const struct {
            const char* key;
            uint32_t field;
        } texts[] = {{"pwd", ENTRY_PASSWORD}, {"note", ENTRY_NOTE}, {"group", ENTRY_GROUP}};
        // Set only when present, so that a missing text stays an absent field and does not become
        // an empty one.
        for (const auto& t : texts) {
            if (const string* value = pairs.find(string(t.key)))
                entry.setString(t.field, *value);
        }
        entry.setBool(ENTRY_SECURE, oldBool(pairs, "secure-mode"));
        entry.setBool(ENTRY_KEEP_PASSWORD, oldBool(pairs, "keep-pwd"));
        deliver(entry, sink, out);
    }
}

// Writes one pair as readOldPairs takes it apart. The key's length goes into a single byte, so
// keys must stay below 256 bytes.
void addPair(vector<unsigned char>& out, const char* key, const string& value)
{
    const uint32_t keyLength = (uint32_t)strlen(key);
    const uint32_t length = keyLength + value.length() + 1;
    // The length has to fit a u16. For the key "note" that allows a value of 65535 - 1 - 4 = 65530
    // bytes; with a longer one the entry is written without this pair.
    if (length > 0xFFFF)
        return; // its length would wrap and spoil the rest of the file
    const unsigned char head[3] = {(unsigned char)length, (unsigned char)(length >> 8), (unsigned char)keyLength};
    addBytes(out, head, 3);
    addBytes(out, key, keyLength);
    addBytes(out, value.data(), value.length());
}

} // namespace

// onEntry is reached only for bytes that parse; on false, readRecords counts the record as
// skipped.
bool IAddressBookSink::onRecord(const unsigned char* data, uint32_t size)
{
    nv::message entry;
    if (!entry.unflatten(data, size))
        return false;
    onEntry(entry);
    return true;
}

void readAddressBook(const unsigned char* data, uint32_t size, bool oldFormatAllowed, const string& password,
                     AddressBookRead& out, IAddressBookSink* sink)
{
    // Clears what an earlier call left in out. The outcome starts as READ_NOT_A_LIST, which the
    // early returns that set only a damage text leave standing.
    out = AddressBookRead();
    if (size == 0) {
        out.outcome = AddressBookRead::READ_LIST;
        return;
    }
    if (size < 4) {
        out.damage = "the file is too short for an address list";
        return;
    }
    const uint32_t magic = load32(data);
    // When the older form is not allowed, such a file runs on to the last magic check and is
    // refused there as no address list.
    if (oldFormatAllowed && magic == BOOK_MAGIC_OLD) {
        out.outcome = AddressBookRead::READ_LIST;
        out.oldFormat = true;
        readOld(data, size, out, sink);
        return;
    }
    if (magic == BOOK_MAGIC_LIST) {
        out.outcome = AddressBookRead::READ_LIST;
        PlainBytes source(data);
        readRecords(source, 4, size, out, sink);
        return;
    }
    if (magic != BOOK_MAGIC_ENCRYPTED) {
        out.damage = "the file is not an address list";
        return;
    }
    out.encrypted = true;
    // Comes before the length check, so without a password even a cut off enciphered file answers
    // READ_LOCKED.
    if (password.empty()) {
        out.outcome = AddressBookRead::READ_LOCKED;
        return;
    }
    // Magic, nonce and the enciphered known value: 4 + 32 + 4 = 40 bytes are needed to tell
    // whether the password fits.
    if (size < 4 + BOOK_NONCE_LENGTH + 4) {
        out.damage = "the file is too short for an address list";
        return;
    }
    Rc4 cipher;
    cipher.initHashed(data + 4, password);
    const uint32_t rest = size - 4 - BOOK_NONCE_LENGTH;
    // Positions now count from the byte after the nonce, so the end is rest and not size: a file
    // of 100 bytes has 64 here, the known value at 0 and the first record at 4.
    CipheredBytes source(data + 4 + BOOK_NONCE_LENGTH, cipher);
    // Taking the known value also moves the key stream on by four bytes, to where the first record
    // begins.
    if (load32(source.take(0, 4)) != BOOK_MAGIC_LIST) {
        out.outcome = AddressBookRead::READ_LOCKED;
        return;
    }
    out.outcome = AddressBookRead::READ_LIST;
    readRecords(source, 4, rest, out, sink);
}

void beginAddressBook(const string& password, const unsigned char nonce[BOOK_NONCE_LENGTH], uint32_t expected,
                      vector<unsigned char>& out)
{
    out.clear();
    // The fixed part is two magics and the nonce, 40 bytes; the bound keeps the sum from wrapping.
    // When expected covers the records, adding them does not reallocate, so no block with their
    // plain bytes goes back to the heap.
    if (expected < 0xFFFF0000u)
        out.reserve(expected + 8 + BOOK_NONCE_LENGTH);
    if (!password.empty()) {
        add32(out, BOOK_MAGIC_ENCRYPTED);
        addBytes(out, nonce, BOOK_NONCE_LENGTH);
    }
    add32(out, BOOK_MAGIC_LIST);
}

// On false nothing was added, so the framing of the list stays whole.
bool addAddressBookRecord(const unsigned char* record, uint32_t size, vector<unsigned char>& out)
{
    if (size > BOOK_MAX_RECORD)
        return false;
    add32(out, size);
    addBytes(out, record, size);
    return true;
}

// Needs the password and nonce that beginAddressBook got: the password tells whether there is a
// header to step over, and the reader keys its cipher with the nonce in that header. To be called
// once, since a second pass with the same key stream would undo the first.
void endAddressBook(const string& password, const unsigned char nonce[BOOK_NONCE_LENGTH], vector<unsigned char>& out)
{
    if (password.empty())
        return;
    const uint32_t start = 4 + BOOK_NONCE_LENGTH;
    Rc4 cipher;
    cipher.initHashed(nonce, password);
    cipher.crypt(out.data() + start, out.data() + start, out.size() - start);
}

void writeAddressBook(const vector<nv::message>& entries, const string& password,
                      const unsigned char nonce[BOOK_NONCE_LENGTH], vector<unsigned char>& out)
{
    beginAddressBook(password, nonce, 0, out);
    nv::byte_vector record;
    for (uint32_t k = 0; k < entries.size(); ++k) {
        record.clear();
        entries[k].flatten(record);
        addAddressBookRecord(record.data(), record.size(), out);
    }
    endAddressBook(password, nonce, out);
    // The scratch record still holds the last entry in the clear.
    wipe(record.data(), record.size());
}

void writeOldAddressBook(const vector<nv::message>& entries, bool withPasswords, vector<unsigned char>& out)
{
    out.clear();
    add32(out, BOOK_MAGIC_OLD);
    for (uint32_t k = 0; k < entries.size(); ++k) {
        const nv::message& e = entries[k];
        const bool keep = e.getBool(ENTRY_KEEP_PASSWORD, false);
        // The bytes 1 and 0, not digits, as oldBool reads them. The length is given because
        // string("\0") would be empty.
        const string one("\1", 1), zero("\0", 1);
        // Ascending key order, as the settings form wants.
        addPair(out, "group", e.getString(ENTRY_GROUP, string()));
        addPair(out, "host", e.getString(ENTRY_ADDRESS, string()));
        // Written even when it is 0, because oldBool takes a missing value as true.
        addPair(out, "keep-pwd", withPasswords && keep ? one : zero);
        addPair(out, "login", e.getString(ENTRY_USER, string()));
        addPair(out, "note", e.getString(ENTRY_NOTE, string()));
        if (withPasswords && keep)
            addPair(out, "pwd", e.getString(ENTRY_PASSWORD, string()));
        addPair(out, "secure-mode", e.getBool(ENTRY_SECURE, false) ? one : zero);
        addPair(out, "type", string("addr"));
        // A zero length where the next pair would start ends the entry for readOldPairs.
        const unsigned char terminator[2] = {0, 0};
        addBytes(out, terminator, 2);
    }
}

// A plain list may be replaced whatever the password is, so a plain file can become an enciphered
// one; an enciphered file needs the password that opens it. The older form's magic is not among
// those compared, so such a file counts as foreign.
BookProbe probeAddressBook(const unsigned char* head, uint32_t size, const string& password)
{
    if (size == 0)
        return PROBE_WRITABLE;
    if (size < 4)
        return PROBE_FOREIGN;
    const uint32_t magic = load32(head);
    if (magic == BOOK_MAGIC_LIST)
        return PROBE_WRITABLE;
    if (magic != BOOK_MAGIC_ENCRYPTED)
        return PROBE_FOREIGN;
    // A file with the enciphered magic but fewer than 40 bytes cannot be tested against the
    // password and is a mismatch as well.
    if (password.empty() || size < 4 + BOOK_NONCE_LENGTH + 4)
        return PROBE_MISMATCH;
    Rc4 cipher;
    cipher.initHashed(head + 4, password);
    unsigned char known[4];
    // A fresh cipher starts at the known value, just as in readAddressBook, so these four bytes
    // are enough to test the password.
    cipher.crypt(head + 4 + BOOK_NONCE_LENGTH, known, 4);
    return load32(known) == BOOK_MAGIC_LIST ? PROBE_WRITABLE : PROBE_MISMATCH;
}
