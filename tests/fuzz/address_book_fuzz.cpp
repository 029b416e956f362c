// Address list files from anywhere, in both forms and enciphered with a
// known password: the reader must stay inside the bytes, and what it reads
// must write and read back to the same entries.
#include <stdint.h>
#include <stdlib.h>

#include "app/addressbook/address_book_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const bool oldAllowed = data[0] & 1;
    const string password((data[0] & 2) ? "fuzz" : "");
    AddressBookRead read;
    readAddressBook(data + 1, (uint32_t)size - 1, oldAllowed, password, read);
    if (read.outcome != AddressBookRead::READ_LIST) {
        if (!read.entries.empty())
            abort();
        return 0;
    }
    unsigned char nonce[BOOK_NONCE_LENGTH] = {0};
    nonce[0] = data[0];
    vector<unsigned char> bytes;
    writeAddressBook(read.entries, password, nonce, bytes);
    AddressBookRead again;
    readAddressBook(bytes.data(), bytes.size(), false, password, again);
    if (again.outcome != AddressBookRead::READ_LIST || again.stopped || again.skipped != 0 ||
        again.entries.size() != read.entries.size())
        abort();
    for (uint32_t k = 0; k < read.entries.size(); ++k) {
        if (!again.entries[k].equals(read.entries[k]))
            abort();
    }
    // The older form's writer reads back too (fields it knows).
    writeOldAddressBook(read.entries, true, bytes);
    readAddressBook(bytes.data(), bytes.size(), true, string(), again);
    if (again.outcome != AddressBookRead::READ_LIST || again.entries.size() > read.entries.size())
        abort();
    return 0;
}
