#include "views/cenum.h"

#include "foundation/block_object.h"
#include "foundation/object_set.h"
#include "foundation/shared_text.h"
#include "views/enum_adapters.h"

#include <string.h>

IEnum* CEnum::getEnum()
{
    if (!made) {
        cached = create();
        made = true;
    }
    return cached;
}

IEnum* CEnum::getEnumFor(IObject*, IObjectViews*) { return getEnum(); }

namespace {

// A name list keeps its table and the texts it points to in one block,
// placed by TextTable.
struct TextTable {
    // Room for count pointer-sized slots (before the texts) plus the texts.
    TextTable(size_t slotBytes, size_t textBytes)
        : block(new unsigned char[slotBytes + textBytes]), next(reinterpret_cast<char*>(block + slotBytes))
    {
    }
    const char* copy(const char* text)
    {
        const size_t n = strlen(text) + 1;
        char* at = next;
        memcpy(at, text, n);
        next += n;
        return at;
    }
    unsigned char* block;
    char* next;
};

class NameListEnum : public CEnum {
public:
    explicit NameListEnum(const char* const* names)
    {
        uint32_t n = 0;
        size_t bytes = 0;
        for (; names[n]; ++n)
            bytes += strlen(names[n]) + 1;
        size = (n + 1) * sizeof(const char*) + bytes;
        TextTable table((n + 1) * sizeof(const char*), bytes);
        block = table.block;
        texts = reinterpret_cast<const char**>(block);
        for (uint32_t i = 0; i < n; ++i)
            texts[i] = table.copy(names[i]);
        texts[n] = nullptr;
    }
    ~NameListEnum() override { delete[] block; }
    // A copy of the table that the enumeration owns: a window may hold it
    // past this descriptor and its load.
    IEnum* create() override
    {
        unsigned char* copy = new unsigned char[size];
        memcpy(copy, block, size);
        const char** moved = reinterpret_cast<const char**>(copy);
        for (uint32_t i = 0; texts[i]; ++i)
            moved[i] = reinterpret_cast<const char*>(copy) + (texts[i] - reinterpret_cast<const char*>(block));
        return createOwnedTextEnum(copy);
    }

private:
    unsigned char* block;
    const char** texts;
    size_t size;
};

// The pairs as a list keeps them: their count, then each value's four bytes
// and its name with its zero. Each name is measured once, as it is copied.
// A list longer than the local room (seldom) measures the rest once more and
// moves to one heap block that holds it all.
class PackedPairs {
public:
    explicit PackedPairs(const MapEntry* source) : scratch(local), bytes(sizeof(uint32_t))
    {
        size_t room = sizeof local;
        uint32_t n = 0;
        for (; source[n].name; ++n) {
            const uint32_t value = source[n].value;
            const size_t length = strlen(source[n].name) + 1;
            if (bytes + sizeof value + length > room) {
                size_t whole = bytes + sizeof value + length;
                for (uint32_t rest = n + 1; source[rest].name; ++rest)
                    whole += sizeof source[rest].value + strlen(source[rest].name) + 1;
                unsigned char* grown = new unsigned char[whole];
                memcpy(grown, scratch, bytes);
                scratch = grown;
                room = whole;
            }
            memcpy(scratch + bytes, &value, sizeof value);
            memcpy(scratch + bytes + sizeof value, source[n].name, length);
            bytes += sizeof value + length;
        }
        memcpy(scratch, &n, sizeof n);
    }
    ~PackedPairs()
    {
        if (scratch != local)
            delete[] scratch;
    }
    const char* text() const { return reinterpret_cast<const char*>(scratch); }
    size_t size() const { return bytes; }

private:
    unsigned char local[512];
    unsigned char* scratch;
    size_t bytes;
};

class PairListEnum;

// The lists of the open set by their written text (sharedCenum): one row
// per hash, no probes; a list filed where another is takes the row, so a
// collision costs only sharing. A row empties when its list goes and at its
// set's end (a later set may lie at the same address).
struct SharedRow {
    PairListEnum* list; // not counted
    const ObjectSet* set;
};
const uint32_t SHARED_ROWS = 64;
SharedRow sharedRows[SHARED_ROWS];
// The row of the list last found or filed: a set repeats few texts, most
// often the last one, which a reader compares in place before it spells.
const SharedRow* lastRow = nullptr;

// Eight bytes a step (a set hashes some 1,300 texts of a few dozen bytes): a
// byte a step made each text a chain of dependent multiplications.
SharedRow& rowOf(const char* written, size_t length)
{
    const uint64_t mix = 0x9E3779B97F4A7C15ull;
    uint64_t h = 0xCBF29CE484222325ull ^ length;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        memcpy(&word, written + i, sizeof word);
        h = (h ^ word) * mix;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    for (uint32_t shift = 0; i < length; ++i, shift += 8)
        tail |= uint64_t(static_cast<unsigned char>(written[i])) << shift;
    h = (h ^ tail) * mix;
    return sharedRows[(h ^ h >> 32) & (SHARED_ROWS - 1)];
}

// Told of each set's end (ObjectSet::watchDrops); defined below.
void forgetListsOf(const ObjectSet& set);

bool watchingSets()
{
    static const bool watching = ObjectSet::watchDrops(forgetListsOf);
    return watching;
}

// The lists of a set that made their enumeration, each linked in as it
// makes it: few (only what a window asked for), found at their set's end.
PairListEnum* madeInSets = nullptr;

// A set repeats its value lists (the peer's set reads 1,463 lists of three
// contents), so the pairs are kept as one shared text (foundation/
// shared_text.h), which equal lists share: the packed pairs. The table the
// enumeration views is made from it at the first use, which most lists
// never see.
class PairListEnum : public CEnum, public BlockObject {
public:
    explicit PairListEnum(const PackedPairs& packed)
        : pairs(sharedTextCopy(packed.text(), packed.size())), written(nullptr), writtenLength(0), filed(nullptr),
          set(nullptr), prevMade(nullptr), nextMade(nullptr), ofSet(ObjectSet::isOpen())
    {
    }
    // Files this list as the open set's list of its written text.
    void file(SharedRow& row, const char* text, size_t length)
    {
        if (!watchingSets() || !pairs || !(written = sharedTextCopy(text, length)))
            return;
        writtenLength = length;
        row = SharedRow{this, ObjectSet::opened()};
        filed = &row;
        lastRow = &row;
    }
    bool writtenAs(const char* text, size_t length) const
    {
        return written && writtenLength == length && memcmp(written, text, length) == 0;
    }
    const char* writtenText(size_t* length) const
    {
        *length = writtenLength;
        return written;
    }
    ~PairListEnum() override
    {
        if (filed && filed->list == this)
            filed->list = nullptr;
        unlink();
        releaseSharedText(written);
        releaseSharedText(pairs);
    }
    IEnum* create() override
    {
        // Linked only while the set that made it lives: a list of no set
        // is deleted by its owner, its enumeration with it.
        if (!set && (set = ObjectSet::setOf(this)) != nullptr && watchingSets()) {
            nextMade = madeInSets;
            if (nextMade)
                nextMade->prevMade = this;
            madeInSets = this;
        }
        return createOwnedEnum(unpacked());
    }
    bool goesWithItsSet() const override { return ofSet && watchingSets(); }
    // At the end of its set, whose drop may take it unread with owners that
    // never let go: the enumeration goes with its own holders.
    static void forgetEnumerationsOf(const ObjectSet& ended)
    {
        for (PairListEnum* list = madeInSets; list;) {
            PairListEnum* next = list->nextMade;
            if (list->set == &ended) {
                list->unlink();
                list->forgetEnum();
            }
            list = next;
        }
    }

private:
    void unlink()
    {
        if (!set)
            return;
        (prevMade ? prevMade->nextMade : madeInSets) = nextMade;
        if (nextMade)
            nextMade->prevMade = prevMade;
        prevMade = nextMade = nullptr;
        set = nullptr;
    }
    // The table, ended by a null name, and a copy of the names it points
    // to, in one heap block that the enumeration owns: it is this list's
    // own writing (its count and zeros are as written; no text, when the
    // heap had no room for it, reads as no pairs), and a holder of the
    // enumeration may keep it past the list and the set of its text.
    unsigned char* unpacked() const
    {
        uint32_t n = 0;
        if (pairs)
            memcpy(&n, pairs, sizeof n);
        const char* const first = pairs ? pairs + sizeof n : nullptr;
        const char* at = first;
        for (uint32_t i = 0; i < n; ++i) {
            at += sizeof(uint32_t);
            at += strlen(at) + 1;
        }
        const size_t textBytes = static_cast<size_t>(at - first);
        const size_t tableBytes = (n + 1) * sizeof(MapEntry);
        unsigned char* block = new unsigned char[tableBytes + textBytes];
        MapEntry* table = reinterpret_cast<MapEntry*>(block);
        char* copy = reinterpret_cast<char*>(block + tableBytes);
        if (textBytes)
            memcpy(copy, first, textBytes);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t value;
            memcpy(&value, copy, sizeof value);
            copy += sizeof value;
            table[i].value = value;
            table[i].name = copy;
            copy += strlen(copy) + 1;
        }
        table[n].value = 0;
        table[n].name = nullptr;
        return block;
    }

    const char* pairs;   // shared text
    const char* written; // shared text: the text it is filed under, if any
    size_t writtenLength;
    SharedRow* filed;       // the row it took, if any
    const ObjectSet* set;   // the live set that made it, once it made its enumeration
    PairListEnum* prevMade; // in madeInSets while set
    PairListEnum* nextMade;
    bool ofSet; // made while a set was open: an object of that set
};

void forgetListsOf(const ObjectSet& set)
{
    for (SharedRow& row : sharedRows)
        if (row.list && row.set == &set)
            row.list = nullptr;
    PairListEnum::forgetEnumerationsOf(set);
}

class DefaultEntryEnum : public CEnum {
public:
    explicit DefaultEntryEnum(const defenum& d) : values(d.values), defid(d.defid), defname(d.defname) {}
    ~DefaultEntryEnum() override
    {
        delete values;
        delete[] defname;
    }
    IEnum* create() override { return wrap(values ? values->getEnum() : nullptr); }
    IEnum* getEnumFor(IObject* object, IObjectViews* form) override
    {
        return wrap(values ? values->getEnumFor(object, form) : nullptr);
    }

private:
    IEnum* wrap(IEnum* inner) { return createDefaultEnum(inner, defid, defname); }
    CEnum* values;
    unsigned int defid;
    char* defname;
};

class PairEnum : public CEnum {
public:
    PairEnum(CEnum* a, CEnum* b) : first(a), second(b) {}
    ~PairEnum() override
    {
        delete first;
        delete second;
    }
    IEnum* create() override
    {
        return joinEnums(first ? first->getEnum() : nullptr, second ? second->getEnum() : nullptr);
    }

private:
    CEnum* first;
    CEnum* second;
};

} // namespace

CEnum* cenum(const char* const* names) { return new NameListEnum(names); }

CEnum* cenum(const MapEntry* entries) { return new PairListEnum(PackedPairs(entries)); }

CEnum* findSharedPairs(const char* written, size_t length)
{
    if (!ObjectSet::isOpen())
        return nullptr;
    const SharedRow& row = rowOf(written, length);
    if (row.list && row.set == ObjectSet::opened() && row.list->writtenAs(written, length)) {
        lastRow = &row;
        return row.list->share();
    }
    return nullptr;
}

const char* lastSharedPairsText(size_t* length)
{
    if (!lastRow || !lastRow->list || !ObjectSet::isOpen() || lastRow->set != ObjectSet::opened())
        return nullptr;
    return lastRow->list->writtenText(length);
}

CEnum* shareLastPairs() { return lastRow->list->share(); }

CEnum* sharedCenum(const MapEntry* entries, const char* written, size_t length)
{
    PairListEnum* list = new PairListEnum(PackedPairs(entries));
    if (ObjectSet::isOpen())
        list->file(rowOf(written, length), written, length);
    return list;
}

void releaseEnum(CEnum* list)
{
    if (list && --list->owners == 0)
        delete list;
}

CEnum* cenum(const defenum& d) { return new DefaultEntryEnum(d); }

CEnum* cenum(CEnum* first, CEnum* second) { return new PairEnum(first, second); }

unsigned int* path(unsigned int a) { return new unsigned int[2]{a, 0xFFFFFFFFu}; }

unsigned int* path(unsigned int a, unsigned int b) { return new unsigned int[3]{a, b, 0xFFFFFFFFu}; }

unsigned int* path(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    return new unsigned int[5]{a, b, c, d, 0xFFFFFFFFu};
}

unsigned int* copyU32List(const unsigned int* list)
{
    uint32_t n = 0;
    while (list[n] != 0xFFFFFFFFu)
        ++n;
    unsigned int* copy = new unsigned int[n + 1];
    memcpy(copy, list, (n + 1) * sizeof *copy);
    return copy;
}
