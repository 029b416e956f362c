#pragma once
// The saved addresses, as local handler 1: entries merged by address and
// user, the list file read and written whole (plain with protected
// passwords, or enciphered with a master password), the older form imported
// and exported, a save 100 ms after a change, and the group and session
// names beside it (handlers 2 and 5).
//
// What the store never does: write over a file it could not read as a list
// (until a "Save As" to it), write over an enciphered file whose password it
// does not hold, or save a list read from a damaged file before the
// original is set aside.
#include "app/addressbook/address_index.h"
#include "app/addressbook/entry_list.h"
#include "app/addressbook/group_names.h"
#include "app/addressbook/saved_records.h"
#include "app/addressbook/session_names.h"
#include "foundation/maps.h"
#include "foundation/timer_handle.h"
#include "net/service/message_handler_base.h"

class IAddressBookDisk;
struct EntryRecordTexts;

// The per-user protection of passwords in plain list files.
struct PasswordProtection {
    // The protected form, or empty when the system refused.
    string (*protect)(const string& password);
    bool (*isProtected)(const string& saved);
    // The password, or empty when it cannot be unprotected.
    string (*unprotect)(const string& saved);
};

class AddressBookStore : public MessageHandlerBase {
public:
    enum : uint32_t { SERVICE_ID = 1, SAVE_DELAY_MS = 100 };
    enum Command : uint32_t {
        CMD_IMPORT = 1,
        CMD_EXPORT = 2,
        CMD_OPEN = 3,
        CMD_SET_PASSWORD = 4,
        CMD_WRITE = 5,
        CMD_SESSIONS = 6,
        CMD_AGENT = 7,
    };

    AddressBookStore(IAddressBookDisk* disk, const PasswordProtection& protection);
    ~AddressBookStore() override;

    nv::message onGet(const nv::message& request) override;
    nv::message onGetAll(const nv::message& request) override;
    nv::message onAddObject(const nv::message& request) override;
    nv::message onRemoveObject(const nv::message& request) override;
    bool isHidden(const nv::message& object) override;
    nv::message onCommand(const nv::message& request, uint32_t command) override;

    // Saves now what waits (the program's end); with the probe a timer
    // save does.
    void flush();

    GroupNames* groupNames() const { return groups; }
    SessionNames* sessionNames() const { return sessions; }
    const string& path() const { return listPath; }
    bool isLocked() const { return locked; }
    bool hasPasswordMismatch() const { return mismatch; }
    uint32_t entryCount() const { return entries.size(); }
    // The entry of this id as a message (an empty one when there is none).
    nv::message entryMessage(uint32_t id) const;
    bool isDirty() const { return dirty; }
    // The texts CMD_GETALL carries in 0xFE001C.
    vector<string> errorTexts() const;

private:
    enum ReadUse { READ_FOR_OPEN, READ_FOR_IMPORT };
    // Merges entries as the reader parses them.
    class Merger;

    nv::message open(const string& path, const string& password);
    nv::message importFile(const string& path);
    nv::message exportFile(const string& path, bool withPasswords);
    nv::message setPassword(const string& password);
    nv::message writeTo(const string& path, const string& password);
    void listSessions(const string& folder);

    // Merges one entry given as its record (keys once each, see
    // readEntryRecord), with the password given in place of its own when
    // there is one; answers its id, or 0 when it is too large to be saved.
    uint32_t merge(const unsigned char* data, uint32_t size, const EntryRecordTexts& texts, const string* password,
                   const string& protectedForm, bool notify);
    // Merges an entry read from a file, its protected password opened.
    bool mergeRead(const unsigned char* data, uint32_t size, const EntryRecordTexts& texts);
    bool hiddenBy(textref address, textref agent) const;
    void dropEntries();
    void scheduleSave();
    void onSaveTimer(IEvent* event);
    bool save(bool probe);
    bool setAside();
    bool writeList(const string& path, const string& password);
    // The entry's record as a file in that form holds it: a plain file's
    // password protected (the protected form kept for the next save).
    void recordOf(uint32_t id, bool enciphered, vector<unsigned char>& out);
    // An enciphered list's record must be made again: its password is kept
    // only in its protected form.
    bool needsKeptForm(const EntryList::Item& item) const;
    uint32_t allocateId();
    string fileName() const;
    void setSaveError(const string& text);

    IAddressBookDisk* disk;
    PasswordProtection protection;
    Reference<GroupNames> groups;
    Reference<SessionNames> sessions;
    Reference<EventListener> saveListener;
    unsigned int saveTimer;
    uint32_t nextEntryId;
    string listPath;
    string masterPassword;
    string agentFilter;
    bool locked;
    bool mismatch;
    bool dirty;
    // Why the file is never written over; empty when it may be.
    string keepReason;
    // The file was damaged: its original goes aside before the next save.
    bool damaged;
    string notice;
    string saveError;
    // The entries, each as its record (id and group id set), by id.
    EntryList entries;
    // Where a merged record is put together before it is kept.
    vector<unsigned char> mergeBytes;
    // Address and user to id; and to the protected form of the password as
    // read or last written (kept so that a save protects only what changed).
    AddressIndex index;
    StringMap protectedForms;
    SavedRecords saved;
    // The room a list is written from, kept from one save to the next: under
    // Wine the first touch of a fresh 2.7 MB block cost 20-55 ms against
    // under 1 ms for all the copying into it, and a timer saves after every
    // burst of changes. It holds the file's bytes as written: an enciphered
    // list enciphered, a plain one with protected passwords only.
    vector<unsigned char> saveBytes;
};

// The program's store (handler 1 with handlers 2 and 5), or null.
AddressBookStore* getAddressBookStore();
void setAddressBookStore(AddressBookStore* store);
