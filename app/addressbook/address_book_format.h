#pragma once
// The two file forms of the saved addresses, as bytes: the list file (plain,
// or enciphered with a master password) and the older key/value form of
// "zorvel.cfg" and exports. No file is touched here; the store reads and
// writes whole files and hands their bytes over.
//
// List file (numbers little-endian): [0x4011F00D, 32-byte nonce] when
// enciphered, then 0xC01DF00D and records of a u32 length and that many bytes
// of one entry in the "M2" form. The cipher is RC4 keyed with SHA-1(nonce |
// password), 768 key-stream bytes dropped, running over everything after the
// nonce. Nothing authenticates the bytes: a wrong password shows only in the
// known value, and damage shows only where it breaks the framing.
#include <stdint.h>

#include "foundation/message.h"
#include "foundation/string.h"
#include "foundation/vector.h"

enum : uint32_t {
    BOOK_MAGIC_ENCRYPTED = 0x4011F00D,
    BOOK_MAGIC_LIST = 0xC01DF00D,
    BOOK_MAGIC_OLD = 0xBEC0100F,
    BOOK_NONCE_LENGTH = 32,
    // A record longer than this ends the reading: the writer never makes one.
    BOOK_MAX_RECORD = 65535,
};

struct AddressBookRead {
    enum Outcome {
        // The bytes are a list (an empty input is an empty list).
        READ_LIST,
        // Not a list of a form that was allowed, or too short to tell.
        READ_NOT_A_LIST,
        // Enciphered, and the password is empty or does not open it.
        READ_LOCKED,
    };
    Outcome outcome = READ_NOT_A_LIST;
    bool encrypted = false;
    bool oldFormat = false;
    // The entries in file order, before any merging (none with a sink).
    vector<nv::message> entries;
    // Records that were read whole but hold no valid entry.
    uint32_t skipped = 0;
    // Reading ended before the end of the bytes.
    bool stopped = false;
    // What ended or spoiled the reading, for the user; empty when nothing did.
    string damage;
};

// Takes each entry as the reader parses it (it may take the entry's
// contents); the entry is then not kept in AddressBookRead::entries.
class IAddressBookSink {
public:
    virtual void onEntry(nv::message& entry) = 0;
    // A list file's record, its bytes valid during the call only: answers
    // false when they hold no message. By default read as a message and
    // handed to onEntry.
    virtual bool onRecord(const unsigned char* data, uint32_t size);

protected:
    ~IAddressBookSink() = default;
};

// Reads a whole file's bytes. Invariants: no read leaves [data, data + size);
// a length is checked against what is left before anything is taken; every
// entry is a message that parsed; the input is never changed (the deciphered
// bytes are a copy that is wiped before it is freed).
void readAddressBook(const unsigned char* data, uint32_t size, bool oldFormatAllowed, const string& password,
                     AddressBookRead& out, IAddressBookSink* sink = nullptr);

// The list file's bytes for the entries in the given order; with a password,
// enciphered under the given nonce. An entry whose "M2" form would exceed
// BOOK_MAX_RECORD is left out (the store refuses such entries before).
void writeAddressBook(const vector<nv::message>& entries, const string& password,
                      const unsigned char nonce[BOOK_NONCE_LENGTH], vector<unsigned char>& out);

// The list file written record by record, as writeAddressBook does: begin
// (room for about `expected` record bytes), each entry's "M2" bytes (one
// longer than BOOK_MAX_RECORD is left out, answering false), then end,
// which enciphers what was added when there is a password.
void beginAddressBook(const string& password, const unsigned char nonce[BOOK_NONCE_LENGTH], uint32_t expected,
                      vector<unsigned char>& out);
bool addAddressBookRecord(const unsigned char* record, uint32_t size, vector<unsigned char>& out);
void endAddressBook(const string& password, const unsigned char nonce[BOOK_NONCE_LENGTH], vector<unsigned char>& out);

// The older form: "type" "addr", "host", "login", "pwd" (only with passwords
// and "keep-pwd" set), "note", "group", "secure-mode", "keep-pwd" (0 without
// passwords).
void writeOldAddressBook(const vector<nv::message>& entries, bool withPasswords, vector<unsigned char>& out);

// Whether a save may replace the file that begins with these bytes (at most
// the first 40 are looked at).
enum BookProbe {
    // Missing, empty, a plain list, or enciphered under this password.
    PROBE_WRITABLE,
    // Enciphered under another password (or this one is empty).
    PROBE_MISMATCH,
    // Something else: never written over.
    PROBE_FOREIGN,
};
BookProbe probeAddressBook(const unsigned char* head, uint32_t size, const string& password);
