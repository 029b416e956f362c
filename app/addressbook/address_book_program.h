#pragma once
// The program's address book: the store (handler 1) with its group and
// session names (handlers 2 and 5), on the system's files and with the
// system's per-user protection of saved passwords.
class AddressBookStore;

// Made once; later calls give the same store.
AddressBookStore* createAddressBookStore();
// Saves what waits and drops the store.
void releaseAddressBookStore();
