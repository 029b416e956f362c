/*
 * Makes the program's one address store at the first request and registers it for
 * getAddressBookStore, holding one reference that the release gives back. The release flushes
 * first, so that a save still waiting is written.
 */
#include "app/addressbook/address_book_program.h"

#include "app/addressbook/address_book_disk.h"
#include "app/addressbook/address_book_store.h"
#include "app/loader/password_protection.h"

AddressBookStore* createAddressBookStore()
{
    if (AddressBookStore* held = getAddressBookStore())
        return held;
    static const PasswordProtection system = {protectPassword, isProtectedPassword, unprotectPassword};
    AddressBookStore* store = new AddressBookStore(systemAddressBookDisk(), system);
    store->addRef();
    setAddressBookStore(store);
    return store;
}

void releaseAddressBookStore()
{
    AddressBookStore* store = getAddressBookStore();
    if (!store)
        return;
    store->flush();
    setAddressBookStore(nullptr);
    store->release();
}
