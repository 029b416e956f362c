/*
 * Keeps the saved addresses in memory as flattened records and writes them back to the list file
 * after changes. Entries come from requests or, through Merger, from a file; both ways end in
 * merge, which keeps one entry per address and user and holds the index, group names, protected
 * password forms and written records in step. A change marks the store dirty and starts a timer,
 * whose save probes the file before writeList replaces it. The flags locked, mismatch and damaged
 * and the text keepReason carry what is known about that file between these steps, and open resets
 * them together.
 */
#include "app/addressbook/address_book_store.h"

#include <stdio.h>

#include "api/connection/routing_host.h"
#include "app/addressbook/address_book_disk.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_format.h"
#include "app/addressbook/entry_record.h"
#include "foundation/event.h"
#include "foundation/mac_text.h"
#include "foundation/stream.h"
#include "net/crypto/wipe.h"

namespace {

// A plain pointer that holds no reference: whoever sets it keeps the store alive until it is
// cleared.
AddressBookStore* theStore = nullptr;

const char* const SAVE_FAILED = "Could not save configuration";

const uint32_t STD_ID_KEY = STD_ID | nv::FIELD_U32;
const uint32_t STD_OBJS_KEY = STD_OBJS | nv::FIELD_MESSAGE_ARRAY;
const uint32_t STD_GETALLID_KEY = STD_GETALLID | nv::FIELD_U32;
// Where a stored record keeps its id and group id (long forms, first after
// the magic), so that they are set in place.
const uint32_t RECORD_ID_AT = 2;
// Two magic bytes and the 8 byte id field stand before it, 2 + 8 = 10. This holds because merge
// writes these two fields first and in this order.
const uint32_t RECORD_GROUP_ID_AT = 10;

// Where address and user meet in the protected forms' keys: no text of a
// form holds it.
string mergeKey(textref address, textref user)
{
    string key(address);
    // Without something in between, "ab" with "c" and "a" with "bc" would share a key. The length
    // is given because the separator is itself a zero byte.
    key.append("\0", 1);
    key.append(user.data(), user.length());
    return key;
}

// Looks at the two middle bytes only, so the type in the key does not matter: 0x08FF0001 is a
// system field, 0x08FE0001 is not.
bool isSystemField(uint32_t key) { return (key & 0x00FFFF00u) == 0x00FF0000u; }

// The request's own fields go; what is left is the entry.
nv::message entryOfRequest(const nv::message& request)
{
    nv::message entry = request;
    // Listed from the request and not from the copy, so that removing fields does not disturb the
    // walk.
    const vector<uint32_t> keys = request.keys();
    for (uint32_t k = 0; k < keys.size(); ++k) {
        const uint32_t key = keys[k];
        // An id or group id sent along goes too: merge assigns both, so a request cannot choose
        // them.
        if (!isSystemField(key) && key != ENTRY_ID && key != ENTRY_GROUP_ID)
            continue;
        const uint32_t type = key & nv::FIELD_TYPE_MASK;
        if (type == nv::FIELD_BOOL)
            entry.removeBool(key);
        else if (type == nv::FIELD_U32)
            entry.removeU32(key);
        else if (key & nv::FIELD_ARRAY)
            entry.removeArray(key);
        else
            entry.removeField(key);
    }
    return entry;
}

bool same(textref a, textref b) { return a.length() == b.length() && memcmp(a.data(), b.data(), a.length()) == 0; }

// All six bytes must be read and at least one must be nonzero; the all-zero address does not
// count.
bool isMacAddress(textref text)
{
    unsigned char bytes[6];
    if (readMacText(text.data(), text.length(), bytes, false) != 6)
        return false;
    for (unsigned char b : bytes) {
        if (b)
            return true;
    }
    return false;
}

nv::message failed(const string& text) { return MessageHandlerBase::makeErrorReply(ERROR_FAILED, text); }

// The entry's record as the writer lays out a message, keys once each.
void flattenEntry(const nv::message& entry, vector<unsigned char>& out, EntryRecordTexts& texts)
{
    entry.flatten(out);
    readEntryRecord(out.data(), out.size(), texts, true);
}

} // namespace

// Hands what readAddressBook reads straight to the store, so no list of messages is built in
// between. It counts what was merged and what merge refused; open reports the refused ones as
// damage, and importFile saves only if something was merged.
class AddressBookStore::Merger : public IAddressBookSink {
public:
    explicit Merger(AddressBookStore* s) : store(s) {}
    // Reached by entries of the older form and, through the base's onRecord, by irregular records.
    // Flattening them anew gives mergeRead the layout it works on.
    void onEntry(nv::message& entry) override
    {
        vector<unsigned char> bytes;
        EntryRecordTexts texts;
        flattenEntry(entry, bytes, texts);
        count(store->mergeRead(bytes.data(), bytes.size(), texts));
        wipe(bytes);
    }
    // Records in the common form are merged from their bytes as they are.
    bool onRecord(const unsigned char* data, uint32_t size) override
    {
        EntryRecordTexts texts;
        switch (readEntryRecord(data, size, texts)) {
        // True even when merge refuses the entry: that is counted in tooLarge, and a false answer
        // would have the reader count the same record as skipped too.
        case RECORD_PLAIN: count(store->mergeRead(data, size, texts)); return true;
        // Goes the long way, parsed as a message and laid out again in onEntry.
        case RECORD_IRREGULAR: return IAddressBookSink::onRecord(data, size);
        default: return false;
        }
    }
    void count(bool wasMerged)
    {
        if (wasMerged)
            ++merged;
        else
            ++tooLarge;
    }

    AddressBookStore* store;
    uint32_t merged = 0;
    uint32_t tooLarge = 0;
};

AddressBookStore* getAddressBookStore() { return theStore; }

void setAddressBookStore(AddressBookStore* store) { theStore = store; }

// Starts unlocked and without a path, so entries can be added, but save writes nothing until open
// has set listPath.
AddressBookStore::AddressBookStore(IAddressBookDisk* d, const PasswordProtection& p)
    : MessageHandlerBase(SERVICE_ID), disk(d), protection(p), saveTimer(NO_TIMER), nextEntryId(1), locked(false),
      mismatch(false), dirty(false), damaged(false)
{
    groups = new GroupNames();
    sessions = new SessionNames();
    saveListener = createListener(this, &AddressBookStore::onSaveTimer);
}

// Does not save; changes still waiting are lost unless flush ran before. The timer has to go, as
// its listener calls back into this store.
AddressBookStore::~AddressBookStore()
{
    if (saveTimer != NO_TIMER)
        getRoutingHost()->removeTimerByID(saveTimer);
    saveListener = nullptr;
    wipe(masterPassword);
    groups = nullptr;
    sessions = nullptr;
}

vector<string> AddressBookStore::errorTexts() const
{
    vector<string> texts;
    // The order in which the texts are shown: a failed save, why the file is not written over,
    // then what happened to a damaged file.
    const string* all[] = {&saveError, &keepReason, &notice};
    for (const string* t : all) {
        if (!t->empty())
            texts.add(*t);
    }
    return texts;
}

// The part after the last separator of either kind, or the whole path when there is none:
// "a\b/c.dat" gives "c.dat".
string AddressBookStore::fileName() const
{
    uint32_t start = 0;
    for (uint32_t k = 0; k < listPath.length(); ++k) {
        if (listPath[k] == '\\' || listPath[k] == '/')
            start = k + 1;
    }
    return string(listPath.data() + start, listPath.length() - start);
}

// An unknown id gives an empty message. The result of the parse is not looked at, because the
// records in entries were laid out by merge.
nv::message AddressBookStore::entryMessage(uint32_t id) const
{
    nv::message entry;
    if (const EntryList::Item* item = entries.find(id))
        static_cast<void>(entry.unflatten(item->bytes, item->size));
    return entry;
}

nv::message AddressBookStore::onGet(const nv::message&)
{
    return entries.size() ? entryMessage(entries.at(0).id) : nv::message();
}

nv::message AddressBookStore::onGetAll(const nv::message& request)
{
    // Pages as the base's listing gives them, the records sent as they are.
    const uint32_t from = request.getU32(STD_GETALLID_KEY, 0xFFFFFFFFu);
    uint32_t k = 0;
    // 0xFFFFFFFF is never given as an id, so it can stand for a request that names no start. A
    // named id is the first entry of the wanted page and must still exist; if it was removed
    // between two pages, the answer is ERROR_UNKNOWNID.
    if (from != 0xFFFFFFFFu) {
        if (!entries.find(from))
            return makeErrorReply(ERROR_UNKNOWNID, string());
        k = entries.lowerBound(from);
    }
    nv::message reply;
    vector<nv::byte_vector> page;
    for (; k < entries.size(); ++k) {
        const EntryList::Item& item = entries.at(k);
        // The texts are read from the record only under a filter, as hiddenBy hides nothing
        // without one.
        if (!agentFilter.empty()) {
            EntryRecordTexts texts;
            readEntryRecord(item.bytes, item.size, texts);
            if (hiddenBy(texts.address, texts.agent))
                continue;
        }
        // Looked at only when a further visible entry has turned up, so the reply names a next id
        // only if there is more: exactly PAGE_SIZE visible entries give one full page and no next
        // id.
        if (page.size() == PAGE_SIZE) {
            reply.setU32(STD_GETALLID_KEY, item.id);
            break;
        }
        page.add(nv::byte_vector(item.bytes, item.bytes + item.size));
    }
    reply.setMessageArray(STD_OBJS_KEY, page);
    const vector<string> texts = errorTexts();
    if (!texts.empty())
        reply.setStringArray(BOOK_ERRORS, texts);
    // Here the flag tells that the file on disk does not open under the master password; that the
    // list could not be opened at all is told by the reply of open.
    if (mismatch)
        reply.setBool(BOOK_LOCKED, true);
    return reply;
}

bool AddressBookStore::isHidden(const nv::message& object)
{
    return hiddenBy(object.stringValue(ENTRY_ADDRESS), object.stringValue(ENTRY_AGENT));
}

// Under a filter an entry shows only if its address is a MAC address and its agent is either empty
// or equal to the filter. An entry without an agent thus shows under any filter.
bool AddressBookStore::hiddenBy(textref address, textref agent) const
{
    if (agentFilter.empty())
        return false;
    if (!isMacAddress(address))
        return true;
    return !agent.empty() && !same(agent, agentFilter);
}

// Counts upwards and steps over ids still in use. With nextEntryId at 0xFFFFFFFF the search goes
// on at 1, and if 1 and 2 are taken it gives 3.
uint32_t AddressBookStore::allocateId()
{
    // 0 and 0xFFFFFFFF are never given: they mean "none" to readers of ids.
    uint32_t id = nextEntryId;
    for (;;) {
        if (id == 0 || id == 0xFFFFFFFFu)
            id = 1;
        if (!entries.find(id))
            break;
        ++id;
    }
    nextEntryId = id + 1;
    return id;
}

// The way in for records from a file, whose password may be in protected form. Such a password is
// opened and kept as typed, with the protected form beside it for the next plain write; any other
// is taken as it stands. Nothing is announced per entry, since open and importFile announce all at
// once.
bool AddressBookStore::mergeRead(const unsigned char* data, uint32_t size, const EntryRecordTexts& texts)
{
    if (!texts.hasPassword)
        return merge(data, size, texts, nullptr, string(), false) != 0;
    // This local hides the member saved, which holds the written records.
    string saved(texts.password);
    bool merged;
    if (protection.isProtected(saved)) {
        // If this gives an empty text, the entry is kept with an empty password, and its protected
        // form, kept beside it, is still written back by recordOf.
        string opened = protection.unprotect(saved);
        merged = merge(data, size, texts, &opened, saved, false) != 0;
        wipe(opened);
    } else {
        merged = merge(data, size, texts, nullptr, string(), false) != 0;
    }
    wipe(saved);
    return merged;
}

// Replaces the entry with the same address and user or adds a new one, and answers its id. The
// answer is 0 when the record is too large or entries could not keep it; the index, group names
// and protected forms are untouched then. A password that is passed takes the place of the one in
// the record.
uint32_t AddressBookStore::merge(const unsigned char* data, uint32_t size, const EntryRecordTexts& texts,
                                 const string* password, const string& protectedForm, bool notify)
{
    const uint32_t held = index.find(texts.address, texts.user, entries);
    // The record as kept: id and group id first, then the entry's own
    // fields, the opened password, and a new entry without a session gets
    // its own. Measured as a message would be, with the widest ids, so that
    // the saved record fits whatever ids it gets.
    vector<unsigned char>& record = mergeBytes;
    // mergeBytes is shared by all merges, so nothing between here and its wipe may lead into merge
    // again. The notification comes after the wipe.
    record.clear();
    // Room for the input with its magic, both id fields, the password with 6 bytes in front, and
    // 16 more, of which the default session takes at most 11. As the vector need not grow, no
    // plain password is left in a freed block.
    record.reserve(size + 2 * 8 + 16 + (password ? password->length() + 6 : 0));
    const unsigned char magic[2] = {0x4D, 0x32};
    record.insert(record.end(), magic, magic + 2);
    addRecordU32(record, ENTRY_ID, 0xFFFFFFFFu);
    addRecordU32(record, ENTRY_GROUP_ID, 0xFFFFFFFFu);
    uint32_t bound = 2 + 2 * 8;
    forEachEntryField(data, size, [&](uint32_t key, uint32_t at, uint32_t length) {
        // Ids in the data belong to whoever wrote it and are replaced by this store's own; the
        // password is dropped only where the opened one takes its place.
        if (key == ENTRY_ID || key == ENTRY_GROUP_ID || (password && key == ENTRY_PASSWORD))
            return;
        record.insert(record.end(), data + at, data + at + length);
        bound += entryFieldBound(data + at, length);
    });
    if (password) {
        addRecordText(record, ENTRY_PASSWORD, password->data(), password->length());
        bound += 6 + password->length();
    }
    if (!held && !texts.hasSession) {
        static const char own[] = "<own>";
        addRecordText(record, ENTRY_SESSION, own, sizeof own - 1);
        // sizeof counts the closing zero, so this adds 6 + 6 - 1 = 11 for the five characters.
        bound += 6 + sizeof own - 1;
    }
    // Refused here so that addAddressBookRecord does not leave the entry out of the file later;
    // exactly 65535 bytes still pass both checks.
    if (bound > BOOK_MAX_RECORD) {
        wipe(record);
        return 0;
    }
    // Kept first, so that nothing is counted for an entry the heap had no
    // room for; its group id is set in place once the group is taken.
    const string group(texts.group);
    string oldGroup;
    if (held) {
        // The old group has to be read before put replaces the record that names it.
        const EntryList::Item* old = entries.find(held);
        EntryRecordTexts oldTexts;
        readEntryRecord(old->bytes, old->size, oldTexts, true);
        oldGroup = string(oldTexts.group);
    }
    const uint32_t id = held ? held : allocateId();
    setRecordU32(record.data(), RECORD_ID_AT, id);
    const bool kept = entries.put(id, record.data(), record.size());
    wipe(record);
    if (!kept)
        return 0;
    // Looked up again because record is wiped by now; the group id goes into the copy that entries
    // keeps.
    setRecordU32(entries.find(id)->bytes, RECORD_GROUP_ID_AT, groups->take(oldGroup, group));
    if (held) {
        // A form held from before belongs to the replaced password. Left in place, recordOf would
        // write it instead of the new one.
        if (!protectedForms.empty())
            protectedForms.erase(mergeKey(texts.address, texts.user));
    } else {
        index.add(texts.address, texts.user, id);
    }
    if (!protectedForm.empty())
        protectedForms.set(mergeKey(texts.address, texts.user), protectedForm);
    // The record last written for this id is out of date; forgetting it makes writeList build a
    // new one.
    saved.forget(id);
    if (notify)
        notifyObject(entryMessage(id));
    return id;
}

// Empties what is derived from the entries along with them and lets ids start at 1 again. It
// announces nothing; that is left to the caller.
void AddressBookStore::dropEntries()
{
    entries.clear();
    nextEntryId = 1;
    index.clear();
    protectedForms.clear();
    saved.clear();
    groups->clearNames();
}

nv::message AddressBookStore::onAddObject(const nv::message& request)
{
    // While locked, the file's entries are not in memory and save writes nothing, so a change
    // could not be kept.
    if (locked)
        return failed(string("the address list is locked"));
    vector<unsigned char> bytes;
    EntryRecordTexts texts;
    flattenEntry(entryOfRequest(request), bytes, texts);
    // A protected form arriving from outside is taken as a plain password.
    const uint32_t id = merge(bytes.data(), bytes.size(), texts, nullptr, string(), true);
    wipe(bytes);
    if (id == 0)
        return failed(string("the entry is too large to be saved"));
    scheduleSave();
    nv::message reply;
    reply.setU32(ENTRY_ID, id);
    return reply;
}

nv::message AddressBookStore::onRemoveObject(const nv::message& request)
{
    // A request without an id asks for 0, which is never given, and so ends in ERROR_UNKNOWNID.
    const uint32_t id = request.getU32(ENTRY_ID, 0);
    const EntryList::Item* entry = entries.find(id);
    if (!entry)
        return makeErrorReply(ERROR_UNKNOWNID, string());
    // Group, index and protected form are all found by the record's texts, so the entry itself
    // leaves entries only after they are done.
    EntryRecordTexts texts;
    readEntryRecord(entry->bytes, entry->size, texts, true);
    groups->take(string(texts.group), string());
    index.remove(texts.address, texts.user, id);
    if (!protectedForms.empty())
        protectedForms.erase(mergeKey(texts.address, texts.user));
    saved.forget(id);
    entries.remove(id);
    nv::message dead;
    // The entry is gone by now, so listeners get just its id and the mark that it is dead.
    dead.setU32(STD_ID_KEY, id);
    dead.setU32(STD_DEAD | nv::FIELD_U32, 1);
    notifyObject(dead);
    scheduleSave();
    return nv::message();
}

nv::message AddressBookStore::onCommand(const nv::message& request, uint32_t command)
{
    // Names a file for most commands, but a folder for CMD_SESSIONS.
    const string path = request.getString(BOOK_PATH, string());
    switch (command) {
    case CMD_IMPORT: return importFile(path);
    case CMD_EXPORT: return exportFile(path, request.getBool(BOOK_WITH_PASSWORDS, false));
    case CMD_OPEN: return open(path, request.getString(BOOK_PASSWORD, string()));
    case CMD_SET_PASSWORD: return setPassword(request.getString(BOOK_PASSWORD, string()));
    case CMD_WRITE: return writeTo(path, request.getString(BOOK_PASSWORD, string()));
    case CMD_SESSIONS: listSessions(path); return nv::message();
    case CMD_AGENT:
        agentFilter = request.getString(BOOK_AGENT, string());
        // A new filter can show or hide any entry, so the whole list is announced again.
        notifyAll();
        return nv::message();
    default: return MessageHandlerBase::onCommand(request, command);
    }
}

// Replaces the store's contents with those of the file. Changes still waiting are dropped together
// with their timer, so a caller who wants them written calls flush first.
nv::message AddressBookStore::open(const string& path, const string& password)
{
    logStream << "loadConfig " << path << endl;
    if (saveTimer != NO_TIMER) {
        getRoutingHost()->removeTimerByID(saveTimer);
        saveTimer = NO_TIMER;
    }
    // path may be listPath itself, as when setPassword opens the list again.
    listPath = path;
    wipe(masterPassword);
    masterPassword = password;
    locked = mismatch = dirty = damaged = false;
    keepReason = notice = saveError = string();
    dropEntries();
    // Announced while empty, so that the old entries are gone for listeners however the reading
    // turns out.
    notifyAll();

    vector<unsigned char> bytes;
    const IAddressBookDisk::ReadResult result = disk->readFile(path, bytes, IAddressBookDisk::MAX_FILE);
    // A missing file matches neither branch: the store stays empty and unlocked, and a later save
    // creates the file.
    if (result == IAddressBookDisk::DISK_FAILED) {
        keepReason = fileName() + " cannot be read; it is not written over";
    } else if (result == IAddressBookDisk::DISK_READ) {
        AddressBookRead read;
        Merger merger(this);
        // The older form is not allowed here, so such a file ends as no list and is kept from
        // being written over; importFile takes it.
        readAddressBook(bytes.data(), bytes.size(), false, password, read, &merger);
        // keepReason stays empty in this case, because setPassword may still open the file.
        if (read.outcome == AddressBookRead::READ_LOCKED) {
            locked = true;
        } else if (read.outcome == AddressBookRead::READ_NOT_A_LIST) {
            keepReason = fileName() + ": " + read.damage + "; it is not written over";
        } else {
            const uint32_t tooLarge = merger.tooLarge;
            if (read.stopped || read.skipped != 0 || tooLarge != 0) {
                damaged = true;
                string what = read.damage;
                // A list that breaks off after two unreadable entries gives "the list ends inside
                // a record, 2 damaged entries skipped".
                if (read.skipped + tooLarge != 0) {
                    char count[48];
                    snprintf(count, sizeof count, "%u damaged entries skipped", read.skipped + tooLarge);
                    what = what.empty() ? string(count) : what + ", " + count;
                }
                notice = fileName() + " is damaged (" + what + "); the original is set aside before it is saved";
                logStream << "ERROR: " << notice << endl;
            }
        }
        wipe(bytes);
    }
    if (!keepReason.empty())
        logStream << "ERROR: " << keepReason << endl;
    notifyAll();
    nv::message reply;
    reply.setBool(BOOK_LOCKED, locked);
    return reply;
}

// Adds the file's entries to the list, replacing those with the same address and user. Both forms
// are accepted, but no password is passed along, so an enciphered list is refused.
nv::message AddressBookStore::importFile(const string& path)
{
    if (locked)
        return failed(string("the address list is locked"));
    vector<unsigned char> bytes;
    if (disk->readFile(path, bytes, IAddressBookDisk::MAX_FILE) != IAddressBookDisk::DISK_READ)
        return failed(string("the file cannot be read"));
    AddressBookRead read;
    Merger merger(this);
    readAddressBook(bytes.data(), bytes.size(), true, string(), read, &merger);
    wipe(bytes);
    if (read.outcome == AddressBookRead::READ_LOCKED)
        return failed(string("the file is encrypted"));
    if (read.outcome == AddressBookRead::READ_NOT_A_LIST)
        return failed(read.damage);
    if (!read.damage.empty())
        logStream << "ERROR: import of " << path << ": " << read.damage << endl;
    // A damaged file that still gave entries counts as imported, its damage going to the log;
    // without any there is nothing to announce or save.
    if (merger.merged != 0) {
        notifyAll();
        scheduleSave();
    }
    return nv::message();
}

nv::message AddressBookStore::exportFile(const string& path, bool withPasswords)
{
    if (locked)
        return failed(string("the address list is locked"));
    vector<nv::message> all;
    all.reserve(entries.size());
    for (uint32_t k = 0; k < entries.size(); ++k)
        all.add(entryMessage(entries.at(k).id));
    vector<unsigned char> bytes;
    // Passwords go out as typed. One held only in its protected form is empty in the entry, and so
    // in the export too.
    writeOldAddressBook(all, withPasswords, bytes);
    const bool written = disk->replaceFile(path, bytes);
    wipe(bytes);
    if (!written) {
        logStream << "ERROR: could not write " << path << endl;
        return failed(string("could not write ") + path);
    }
    return nv::message();
}

// Does one of three things: opens a locked list with the password, lifts a mismatch if the
// password opens the file on disk, or, also after a lifted mismatch, makes it the master password
// and writes the file under it.
nv::message AddressBookStore::setPassword(const string& password)
{
    if (locked) {
        nv::message reply = open(listPath, password);
        if (locked)
            return failed(string());
        return nv::message();
    }
    if (mismatch) {
        // Only the password that opens the file may write over it.
        vector<unsigned char> head;
        disk->readFile(listPath, head, 4 + BOOK_NONCE_LENGTH + 4);
        if (probeAddressBook(head.data(), head.size(), password) != PROBE_WRITABLE)
            return failed(string());
        mismatch = false;
    }
    wipe(masterPassword);
    masterPassword = password;
    // Set although no entry changed, since save returns at once otherwise. It is called without
    // the probe because the file still lies under the former password, and probing with the new
    // one would report a mismatch and refuse the change.
    dirty = true;
    save(false);
    return nv::message();
}

// An empty path means the store's own file. Writing there passes over keepReason and the probe,
// but a damaged original is still set aside first.
nv::message AddressBookStore::writeTo(const string& path, const string& password)
{
    if (locked)
        return failed(string("the address list is locked"));
    const string target = path.empty() ? listPath : path;
    if (target == listPath && damaged && !setAside())
        return failed(string(SAVE_FAILED));
    if (!writeList(target, password))
        return failed(string(SAVE_FAILED));
    if (target == listPath) {
        // Written on purpose: the file is a list of this store's now.
        keepReason = string();
        damaged = false;
    }
    return nv::message();
}

void AddressBookStore::listSessions(const string& folder)
{
    vector<string> names;
    if (!disk->listFolder(folder, names))
        logStream << "ERROR: could not list " << folder << endl;
    sessions->fill(names);
}

// The first change starts the timer and later ones do not push it back, so a run of changes ends
// in one save, about SAVE_DELAY_MS after the first.
void AddressBookStore::scheduleSave()
{
    dirty = true;
    if (saveTimer == NO_TIMER)
        saveTimer = getRoutingHost()->addTimer(SAVE_DELAY_MS, saveListener, nullptr, false);
}

void AddressBookStore::onSaveTimer(IEvent*)
{
    // The timer has fired, so its id is cleared before save would try to remove it.
    saveTimer = NO_TIMER;
    save(true);
}

void AddressBookStore::flush() { save(true); }

void AddressBookStore::setSaveError(const string& text)
{
    // Announced only when the text changes, so that the same failure repeated does not notify
    // listeners again.
    if (saveError == text)
        return;
    saveError = text;
    notifyAll();
}

// True when the list was written or nothing could be waiting (no change, or a locked list); false
// when the write was refused or failed. With probe, the file on disk is checked first, as its
// contents may have changed since it was opened.
bool AddressBookStore::save(bool probe)
{
    // This save does the timer's work, so a timer still running is taken back.
    if (saveTimer != NO_TIMER) {
        getRoutingHost()->removeTimerByID(saveTimer);
        saveTimer = NO_TIMER;
    }
    if (!dirty || locked)
        return true;
    dirty = false;
    if (!keepReason.empty() || listPath.empty())
        return false;
    if (probe) {
        vector<unsigned char> head;
        disk->readFile(listPath, head, 4 + BOOK_NONCE_LENGTH + 4);
        const BookProbe found = probeAddressBook(head.data(), head.size(), masterPassword);
        // The entries stay in memory. Giving setPassword the password that opens the file lifts
        // the mismatch and saves them.
        if (found == PROBE_MISMATCH) {
            logStream << "ERROR: the master password does not open " << listPath << "; it is not written over" << endl;
            mismatch = true;
            notifyAll();
            return false;
        }
        if (found == PROBE_FOREIGN) {
            // A text here stops later saves as well, until open or a writeTo onto the same path
            // clears it.
            keepReason = fileName() + " is no address list any more; it is not written over";
            logStream << "ERROR: " << keepReason << endl;
            notifyAll();
            return false;
        }
    }
    // Has to come before writeList, which replaces the only copy of what could not be read.
    if (damaged && !setAside()) {
        setSaveError(string(SAVE_FAILED));
        return false;
    }
    damaged = false;
    if (!writeList(listPath, masterPassword)) {
        setSaveError(string(SAVE_FAILED));
        return false;
    }
    setSaveError(string());
    return true;
}

// Copies the list file to a free name beside it. On false, because the file could not be read, the
// copy could not be written or all names are taken, damaged stays set and the caller must not
// write over the file.
bool AddressBookStore::setAside()
{
    vector<unsigned char> original;
    const IAddressBookDisk::ReadResult found = disk->readFile(listPath, original, IAddressBookDisk::MAX_FILE);
    // With the file gone there is no original to keep, and the save may go ahead.
    if (found == IAddressBookDisk::DISK_MISSING) {
        damaged = false;
        return true;
    }
    if (found != IAddressBookDisk::DISK_READ)
        return false;
    // The first free name, so that an earlier damaged original stays too.
    for (int n = 1; n <= 9; ++n) {
        string aside = listPath + ".damaged";
        // The first name ends in ".damaged", the others in ".damaged2" to ".damaged9".
        if (n > 1) {
            char digit[2] = {char('0' + n), '\0'};
            aside += digit;
        }
        vector<unsigned char> probe;
        // One byte is enough to see whether the name is taken. A file that exists but cannot be
        // read counts as taken too, as only DISK_MISSING means free.
        if (disk->readFile(aside, probe, 1) != IAddressBookDisk::DISK_MISSING)
            continue;
        const bool written = disk->replaceFile(aside, original);
        wipe(original);
        if (!written) {
            logStream << "ERROR: could not set the damaged " << listPath << " aside" << endl;
            return false;
        }
        notice = fileName() + " was damaged; its original is kept as " + aside;
        logStream << notice << endl;
        damaged = false;
        return true;
    }
    wipe(original);
    logStream << "ERROR: no free name to set the damaged " << listPath << " aside" << endl;
    return false;
}

// Builds the record of one entry as the file is to hold it: with the password as typed in an
// enciphered list, in protected form in a plain one. A protected form already held is written back
// unchanged. The entry in memory is not altered, since this works on its own message.
void AddressBookStore::recordOf(uint32_t id, bool enciphered, vector<unsigned char>& out)
{
    nv::message entry = entryMessage(id);
    const string key = mergeKey(entry.stringValue(ENTRY_ADDRESS), entry.stringValue(ENTRY_USER));
    const string* kept = protectedForms.find(key);
    const string plain = entry.getString(ENTRY_PASSWORD, string());
    if (enciphered) {
        // Inside the enciphered file the password is kept as typed; one
        // that could not be unprotected keeps its protected form.
        if (plain.empty() && kept)
            entry.setString(ENTRY_PASSWORD, *kept);
    } else if (kept) {
        entry.setString(ENTRY_PASSWORD, *kept);
    } else if (!plain.empty()) {
        const string protectedForm = protection.protect(plain);
        // With no protected form to write, the password is left out of the plain file; the entry
        // in memory still has it.
        if (protectedForm.empty()) {
            entry.removeField(ENTRY_PASSWORD);
        } else {
            entry.setString(ENTRY_PASSWORD, protectedForm);
            // Kept so that later saves write the same form without protecting the password again,
            // until merge or a removal drops it.
            protectedForms.set(key, protectedForm);
        }
    }
    out.clear();
    entry.flatten(out);
}

// Gathers all records in entry order, builds those that are missing, and only then writes, because
// beginAddressBook needs the full size beforehand.
bool AddressBookStore::writeList(const string& path, const string& password)
{
    const bool enciphered = !password.empty();
    unsigned char nonce[BOOK_NONCE_LENGTH];
    // A new nonce for each write gives a new key stream under the same password; if none can be
    // had, the file on disk stays as it is.
    if (enciphered && !disk->randomBytes(nonce, sizeof nonce)) {
        logStream << "ERROR: could not write nonce" << endl;
        return false;
    }
    // An enciphered list writes the records as kept (they hold the
    // passwords as typed), except where a password only its protected form
    // gives is kept; otherwise only entries that changed since their last
    // write are made again.
    struct Part {
        // Points into entries or saved without owning anything. Both must leave these bytes where
        // they are until the last record is added, also while keep adds the missing ones.
        const unsigned char* data;
        uint32_t size;
    };
    uint32_t expected = 0;
    vector<Part> parts;
    parts.reserve(entries.size());
    vector<uint32_t> missing;
    SavedRecords::Walk walk(saved, enciphered);
    for (uint32_t k = 0; k < entries.size(); ++k) {
        const EntryList::Item& item = entries.at(k);
        if (enciphered && !needsKeptForm(item)) {
            parts.add(Part{item.bytes, item.size});
            // Each record has its u32 length in front, hence the 4.
            expected += 4 + item.size;
            continue;
        }
        const vector<unsigned char>* record = walk.at(item.id);
        if (!record) {
            // The empty part holds the place, so that parts stays in step with entries and the
            // second loop can fill in the slot by its index.
            missing.add(k);
            parts.add(Part{nullptr, 0});
            continue;
        }
        parts.add(Part{record->data(), record->size()});
        expected += 4 + record->size();
    }
    for (uint32_t m = 0; m < missing.size(); ++m) {
        const uint32_t id = entries.at(missing[m]).id;
        vector<unsigned char> bytes;
        recordOf(id, enciphered, bytes);
        saved.keep(id, enciphered, bytes);
        // The part has to point into the copy held by saved, as the local bytes end with this pass
        // of the loop.
        const vector<unsigned char>* record = saved.find(id, enciphered);
        parts[missing[m]] = Part{record->data(), record->size()};
        expected += 4 + record->size();
    }
    vector<unsigned char>& bytes = saveBytes;
    beginAddressBook(password, nonce, expected, bytes);
    for (uint32_t k = 0; k < parts.size(); ++k)
        addAddressBookRecord(parts[k].data, parts[k].size, bytes);
    endAddressBook(password, nonce, bytes);
    // Nothing here is left to wipe: an enciphered list was enciphered in
    // place (its room was reserved whole before the first record, so no
    // plain copy was let go while it grew), and a plain one holds only
    // protected passwords.
    const bool written = disk->replaceFile(path, bytes);
    if (!written)
        logStream << "ERROR: could not write " << path << endl;
    return written;
}

// True when the entry's password is empty but a protected form is held for it. Writing the record
// as it is would lose that password, so recordOf has to put the form in.
bool AddressBookStore::needsKeptForm(const EntryList::Item& item) const
{
    if (protectedForms.empty())
        return false;
    EntryRecordTexts texts;
    readEntryRecord(item.bytes, item.size, texts, true);
    return texts.password.empty() && protectedForms.find(mergeKey(texts.address, texts.user));
}
