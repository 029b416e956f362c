/*
 * Holds one map of messages by id for the whole process, built on first use and reached through
 * the free functions at the end. Loading empties the map, reads messages until a read answers 0,
 * and puts each under the number unpacked from its "id" value; writing packs the key back into
 * that value. The main entry 0 is ensured after reading, because an insert does not replace an
 * entry and an empty one added earlier would shut out the file's own.
 */
#include "kwt/persist/settings_store.h"

#include <stdint.h>

#include "foundation/base.h"
#include "foundation/maps.h"
#include "kwt/persist/settings_values.h"

namespace {

// Each entry holds its message under the id, with the level as the extra word.
typedef U32RefMap<IMessage> StoreEntries;
typedef StoreEntries::Node StoreEntry;

class SettingsStore : public virtual IBase {
public:
    SettingsStore() : nextId(1) { ensureMain(); }

    bool has(uint32_t id) { return entries.find(id) != nullptr; }

    StoreEntry* find(uint32_t id) { return entries.find(id); }

    // Answers false when the id was taken (the message is not stored).
    bool put(uint32_t id, IMessage* message, uint32_t level) { return entries.insert(id, level, message).inserted; }

    uint32_t allocate()
    {
        // The search starts after the last id given out and skips ids in use, such as those loaded
        // from a file: with nextId 3 and ids 3 and 4 taken it answers 5 and leaves nextId at 6.
        // After 0xFFFFFFFE it goes back to 1, so 0 stays reserved for the main settings.
        uint32_t id = nextId;
        for (uint32_t tries = 0; tries < 0xFFFFFFFEu; ++tries) {
            if (id == 0 || id == 0xFFFFFFFFu)
                id = 1;
            if (!has(id))
                break;
            ++id;
        }
        nextId = id + 1 == 0xFFFFFFFFu ? 1 : id + 1;
        return id;
    }

    void erase(uint32_t id) { entries.erase(id); }

    void clear() { entries.clear(); }

    void ensureMain()
    {
        if (!has(0))
            put(0, createMessage(), 0);
    }

    void load(const string& file);
    void readFrom(FILE* file);
    bool writeAll(FILE* file);

    StoreEntries entries;
    uint32_t nextId;
    string path;
};

void SettingsStore::load(const string& file)
{
    clear();
    path = file;
    FILE* f = fopen(file.c_str(), "rb");
    // A file that cannot be opened leaves just an empty main entry, yet its path is kept.
    if (f) {
        readFrom(f);
        fclose(f);
    }
    ensureMain();
}

void SettingsStore::readFrom(FILE* f)
{
    // A read that answers more than 0 has moved through the file, so the
    // loop ends with it.
    for (;;) {
        Reference<IMessage> message = createMessage();
        if (message->read(f) == 0)
            break;
        string* idValue = message->get("id");
        if (!idValue) {
            logStream << "WARNING: bad message id" << endl;
            continue;
        }
        unsigned int id = 0;
        getU32(idValue, &id);
        put(id, message, 0);
    }
}

bool SettingsStore::writeAll(FILE* file)
{
    for (StoreEntries::iterator e = entries.begin(); e != entries.end(); ++e) {
        e->object->set("id", packData(e->key));
        // The first failed write ends the loop, so later entries are then not written.
        if (e->object->write(file) == 0)
            return false;
    }
    return true;
}

Reference<SettingsStore>& storeReference()
{
    static Reference<SettingsStore> store;
    return store;
}

SettingsStore* getSettingsStore()
{
    Reference<SettingsStore>& store = storeReference();
    if (!store)
        store = new SettingsStore();
    return store;
}

} // namespace

unsigned int registerSettings(IMessage* message, unsigned int level)
{
    SettingsStore* store = getSettingsStore();
    const uint32_t id = store->allocate();
    store->put(id, message, level);
    return id;
}

IMessage* getSettings(unsigned int id, unsigned int* newId, unsigned int level)
{
    SettingsStore* store = getSettingsStore();
    if (StoreEntry* e = store->find(id)) {
        // Looking up an id also replaces its recorded level.
        e->extra = level;
        return e->object;
    }
    if (!newId)
        return 0;
    IMessage* message = createMessage();
    *newId = registerSettings(message, level);
    return message;
}

void removeSettings(unsigned int id) { getSettingsStore()->erase(id); }

void loadSettings(const string& path) { getSettingsStore()->load(path); }

void loadSettingsFrom(FILE* file)
{
    SettingsStore* store = getSettingsStore();
    store->clear();
    store->readFrom(file);
    store->ensureMain();
}

void resetSettings()
{
    SettingsStore* store = getSettingsStore();
    store->clear();
    store->path = string();
    store->ensureMain();
}

// Clears the one shared reference; the next call that needs the store builds a new one with an
// empty path and ids from 1.
void releaseSettingsStore() { storeReference() = static_cast<SettingsStore*>(0); }

string getSettingsPath() { return getSettingsStore()->path; }

void setSettingsPath(const string& path) { getSettingsStore()->path = path; }

bool writeAllSettings(FILE* file) { return getSettingsStore()->writeAll(file); }
