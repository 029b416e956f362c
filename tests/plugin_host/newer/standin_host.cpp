// A recording stand-in for the host library: it keeps what plug-ins
// register (constructors, services, types, slots, conditions, enumerations,
// announced blocks) and plays the global handler from a script that the
// test drives. Built as quenlib.dll for 32-bit plug-in DLLs and natively as
// a library linked with a plug-in's sources.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <map>
#include <set>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <string>
#include <vector>

#include "plugins/common/plugin_random.h"
#include "plugins/host/host_convertors.h"
#include "plugins/host/quenlib.h"
#include "tests/plugin_host/newer/host_arena.h"
#include "tests/plugin_host/newer/slot_blocks.h"
#include "tests/plugin_host/newer/standin_test_api.h"

PLUGIN_BEGIN

bool ipv6 = true;

namespace {

// The values every condition test is probed with.
const unsigned int PROBES[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 35, 100, 101, 102, 0xFFFFFFFFu};

std::string quoted(const char* text)
{
    if (!text)
        return "null";
    // One string of the right size: the sum of three made two more.
    const size_t length = strlen(text);
    std::string out;
    out.reserve(length + 2);
    out += '"';
    out.append(text, length);
    out += '"';
    return out;
}

// A record's line, written straight into the arena's room after its
// cursor and kept there: a string built piece by piece and copied into
// the arena cost more than the call it records. One line is built at a
// time, and nothing else takes from the arena while it is built (its
// pieces are made before it, or are texts of their own).
struct Quoted {
    const char* text;
    bool quote = true; // false: the text as it is
};
struct Optional {
    unsigned int number; // 0 is left out
};

class Line {
public:
    Line() : start(host_arena::cursor), at(start), end(host_arena::limit), mark(start) {}
    Line& operator<<(const char* piece) { return append(piece, strlen(piece)); }
    Line& operator<<(const std::string& piece) { return append(piece.data(), piece.size()); }
    template <class N, class = typename std::enable_if<std::is_integral<N>::value>::type> Line& operator<<(N n)
    {
        char digits[24];
        int first = 24;
        const bool negative = n < 0;
        unsigned long long v =
            negative ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        do
            digits[--first] = static_cast<char>('0' + v % 10);
        while ((v /= 10) != 0);
        if (negative)
            digits[--first] = '-';
        return append(digits + first, static_cast<size_t>(24 - first));
    }
    Line& operator<<(Quoted piece)
    {
        if (!piece.quote)
            return *this << piece.text;
        if (!piece.text)
            return *this << "null";
        return append("\"", 1) << piece.text << Quoted{"\"", false};
    }
    Line& operator<<(Optional piece)
    {
        if (piece.number)
            *this << piece.number;
        return *this;
    }
    // The line as an arena text, valid until the next rewind.
    const char* kept()
    {
        append("", 1);
        if (host_arena::cursor != mark) {
            fprintf(stderr, "stand-in: the arena was taken from while a line was built\n");
            abort();
        }
        if (mark == start) // built in the room after the cursor: take it
            host_arena::cursor = at;
        return start;
    }

private:
    char* start; // the line's first byte
    char* at;    // where the next piece goes
    char* end;   // the end of the room the line may use
    char* mark;  // the arena's cursor as the line left it

    Line& append(const char* piece, size_t bytes)
    {
        if (bytes > static_cast<size_t>(end - at))
            moveToRoomFor(bytes);
        memcpy(at, piece, bytes);
        at += bytes;
        return *this;
    }
    // A block of the arena with room for the line so far and more.
    __attribute__((noinline)) void moveToRoomFor(size_t bytes)
    {
        const size_t built = static_cast<size_t>(at - start);
        const size_t room = 2 * (built + bytes) + 64;
        char* block = static_cast<char*>(host_arena::take(room, 1));
        memmove(block, start, built);
        start = block;
        at = block + built;
        end = block + room;
        mark = host_arena::cursor;
    }
};

// Eight lowercase digits. Written out by hand: a registration formats a key
// for many of its slots, and snprintf costs more than the rest of a binding.
std::string hexKey(unsigned int key)
{
    static const char digits[] = "0123456789abcdef";
    char b[8];
    for (int at = 7; at >= 0; --at, key >>= 4)
        b[at] = digits[key & 0xF];
    return std::string(b, sizeof b);
}

// Written out by hand for the labels a registration extends value by
// value (a deck's panes): to_string made a string object for each.
void appendDecimal(std::string& out, unsigned int n)
{
    char digits[10];
    int at = 10;
    do
        digits[--at] = static_cast<char>('0' + n % 10);
    while ((n /= 10) != 0);
    out.append(digits + at, static_cast<size_t>(10 - at));
}

// An id call's note as an arena text: the prefix, then the value in eight
// hex digits or in decimal, without a string object on the way.
const char* noteText(const char* prefix, unsigned int value, bool hex)
{
    static const char digits[] = "0123456789abcdef";
    char text[32];
    size_t at = strlen(prefix);
    if (at > sizeof text - 11)
        at = sizeof text - 11;
    memcpy(text, prefix, at);
    char number[10];
    int n = 10;
    if (hex)
        for (int i = 0; i < 8; ++i, value >>= 4)
            number[--n] = digits[value & 0xF];
    else
        do
            number[--n] = static_cast<char>('0' + value % 10);
        while ((value /= 10) != 0);
    memcpy(text + at, number + n, static_cast<size_t>(10 - n));
    text[at + static_cast<size_t>(10 - n)] = '\0';
    return host_arena::copyText(text);
}

std::string pathText(const std::vector<unsigned int>& path)
{
    std::string out;
    for (unsigned int n : path) {
        if (!out.empty())
            out += ',';
        appendDecimal(out, n);
    }
    return out;
}

std::vector<unsigned int> readPath(const unsigned int* path)
{
    // Counted first: one block for the path, not one per growth.
    int n = 0;
    while (path && n < 64 && path[n] != HOST_PATH_END)
        ++n;
    return std::vector<unsigned int>(path, path + n);
}

struct Clause {
    const char* container; // "" for none; the names are copies in the arena
    const char* slot;
    bool (*test)(const void*);
};

struct ConditionRecord {
    host_arena::List<Clause> clauses;
    host_arena::List<const char*> orOn; // copies in the arena
};

struct EnumName {
    unsigned int value;
    const char* name; // a copy in the arena
};

struct EnumRecord {
    // The host's own text, or a copy in the arena: most enumerations are
    // "list" or "map", and a string object each cost more than its names.
    const char* source = "";
    host_arena::List<EnumName> names;
};

// The host makes every enumeration and list descriptor (the plug-ins get
// references), so each record lives beside its descriptor in one arena
// object, found without a look-up.
struct EnumCell {
    CEnum made;
    EnumRecord record;
};

struct ListCell {
    SlotList made;
    host_arena::List<Slot*> slots;
    host_arena::List<SlotCondition*> conditions;
};

struct ConditionCell {
    SlotCondition made;
    ConditionRecord record;
};

// A slot inside another, labelled as the dump shows it ("part ", "pane 3 "):
// the host's own text or an arena copy.
struct Child {
    const char* label;
    Slot* slot;
};

// A list a deck shows for one value of its switch.
struct PaneList {
    unsigned int value;
    SlotList* list;
};

// One of a type's entries: a slot, a slot list or a condition.
struct Entry {
    Slot* slot = nullptr;
    SlotList* list = nullptr;
    SlotCondition* condition = nullptr;
    int when = -1;
};

struct TypeRecord {
    std::string kind, factoryName, title;
    void (*newObject)(IObject*) = nullptr;
    host_arena::List<const char*> lines; // properties in call order, arena texts
    host_arena::Vector<Entry> entries;
    std::string genericName, inherits; // generic(name, slot) and inherit(name, value)
};

class HostService : public IBase {
public:
    std::string parent, name, caption;
    unsigned int order = 0;
    std::vector<CType*> types;
};

class Manager : public IServiceManager {
public:
    void registerService(IBase* service) override;
    std::vector<IBase*> services;
};

class Handler : public IGlobalHandler {
public:
    void send(unsigned int command, const unsigned int* path, const nv::message& body) override;
    void request(unsigned int command, const unsigned int* path, const nv::message& body, IReplyListener* listener,
                 unsigned int cookie) override;
    void cancel(IReplyListener* listener) override;
};

// A window the host made: its kind and title, then what happened to it.
struct WindowRecord {
    std::string heading;
    std::vector<std::string> lines;
};

// A container of objects: the map or path it stands for, then its calls.
struct ContainerRecord {
    std::string heading;
    std::vector<std::string> lines;
};

struct Request {
    IReplyListener* listener;
    unsigned int cookie;
    bool cancelled;
    bool answered = false; // a reply reached the listener: no longer pending
};

// A map's last look-up, kept: a registration asks for the same list,
// type, enumeration or condition many times in a row. The maps' elements
// never move or go before the host's reset, which clears these with the
// records.
template <class K, class V> struct LastEntry {
    K key = nullptr;
    V* value = nullptr;
    // In line where it is used (a type takes its slots one after another);
    // only another key's look-up is a call.
    V& of(host_arena::Map<K, V>& map, K k) { return value && key == k ? *value : lookUp(map, k); }
    __attribute__((noinline)) V& lookUp(host_arena::Map<K, V>& map, K k)
    {
        value = &map[k];
        key = k;
        return *value;
    }
};

struct Host {
    std::vector<PluginConstructor> constructors;
    Manager* manager = nullptr;
    Handler* handler = nullptr;
    std::vector<HostService*> services;
    host_arena::Map<CType*, TypeRecord> types;
    host_arena::Vector<CType*> typeOrder;
    // The slots of the plug-ins' own kinds ("own"); the host's own slots
    // carry their kinds in their tags (slot_blocks::Tags).
    host_arena::PointerMap<Slot, const char*> slotKinds;
    // What the host keeps of single slots is looked up by the slot: open
    // tables that keep their room from one registration to the next (a
    // node map took a node, a bucket's division and a rehash check each).
    host_arena::PointerMap<Slot, const char*> bindNotes; // what an id call added to the field (arena texts)
    host_arena::PointerMap<STuple, host_arena::List<Slot*>> tupleParts;   // in the order added
    host_arena::PointerMap<SGroup, host_arena::List<Slot*>> groupMembers; // in the order added
    host_arena::List<Slot*> slotOrder;
    host_arena::Vector<std::pair<char*, unsigned int>> blocks;
    int unannounced = 0;
    std::string handlerLog;
    std::vector<Request> requests;
    std::string lastSent;
    unsigned int boundSlots = 0;
    int slotLookups = 0;
    int mapRefs = 0;                                                   // ObjectMapRefs constructed
    host_arena::PointerMap<Slot, const char*> boundKinds;              // the kind whose id call bound a plug-in's slot
    host_arena::PointerMap<Slot, host_arena::List<const char*>> notes; // toggle choices, command icons (arena texts)
    host_arena::PointerMap<SDeck, host_arena::List<PaneList>> deckLists; // panes given whole, in call order
    std::map<std::string, CType*> pathTypes;                             // the map type bound to each device path
    host_arena::List<IBase*> held;                                       // references the host took
    host_arena::Vector<CEnum*> enumOrder;
    QuenlibReplySource replySource = nullptr;
    std::vector<WindowRecord> windows;
    std::vector<ContainerRecord> containers;
    std::map<std::string, IObjectMap*> pathMaps; // getObjectMap's, by path text
    std::map<IWindow*, int> windowNumbers;
    std::map<IBase*, IWindow*> windowBases; // each window by its counted base
    std::vector<IWindow*> windowObjects;    // by number, from 1
    std::map<IObjectMap*, int> containerNumbers;
    std::map<std::string, IObjectHolder*> holders; // getObjectHolder's, by path text
    bool refuseMDIPanes = false;
    bool refuseActions = false;
    std::map<IWindow*, IPersistent*> persistents;            // registered, not held
    std::map<unsigned int, class StandinSettings*> settings; // the records by number, held
    unsigned int nextSettings = 1;
    std::map<IWindow*, unsigned int> windowSettings; // the record each persistent window saves to
    int destroyedWindows = 0;
    std::vector<void*> iconModules;   // the module of every icon request
    std::vector<CType*> serviceTypes; // types added to a service
    // Slots inside the new kinds' slots, labelled as the dump shows them.
    host_arena::PointerMap<Slot, host_arena::List<Child>> children;
    host_arena::Map<Slot*, std::string> letters;          // the letters sflag(caption, letter) keeps
    host_arena::PointerMap<SDeck, unsigned int> deckPane; // the pane add(Slot&) fills
    host_arena::Map<Slot*, std::string> dateSlots;        // every SDateAndTime, the plug-ins' kinds too
    unsigned int recordSize = 0;                          // bytes of an object's record
    std::vector<unsigned int> vectorMembers;              // offsets of byte vectors in records
    std::vector<unsigned int> arrayMembers;               // offsets of vectors of plain elements (u32 arrays)
    std::vector<unsigned int> textArrays;                 // offsets of vectors of texts
    std::vector<unsigned int> textMembers;                // offsets of texts
    std::vector<class StandinMap*> typedMaps;             // containers of a type, for slot lookups
    std::vector<class StandinMap*> statusMaps;            // the holders of status objects, one per status slot
    std::map<std::pair<SStatus*, IObject*>, IObject*> statusObjects;
    host_arena::Map<Slot*, IConvertor*> convertors; // Slot::convertor's, held
    host_arena::Map<Slot*, IField*> fieldObjects;   // Slot::field's, held
    std::vector<class StandinView*> views;          // the editors alive
    std::vector<class StandinGrid*> grids;          // the grids alive
    LastEntry<CType*, TypeRecord> lastType;
    // The slot block announced last, so that a block is announced once.
    void* announcedBlock = nullptr;
    size_t announcedBytes = 0;
};

// Room for a registration of every plug-in without a rehash.
void reserveBookkeeping(Host& h)
{
    h.slotKinds.reserve(512);
    h.boundKinds.reserve(512);
    h.bindNotes.reserve(512);
    h.tupleParts.reserve(256);
    h.groupMembers.reserve(64);
    h.notes.reserve(256);
    h.deckLists.reserve(64);
    h.children.reserve(256);
    h.deckPane.reserve(64);
    h.held.reserve(8192);
    h.slotOrder.reserve(4096);
    h.blocks.reserve(4096);
}

// What a pointer table holds for a key, or an empty value: the walks over
// the records add nothing to the tables (an insert may move the values a
// walk is reading).
template <class K, class V> const V& recorded(host_arena::PointerMap<K, V>& map, K* key)
{
    static const V none{};
    const V* value = map.find(key);
    return value ? *value : none;
}

// A deck's panes as the dump shows them: a list given for several values
// in a row is one pane, labelled with them all ("1,2"). The labels are
// made here, when shown, not as the values come.
struct DeckPane {
    std::string label;
    SlotList* list;
};
std::vector<DeckPane> panesOf(host_arena::PointerMap<SDeck, host_arena::List<PaneList>>& decks, SDeck* deck)
{
    std::vector<DeckPane> panes;
    for (const PaneList& given : recorded(decks, deck)) {
        if (panes.empty() || panes.back().list != given.list)
            panes.push_back({std::string(), given.list});
        else
            panes.back().label += ',';
        appendDecimal(panes.back().label, given.value);
    }
    return panes;
}

// Hands the pointer tables, emptied, to the host made at a reset.
void keepPointerTables(Host& to, Host& from)
{
    auto keep = [](auto& into, auto& old) {
        into = std::move(old);
        into.clear();
    };
    keep(to.slotKinds, from.slotKinds);
    keep(to.boundKinds, from.boundKinds);
    keep(to.bindNotes, from.bindNotes);
    keep(to.tupleParts, from.tupleParts);
    keep(to.groupMembers, from.groupMembers);
    keep(to.notes, from.notes);
    keep(to.deckLists, from.deckLists);
    keep(to.children, from.children);
    keep(to.deckPane, from.deckPane);
}

Host* hostRecords = nullptr; // made at the first call, kept for the process

Host& newHost()
{
    hostRecords = new Host;
    reserveBookkeeping(*hostRecords);
    return *hostRecords;
}

// Called several times for every slot a plug-in builds: a plain test in
// line, without the guard of a function's static. The first call comes
// from a plug-in's entry or a test's set-up, before any other thread.
inline Host& host() { return hostRecords ? *hostRecords : newHost(); }

// The host's lists, conditions and enumerations live until the reset,
// which rewinds the arena; they have nothing to destroy.
template <class T> T* arenaObject()
{
    static_assert(std::is_trivially_destructible<T>::value, "the reset destroys nothing");
    return new (host_arena::take(sizeof(T), alignof(T))) T;
}

host_arena::List<Slot*>& slotsOf(const SlotList* list)
{
    static host_arena::List<Slot*> none;
    static_assert(std::is_standard_layout<ListCell>::value, "a list's cell starts with the list");
    return list ? reinterpret_cast<ListCell*>(const_cast<SlotList*>(list))->slots : none;
}

host_arena::List<SlotCondition*>& conditionsOf(const SlotList* list)
{
    static host_arena::List<SlotCondition*> none;
    return list ? reinterpret_cast<ListCell*>(const_cast<SlotList*>(list))->conditions : none;
}

EnumRecord& enumOf(CEnum* e)
{
    static EnumRecord none;
    static_assert(std::is_standard_layout<EnumCell>::value, "an enumeration's cell starts with it");
    return e ? reinterpret_cast<EnumCell*>(e)->record : none;
}

// A new enumeration descriptor, listed in the dump's order.
CEnum* newEnum()
{
    CEnum* e = &arenaObject<EnumCell>()->made;
    host().enumOrder.push_back(e);
    return e;
}

ConditionRecord& conditionOf(SlotCondition* c)
{
    static ConditionRecord none;
    static_assert(std::is_standard_layout<ConditionCell>::value, "a condition's cell starts with it");
    return c ? reinterpret_cast<ConditionCell*>(c)->record : none;
}

void Manager::registerService(IBase* service)
{
    service->addRef();
    services.push_back(service);
}

std::string flatOf(const nv::message& m)
{
    byte_vector flat;
    m.flatten(flat);
    return std::string(reinterpret_cast<const char*>(flat.data()), flat.size());
}

std::string hexOf(const std::string& bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

void Handler::send(unsigned int command, const unsigned int* path, const nv::message& body)
{
    host().lastSent = flatOf(body);
    host().handlerLog +=
        "send " + hexKey(command) + " [" + pathText(readPath(path)) + "] " + hexOf(host().lastSent) + "\n";
}

void Handler::request(unsigned int command, const unsigned int* path, const nv::message& body, IReplyListener* listener,
                      unsigned int cookie)
{
    host().lastSent = flatOf(body);
    host().requests.push_back({listener, cookie, false});
    if (listener)
        listener->addRef();
    host().handlerLog += "request " + std::to_string(host().requests.size()) + " " + hexKey(command) + " [" +
                         pathText(readPath(path)) + "] cookie " + std::to_string(cookie) + " " +
                         hexOf(host().lastSent) + "\n";
    if (!host().replySource)
        return;
    // The source answers at once; the request's number is the last one.
    std::string out(1u << 20, '\0');
    const std::string& request = host().lastSent;
    unsigned int n =
        host().replySource(command, path, reinterpret_cast<const unsigned char*>(request.data()),
                           static_cast<unsigned int>(request.size()), reinterpret_cast<unsigned char*>(&out[0]),
                           static_cast<unsigned int>(out.size()));
    if (n && n <= out.size())
        quenlib_test_reply(static_cast<unsigned int>(host().requests.size()),
                           reinterpret_cast<const unsigned char*>(out.data()), n, 0);
}

void Handler::cancel(IReplyListener* listener)
{
    int n = 0;
    for (Request& r : host().requests)
        if (r.listener == listener && !r.cancelled) {
            r.cancelled = true;
            n += r.answered ? 0 : 1; // only pending requests are withdrawn
        }
    host().handlerLog += "cancel " + std::to_string(n) + "\n";
}

// Tags count for the round of registrations they were written in: the host
// forgets every slot when it releases everything, and a slot that a
// plug-in keeps past that is a stranger to the next round, as a plug-in's
// own slot would be.
size_t slotRound = 1;

// The tags of a slot the host made in this round, or null.
slot_blocks::Tags* hostTags(Slot* slot)
{
    if (!slot_blocks::owns(slot))
        return nullptr;
    slot_blocks::Tags& tags = slot_blocks::tagsOf(slot);
    return tags.round == slotRound ? &tags : nullptr;
}

// Announces the block a slot was cut from, once per block (and again only
// when the block, or the list of announced blocks, is new): the checks of
// the counted bases then find every slot of the block in one entry.
void announceNewBlockOf(void* cut);
inline void announceBlockOf(void* cut)
{
    Host& h = host();
    if (reinterpret_cast<uintptr_t>(cut) - reinterpret_cast<uintptr_t>(h.announcedBlock) >= h.announcedBytes)
        announceNewBlockOf(cut); // not a cut of the block announced last
}

void announceNewBlockOf(void* cut)
{
    Host& h = host();
    void* start;
    size_t bytes;
    slot_blocks::blockOf(cut, start, bytes);
    const size_t known = h.blocks.size();
    announceBaseBlock(start, static_cast<unsigned int>(bytes));
    if (h.blocks.size() > known) { // a plug-in's hook took it
        h.announcedBlock = start;
        h.announcedBytes = bytes;
    }
}

// A slot of the host's own making: cut from the slot blocks, whose blocks
// are announced as IBase's own blocks are. Its deleting destructor is the
// host's, so the cut goes back to the blocks whichever module drops the
// last reference.
template <class T> class BlockMade final : public T {
public:
    static void* operator new(size_t size)
    {
        void* block = slot_blocks::cut(size);
        announceBlockOf(block);
        return block;
    }
    static void operator delete(void* block) { slot_blocks::release(block); }
};

template <class T> T& newSlot(const char* kind, const char* caption)
{
    BlockMade<T>* made = new BlockMade<T>;
    T* slot = made;
    // The tags sit before the cut, so a slot must start where its cut does.
    if (static_cast<void*>(static_cast<Slot*>(slot)) != static_cast<void*>(made)) {
        fprintf(stderr, "stand-in: a slot of kind %s does not start its object\n", kind);
        abort();
    }
    slot_blocks::Tags& tags = slot_blocks::tagsOf(made);
    tags.made = kind;
    tags.bound = nullptr;
    tags.round = slotRound;
    slot->addRef();
    Host& h = host();
    h.held.push_back(slot);
    slot->caption = caption;
    h.slotOrder.push_back(slot);
    return *slot;
}

inline TypeRecord& recordOf(const CType* type)
{
    Host& h = host();
    return h.lastType.of(h.types, const_cast<CType*>(type));
}

template <class T> T& newType(const char* kind, const char* name)
{
    T* type = new T;
    TypeRecord& record = recordOf(type);
    record.entries.reserve(32);
    record.kind = kind;
    record.factoryName = name ? name : "";
    host().typeOrder.push_back(type);
    return *type;
}

// A slot's kind as the dump names it, "" for a slot the host never saw.
const char* kindOf(Slot* slot)
{
    if (slot_blocks::Tags* tags = hostTags(slot))
        return tags->made;
    const char** kind = host().slotKinds.find(slot);
    return kind ? *kind : "";
}

// The kind whose id call bound a slot, or null.
const char* boundKindOf(Slot* slot)
{
    if (slot_blocks::Tags* tags = hostTags(slot))
        return tags->bound;
    const char** kind = host().boundKinds.find(slot);
    return kind ? *kind : nullptr;
}

// The host keeps a reference on every slot a type or list takes until it
// releases everything. A slot it made this round has had one since its
// making, which lasts as long, so only a plug-in's own slot (listed as
// such) takes another, once per take.
Slot* hold(Slot& slot)
{
    if (hostTags(&slot))
        return &slot;
    slot.addRef();
    Host& h = host();
    h.held.push_back(&slot);
    if (h.slotKinds.emplace(&slot, "own"))
        h.slotOrder.push_back(&slot);
    return &slot;
}

// A record holds four bytes per bound slot, eight for a word pair, a byte
// vector for a MAC address, a text for a text field and a vector for an
// array field, each at an
// offset aligned to eight.
void bind(Slot* slot, const char* kind, unsigned int key, unsigned int size = 4)
{
    Host& h = host();
    if (slot_blocks::Tags* tags = hostTags(slot))
        tags->bound = kind;
    else
        h.boundKinds[slot] = kind;
    slot->fieldKey = key;
    h.recordSize = (h.recordSize + 7) & ~7u;
    slot->memberOffset = h.recordSize;
    unsigned int type = key & nv::KEY_TYPE_MASK;
    if ((key & nv::KEY_ARRAY) && type != nv::TYPE_RAW_ARRAY && type != nv::TYPE_MESSAGE_ARRAY) {
        size = sizeof(vector<unsigned int>);
        (type == nv::TYPE_STRING_ARRAY ? h.textArrays : h.arrayMembers).push_back(slot->memberOffset);
    } else if (type == nv::TYPE_STRING) {
        size = sizeof(string);
        h.textMembers.push_back(slot->memberOffset);
    }
    h.recordSize += size;
    ++h.boundSlots;
}

void addChild(Slot* parent, const char* label, Slot& child) { host().children[parent].push_back({label, &child}); }

// A word pair's text through a convertor, as the dump probes it.
std::string shownAs(IConvertor* convertor, unsigned int first, unsigned int second)
{
    unsigned int pair[2] = {first, second};
    string text = convertor->toString(pair);
    return hexKey(first) + "/" + std::to_string(second) + "=" + quoted(text.c_str());
}

// A slot's convertor as the dump probes it: its name and what it shows of
// a fixed value of the field's kind (an array of three pairs, or two
// numbers), and of the value it resets to.
std::string convertorText(IConvertor* convertor, unsigned int fieldKey)
{
    std::string out = quoted(convertor->name()) + " shows{";
    if ((fieldKey & nv::KEY_TYPE_MASK) == nv::TYPE_U32_ARRAY) {
        vector<unsigned int> value;
        const unsigned int probe[] = {0, 7000, 2412, 2462, 5180, 5180};
        for (unsigned int n : probe)
            value.push_back(n);
        out += quoted(convertor->toString(&value).c_str()) + (convertor->isSet(&value) ? " set" : " unset");
        convertor->resetToDefault(&value);
        out += " reset " + quoted(convertor->toString(&value).c_str()) + (convertor->isSet(&value) ? " set" : " unset");
    } else {
        for (unsigned int n : {0xFFFFFFE2u, 17u})
            out += (n == 17u ? " " : "") + quoted(convertor->toString(&n).c_str());
    }
    return out + "}";
}

std::string numbersText(const vector<unsigned int>& numbers)
{
    std::string out;
    for (unsigned int n : numbers)
        out += (out.empty() ? "" : ",") + std::to_string(n);
    return "[" + out + "]";
}

// A slot's field object as the dump probes it (array fields): what it reads
// from a message whose array is 2,17,20,5,9 into a value of three numbers,
// what it writes back, and whether it finds the field in that message and
// in an empty one.
std::string fieldObjectText(IField* moved, unsigned int fieldKey)
{
    if ((fieldKey & nv::KEY_TYPE_MASK) != nv::TYPE_U32_ARRAY)
        return "{}";
    nv::message probe, written, empty;
    vector<unsigned int> wire;
    for (unsigned int n : {2u, 17u, 20u, 5u, 9u})
        wire.push_back(n);
    probe.setU32Array(fieldKey, wire);
    vector<unsigned int> value(3, 1);
    moved->read(probe, &value);
    moved->write(&value, written);
    return "{reads " + numbersText(value) + " writes " + numbersText(written.getU32Array(fieldKey)) + " holds " +
           std::to_string(moved->holds(probe)) + "/" + std::to_string(moved->holds(empty)) + "}";
}

std::string holds(bool (*test)(const void*))
{
    std::string out;
    for (unsigned int v : PROBES)
        if (test && test(&v))
            out += (out.empty() ? "" : ",") + std::to_string(v);
    return "holds{" + out + "}";
}

// What an id call added to a slot's field, "" for nothing.
const char* bindNoteOf(Slot* s)
{
    const char** note = host().bindNotes.find(s);
    return note ? *note : "";
}

void dumpSlot(std::string& out, Slot* s, const std::string& indent, const std::string& when = "")
{
    // A slot of the plug-in's own class shows as "own", with the
    // properties of the kind whose id call bound it.
    const std::string shown = kindOf(s);
    const char* bound = boundKindOf(s);
    const std::string kind = shown == "own" && bound ? bound : shown;
    out += indent + when + "slot " + shown + " " + quoted(s->caption);
    if (s->fieldKey)
        out += " field " + hexKey(s->fieldKey) + bindNoteOf(s);
    else
        out += bindNoteOf(s);
    if (s->condition)
        out += " condition " + quoted(s->condition);
    if (s->postfix)
        out += " postfix " + quoted(s->postfix);
    if (s->width)
        out += " width " + std::to_string(s->width);
    if (s->readOnly)
        out += " readOnly";
    if (s->optional)
        out += " optional";
    if (s->flags)
        out += " flags " + std::to_string(s->flags);
    if (SNumber* n = kind == "SNumber" || kind == "SInteger" || kind == "SDecimal" || kind == "SBitrate" ||
                             kind == "SBytes" || kind == "SUnit" || kind == "SInterval" || kind == "SFixedPoint"
                         ? static_cast<SNumber*>(s)
                         : nullptr) {
        if (n->minimum)
            out += " minimum " + std::to_string(n->minimum);
        if (n->maximum != 0xFFFFFFFFu)
            out += " maximum " + std::to_string(n->maximum);
        if (n->hasDefault)
            out += " default " + std::to_string(n->defaultValue) + "/" + std::to_string(n->defaultNumber);
        if (kind == "SInterval" && static_cast<SInterval*>(s)->intervalSetting)
            out += " interval " + std::to_string(static_cast<SInterval*>(s)->intervalSetting);
        if (kind == "SFixedPoint")
            out += " divisor " + std::to_string(static_cast<SFixedPoint*>(s)->divisor);
        if (kind == "SFixedPoint" && static_cast<SFixedPoint*>(s)->precision)
            out += " precision " + std::to_string(static_cast<SFixedPoint*>(s)->precision);
        if (n->enumeration)
            out += std::string(" enumeration ") + enumOf(n->enumeration).source;
        if (n->numberBase)
            out += " base " + std::to_string(n->numberBase);
    }
    Slot* otherValues = nullptr;
    if (kind == "SEnum") {
        SEnum* e = static_cast<SEnum*>(s);
        if (e->defaultValue)
            out += " default " + std::to_string(e->defaultValue);
        if (e->enumeration)
            out += std::string(" enumeration ") + enumOf(e->enumeration).source;
        if (e->enumFlags)
            out += " enumFlags " + std::to_string(e->enumFlags);
        otherValues = e->otherValues;
    }
    if (kind == "SSet") {
        SSet* set = static_cast<SSet*>(s);
        if (set->defaultSet)
            out += " defaultSet " + hexKey(set->defaultSet);
        if (set->enumeration)
            out += std::string(" enumeration ") + enumOf(set->enumeration).source;
        if (set->setProperties)
            out += " setProperties " + std::to_string(set->setProperties);
    }
    if (kind == "SBool" && static_cast<SBool*>(s)->defaultOn)
        out += " defaultOn";
    if (kind == "SStatus") {
        SStatus* st = static_cast<SStatus*>(s);
        out += " refresh " + std::to_string(st->refreshPeriod) + " cmd " + hexKey(st->command) + "/" +
               hexKey(st->commandArgument) + (st->startsItself ? " autoStart" : "");
    }
    if (kind == "SDeck" && static_cast<SDeck*>(s)->switchSlot)
        out += " switch " + quoted(static_cast<SDeck*>(s)->switchSlot);
    if (kind == "SNumberRange") {
        SNumberRange* range = static_cast<SNumberRange*>(s);
        if (range->minimum)
            out += " minimum " + std::to_string(range->minimum);
        if (range->maximum != 0xFFFFFFFFu)
            out += " maximum " + std::to_string(range->maximum);
    }
    if (kind == "STab" && static_cast<STab*>(s)->firstTab)
        out += " firstTab";
    if (kind == "SNetwork" && static_cast<SNetwork*>(s)->networkProperty)
        out += " networkProperty " + std::to_string(static_cast<SNetwork*>(s)->networkProperty);
    if (kind == "SUnion" && static_cast<SUnion*>(s)->unionFlag)
        out += " unionFlag " + std::to_string(static_cast<SUnion*>(s)->unionFlag);
    if (kind == "SStatusBar" && static_cast<SStatusBar*>(s)->barProperty)
        out += " barProperty " + std::to_string(static_cast<SStatusBar*>(s)->barProperty);
    if (kind == "SFilter" && static_cast<SFilter*>(s)->enumeration)
        out += std::string(" enumeration ") + enumOf(static_cast<SFilter*>(s)->enumeration).source;
    if (kind == "SMultiTuple" && static_cast<SMultiTuple*>(s)->separatorText)
        out += " separator " + quoted(static_cast<SMultiTuple*>(s)->separatorText);
    if (host().dateSlots.count(s)) {
        SDateAndTime* date = static_cast<SDateAndTime*>(s);
        if (date->enumeration)
            out += std::string(" enumeration ") + enumOf(date->enumeration).source;
        if (date->hasNames())
            out += " hasNames";
        if (IConvertor* convertor = date->createConvertor()) {
            convertor->addRef();
            out += " shows{" + shownAs(convertor, 0xFFFFFFFFu, 0) + " " + shownAs(convertor, 86400u * 365, 3723) + "}";
            convertor->release();
        }
    }
    if (kind == "SDoit") {
        SDoit* d = static_cast<SDoit*>(s);
        out += " command " + hexKey(d->command);
        if (d->confirmation)
            out += " confirmation " + quoted(d->confirmation);
        if (d->commandProperty >= 0)
            out += " commandProperty " + std::to_string(d->commandProperty);
        if (d->title)
            out += " title " + quoted(d->title);
        if (d->buttonCaption)
            out += " button " + quoted(d->buttonCaption);
    }
    if (kind == "SFlag" && static_cast<SFlag*>(s)->letter)
        out += " letter " + quoted(static_cast<SFlag*>(s)->letter);
    if (kind == "SFlag" && static_cast<SFlag*>(s)->flagProperty)
        out += " flagProperty " + std::to_string(static_cast<SFlag*>(s)->flagProperty);
    if (kind == "SWindow")
        out += static_cast<SWindow*>(s)->producer ? " producer" : " no producer";
    if (kind == "SString" || kind == "SSecret" || kind == "SMultilineString" || kind == "SScript") {
        SString* text = static_cast<SString*>(s);
        if (text->minLength)
            out += " minLength " + std::to_string(text->minLength);
        if (text->maxLength != 0xFFFFFFFFu)
            out += " maxLength " + std::to_string(text->maxLength);
        if (text->textProperty)
            out += " textProperty " + std::to_string(text->textProperty);
        if (text->enumeration)
            out += std::string(" enumeration ") + enumOf(text->enumeration).source;
        if (kind == "SMultilineString" && static_cast<SMultilineString*>(s)->lineProperty)
            out += " lineProperty " + std::to_string(static_cast<SMultilineString*>(s)->lineProperty);
    }
    if (kind == "SIntegerRange") {
        SIntegerRange* range = static_cast<SIntegerRange*>(s);
        out += " range " + std::to_string(range->minimum) + ".." + std::to_string(range->maximum);
    }
    if (kind == "STuple") {
        STuple* tuple = static_cast<STuple*>(s);
        if (tuple->separator)
            out += " separator " + quoted(tuple->separator);
        if (tuple->tupleFlags[0] || tuple->tupleFlags[1] || tuple->tupleFlags[2])
            out += " tupleFlags " + std::to_string(tuple->tupleFlags[0]) + "," + std::to_string(tuple->tupleFlags[1]) +
                   "," + std::to_string(tuple->tupleFlags[2]);
    }
    Slot* element = nullptr;
    if (kind == "SMultiNumber") {
        SMultiNumber* multi = static_cast<SMultiNumber*>(s);
        if (multi->multiProperty)
            out += " multiProperty " + std::to_string(multi->multiProperty);
        if (multi->enumeration)
            out += std::string(" enumeration ") + enumOf(multi->enumeration).source;
        element = multi->element;
    }
    if (kind == "SMultiString")
        element = static_cast<SMultiString*>(s)->element;
    if (kind == "SMultiIPAddress")
        element = static_cast<SMultiIPAddress*>(s)->element;
    if (kind == "SMultiIP6Address")
        element = static_cast<SMultiIP6Address*>(s)->element;
    if (kind == "SMultiNumberRange")
        element = static_cast<SMultiNumberRange*>(s)->element;
    if (kind == "SSet" && static_cast<SSet*>(s)->layout)
        out += " layout " + std::to_string(static_cast<SSet*>(s)->layout);
    if (kind == "SMultiNumber" && static_cast<SMultiNumber*>(s)->countProperty)
        out += " count " + std::to_string(static_cast<SMultiNumber*>(s)->countProperty);
    if (kind == "SContextMenu")
        out += static_cast<SContextMenu*>(s)->action ? " action" : " no action";
    if (kind == "SButton" && static_cast<SButton*>(s)->callback)
        out += " function";
    if (kind == "SButton" && static_cast<SButton*>(s)->hostNumber)
        out += " number " + std::to_string(static_cast<SButton*>(s)->hostNumber);
    if (kind == "SToggle" && static_cast<SToggle*>(s)->hostNumber)
        out += " number " + std::to_string(static_cast<SToggle*>(s)->hostNumber);
    if (host_arena::List<const char*>* notes = host().notes.find(s))
        for (const char* note : *notes)
            out.append(1, ' ').append(note);
    auto convertor = host().convertors.find(s);
    if (convertor != host().convertors.end() && convertor->second)
        out += " convertor " + convertorText(convertor->second, s->fieldKey);
    auto moved = host().fieldObjects.find(s);
    if (moved != host().fieldObjects.end() && moved->second)
        out += " through " + fieldObjectText(moved->second, s->fieldKey);
    out += " width-op " + std::to_string(s->getFieldWidth()) + " align " + std::to_string(s->getColumnAlignment());
    out += "\n";
    if (kind == "STuple")
        for (Slot* part : recorded(host().tupleParts, static_cast<STuple*>(s)))
            dumpSlot(out, part, indent + "  ", "part ");
    if (element)
        dumpSlot(out, element, indent + "  ", "element ");
    if (otherValues)
        dumpSlot(out, otherValues, indent + "  ", "otherValues ");
    if (auto* children = host().children.find(s))
        for (const Child& child : *children)
            dumpSlot(out, child.slot, indent + "  ", child.label);
    if (kind == "SGroup")
        for (Slot* member : recorded(host().groupMembers, static_cast<SGroup*>(s)))
            dumpSlot(out, member, indent + "  ", "member ");
    if (kind == "SDeck")
        for (const DeckPane& pane : panesOf(host().deckLists, static_cast<SDeck*>(s)))
            for (Slot* member : slotsOf(pane.list))
                dumpSlot(out, member, indent + "  ", "pane " + pane.label + " ");
}

void dumpCondition(std::string& out, SlotCondition* c, const std::string& indent)
{
    ConditionRecord& r = conditionOf(c);
    out += indent + "condition " + quoted(c->name);
    for (const Clause& clause : r.clauses)
        out += std::string(" on ") + clause.container + (*clause.container ? "/" : "") + clause.slot + " " +
               holds(clause.test);
    for (const char* other : r.orOn)
        out += std::string(" or ") + other;
    if (c->hide)
        out += " hide";
    if (c->hideDynamically)
        out += " hideDynamically";
    out += "\n";
}

void dumpType(std::string& out, CType* type, const std::string& indent)
{
    TypeRecord& r = recordOf(type);
    out += indent + r.kind + " " + quoted(r.factoryName.c_str()) + "\n";
    for (const char* line : r.lines)
        out += indent + "  " + line + "\n";
    for (const Entry& e : r.entries) {
        std::string when = e.when < 0 ? "" : (e.when ? "when true " : "when false ");
        if (e.slot) {
            dumpSlot(out, e.slot, indent + "  ", when);
        } else if (e.list) {
            out += indent + "  list\n";
            for (Slot* s : slotsOf(e.list))
                dumpSlot(out, s, indent + "    ");
            for (SlotCondition* c : conditionsOf(e.list))
                dumpCondition(out, c, indent + "    ");
        } else if (e.condition) {
            dumpCondition(out, e.condition, indent + "  ");
        }
    }
}

std::string dumpAll()
{
    std::string out;
    Host& h = host();
    if (!h.manager)
        return out;
    int n = 0;
    for (IBase* registered : h.manager->services) {
        HostService* s = static_cast<HostService*>(registered);
        out += "service " + std::to_string(++n) + " " + quoted(s->name.c_str()) + " parent " +
               quoted(s->parent.empty() ? nullptr : s->parent.c_str()) + " caption " +
               quoted(s->caption.empty() ? nullptr : s->caption.c_str()) + " order " + std::to_string(s->order) + "\n";
        for (CType* t : s->types)
            dumpType(out, t, "  ");
    }
    // Types the plug-in built and kept for itself, in the order made.
    std::vector<CType*> kept;
    for (CType* t : h.typeOrder) {
        bool inService = false;
        for (HostService* s : h.services)
            for (CType* added : s->types)
                inService = inService || added == t;
        if (!inService)
            kept.push_back(t);
    }
    if (!kept.empty())
        out += "kept\n";
    for (CType* t : kept)
        dumpType(out, t, "  ");
    for (CEnum* made : h.enumOrder) {
        EnumRecord& e = enumOf(made);
        out += std::string("enumeration ") + e.source;
        for (const EnumName& v : e.names)
            out += " " + std::to_string(v.value) + "=" + quoted(v.name);
        out += "\n";
    }
    for (size_t i = 0; i < h.windows.size(); ++i) {
        out += "window " + std::to_string(i + 1) + " " + h.windows[i].heading + "\n";
        for (const std::string& line : h.windows[i].lines)
            out += "  " + line + "\n";
    }
    for (size_t i = 0; i < h.containers.size(); ++i) {
        out += "container " + std::to_string(i + 1) + " " + h.containers[i].heading + "\n";
        for (const std::string& line : h.containers[i].lines)
            out += "  " + line + "\n";
    }
    return out;
}

// A settings record of the host: values by key; every set is a line of
// the handler's log ("settings 2 set "net" 01000000").
class StandinSettings : public ISettings {
public:
    explicit StandinSettings(unsigned int number) : number(number) {}
    bool get(const char* key, string& value) override
    {
        auto found = values.find(key ? key : "");
        if (found == values.end())
            return false;
        value = string(found->second.data(), static_cast<uint32_t>(found->second.size()));
        return true;
    }
    void set(const char* key, const string& value) override
    {
        std::string bytes(value.data() ? value.data() : "", value.size());
        host().handlerLog += "settings " + std::to_string(number) + " set " + quoted(key) + " " + hexOf(bytes) + "\n";
        values[key ? key : ""] = bytes;
    }
    unsigned int number;
    std::map<std::string, std::string> values;
};

// A new empty record under the next free number.
StandinSettings* newSettings()
{
    Host& h = host();
    while (h.settings.count(h.nextSettings) || h.nextSettings == 0xFFFFFFFFu)
        ++h.nextSettings;
    StandinSettings* made = new StandinSettings(h.nextSettings++);
    made->addRef();
    h.settings[made->number] = made;
    return made;
}

unsigned int settingsNumber(ISettings* settings)
{
    for (auto& s : host().settings)
        if (s.second == settings)
            return s.first;
    return 0;
}

// A window of one of the host's kinds; the record keeps its calls. Its
// destroy listeners hear the first destroy (the user's close or the
// plug-in's), and the window holds them until it goes.
template <class Kind> class StandinWindow : public Kind {
public:
    explicit StandinWindow(int number) : number(number) {}
    ~StandinWindow() override
    {
        ++host().destroyedWindows;
        for (EventListener* l : destroyListeners)
            l->release();
    }
    void setVisible(bool visible) override { note(visible ? "shown" : "hidden"); }
    void destroy() override
    {
        note("destroyed");
        if (destroyed)
            return;
        destroyed = true;
        // The window stays while its listeners run.
        this->addRef();
        std::vector<EventListener*> listeners = destroyListeners;
        for (EventListener* l : listeners)
            l->onEvent(nullptr);
        this->release();
    }
    void addDestroyListener(EventListener* listener) override
    {
        note("destroy listener");
        if (!listener)
            return;
        listener->addRef();
        destroyListeners.push_back(listener);
    }
    void setTitle(const string& title) override
    {
        note("title " + quoted(title.c_str()));
        shownTitle = title.c_str();
    }
    string getTitle() override { return string(shownTitle.c_str()); }
    int number;
    std::string shownTitle;
    bool destroyed = false;

protected:
    void note(const std::string& line) { host().windows[static_cast<size_t>(number - 1)].lines.push_back(line); }

private:
    std::vector<EventListener*> destroyListeners;
};

std::string insetsText(int left, int top, int right, int bottom)
{
    return "insets " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
           std::to_string(bottom);
}

int windowNumber(IWindow* window);
int containerNumber(IObjectMap* container);

class StandinMDIPane : public StandinWindow<IMDIPane> {
public:
    using StandinWindow::StandinWindow;
    void setToolbar(IToolbar* toolbar) override { note("toolbar window " + std::to_string(windowNumber(toolbar))); }
    void setContent(IWindow* content) override { note("content window " + std::to_string(windowNumber(content))); }
};

// Buttons by index; a press (quenlib_test_press) tells the button's
// listeners with a ButtonEvent of its index.
class StandinToolbar : public StandinWindow<IToolbar> {
public:
    using StandinWindow::StandinWindow;
    ~StandinToolbar() override
    {
        for (auto& b : listeners)
            b.second->release();
    }
    void addButton(unsigned int index, const char* caption) override
    {
        note("button " + std::to_string(index) + " " + quoted(caption ? caption : ""));
    }
    void bindButton(unsigned int index, EventListener* listener) override
    {
        note("listener on button " + std::to_string(index));
        if (!listener)
            return;
        listener->addRef();
        listeners.push_back({index, listener});
    }
    void setInsets(int left, int top, int right, int bottom) override { note(insetsText(left, top, right, bottom)); }
    void addSeparator(unsigned int index) override { note("separator " + std::to_string(index)); }
    void arrange(unsigned int how) override { note("arranged " + std::to_string(how)); }
    // Answers how many listeners heard the press.
    int press(unsigned int index)
    {
        std::vector<std::pair<unsigned int, EventListener*>> bound = listeners;
        ButtonEvent* event = new ButtonEvent;
        event->index = index;
        event->addRef();
        int heard = 0;
        this->addRef();
        for (auto& b : bound)
            if (b.first == index) {
                b.second->onEvent(event);
                ++heard;
            }
        this->release();
        event->release();
        return heard;
    }

private:
    std::vector<std::pair<unsigned int, EventListener*>> listeners;
};

class StandinTablePane : public StandinWindow<ITablePane> {
public:
    using StandinWindow::StandinWindow;
    ~StandinTablePane() override
    {
        if (openHandler)
            openHandler->release();
        if (rows)
            rows->release();
    }
    void setInsets(int left, int top, int right, int bottom) override { note(insetsText(left, top, right, bottom)); }
    void setContainer(IObjectMap* container) override
    {
        note("rows container " + std::to_string(containerNumber(container)));
        if (container)
            container->addRef();
        if (rows)
            rows->release();
        rows = container;
    }
    vector<unsigned int> selectedIds() override
    {
        vector<unsigned int> ids;
        for (unsigned int id : selection)
            ids.push_back(id);
        return ids;
    }
    void setOpenHandler(EventListener* listener) override
    {
        note("open handler");
        if (listener)
            listener->addRef();
        if (openHandler)
            openHandler->release();
        openHandler = listener;
    }
    void saveLayout(ISettings* settings) override
    {
        note("layout saved to settings " + std::to_string(settingsNumber(settings)));
    }
    void loadLayout(ISettings* settings) override
    {
        note("layout loaded from settings " + std::to_string(settingsNumber(settings)));
    }
    void setDisplayOption(int option) override { note("display option " + std::to_string(option)); }
    void setSortOrder(int column, int direction) override
    {
        note("sort " + std::to_string(column) + " " + std::to_string(direction));
    }
    void hideColumn(const char* name, int flag) override
    {
        note("hidden column " + quoted(name ? name : "") + " " + std::to_string(flag));
    }
    void setKeyColumns(const vector<unsigned int>& columns) override
    {
        std::string line = "key columns";
        for (unsigned int c : columns)
            line += " " + std::to_string(c);
        note(line);
    }
    // The user opens a row: the handler hears the producer of the row's
    // window (none given: the row has none). Answers 0 without a handler.
    int open(IWindowProducer* producer)
    {
        if (!openHandler)
            return 0;
        TableOpenEvent* event = new TableOpenEvent;
        event->producer = producer;
        event->addRef();
        this->addRef();
        openHandler->onEvent(event);
        this->release();
        event->release();
        return 1;
    }
    std::vector<unsigned int> selection;

private:
    EventListener* openHandler = nullptr;
    IObjectMap* rows = nullptr;
};

class StandinTabbedPane : public StandinWindow<ITabbedPane> {
public:
    using StandinWindow::StandinWindow;
    void addTab(const char* name, IWindow* content) override
    {
        note("tab " + quoted(name ? name : "") + " window " + std::to_string(windowNumber(content)));
    }
    void saveLayout(ISettings* settings, unsigned int level) override
    {
        note("layout saved to settings " + std::to_string(settingsNumber(settings)) + " level " +
             std::to_string(level));
    }
    void loadLayout(ISettings* settings) override
    {
        note("layout loaded from settings " + std::to_string(settingsNumber(settings)));
    }
};

template <class Kind, class Made = StandinWindow<Kind>> Kind* newWindow(const std::string& heading)
{
    Host& h = host();
    h.windows.push_back(WindowRecord{heading, {}});
    Made* w = new Made(static_cast<int>(h.windows.size()));
    w->addRef();
    h.held.push_back(w);
    host().windowNumbers[w] = w->number;
    host().windowBases[w] = w;
    host().windowObjects.push_back(w);
    return w;
}

// 0 for a window the host did not make.
int windowNumber(IWindow* window)
{
    auto found = host().windowNumbers.find(window);
    return found == host().windowNumbers.end() ? 0 : found->second;
}

WindowRecord* recordOfWindow(IWindow* window)
{
    int n = windowNumber(window);
    return n ? &host().windows[static_cast<size_t>(n - 1)] : nullptr;
}

int containerNumber(IObjectMap* container)
{
    auto found = host().containerNumbers.find(container);
    return found == host().containerNumbers.end() ? 0 : found->second;
}

// The window of that number (from 1), or null.
IWindow* windowAt(int number)
{
    std::vector<IWindow*>& all = host().windowObjects;
    return number >= 1 && static_cast<size_t>(number) <= all.size() ? all[static_cast<size_t>(number - 1)] : nullptr;
}

// An object of a container: a record of four bytes per bound slot, the
// id and the container as owner.
class StandinObject : public IObject {
public:
    StandinObject(IBase* map, unsigned int objectId, const nv::message& from)
        : bytes(host().recordSize + 16, 0), vectors(host().vectorMembers), arrays(host().arrayMembers),
          texts(host().textArrays), strings(host().textMembers), record(from)
    {
        id = objectId;
        owner = map;
        for (unsigned int offset : vectors)
            new (&bytes[offset]) byte_vector();
        for (unsigned int offset : arrays)
            new (&bytes[offset]) vector<unsigned int>();
        for (unsigned int offset : texts)
            new (&bytes[offset]) vector<string>();
        for (unsigned int offset : strings)
            new (&bytes[offset]) string();
    }
    ~StandinObject() override
    {
        for (unsigned int offset : vectors)
            reinterpret_cast<byte_vector*>(&bytes[offset])->~byte_vector();
        for (unsigned int offset : arrays)
            reinterpret_cast<vector<unsigned int>*>(&bytes[offset])->~vector();
        for (unsigned int offset : texts)
            reinterpret_cast<vector<string>*>(&bytes[offset])->~vector();
        for (unsigned int offset : strings)
            reinterpret_cast<string*>(&bytes[offset])->~string();
    }
    const unsigned char* fields() override { return bytes.data(); }
    unsigned char* editableFields() override { return bytes.data(); }
    string getName() override { return string(name.c_str()); }
    bool holds(const std::vector<unsigned int>& members, unsigned int offset) const
    {
        return std::find(members.begin(), members.end(), offset) != members.end();
    }
    std::vector<unsigned char> bytes;
    std::vector<unsigned int> vectors, arrays, texts, strings;
    nv::message record;
    std::string name;
};

// A container of one type's objects; number 0: a map the dump does not list.
// Every bound slot of the type, by caption, in the order bound, each
// followed by the separator (only those not zero when setOnly): a byte
// vector as "[n] aa:bb", a date as its two words, anything else as its
// first word.
} // namespace

Slot* findInType(CType* type, const char* caption);

namespace {

std::string recordText(StandinObject* object, CType* type, bool setOnly, const char* separator)
{
    std::string text;
    for (Slot* s : host().slotOrder) {
        if (!s->fieldKey || !s->caption || findInType(type, s->caption) != s)
            continue;
        const unsigned char* at = object->bytes.data() + s->memberOffset;
        std::string value;
        bool set = false;
        if (object->holds(object->vectors, s->memberOffset)) {
            const byte_vector& bytes = *reinterpret_cast<const byte_vector*>(at);
            value = "[" + std::to_string(bytes.size()) + "]";
            for (unsigned int i = 0; i < bytes.size(); ++i)
                value += (i ? ":" : " ") + hexOf(std::string(1, static_cast<char>(bytes[i])));
            set = bytes.size() != 0;
        } else if (object->holds(object->arrays, s->memberOffset)) {
            const vector<unsigned int>& numbers = *reinterpret_cast<const vector<unsigned int>*>(at);
            value = "[" + std::to_string(numbers.size()) + "]";
            for (unsigned int i = 0; i < numbers.size(); ++i)
                value += (i ? "," : " ") + std::to_string(numbers[i]);
            set = numbers.size() != 0;
        } else if (object->holds(object->texts, s->memberOffset)) {
            const vector<string>& names = *reinterpret_cast<const vector<string>*>(at);
            value = "[" + std::to_string(names.size()) + "]";
            for (unsigned int i = 0; i < names.size(); ++i)
                value += (i ? "," : " ") + std::string(names[i].c_str());
            set = names.size() != 0;
        } else if (object->holds(object->strings, s->memberOffset)) {
            // An empty text reads as the zero word it was before texts
            // had room of their own.
            const string& textValue = *reinterpret_cast<const string*>(at);
            set = textValue.size() != 0;
            value = set ? quoted(textValue.c_str()) : hexKey(0);
        } else {
            unsigned int word;
            memcpy(&word, at, 4);
            value = hexKey(word);
            set = word != 0;
            if (host().dateSlots.count(s)) {
                memcpy(&word, at + 4, 4);
                value += " " + hexKey(word);
                set = set || word != 0;
            }
        }
        if (set || !setOnly)
            text += std::string(s->caption) + "=" + value + separator;
    }
    return text;
}

// The owner's calls go to the handler's log: "subscribe <object>",
// "unsubscribe <object>", "refresh <object> flags n", where an object is
// "id N" or, for a status object, "status of id N".
class StandinMap : public IObjectMap, public IObjectOwner {
public:
    explicit StandinMap(int number, CType* type = nullptr) : number(number), type(type) {}
    ~StandinMap() override
    {
        for (auto& s : subscribers)
            for (EventListener* l : s.second)
                l->release();
    }
    void* cast(unsigned int what) override { return what == OBJECT_OWNER ? static_cast<IObjectOwner*>(this) : nullptr; }
    void subscribe(IObject* object, EventListener* listener) override
    {
        host().handlerLog += "subscribe " + named(object) + "\n";
        if (!listener)
            return;
        listener->addRef();
        subscribers[object].push_back(listener);
    }
    void unsubscribe(IObject* object, EventListener* listener) override
    {
        host().handlerLog += "unsubscribe " + named(object) + "\n";
        std::vector<EventListener*>& list = subscribers[object];
        auto found = std::find(list.begin(), list.end(), listener);
        if (found == list.end())
            return;
        list.erase(found);
        listener->release();
    }
    void refresh(IObject* object, unsigned int flags) override
    {
        host().handlerLog += "refresh " + named(object) + " flags " + std::to_string(flags) + "\n";
    }
    // Tells every listener subscribed to the object (an empty event).
    int notify(IObject* object)
    {
        std::vector<EventListener*> list = subscribers[object];
        for (EventListener* l : list)
            l->addRef();
        IBase* event = new EnumEvent;
        event->addRef();
        for (EventListener* l : list)
            l->onEvent(event);
        event->release();
        for (EventListener* l : list)
            l->release();
        return static_cast<int>(list.size());
    }
    std::string named(IObject* object) const
    {
        std::string id = object ? std::to_string(object->getID()) : std::string("none");
        return status ? "status of id " + id : "id " + id;
    }
    void addListener(EventListener*) override { note("listener added"); }
    void removeListener(EventListener*) override { note("listener removed"); }
    void start() override { note("start"); }
    void stop() override { note("stop"); }
    void setPollInterval(unsigned int ms, unsigned int option) override
    {
        note("poll " + std::to_string(ms) + (option ? " option " + std::to_string(option) : std::string()));
    }
    void setRequestField(unsigned int key, unsigned int value) override
    {
        note("request field " + hexKey(key) + " = " + std::to_string(value));
    }
    void clear() override { note("clear"); }
    IObject* findObject(unsigned int objectId) override
    {
        for (IObject* o : placed)
            if (o->getID() == objectId)
                return o;
        return nullptr;
    }
    vector<unsigned int> ids() override { return vector<unsigned int>(); }
    IObject* createObject(const nv::message& from, unsigned int objectId) override
    {
        note("create id " + std::to_string(objectId) + " record " + hexOf(flatOf(from)));
        return new StandinObject(this, objectId, from);
    }
    // Rows by key: "add under K <values>" and "replace K <values> | ...",
    // the values set in each row of this map's type; the container holds
    // its rows.
    void addUnder(unsigned int key, IObject* object) override
    {
        note("add under " + std::to_string(key) + " " + rowText(object));
        keep(object);
    }
    void replace(const vector<KeyedObject>& rows) override
    {
        std::string line = "replace";
        for (const KeyedObject& row : rows) {
            line += (&row == rows.begin() ? " " : " | ") + std::to_string(row.key) + " " + rowText(row.object);
            keep(row.object);
        }
        note(line);
    }
    std::string rowText(IObject* object)
    {
        if (!object || !type || object->getOwner() != static_cast<IBase*>(this))
            return "foreign";
        return recordText(static_cast<StandinObject*>(object), type, true, ";");
    }
    void keep(IObject* object)
    {
        if (!object)
            return;
        object->addRef();
        host().held.push_back(object);
    }
    // The new object's values that are set, when it is one of this map's.
    void add(IObject* object, unsigned int flags) override
    {
        std::string values;
        if (object && type && object->getOwner() == static_cast<IBase*>(this))
            values = recordText(static_cast<StandinObject*>(object), type, true, ";");
        note("add id " + (object ? std::to_string(object->getID()) : std::string("none")) + " flags " +
             std::to_string(flags) + (values.empty() ? "" : " " + values));
    }
    int number;
    CType* type;
    SStatus* status = nullptr;    // the status slot whose objects this holds
    std::vector<IObject*> placed; // what findObject finds (the host holds them)
    std::map<IObject*, std::vector<EventListener*>> subscribers;

private:
    void note(const std::string& line)
    {
        if (number)
            host().containers[static_cast<size_t>(number - 1)].lines.push_back(line);
    }
};

// One use of an action type: its request values, in an object of the type.
class StandinAction : public IObjectAction {
public:
    StandinAction(CAction* type, StandinObject* values) : type(type), values(values) { values->addRef(); }
    ~StandinAction() override { values->release(); }
    IObject* parameters() override { return values; }
    CAction* type;

private:
    StandinObject* values;
};

// The host's window of an action: it holds the action, and a press on one
// of the type's buttons (quenlib_test_press_slot) calls the button's
// function with the action.
class StandinActionWindow : public StandinWindow<IWindow> {
public:
    using StandinWindow::StandinWindow;
    ~StandinActionWindow() override
    {
        if (action)
            action->release();
    }
    void hold(CAction* actionType, IObjectAction* use)
    {
        type = actionType;
        if (use)
            use->addRef();
        action = use;
    }
    int press(const char* caption);
    CAction* type = nullptr;
    IObjectAction* action = nullptr;
};

IObjectMap* newContainer(const std::string& heading, CType* type = nullptr)
{
    Host& h = host();
    h.containers.push_back(ContainerRecord{heading, {}});
    StandinMap* m = new StandinMap(static_cast<int>(h.containers.size()), type);
    h.containerNumbers[m] = m->number;
    if (type)
        h.typedMaps.push_back(m);
    m->addRef();
    h.held.push_back(m);
    return m;
}

unsigned int copyOut(const std::string& text, char* out, unsigned int capacity)
{
    if (out && capacity) {
        size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
        memcpy(out, text.data(), n);
        out[n] = 0;
    }
    return static_cast<unsigned int>(text.size());
}

#if !defined(ZV_PLUGIN_DLL)
// A host seeds the runtime's generator once when it loads (the DLL does it
// in its library entry).
const bool seeded = (pluginSrand(static_cast<unsigned int>(time(nullptr))), true);
#endif

} // namespace

// Entry family.

void registerCtor(PluginConstructor constructor) { host().constructors.push_back(constructor); }

IServiceManager* getServiceManager()
{
    if (!host().manager) {
        host().manager = new Manager;
        host().manager->addRef();
    }
    return host().manager;
}

void registerBaseAlloc(void* block, unsigned int size) { host().blocks.push_back({static_cast<char*>(block), size}); }

void checkBaseAlloc(IBase* base)
{
    // A base is checked right after its block was announced: the slot block
    // announced last, then the newest block first (a scan from the oldest
    // made the registration quadratic).
    char* p = reinterpret_cast<char*>(base);
    Host& h = host();
    if (reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(h.announcedBlock) < h.announcedBytes)
        return;
    const auto& blocks = h.blocks;
    for (size_t i = blocks.size(); i-- > 0;)
        if (p >= blocks[i].first && p < blocks[i].first + blocks[i].second)
            return;
    ++host().unannounced;
}

// Messages.

IGlobalHandler* getGlobalHandler()
{
    if (!host().handler) {
        host().handler = new Handler;
        host().handler->addRef();
    }
    return host().handler;
}

bool isError(const nv::message& reply, unsigned int& errorNumber, string& errorText)
{
    if (!isError(reply))
        return false;
    errorNumber = reply.getU32(nv::TYPE_U32 | nv::SYS_ERRNO, 0);
    errorText = reply.getString(nv::TYPE_STRING | nv::SYS_ERRSTR, string());
    return true;
}

bool isError(const nv::message& reply)
{
    return reply.getU32(nv::TYPE_U32 | nv::SYS_STATUS, 1) == 2 || reply.hasU32(nv::TYPE_U32 | nv::SYS_ERRNO);
}

void showError(const char* title, const nv::message& reply)
{
    host().handlerLog += "showError " + quoted(title) + " " + hexOf(flatOf(reply)) + "\n";
}

// Types and services.

CMap& cmap(const char* name) { return newType<CMap>("map", name); }
CItem& citem(const char* name) { return newType<CItem>("item", name); }
CAction& caction(const char* name) { return newType<CAction>("action", name); }
CDoit& cdoit(const char* name) { return newType<CDoit>("doit", name); }

CType& CType::name(const char* text)
{
    recordOf(this).title = text ? text : "";
    recordOf(this).lines.push_back((Line() << "name " << Quoted{text}).kept());
    return *this;
}
CType& CType::name(const char* text, const char* nameSlot, const char* other)
{
    recordOf(this).title = text ? text : "";
    recordOf(this).lines.push_back(
        (Line() << "name " << Quoted{text} << " slot " << Quoted{nameSlot} << " other " << Quoted{other}).kept());
    return *this;
}
CType& CType::name(const char* text, Slot* nameSlot, const char* other)
{
    recordOf(this).title = text ? text : "";
    recordOf(this).lines.push_back((Line() << "name " << Quoted{text} << " slot object "
                                           << (nameSlot ? Quoted{nameSlot->caption} : Quoted{"null", false})
                                           << " other " << Quoted{other})
                                       .kept());
    return *this;
}
CType& CType::newObject(void (*function)(IObject*))
{
    recordOf(this).newObject = function;
    recordOf(this).lines.push_back(function ? "newObject function" : "newObject none");
    return *this;
}
CType& CType::typeProperty(unsigned int value)
{
    recordOf(this).lines.push_back((Line() << "typeProperty " << value).kept());
    return *this;
}
CType& CType::icon(void* module, int number, unsigned int state)
{
    host().iconModules.push_back(module);
    recordOf(this).lines.push_back((Line() << "icon " << number << (module ? " own module" : " no module")
                                           << (state ? " state " : "") << Optional{state})
                                       .kept());
    return *this;
}
CType& CType::finish()
{
    recordOf(this).lines.push_back("finish");
    return *this;
}
CType& CType::iconOn(const char* slot)
{
    recordOf(this).lines.push_back((Line() << "iconOn " << Quoted{slot}).kept());
    return *this;
}
CType& CType::color(const char* slot, unsigned int rgb)
{
    recordOf(this).lines.push_back((Line() << "color " << Quoted{slot} << " " << hexKey(rgb)).kept());
    return *this;
}
CType& CType::treeOn(const char* slot)
{
    recordOf(this).lines.push_back((Line() << "treeOn " << Quoted{slot}).kept());
    return *this;
}
CType& CType::add(Slot& slot)
{
    Entry e;
    e.slot = hold(slot);
    recordOf(this).entries.push_back(e);
    return *this;
}
CType& CType::add(bool when, Slot& slot)
{
    Entry e;
    e.slot = hold(slot);
    e.when = when ? 1 : 0;
    recordOf(this).entries.push_back(e);
    return *this;
}
CType& CType::add(const SlotList& slots)
{
    Entry e;
    e.list = const_cast<SlotList*>(&slots);
    recordOf(this).entries.push_back(e);
    return *this;
}
CType& CType::add(SlotCondition& condition)
{
    Entry e;
    e.condition = &condition;
    recordOf(this).entries.push_back(e);
    return *this;
}
Slot* CType::slot(const char* caption)
{
    for (const Entry& e : recordOf(this).entries)
        if (e.slot && e.slot->caption && caption && strcmp(e.slot->caption, caption) == 0)
            return e.slot;
    return nullptr;
}
// One column per slot of the type, in slot order, noted on the table.
void CType::addColumns(ITablePane* pane)
{
    WindowRecord* r = recordOfWindow(pane);
    if (!r)
        return;
    std::string columns;
    for (const Entry& e : recordOf(this).entries)
        if (e.slot && e.slot->caption)
            columns += (columns.empty() ? "" : ", ") + quoted(e.slot->caption);
    r->lines.push_back("columns " + columns);
}

CMap& CMap::interfaceMapFlags(unsigned char first, unsigned char second)
{
    recordOf(this).lines.push_back((Line() << "interfaceMapFlags " << first << "," << second).kept());
    return *this;
}
CMap& CMap::hostFlag(unsigned char value)
{
    recordOf(this).lines.push_back((Line() << "hostFlag " << value).kept());
    return *this;
}
CMap& CMap::statusList(unsigned char nextFlag)
{
    recordOf(this).lines.push_back(
        (Line() << (nextFlag ? "statusList next " : "statusList") << Optional{nextFlag}).kept());
    return *this;
}
CMap& CMap::refresh(unsigned int period, unsigned int setting)
{
    recordOf(this).lines.push_back((Line() << "refresh " << period << " setting " << setting).kept());
    return *this;
}
CMap& CMap::path(const unsigned int* handlers)
{
    std::string key = pathText(readPath(handlers));
    recordOf(this).lines.push_back((Line() << "path " << key).kept());
    if (!host().pathTypes.count(key))
        host().pathTypes[key] = this;
    return *this;
}
CMap& CMap::inherit(const char* name, CType& base)
{
    const char* from = recordOf(&base).factoryName.c_str(); // before the line: a look-up may take from the arena
    recordOf(this).lines.push_back((Line() << "inherit " << Quoted{name} << " from " << Quoted{from}).kept());
    return *this;
}
CMap& CMap::generic(const char* name, CType& base)
{
    const char* from = recordOf(&base).factoryName.c_str(); // before the line: a look-up may take from the arena
    recordOf(this).lines.push_back((Line() << "generic " << Quoted{name} << " from " << Quoted{from}).kept());
    return *this;
}
CMap& CMap::inherit(const char* name, unsigned int typeValue)
{
    recordOf(this).lines.push_back((Line() << "inherit " << Quoted{name} << " type " << typeValue).kept());
    recordOf(this).inherits = name ? name : "";
    return *this;
}
CMap& CMap::generic(const char* name, const char* slot)
{
    recordOf(this).lines.push_back((Line() << "generic " << Quoted{name} << " on " << Quoted{slot}).kept());
    recordOf(this).genericName = name ? name : "";
    return *this;
}
// The map's own window (a table window of its objects).
IBase* CMap::create() { return newWindow<IWindow>("window of map " + quoted(recordOf(this).factoryName.c_str())); }
IObjectMap* CMap::createContainer() { return newContainer("map " + quoted(recordOf(this).factoryName.c_str()), this); }
CItem& CItem::path(const unsigned int* handlers)
{
    recordOf(this).lines.push_back((Line() << "path " << pathText(readPath(handlers))).kept());
    return *this;
}
CAction& CAction::path(const unsigned int* handlers)
{
    recordOf(this).lines.push_back((Line() << "path " << pathText(readPath(handlers))).kept());
    return *this;
}
CAction& CAction::refresh(unsigned int period)
{
    recordOf(this).lines.push_back((Line() << "refresh " << period).kept());
    return *this;
}
CAction& CAction::commands(unsigned int start, unsigned int repeat, unsigned int stop)
{
    recordOf(this).lines.push_back(
        (Line() << "commands start " << start << " repeat " << repeat << " stop " << stop).kept());
    return *this;
}
// The dump lists lines before slots, so the line says where replies begin.
CAction& CAction::reply()
{
    recordOf(this).lines.push_back((Line() << "reply from slot " << recordOf(this).entries.size() + 1).kept());
    return *this;
}
IObjectAction* CAction::createAction()
{
    Host& h = host();
    h.handlerLog += "createAction " + quoted(recordOf(this).title.c_str()) + "\n";
    if (h.refuseActions)
        return nullptr;
    // The request values live in an object of the action's type, so that
    // slot lookups on it find the action's slots.
    StandinMap* values = new StandinMap(0, this);
    values->addRef(); // released with the typed maps
    h.typedMaps.push_back(values);
    StandinAction* made = new StandinAction(this, new StandinObject(values, 0, nv::message()));
    made->addRef();
    h.held.push_back(made);
    return made;
}
IWindow* CAction::createWindow(IObjectAction* action)
{
    IObject* values = action ? action->parameters() : nullptr;
    std::string heading = "action " + quoted(recordOf(this).title.c_str());
    if (values) {
        heading += " id " + std::to_string(values->getID());
        std::string set = recordText(static_cast<StandinObject*>(values), this, true, ",");
        if (!set.empty())
            heading += " " + set.substr(0, set.size() - 1);
    }
    IWindow* made = newWindow<IWindow, StandinActionWindow>(heading);
    static_cast<StandinActionWindow*>(made)->hold(this, action);
    return made;
}
// Answers 1 when a button of that caption called its function.
int StandinActionWindow::press(const char* caption)
{
    Slot* button = type ? findInType(type, caption) : nullptr;
    if (!button || strcmp(kindOf(button), "SButton") != 0 || !static_cast<SButton*>(button)->callback)
        return 0;
    note("pressed " + quoted(caption));
    this->addRef();
    static_cast<SButton*>(button)->callback(action);
    this->release();
    return 1;
}
CDoit& CDoit::path(const unsigned int* handlers)
{
    recordOf(this).lines.push_back((Line() << "path " << pathText(readPath(handlers))).kept());
    return *this;
}

CService::CService(const char* parent, const char* name, const char* caption, unsigned int order)
{
    HostService* s = new HostService;
    s->addRef();
    s->parent = parent ? parent : "";
    s->name = name ? name : "";
    s->caption = caption ? caption : "";
    s->order = order;
    hostService = s;
    host().services.push_back(s);
}
CService::CService(const char* name, const char* caption, unsigned int order) : CService(nullptr, name, caption, order)
{
}
CService::~CService() {}
CService& CService::add(CType& type)
{
    static_cast<HostService*>(hostService)->types.push_back(&type);
    return *this;
}
IBase* CService::service() { return hostService; }

// Enumerations.

CEnum& CEnum::add(unsigned int value, const char* name)
{
    enumOf(this).names.push_back({value, host_arena::copyText(name)});
    return *this;
}
CEnum& cenum(const unsigned int* path)
{
    CEnum* e = newEnum();
    enumOf(e).source = path == certPath()        ? "certPath()"
                       : path == routeMarkPath() ? "routeMarkPath()"
                       : path == filePath()      ? "filePath()"
                                                 : (Line() << "path(" << pathText(readPath(path)) << ")").kept();
    return *e;
}
const unsigned int* ifacePath()
{
    static const unsigned int path[] = {20, 0, HOST_PATH_END};
    return path;
}
// The stand-in's certificates live at a path of its own, named in the dump.
const unsigned int* certPath()
{
    static const unsigned int path[] = {60, 0, HOST_PATH_END};
    return path;
}
CEnum& cenum(const char* const* names)
{
    CEnum* e = newEnum();
    EnumRecord& r = enumOf(e);
    r.source = "list";
    unsigned int count = 0;
    while (names && names[count])
        ++count;
    r.names.reserve(count);
    for (unsigned int i = 0; i < count; ++i)
        r.names.push_back({i, host_arena::copyText(names[i])});
    return *e;
}
CEnum& cenum(const enumpair* entries, unsigned int count)
{
    CEnum* e = newEnum();
    EnumRecord& r = enumOf(e);
    r.source = "map";
    r.names.reserve(entries ? count : 0);
    for (unsigned int i = 0; entries && i < count; ++i)
        r.names.push_back({entries[i].value, host_arena::copyText(entries[i].name)});
    return *e;
}
// The stand-in's routing marks and files live at paths of its own.
const unsigned int* routeMarkPath()
{
    static const unsigned int path[] = {44, 1000, HOST_PATH_END};
    return path;
}
const unsigned int* filePath()
{
    static const unsigned int path[] = {2, 1000, HOST_PATH_END};
    return path;
}
const char* const arpsEnum[] = {"disabled", "enabled", "proxy-arp", "reply-only", nullptr};

CEnum& cenum(const mapfilter& filter)
{
    CEnum* e = newEnum();
    enumOf(e).source = (Line() << "mapfilter(" << pathText(readPath(filter.path)) << ")").kept();
    return *e;
}
CEnum& cenum(const defenum& extended)
{
    CEnum* e = newEnum();
    enumOf(e).source = (Line() << "defenum(" << enumOf(extended.enumeration).source << ", " << extended.defaultValue
                               << " " << Quoted{extended.text.c_str()} << ")")
                           .kept();
    return *e;
}

// The slots inside a slot: its children, group members, tuple parts and
// the slots of its deck's panes, in that order.
std::vector<Slot*> innerSlots(Slot* s)
{
    Host& h = host();
    std::vector<Slot*> inner;
    for (const Child& child : recorded(h.children, s))
        inner.push_back(child.slot);
    for (Slot* member : recorded(h.groupMembers, static_cast<SGroup*>(s)))
        inner.push_back(member);
    for (Slot* part : recorded(h.tupleParts, static_cast<STuple*>(s)))
        inner.push_back(part);
    for (const DeckPane& pane : panesOf(h.deckLists, static_cast<SDeck*>(s)))
        for (Slot* member : slotsOf(pane.list))
            inner.push_back(member);
    return inner;
}

// The slot of the caption in the type's tree of slots, or null.
Slot* findInSlot(Slot* s, const char* caption)
{
    if (!s)
        return nullptr;
    if (s->caption && strcmp(s->caption, caption) == 0)
        return s;
    for (Slot* i : innerSlots(s))
        if (Slot* found = findInSlot(i, caption))
            return found;
    return nullptr;
}

Slot* findInType(CType* type, const char* caption)
{
    for (const Entry& e : recordOf(type).entries) {
        if (Slot* found = findInSlot(e.slot, caption))
            return found;
        if (e.list)
            for (Slot* s : slotsOf(e.list))
                if (Slot* found = findInSlot(s, caption))
                    return found;
    }
    return nullptr;
}

// A slot of the type or of the generic types it inherits from by value,
// in the order an object's form shows them: the inherited slots first.
static Slot* findInTypeOrBase(CType* type, const char* caption)
{
    std::vector<CType*> chain;
    for (int depth = 0; type && depth < 8; ++depth) {
        chain.push_back(type);
        std::string base = recordOf(type).inherits;
        type = nullptr;
        for (CType* t : host().typeOrder)
            if (!base.empty() && recordOf(t).genericName == base)
                type = t;
    }
    for (auto t = chain.rbegin(); t != chain.rend(); ++t)
        if (Slot* found = findInType(*t, caption))
            return found;
    return nullptr;
}

// The part of that caption of the status slot whose object this is.
static Slot* statusPart(IObject* object, const char* caption)
{
    for (StandinMap* map : host().statusMaps) {
        if (!object || !caption || static_cast<IBase*>(map) != object->getOwner())
            continue;
        for (const Child& child : recorded(host().children, static_cast<Slot*>(map->status)))
            if (child.slot->caption && strcmp(child.slot->caption, caption) == 0)
                return child.slot;
        return nullptr;
    }
    return nullptr;
}

EnumEvent* createEnumEvent(unsigned int kind, unsigned int value, bool flag)
{
    EnumEvent* event = new EnumEvent;
    event->kind = kind;
    event->value = value;
    event->flag = flag;
    return event;
}

// One status object per status slot and object, made on first request and
// held by the host; the status slot's own holder is its owner.
IObject* SStatus::statusOf(IObject* object)
{
    Host& h = host();
    if (!object)
        return nullptr;
    auto found = h.statusObjects.find(std::make_pair(this, object));
    if (found != h.statusObjects.end())
        return found->second;
    StandinMap* holder = nullptr;
    for (StandinMap* m : h.statusMaps)
        if (m->status == this)
            holder = m;
    if (!holder) {
        holder = new StandinMap(0);
        holder->status = this;
        holder->addRef();
        h.statusMaps.push_back(holder);
    }
    StandinObject* made = new StandinObject(holder, object->getID(), nv::message());
    made->addRef();
    h.held.push_back(made);
    h.statusObjects[std::make_pair(this, object)] = made;
    return made;
}

// Looks in the type of the object's map when the host made that map, in the
// status slot's parts for a status object, and among every slot otherwise.
Slot* ASlotRef::lookupSlot(IObject* object)
{
    ++host().slotLookups;
    if (!name)
        return nullptr;
    for (StandinMap* map : host().typedMaps)
        if (object && static_cast<IBase*>(map) == object->getOwner())
            return findInTypeOrBase(map->type, name);
    if (Slot* part = statusPart(object, name))
        return part;
    for (Slot* s : host().slotOrder)
        if (s->caption && name && strcmp(s->caption, name) == 0)
            return s;
    return nullptr;
}

memberTypeHandle* mbr_type_Array()
{
    static char handle;
    return reinterpret_cast<memberTypeHandle*>(&handle);
}

// Members and convertors.

memberTypeHandle* mbr_type_generic(unsigned int size)
{
    static char handles[16];
    return reinterpret_cast<memberTypeHandle*>(&handles[size < 16 ? size : 0]);
}
memberTypeHandle* mbr_type_NumberPair()
{
    static char handle;
    return reinterpret_cast<memberTypeHandle*>(&handle);
}
void init(member& m, unsigned int offset, memberTypeHandle* type)
{
    m.offset = offset;
    m.type = type;
}
void init(member& m, const member& from) { m = from; }
void destroy(member& m) { m.type = nullptr; }

namespace {

class EnumConvertor : public IConvertor {
public:
    explicit EnumConvertor(CEnum* names) : names(names) {}
    string toString(void* value) override
    {
        unsigned int v;
        memcpy(&v, value, 4);
        for (const EnumName& entry : enumOf(names).names)
            if (entry.value == v)
                return string(entry.name);
        return string();
    }
    bool fromString(const string&, void*) override { return false; }
    CEnum* names;
};

// "mmm/dd/yyyy hh:mm:ss" of a day count since 1970 and seconds of the day.
std::string dateText(unsigned int seconds, unsigned int secondOfDay)
{
    static const char* const MONTHS[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    long long days = seconds / 86400;
    // Civil date from a day count (the proleptic Gregorian calendar).
    days += 719468;
    long long era = days / 146097;
    long long dayOfEra = days - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long mp = (5 * dayOfYear + 2) / 153;
    long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yearOfEra + era * 400 + (month <= 2);
    char b[64];
    snprintf(b, sizeof b, "%s/%02lld/%04lld %02u:%02u:%02u", MONTHS[month - 1], day, year, secondOfDay / 3600 % 24,
             secondOfDay / 60 % 60, secondOfDay % 60);
    return b;
}

class IntegerConvertor : public IConvertor {
public:
    IntegerConvertor(int minimum, int maximum) : minimum(minimum), maximum(maximum) {}
    string toString(void* value) override
    {
        int n;
        memcpy(&n, value, 4);
        return string(std::to_string(n).c_str());
    }
    bool fromString(const string& text, void* value) override
    {
        char* end = nullptr;
        long long n = strtoll(text.c_str(), &end, 10);
        if (!end || *end || end == text.c_str() || n < minimum || n > maximum)
            return false;
        int shown = static_cast<int>(n);
        memcpy(value, &shown, 4);
        return true;
    }
    int minimum, maximum;
};

class PostfixConvertor : public IConvertor {
public:
    PostfixConvertor(IConvertor* inner, const char* unit) : inner(inner), unit(unit ? unit : "") {}
    string toString(void* value) override
    {
        return string((std::string(inner->toString(value).c_str()) + " " + unit).c_str());
    }
    bool fromString(const string& text, void* value) override
    {
        std::string shown = text.c_str();
        if (shown.size() > unit.size() + 1 && shown.compare(shown.size() - unit.size(), unit.size(), unit) == 0)
            shown = shown.substr(0, shown.size() - unit.size() - 1);
        return inner->fromString(string(shown.c_str()), value);
    }
    ref<IConvertor> inner;
    std::string unit;
};

class DateTimeConvertor : public IConvertor {
public:
    string toString(void* value) override
    {
        unsigned int pair[2];
        memcpy(pair, value, 8);
        return string(dateText(pair[0], pair[1]).c_str());
    }
    bool fromString(const string&, void*) override { return false; }
};

class AltConvertor : public IConvertor {
public:
    string toString(void* value) override
    {
        for (size_t i = 0; i < members.size() && i < convertors.size(); ++i) {
            string text = convertors[i]->toString(static_cast<char*>(value) + members[i].offset);
            if (text.length())
                return text;
        }
        return string();
    }
    bool fromString(const string&, void*) override { return false; }
    ~AltConvertor() override
    {
        for (IConvertor* c : convertors)
            c->release();
    }
    std::vector<member> members;
    std::vector<IConvertor*> convertors;
};

} // namespace

IConvertor* altConvertor(const vector<member>& members, const vector<ref<IConvertor>>& convertors)
{
    AltConvertor* alt = new AltConvertor;
    for (const member& m : members)
        alt->members.push_back(m);
    for (const ref<IConvertor>& c : convertors) {
        c->addRef();
        alt->convertors.push_back(c.get());
    }
    return alt;
}
IConvertor* enumConvertor(CEnum* names, unsigned int, bool) { return new EnumConvertor(names); }
IConvertor* dateAndTimeConvertor() { return new DateTimeConvertor; }
IConvertor* integerConvertor(int minimum, int maximum, unsigned int) { return new IntegerConvertor(minimum, maximum); }
IConvertor* postfixConvertor(IConvertor* inner, const char* unit)
{
    return inner ? new PostfixConvertor(inner, unit) : nullptr;
}

// Slots.

namespace {

// An editor the host made: its kind, caption and how it was asked for, the
// value it edits and the enumeration it offers; it keeps its value
// listeners, which hear when the test sets the value.
class StandinView : public IView {
public:
    StandinView(const std::string& kind, const char* caption, void* value, IEnum* names, const std::string& how)
        : kind(kind), caption(caption ? caption : ""), value(value), names(names), how(how)
    {
        host().views.push_back(this);
    }
    ~StandinView() override
    {
        auto& all = host().views;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
        for (EventListener* l : listeners)
            l->release();
    }
    void* getValue() override { return value; }
    void addValueListener(EventListener* l) override
    {
        if (!l)
            return;
        l->addRef();
        listeners.push_back(l);
    }
    void removeValueListener(EventListener* l) override
    {
        auto found = std::find(listeners.begin(), listeners.end(), l);
        if (found == listeners.end())
            return;
        listeners.erase(found);
        l->release();
    }
    void set(unsigned int shown)
    {
        if (value)
            memcpy(value, &shown, 4);
        std::vector<EventListener*> told = listeners;
        for (EventListener* l : told)
            l->addRef();
        for (EventListener* l : told)
            l->onEvent(nullptr);
        for (EventListener* l : told)
            l->release();
    }
    // "<kind> "caption" <how> values [..] names [..]"; a value without a
    // name shows as "-".
    std::string text()
    {
        std::string out = kind + " " + quoted(caption.c_str()) + " " + how;
        if (!names)
            return out;
        vector<unsigned int> listed;
        names->values(listed);
        std::string numbers, named;
        for (unsigned int v : listed) {
            string name;
            bool has = names->name(v, name);
            numbers += (numbers.empty() ? "" : ",") + std::to_string(v);
            named += (named.empty() ? "" : ",") + (has ? std::string(name.c_str()) : std::string("-"));
        }
        return out + " values [" + numbers + "] names [" + named + "]";
    }
    std::string kind, caption;
    void* value;
    ref<IEnum> names;
    std::string how;
    std::vector<EventListener*> listeners;
    ref<IConvertor> convertor; // a text editor's
};

// The names of an enumeration descriptor, as they are now.
class StandinEnum : public IEnum {
public:
    explicit StandinEnum(CEnum* from)
    {
        for (const EnumName& n : enumOf(from).names)
            names.push_back({n.value, n.name});
    }
    void values(vector<unsigned int>& out) override
    {
        out.clear();
        for (auto& n : names)
            out.push_back(n.first);
    }
    bool name(unsigned int value, string& out) override
    {
        for (auto& n : names)
            if (n.first == value) {
                out = string(n.second.c_str());
                return true;
            }
        return false;
    }
    std::vector<std::pair<unsigned int, std::string>> names;
};

} // namespace

// The host's own editor shows the value in the object's record.
IView* Slot::createView(IObject* object, bool readOnlyView, Views&)
{
    unsigned char* record = object ? object->editableFields() : nullptr;
    void* value = record && fieldKey ? record + memberOffset : nullptr;
    return new StandinView("view", caption, value, nullptr, readOnlyView || readOnly ? "readOnly" : "editable");
}

IView* enumView(const char* caption, void* value, IEnum* names, bool editable)
{
    return new StandinView("enumView", caption, value, names, editable ? "editable" : "fixed");
}

IView* smallSetView(const char* caption, void* value, IEnum* names, bool editable)
{
    return new StandinView("smallSetView", caption, value, names, editable ? "editable" : "fixed");
}

IView* setView(const char* caption, void* value, IEnum* names, unsigned int layout)
{
    return new StandinView("setView", caption, value, names, "layout " + std::to_string(layout));
}

IEnum* createEnum(CEnum* names) { return names ? new StandinEnum(names) : nullptr; }

namespace {

// The values from..to that a convertor takes, probed at the edges of
// -1000..1000; "any" when it takes both ends.
std::string takenRange(IConvertor* convertor)
{
    int scratch = 0;
    int low = 1001, high = -1001;
    for (int n = -1000; n <= 1000; ++n)
        if (convertor->fromString(string(std::to_string(n).c_str()), &scratch)) {
            low = std::min(low, n);
            high = std::max(high, n);
        }
    if (low > high)
        return "none";
    if (low == -1000 && high == 1000)
        return "any";
    return std::to_string(low) + ".." + std::to_string(high);
}

// A grid of editors: each row's editors as "caption range unit".
class StandinGrid : public IObjectGrid {
public:
    StandinGrid(const char* caption, unsigned int columns)
        : view(new StandinView("grid", caption, nullptr, nullptr, "columns " + std::to_string(columns)))
    {
        host().grids.push_back(this);
    }
    ~StandinGrid() override
    {
        auto& all = host().grids;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    void add(IView* editor, const char* postfix) override
    {
        if (!editor)
            return;
        editors.push_back(ref<IView>(editor));
        std::string shown = "?";
        for (StandinView* v : host().views)
            if (static_cast<IView*>(v) == editor)
                shown = quoted(v->caption.c_str()) + " " + (v->convertor ? takenRange(v->convertor.get()) : "text");
        row += (row.empty() ? "" : ", ") + shown + " " + (postfix ? postfix : "");
    }
    void endRow() override
    {
        rows.push_back(row);
        row.clear();
    }
    std::string text()
    {
        std::string out = view->text() + " rows " + std::to_string(rows.size());
        for (const std::string& r : rows)
            out += "\n" + r;
        return out;
    }
    ref<StandinView> view;
    vector<ref<IView>> editors;
    std::string row;
    std::vector<std::string> rows;
};

} // namespace

IView* textView(const char* caption, void* value, IConvertor* convertor, unsigned int flags)
{
    StandinView* view = new StandinView("textView", caption, value, nullptr, "flags " + std::to_string(flags));
    view->convertor = ref<IConvertor>(convertor);
    return view;
}

IObjectGrid* createObjectGrid(IObject*, const char* caption, unsigned int columns)
{
    return new StandinGrid(caption, columns);
}

void Views::add(Slot* slot, IView* view)
{
    slots.push_back(slot);
    views.push_back(ref<IView>(view));
}

IView* Views::find(Slot* slot)
{
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (slots[i] == slot)
            return views[i].get();
    return nullptr;
}

Slot& Slot::field(IField* moved)
{
    if (moved) {
        moved->addRef();
        host().held.push_back(moved);
    }
    host().fieldObjects[this] = moved;
    return *this;
}

Slot& Slot::convertor(IConvertor* shown)
{
    if (shown) {
        shown->addRef();
        host().held.push_back(shown);
    }
    host().convertors[this] = shown;
    return *this;
}

SString& sstring(const char* caption) { return newSlot<SString>("SString", caption); }

SSecret& ssecret(const char* caption) { return newSlot<SSecret>("SSecret", caption); }

SMultilineString& smultilineString(const char* caption)
{
    return newSlot<SMultilineString>("SMultilineString", caption);
}

SNumber& snumber(const char* caption) { return newSlot<SNumber>("SNumber", caption); }

SInteger& sinteger(const char* caption) { return newSlot<SInteger>("SInteger", caption); }

SDecimal& sdecimal(const char* caption) { return newSlot<SDecimal>("SDecimal", caption); }

SBitrate& sbitrate(const char* caption) { return newSlot<SBitrate>("SBitrate", caption); }

SBytes& sbytes(const char* caption) { return newSlot<SBytes>("SBytes", caption); }

SUnit& sunit(const char* caption) { return newSlot<SUnit>("SUnit", caption); }

SInterval& sinterval(const char* caption) { return newSlot<SInterval>("SInterval", caption); }

SFixedPoint& sfixedPoint(const char* caption) { return newSlot<SFixedPoint>("SFixedPoint", caption); }

SBigDecimal& sbigDecimal(const char* caption) { return newSlot<SBigDecimal>("SBigDecimal", caption); }

SBigBytes& sbigBytes(const char* caption) { return newSlot<SBigBytes>("SBigBytes", caption); }

SDateAndTime& sdateAndTime(const char* caption) { return newSlot<SDateAndTime>("SDateAndTime", caption); }

SIPAddress& sipAddress(const char* caption) { return newSlot<SIPAddress>("SIPAddress", caption); }

SMACAddress& smacAddress(const char* caption) { return newSlot<SMACAddress>("SMACAddress", caption); }

SEnum& senum(const char* caption) { return newSlot<SEnum>("SEnum", caption); }

SSet& sset(const char* caption) { return newSlot<SSet>("SSet", caption); }

SBool& sbool(const char* caption) { return newSlot<SBool>("SBool", caption); }

SFlag& sflag(const char* caption) { return newSlot<SFlag>("SFlag", caption); }

SGroup& sgroup(const char* caption) { return newSlot<SGroup>("SGroup", caption); }

SToggle& stoggle(const char* caption) { return newSlot<SToggle>("SToggle", caption); }

STuple& stuple(const char* caption) { return newSlot<STuple>("STuple", caption); }

SMultiTuple& smultiTuple(const char* caption) { return newSlot<SMultiTuple>("SMultiTuple", caption); }

SMultiNumber& smultiNumber(const char* caption) { return newSlot<SMultiNumber>("SMultiNumber", caption); }

SMultiString& smultiString(const char* caption) { return newSlot<SMultiString>("SMultiString", caption); }

SNumberRange& snumberRange(const char* caption) { return newSlot<SNumberRange>("SNumberRange", caption); }

SNumberRangeList& snumberRangeList(const char* caption)
{
    return newSlot<SNumberRangeList>("SNumberRangeList", caption);
}

SIntegerRange& sintegerRange(const char* caption) { return newSlot<SIntegerRange>("SIntegerRange", caption); }

SStatus& sstatus(const char* caption) { return newSlot<SStatus>("SStatus", caption); }

SStatusBar& sstatusBar(const char* caption) { return newSlot<SStatusBar>("SStatusBar", caption); }

SDeck& sdeck(const char* caption) { return newSlot<SDeck>("SDeck", caption); }

STab& stab(const char* caption) { return newSlot<STab>("STab", caption); }

SSeparator& sseparator(const char* caption) { return newSlot<SSeparator>("SSeparator", caption); }

SComment& scomment(const char* caption) { return newSlot<SComment>("SComment", caption); }

SEnable& senable(const char* caption) { return newSlot<SEnable>("SEnable", caption); }

SWindow& swindow(const char* caption) { return newSlot<SWindow>("SWindow", caption); }

SContextMenu& scontextMenu(const char* caption) { return newSlot<SContextMenu>("SContextMenu", caption); }

SDoit& sdoit(const char* caption) { return newSlot<SDoit>("SDoit", caption); }

SString& SString::id(nv::string_id field)
{
    bind(this, "SString", field.key());
    return *this;
}

SNumber& SNumber::id(nv::u32_id field)
{
    bind(this, "SNumber", field.key());
    return *this;
}
SNumber& SNumber::id(nv::u32_id field, unsigned int absentValue)
{
    bind(this, "SNumber", field.key());
    host().bindNotes[this] = noteText(" absent ", absentValue, false);
    return *this;
}
SNumber& SNumber::id(nv::bool_id field)
{
    bind(this, "SNumber", field.key());
    return *this;
}

SBigNumber& SBigNumber::id(nv::u64_id field)
{
    bind(this, "SBigNumber", field.key());
    return *this;
}

SDateAndTime::SDateAndTime() { host().dateSlots[this]; }

SDateAndTime& SDateAndTime::id(nv::u32_id field)
{
    bind(this, "SDateAndTime", field.key());
    return *this;
}

// Date and time: a pair of words in the record.
SDateAndTime& SDateAndTime::id(nv::u32_id date, nv::u32_id time)
{
    bind(this, "SDateAndTime", date.key(), 8);
    host().bindNotes[this] = noteText(" second ", time.key(), true);
    return *this;
}

SIPAddress& SIPAddress::id(nv::be32_id field)
{
    bind(this, "SIPAddress", field.key());
    return *this;
}

// The host keeps a MAC address as a byte vector in the record.
SMACAddress& SMACAddress::id(nv::raw_id field)
{
    bind(this, "SMACAddress", field.key(), sizeof(byte_vector));
    host().vectorMembers.push_back(memberOffset);
    return *this;
}

SEnum& SEnum::id(nv::u32_id field)
{
    bind(this, "SEnum", field.key());
    return *this;
}
SEnum& SEnum::id(nv::bool_id field)
{
    bind(this, "SEnum", field.key());
    return *this;
}

SSet& SSet::id(nv::u32_id field)
{
    bind(this, "SSet", field.key());
    return *this;
}
SSet& SSet::id(nv::u32_id field, unsigned int secondField)
{
    bind(this, "SSet", field.key());
    host().bindNotes[this] = noteText(" second ", secondField, true);
    return *this;
}

SSet& SSet::id(nv::u32_array_id field)
{
    bind(this, "SSet", field.key());
    return *this;
}

SBool& SBool::id(nv::bool_id field)
{
    bind(this, "SBool", field.key());
    return *this;
}

SBool& SBool::id(nv::u32_id field)
{
    bind(this, "SBool", field.key());
    return *this;
}

SFlag& SFlag::id(nv::bool_id field)
{
    bind(this, "SFlag", field.key());
    return *this;
}
SFlag& SFlag::id(nv::u32_id field)
{
    bind(this, "SFlag", field.key());
    return *this;
}
SFlag& SFlag::id(nv::u32_id field, unsigned int value)
{
    bind(this, "SFlag", field.key());
    host().bindNotes[this] = noteText(" value ", value, false);
    return *this;
}

SGroup& SGroup::id(nv::bool_id field)
{
    bind(this, "SGroup", field.key());
    return *this;
}

SGroup& SGroup::add(Slot& member)
{
    host().groupMembers[this].push_back(&member);
    return *this;
}

SToggle& SToggle::add(const char* choice)
{
    host().notes[this].push_back((Line() << "choice " << Quoted{choice}).kept());
    return *this;
}

STuple& STuple::add(Slot& part)
{
    host().tupleParts[this].push_back(&part);
    return *this;
}

SMultiNumber& SMultiNumber::id(nv::u32_array_id field)
{
    bind(this, "SMultiNumber", field.key());
    return *this;
}

SMultiString& SMultiString::id(nv::string_array_id field)
{
    bind(this, "SMultiString", field.key());
    return *this;
}

SNumberRange& SNumberRange::id(nv::u32_id field0, nv::u32_id field1)
{
    bind(this, "SNumberRange", field0.key(), 8);
    host().bindNotes[this] = noteText(" second ", field1.key(), true);
    return *this;
}

SNumberRangeList& SNumberRangeList::id(nv::u32_array_id field)
{
    bind(this, "SNumberRangeList", field.key());
    return *this;
}

SIntegerRange& SIntegerRange::id(nv::u32_id field0, nv::u32_id field1)
{
    bind(this, "SIntegerRange", field0.key());
    host().bindNotes[this] = noteText(" second ", field1.key(), true);
    return *this;
}

SStatus& SStatus::add(Slot& part)
{
    addChild(this, "part ", part);
    return *this;
}

SStatusBar& SStatusBar::add(Slot& part)
{
    addChild(this, "part ", part);
    return *this;
}

SDeck& SDeck::pane(unsigned int value)
{
    host().deckPane[this] = value;
    return *this;
}

SDeck& SDeck::add(Slot& slot)
{
    addChild(this, (Line() << "pane " << host().deckPane[this] << " ").kept(), slot);
    return *this;
}

// A pane given whole, kept as given: the dump lists a list given for
// several values in a row once, with them all.
SDeck& SDeck::add(unsigned int value, SlotList& pane)
{
    host().deckLists[this].push_back({value, &pane});
    return *this;
}

SEnable& SEnable::id(nv::bool_id field)
{
    bind(this, "SEnable", field.key());
    return *this;
}

void SEnum::realize(SlotMaster*) {}

SStatus& SStatus::path(const unsigned int* handlers)
{
    host().bindNotes[this] = host_arena::copyText((" path " + pathText(readPath(handlers))).c_str());
    return *this;
}

SDoit& SDoit::path(const unsigned int* handlers)
{
    host().bindNotes[this] = host_arena::copyText((" path " + pathText(readPath(handlers))).c_str());
    return *this;
}

SDoit& SDoit::icon(void* module, int number)
{
    host().iconModules.push_back(module);
    host().notes[this].push_back((Line() << "icon " << number << (module ? " own module" : " no module")).kept());
    return *this;
}

SDoit& SDoit::add(Slot& field)
{
    addChild(this, "field ", *hold(field));
    return *this;
}

SButton& sbutton(const char* caption, void (*callback)(void*))
{
    SButton& b = newSlot<SButton>("SButton", caption);
    b.callback = callback;
    return b;
}

SFlag& sflag(const char* caption, char letter)
{
    SFlag& flag = newSlot<SFlag>("SFlag", caption);
    host().letters[&flag] = std::string(1, letter);
    flag.letter = host().letters[&flag].c_str();
    return flag;
}

SScript& sscript(const char* caption) { return newSlot<SScript>("SScript", caption); }
SOpt& sopt(const char* caption) { return newSlot<SOpt>("SOpt", caption); }
SNot& snot(const char* caption) { return newSlot<SNot>("SNot", caption); }
SNetwork& snetwork(const char* caption) { return newSlot<SNetwork>("SNetwork", caption); }
SNetwork6& snetwork6(const char* caption) { return newSlot<SNetwork6>("SNetwork6", caption); }
SIP6Address& sip6Address(const char* caption) { return newSlot<SIP6Address>("SIP6Address", caption); }
SMultiIPAddress& smultiIPAddress(const char* caption) { return newSlot<SMultiIPAddress>("SMultiIPAddress", caption); }
SMultiIP6Address& smultiIP6Address(const char* caption)
{
    return newSlot<SMultiIP6Address>("SMultiIP6Address", caption);
}
SMultiNumberRange& smultiNumberRange(const char* caption)
{
    return newSlot<SMultiNumberRange>("SMultiNumberRange", caption);
}
SCommunity& scommunity(const char* caption) { return newSlot<SCommunity>("SCommunity", caption); }
SFilter& sfilter(const char* caption, CEnum* enumeration)
{
    SFilter& filter = newSlot<SFilter>("SFilter", caption);
    filter.enumeration = enumeration;
    return filter;
}
SUnion& sunion(const char* caption) { return newSlot<SUnion>("SUnion", caption); }
SAge& sage(const char* caption) { return newSlot<SAge>("SAge", caption); }
SDynamic& sdynamic(const char* caption) { return newSlot<SDynamic>("SDynamic", caption); }
SInvalid& sinvalid(const char* caption) { return newSlot<SInvalid>("SInvalid", caption); }
SColumnAlias& scolumnAlias(const char* caption) { return newSlot<SColumnAlias>("SColumnAlias", caption); }

SOpt& SOpt::id(nv::bool_id field)
{
    bind(this, "SOpt", field.key());
    return *this;
}
SOpt& SOpt::slot(Slot& inner)
{
    addChild(this, "wraps ", inner);
    return *this;
}
SNot& SNot::id(nv::bool_id field)
{
    bind(this, "SNot", field.key());
    return *this;
}
SNot& SNot::slot(Slot& inner)
{
    addChild(this, "wraps ", inner);
    return *this;
}
SNetwork& SNetwork::id(nv::be32_id address, nv::be32_id mask)
{
    bind(this, "SNetwork", address.key(), 8);
    host().bindNotes[this] = noteText(" second ", mask.key(), true);
    return *this;
}
SNetwork6& SNetwork6::id(nv::addr6_id address, nv::u32_id length)
{
    bind(this, "SNetwork6", address.key(), 20);
    host().bindNotes[this] = noteText(" second ", length.key(), true);
    return *this;
}
SIP6Address& SIP6Address::id(nv::addr6_id field)
{
    bind(this, "SIP6Address", field.key(), 16);
    return *this;
}
SMultiIPAddress& SMultiIPAddress::id(nv::be32_array_id field)
{
    bind(this, "SMultiIPAddress", field.key());
    return *this;
}
SMultiIP6Address& SMultiIP6Address::id(nv::addr6_array_id field)
{
    bind(this, "SMultiIP6Address", field.key());
    return *this;
}
SMultiNumberRange& SMultiNumberRange::id(nv::u32_array_id field)
{
    bind(this, "SMultiNumberRange", field.key());
    return *this;
}
SMultiTuple& SMultiTuple::add(Slot& part)
{
    addChild(this, "part ", part);
    return *this;
}
SUnion& SUnion::add(Slot& choice)
{
    addChild(this, "choice ", choice);
    return *this;
}
SAge& SAge::id(nv::u32_id field)
{
    bind(this, "SAge", field.key());
    return *this;
}

// Conditions and slot lists.

SlotCondition& scond(const char* name)
{
    SlotCondition* c = &arenaObject<ConditionCell>()->made;
    c->name = name;
    return *c;
}

SlotCondition& SlotCondition::on(const char* slot, bool (*test)(const void*))
{
    conditionOf(this).clauses.push_back({"", host_arena::copyText(slot), test});
    return *this;
}

SlotCondition& SlotCondition::on(const char* container, const char* slot, bool (*test)(const void*))
{
    conditionOf(this).clauses.push_back({host_arena::copyText(container), host_arena::copyText(slot), test});
    return *this;
}

SlotCondition& SlotCondition::orOn(const char* otherCondition)
{
    conditionOf(this).orOn.push_back(host_arena::copyText(otherCondition));
    return *this;
}

SlotList& slotList()
{
    SlotList* l = &arenaObject<ListCell>()->made;
    // Room for a usual list at once: grown one doubling at a time from
    // nothing, every list copied itself five times into the arena.
    slotsOf(l).reserve(32);
    return *l;
}

SlotList& SlotList::add(Slot& slot)
{
    slotsOf(this).push_back(hold(slot));
    return *this;
}

SlotList& SlotList::add(SlotCondition& condition)
{
    conditionsOf(this).push_back(&condition);
    return *this;
}

SlotList& SlotList::add(const SlotList& other)
{
    host_arena::List<SlotCondition*> conditions = conditionsOf(&other);
    for (SlotCondition* c : conditions)
        conditionsOf(this).push_back(c);
    host_arena::List<Slot*> copy = slotsOf(const_cast<SlotList*>(&other));
    for (Slot* s : copy)
        slotsOf(this).push_back(s);
    return *this;
}

// Windows: each kind is a recording window that the host holds until it
// releases everything; its number is its place in the dump.

IMDIPane* createMDIPane(const char* title)
{
    host().handlerLog += "createMDIPane " + quoted(title) + "\n";
    if (host().refuseMDIPanes)
        return nullptr;
    IMDIPane* made = newWindow<IMDIPane, StandinMDIPane>("mdi " + quoted(title));
    static_cast<StandinMDIPane*>(made)->shownTitle = title ? title : "";
    return made;
}

ITablePane* createTablePane(bool editable, CMap& type)
{
    return newWindow<ITablePane, StandinTablePane>(std::string("table ") + (editable ? "editable" : "read-only") +
                                                   " of " + quoted(recordOf(&type).factoryName.c_str()));
}

IToolbar* createToolbar(bool compact)
{
    return newWindow<IToolbar, StandinToolbar>(compact ? "toolbar compact" : "toolbar");
}

ITabbedPane* createTabbedPane() { return newWindow<ITabbedPane, StandinTabbedPane>("tabbed"); }

IObjectMap* createCombinedMap(IObjectMap* first, IObjectMap* second)
{
    return newContainer("combined of container " + std::to_string(containerNumber(first)) + " and container " +
                        std::to_string(containerNumber(second)));
}

IObjectPane* createObjectPane(IObject* object)
{
    return newWindow<IObjectPane>("object pane of " +
                                  (object ? "id " + std::to_string(object->getID()) : std::string("none")));
}

void registerPersistent(IWindow* pane, IPersistent* state)
{
    if (WindowRecord* r = recordOfWindow(pane))
        r->lines.push_back(state ? "persistent" : "persistent none");
    if (pane && state)
        host().persistents[pane] = state;
}

void unregisterPersistent(IWindow* pane)
{
    if (WindowRecord* r = recordOfWindow(pane))
        r->lines.push_back("persistent removed");
    host().persistents.erase(pane);
}

IWindow* openWindow(IWindowProducer* producer, IWindow* parent)
{
    host().handlerLog += std::string("openWindow ") + (producer ? "producer" : "none") + "\n";
    if (!producer)
        return nullptr;
    // The producer's window, shown under the parent; the window manager
    // knows it by type, subtype and, for a producer of an object, its id.
    IBase* base = producer->create();
    auto found = host().windowBases.find(base);
    IWindow* made = found == host().windowBases.end() ? nullptr : found->second;
    // A plug-in's own window object names the host window that shows it.
    if (!made && base)
        made = static_cast<IWindow*>(base->cast(WINDOW_OF));
    std::string identity =
        quoted((std::string(producer->windowType().c_str()) + producer->windowSubtype().c_str()).c_str());
    if (void* ofObject = producer->cast(PRODUCER_OF_OBJECT))
        identity += " id " + std::to_string(static_cast<IObjectWindowProducer*>(ofObject)->id());
    if (WindowRecord* r = recordOfWindow(made)) {
        int parentNumber = windowNumber(parent);
        r->lines.push_back("opened by " + identity +
                           (parentNumber ? " under window " + std::to_string(parentNumber) : std::string()));
    }
    if (made)
        made->setVisible(true);
    return made;
}

ISettings* getSettings(unsigned int number, unsigned int* newNumber, unsigned int level)
{
    Host& h = host();
    std::string line = "getSettings " + std::to_string(number) + " level " + std::to_string(level);
    auto found = h.settings.find(number);
    ISettings* record = nullptr;
    if (found != h.settings.end()) {
        record = found->second;
    } else if (newNumber) {
        StandinSettings* made = newSettings();
        *newNumber = made->number;
        line += " new " + std::to_string(made->number);
        record = made;
    } else {
        line += " none";
    }
    h.handlerLog += line + "\n";
    return record;
}

string packData(unsigned int value)
{
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
                           static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24 & 0xFF)};
    return string(bytes, 4);
}

// The producer a table row gives for its object's window.
class RowProducer : public IWindowProducer {
public:
    explicit RowProducer(unsigned int rowId) : rowId(rowId) {}
    IBase* create() override { return newWindow<IWindow>("window of row id " + std::to_string(rowId)); }
    string windowType() override { return string("row-"); }
    string windowSubtype() override { return string("object"); }

private:
    unsigned int rowId;
};

// The holder of one path: a refresh is a line of the handler's log, its
// producer makes the held object's form.
class HolderProducer : public IWindowProducer {
public:
    explicit HolderProducer(const std::string& at) : at(at) {}
    IBase* create() override { return newWindow<IWindow>("form of the object at " + at); }
    string windowType() override { return string("holder-"); }
    string windowSubtype() override { return string(at.c_str()); }

private:
    std::string at;
};

class StandinHolder : public IObjectHolder {
public:
    explicit StandinHolder(const std::string& at) : at(at), form(new HolderProducer(at)) { form->addRef(); }
    ~StandinHolder() override { form->release(); }
    void refresh() override { host().handlerLog += "holder " + at + " refresh\n"; }
    IWindowProducer* producer() override { return form; }

private:
    std::string at;
    HolderProducer* form;
};

IObjectHolder* getObjectHolder(const unsigned int* path)
{
    Host& h = host();
    std::string at = pathText(readPath(path));
    IObjectHolder*& holder = h.holders[at];
    if (!holder) {
        holder = new StandinHolder(at);
        holder->addRef();
        h.held.push_back(holder);
    }
    return holder;
}

// Tools: each call is a line of the handler's log (the address's bytes in
// memory order, a MAC address in hex).

namespace {

std::string addressText(unsigned int address)
{
    unsigned char b[4];
    memcpy(b, &address, 4);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

std::string macText(const byte_vector& mac)
{
    return hexOf(std::string(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

} // namespace

void ipPing(unsigned int address) { host().handlerLog += "ipPing " + addressText(address) + "\n"; }

void openTelnetWindow(unsigned int address) { host().handlerLog += "telnet " + addressText(address) + "\n"; }

void openLanternWindow(unsigned int interfaceId, unsigned int address)
{
    host().handlerLog += "lantern interface " + std::to_string(interfaceId) + " " + addressText(address) + "\n";
}

void openMACTelnetWindow(const byte_vector& mac) { host().handlerLog += "macTelnet " + macText(mac) + "\n"; }

void macPing(const byte_vector& mac) { host().handlerLog += "macPing " + macText(mac) + "\n"; }

// Object maps.

IObjectMap* getObjectMap(const unsigned int* handlers)
{
    std::string key = pathText(readPath(handlers));
    Host& h = host();
    auto found = h.pathMaps.find(key);
    if (found != h.pathMaps.end())
        return found->second;
    auto typed = h.pathTypes.find(key);
    IObjectMap* map = newContainer("path " + key, typed == h.pathTypes.end() ? nullptr : typed->second);
    h.pathMaps[key] = map;
    return map;
}

ObjectMapRef::ObjectMapRef(unsigned int first, unsigned int second) : map(nullptr)
{
    ++host().mapRefs;
    path[0] = first;
    path[1] = second;
    path[2] = HOST_PATH_END;
}

// A map the host has since let go of (a test's fresh host) resolves anew.
IObjectMap* ObjectMapRef::getObjectMap()
{
    bool live = false;
    for (auto& m : host().pathMaps)
        live = live || m.second == map;
    if (!map || !live)
        map = PLUGIN_NS::getObjectMap(path);
    return map;
}

// Forms: which slots an object's form shows for given values. How the
// clauses of one condition and orOn combine is the host's to say: here
// every clause of a condition must hold, or one of the conditions it
// names with orOn. A false condition hides its slot when it is marked
// hide or hideDynamically and leaves it shown but disabled otherwise; a
// hidden tab hides the slots of its page (up to the next tab). A deck
// shows the pane listed for its switch slot's value, none without one.

namespace {

struct FormProbe {
    std::vector<CType*> chain;                  // the type, then the types it inherits from
    size_t owner = 0;                           // the type of the chain whose slots are shown
    std::map<std::string, unsigned int> values; // by caption, "container/caption" for parts
    std::string out;
};

// The condition of that name as the slots of the owner type see it: its
// own first, then its bases', then those of the types built on it.
SlotCondition* conditionNamed(const FormProbe& probe, const char* name)
{
    for (size_t i = 0; i < probe.chain.size(); ++i)
        for (const Entry& e : recordOf(probe.chain[(probe.owner + i) % probe.chain.size()]).entries) {
            if (e.condition && e.condition->name && strcmp(e.condition->name, name) == 0)
                return e.condition;
            if (e.list)
                for (SlotCondition* c : conditionsOf(e.list))
                    if (c->name && strcmp(c->name, name) == 0)
                        return c;
        }
    return nullptr;
}

// A condition the type does not know, or a clause on a value not given,
// does not hold; orOn chains end after a few steps.
bool conditionHolds(const FormProbe& probe, SlotCondition* condition, int depth = 0)
{
    if (!condition || depth > 8)
        return false;
    ConditionRecord& record = conditionOf(condition);
    bool all = !record.clauses.empty();
    for (const Clause& clause : record.clauses) {
        auto value =
            probe.values.find(*clause.container ? std::string(clause.container) + "/" + clause.slot : clause.slot);
        unsigned int v = value == probe.values.end() ? 0 : value->second;
        all = all && value != probe.values.end() && clause.test && clause.test(&v);
    }
    for (const char* other : record.orOn)
        all = all || conditionHolds(probe, conditionNamed(probe, other), depth + 1);
    return all;
}

bool paneListsValue(const std::string& label, unsigned int value)
{
    size_t at = 0;
    while (at < label.size()) {
        size_t comma = label.find(',', at);
        if (comma == std::string::npos)
            comma = label.size();
        if (label.substr(at, comma - at) == std::to_string(value))
            return true;
        at = comma + 1;
    }
    return false;
}

void formSlots(FormProbe& probe, const host_arena::List<Slot*>& slots, const std::string& indent, bool disabled);

// One slot of the form: its line, then a deck's pane or a group's members.
// Answers whether it was shown.
bool formSlot(FormProbe& probe, Slot* s, const std::string& indent, bool disabled)
{
    if (!s)
        return false;
    if (s->condition) {
        SlotCondition* c = conditionNamed(probe, s->condition);
        if (!conditionHolds(probe, c)) {
            if (!c || c->hide || c->hideDynamically)
                return false;
            disabled = true;
        }
    }
    if (s->caption)
        probe.out += indent + s->caption + (disabled ? " disabled" : "") + "\n";
    const char* kind = kindOf(s);
    if (strcmp(kind, "SDeck") == 0) {
        SDeck* deck = static_cast<SDeck*>(s);
        auto value = probe.values.find(deck->switchSlot ? deck->switchSlot : "");
        if (value == probe.values.end())
            return true;
        for (const DeckPane& pane : panesOf(host().deckLists, deck))
            if (paneListsValue(pane.label, value->second))
                formSlots(probe, slotsOf(pane.list), indent + "  ", disabled);
        if (auto* children = host().children.find(s))
            for (const Child& child : *children)
                if (strncmp(child.label, "pane ", 5) == 0 &&
                    paneListsValue(std::string(child.label + 5, strlen(child.label) - 6), value->second))
                    formSlot(probe, child.slot, indent + "  ", disabled);
    } else if (strcmp(kind, "SGroup") == 0) {
        host_arena::List<Slot*> members = recorded(host().groupMembers, static_cast<SGroup*>(s));
        formSlots(probe, members, indent + "  ", disabled);
    }
    return true;
}

void formSlots(FormProbe& probe, const host_arena::List<Slot*>& slots, const std::string& indent, bool disabled)
{
    bool pageHidden = false;
    for (Slot* s : slots) {
        bool tab = strcmp(kindOf(s), "STab") == 0;
        if (pageHidden && !tab)
            continue;
        bool shown = formSlot(probe, s, indent, disabled);
        if (tab)
            pageHidden = !shown;
    }
}

} // namespace

std::string formText(CType* type, const char* values)
{
    FormProbe probe;
    for (int depth = 0; type && depth < 8; ++depth) {
        probe.chain.push_back(type);
        std::string base = recordOf(type).inherits;
        type = nullptr;
        for (CType* t : host().typeOrder)
            if (!base.empty() && recordOf(t).genericName == base)
                type = t;
    }
    for (const char* at = values; at && *at;) {
        const char* end = strchr(at, ';');
        std::string pair(at, end ? static_cast<size_t>(end - at) : strlen(at));
        size_t equals = pair.find('=');
        if (equals != std::string::npos)
            probe.values[pair.substr(0, equals)] =
                static_cast<unsigned int>(strtoll(pair.c_str() + equals + 1, nullptr, 0));
        at = end ? end + 1 : nullptr;
    }
    // The inherited slots first, as the form shows them.
    for (size_t i = probe.chain.size(); i-- > 0;) {
        probe.owner = i;
        host_arena::List<Slot*> slots;
        for (const Entry& e : recordOf(probe.chain[i]).entries) {
            if (e.slot)
                slots.push_back(e.slot);
            if (e.list)
                for (Slot* s : slotsOf(e.list))
                    slots.push_back(s);
        }
        formSlots(probe, slots, "", false);
    }
    return probe.out;
}

PLUGIN_END

// The test API.

#if defined(ZV_PLUGIN_DLL)
#define USING_PLUGIN_NS
#else
#define USING_PLUGIN_NS using namespace plugin_world;
#endif

extern "C" {

int quenlib_test_construct(void)
{
    std::vector<PLUGIN_NS::PluginConstructor> ctors = PLUGIN_NS::host().constructors;
    for (PLUGIN_NS::PluginConstructor c : ctors)
        c();
    return static_cast<int>(ctors.size());
}

int quenlib_test_constructors(void) { return static_cast<int>(PLUGIN_NS::host().constructors.size()); }

int quenlib_test_manager_refs(void) { return PLUGIN_NS::getServiceManager()->references(); }

int quenlib_test_slot_lookups(void) { return PLUGIN_NS::host().slotLookups; }

unsigned int quenlib_test_dump(char* out, unsigned int capacity)
{
    return PLUGIN_NS::copyOut(PLUGIN_NS::dumpAll(), out, capacity);
}

unsigned int quenlib_test_handler_log(char* out, unsigned int capacity)
{
    return PLUGIN_NS::copyOut(PLUGIN_NS::host().handlerLog, out, capacity);
}

int quenlib_test_reply(unsigned int k, const unsigned char* data, unsigned int length, int force)
{
    USING_PLUGIN_NS
    Host& h = host();
    if (k < 1 || k > h.requests.size())
        return 0;
    Request& r = h.requests[k - 1];
    if ((r.cancelled && !force) || !r.listener)
        return 0;
    nv::message reply;
    if (!reply.unflatten(data, length))
        return 0;
    h.handlerLog += "reply " + std::to_string(k) + " " + hexOf(flatOf(reply)) + "\n";
    r.answered = true;
    r.listener->onReply(reply, r.cookie);
    return 1;
}

unsigned int quenlib_test_last_sent(unsigned char* out, unsigned int capacity)
{
    const std::string& s = PLUGIN_NS::host().lastSent;
    if (out && capacity >= s.size())
        memcpy(out, s.data(), s.size());
    return static_cast<unsigned int>(s.size());
}

void quenlib_test_set_reply_source(QuenlibReplySource source) { PLUGIN_NS::host().replySource = source; }

int quenlib_test_unannounced_bases(void) { return PLUGIN_NS::host().unannounced; }

int quenlib_test_announced_blocks(void) { return static_cast<int>(PLUGIN_NS::host().blocks.size()); }

int quenlib_test_icons_not_from(void* module)
{
    int n = 0;
    for (void* m : PLUGIN_NS::host().iconModules)
        if (m != module)
            ++n;
    return n;
}

unsigned int quenlib_test_form(const char* map, const char* values, char* out, unsigned int capacity)
{
    USING_PLUGIN_NS
    for (CType* t : host().typeOrder)
        if (map && recordOf(t).factoryName == map)
            return copyOut(formText(t, values), out, capacity);
    return copyOut("no map " + quoted(map) + "\n", out, capacity);
}

unsigned int quenlib_test_new_object(const char* title, char* out, unsigned int capacity)
{
    USING_PLUGIN_NS
    Host& h = host();
    CType* type = nullptr;
    for (CType* t : h.typeOrder)
        if (title && recordOf(t).title == title)
            type = t;
    if (!type)
        return copyOut("no type " + quoted(title) + "\n", out, capacity);
    StandinMap* map = new StandinMap(0, type);
    map->addRef();
    h.typedMaps.push_back(map);
    StandinObject* object = new StandinObject(map, 0xFFFFFFFFu, nv::message());
    object->addRef();
    std::string text;
    if (recordOf(type).newObject)
        recordOf(type).newObject(object);
    else
        text += "no new-object function\n";
    text += recordText(object, type, false, "\n");
    object->release();
    return copyOut(text, out, capacity);
}

void* quenlib_test_row(const char* typeName, unsigned int id)
{
    USING_PLUGIN_NS
    Host& h = host();
    for (CType* t : h.typeOrder) {
        if (!typeName || recordOf(t).factoryName != typeName)
            continue;
        StandinMap* map = new StandinMap(0, t); // released with the typed maps
        map->addRef();
        h.typedMaps.push_back(map);
        StandinObject* object = new StandinObject(map, id, nv::message());
        object->addRef();
        h.held.push_back(object);
        return static_cast<IObject*>(object);
    }
    return nullptr;
}

namespace {

// The slot of that caption in the type of the object's map, or null.
PLUGIN_NS::Slot* slotOfRow(void* row, const char* caption)
{
    USING_PLUGIN_NS
    IObject* object = static_cast<IObject*>(row);
    for (StandinMap* map : host().typedMaps)
        if (object && caption && static_cast<IBase*>(map) == object->getOwner())
            return findInTypeOrBase(map->type, caption);
    return statusPart(object, caption);
}

// The place of the object's value bound to that slot, when of that type.
unsigned char* arrayOfRow(void* row, const char* caption, unsigned int type)
{
    USING_PLUGIN_NS
    Slot* s = slotOfRow(row, caption);
    if (!s || (s->fieldKey & nv::KEY_TYPE_MASK) != type)
        return nullptr;
    return static_cast<IObject*>(row)->editableFields() + s->memberOffset;
}

} // namespace

int quenlib_test_set_u32s(void* row, const char* slot, const unsigned int* values, unsigned int count)
{
    USING_PLUGIN_NS
    vector<unsigned int>* numbers = reinterpret_cast<vector<unsigned int>*>(arrayOfRow(row, slot, nv::TYPE_U32_ARRAY));
    if (!numbers)
        return 0;
    numbers->clear();
    for (unsigned int i = 0; i < count; ++i)
        numbers->push_back(values[i]);
    return 1;
}

int quenlib_test_set_texts(void* row, const char* slot, const char* const* texts, unsigned int count)
{
    USING_PLUGIN_NS
    vector<string>* names = reinterpret_cast<vector<string>*>(arrayOfRow(row, slot, nv::TYPE_STRING_ARRAY));
    if (!names)
        return 0;
    names->clear();
    for (unsigned int i = 0; i < count; ++i)
        names->push_back(string(texts[i]));
    return 1;
}

void* quenlib_test_status(void* row, const char* caption)
{
    USING_PLUGIN_NS
    Slot* s = slotOfRow(row, caption);
    if (!s || strcmp(kindOf(s), "SStatus") != 0)
        return nullptr;
    return static_cast<SStatus*>(s)->statusOf(static_cast<IObject*>(row));
}

void* quenlib_test_container_row(int container, unsigned int id)
{
    USING_PLUGIN_NS
    for (auto& numbered : host().containerNumbers)
        if (numbered.second == container) {
            StandinMap* map = static_cast<StandinMap*>(numbered.first);
            StandinObject* object = new StandinObject(map, id, nv::message());
            object->addRef();
            host().held.push_back(object);
            map->placed.push_back(object);
            return static_cast<IObject*>(object);
        }
    return nullptr;
}

int quenlib_test_place(void* row, unsigned int first, unsigned int second)
{
    USING_PLUGIN_NS
    const unsigned int path[] = {first, second, HOST_PATH_END};
    StandinMap* map = static_cast<StandinMap*>(getObjectMap(path));
    if (!row || !map)
        return 0;
    map->placed.push_back(static_cast<IObject*>(row));
    return 1;
}

unsigned int quenlib_test_view(void* view, char* out, unsigned int capacity)
{
    USING_PLUGIN_NS
    for (StandinView* v : host().views)
        if (static_cast<IView*>(v) == static_cast<IView*>(view))
            return copyOut(v->text(), out, capacity);
    for (StandinGrid* g : host().grids)
        if (static_cast<IView*>(g) == static_cast<IView*>(view))
            return copyOut(g->text(), out, capacity);
    return copyOut("", out, capacity);
}

int quenlib_test_view_set(void* view, unsigned int value)
{
    USING_PLUGIN_NS
    for (StandinView* v : host().views)
        if (static_cast<IView*>(v) == static_cast<IView*>(view)) {
            v->set(value);
            return 1;
        }
    return 0;
}

int quenlib_test_notify(void* object)
{
    USING_PLUGIN_NS
    IObject* o = static_cast<IObject*>(object);
    StandinMap* owner = nullptr;
    for (StandinMap* m : host().typedMaps)
        if (o && static_cast<IBase*>(m) == o->getOwner())
            owner = m;
    for (StandinMap* m : host().statusMaps)
        if (o && static_cast<IBase*>(m) == o->getOwner())
            owner = m;
    return owner ? owner->notify(o) : 0;
}

int quenlib_test_set_u32(void* row, const char* slot, unsigned int value)
{
    USING_PLUGIN_NS
    Slot* s = slotOfRow(row, slot);
    if (!s || !s->fieldKey || (s->fieldKey & nv::KEY_TYPE_MASK) == nv::TYPE_RAW || (s->fieldKey & nv::KEY_ARRAY))
        return 0;
    memcpy(static_cast<IObject*>(row)->editableFields() + s->memberOffset, &value, 4);
    return 1;
}

int quenlib_test_set_raw(void* row, const char* slot, const unsigned char* data, unsigned int length)
{
    USING_PLUGIN_NS
    Slot* s = slotOfRow(row, slot);
    if (!s || (s->fieldKey & nv::KEY_TYPE_MASK) != nv::TYPE_RAW)
        return 0;
    byte_vector& raw = *reinterpret_cast<byte_vector*>(static_cast<IObject*>(row)->editableFields() + s->memberOffset);
    raw.clear();
    for (unsigned int i = 0; i < length; ++i)
        raw.push_back(data[i]);
    return 1;
}

int quenlib_test_set_text(void* row, const char* slot, const char* text)
{
    USING_PLUGIN_NS
    Slot* s = slotOfRow(row, slot);
    if (!s || (s->fieldKey & (nv::KEY_TYPE_MASK | nv::KEY_ARRAY)) != nv::TYPE_STRING)
        return 0;
    *reinterpret_cast<string*>(static_cast<IObject*>(row)->editableFields() + s->memberOffset) = text ? text : "";
    return 1;
}

int quenlib_test_open_tool(void* row, const char* caption)
{
    USING_PLUGIN_NS
    Slot* s = slotOfRow(row, caption);
    if (!s || strcmp(kindOf(s), "SWindow") != 0 || !static_cast<SWindow*>(s)->producer)
        return 0;
    IWindowProducer* producer = static_cast<SWindow*>(s)->producer(static_cast<IObject*>(row));
    if (!producer)
        return 0;
    producer->addRef();
    IWindow* opened = openWindow(producer, nullptr);
    producer->release();
    return opened ? 1 : 0;
}

int quenlib_test_act(void* row, const char* caption)
{
    USING_PLUGIN_NS
    Slot* s = slotOfRow(row, caption);
    if (!s || strcmp(kindOf(s), "SContextMenu") != 0 || !static_cast<SContextMenu*>(s)->action)
        return 0;
    static_cast<SContextMenu*>(s)->action(static_cast<IObject*>(row));
    return 1;
}

int quenlib_test_map_refs(void) { return PLUGIN_NS::host().mapRefs; }

namespace {

void collectSlots(PLUGIN_NS::Slot* s, std::set<PLUGIN_NS::Slot*>& out)
{
    USING_PLUGIN_NS
    if (!s || !out.insert(s).second)
        return;
    for (Slot* inner : innerSlots(s))
        collectSlots(inner, out);
}

} // namespace

int quenlib_test_slots_in_several_types(void)
{
    USING_PLUGIN_NS
    Host& h = host();
    std::map<Slot*, int> typesOf;
    for (CType* t : h.typeOrder) {
        std::set<Slot*> slots;
        for (const Entry& e : recordOf(t).entries) {
            collectSlots(e.slot, slots);
            if (e.list)
                for (Slot* s : slotsOf(e.list))
                    collectSlots(s, slots);
        }
        for (Slot* s : slots)
            ++typesOf[s];
    }
    int shared = 0;
    for (auto& entry : typesOf)
        if (entry.second > 1)
            ++shared;
    return shared;
}

void quenlib_test_seed(unsigned int seed) { PLUGIN_NS::pluginSrand(seed); }

int quenlib_test_icons(void) { return static_cast<int>(PLUGIN_NS::host().iconModules.size()); }

int quenlib_test_windows(void) { return static_cast<int>(PLUGIN_NS::host().windows.size()); }

int quenlib_test_destroyed_windows(void) { return PLUGIN_NS::host().destroyedWindows; }

void quenlib_test_set_name(void* object, const char* name)
{
    USING_PLUGIN_NS
    if (object)
        static_cast<StandinObject*>(static_cast<IObject*>(object))->name = name ? name : "";
}

void quenlib_test_refuse_mdi_panes(int refuse) { PLUGIN_NS::host().refuseMDIPanes = refuse != 0; }

int quenlib_test_persist(int window, int save)
{
    USING_PLUGIN_NS
    auto found = host().persistents.find(windowAt(window));
    if (found == host().persistents.end())
        return 0;
    // Each window saves to a record of its own, at the level of an open
    // window's state.
    unsigned int& number = host().windowSettings[found->first];
    if (!number)
        number = newSettings()->number;
    ISettings* settings = host().settings[number];
    if (save)
        found->second->saveSettings(settings, 0x4000);
    else
        found->second->loadSettings(settings);
    return static_cast<int>(number);
}

int quenlib_test_press_slot(int window, const char* caption)
{
    USING_PLUGIN_NS
    IWindow* w = windowAt(window);
    if (!w || host().windows[static_cast<size_t>(window - 1)].heading.compare(0, 7, "action ") != 0)
        return 0;
    return static_cast<StandinActionWindow*>(w)->press(caption);
}

int quenlib_test_refuse_actions(int refuse)
{
    PLUGIN_NS::host().refuseActions = refuse != 0;
    return 1;
}

unsigned int quenlib_test_settings(unsigned int number, char* out, unsigned int capacity)
{
    USING_PLUGIN_NS
    auto found = host().settings.find(number);
    std::string text;
    if (found != host().settings.end())
        for (auto& v : found->second->values)
            text += (text.empty() ? "" : " ") + v.first + "=" + hexOf(v.second);
    return copyOut(text, out, capacity);
}

int quenlib_test_store_setting(unsigned int number, const char* key, const unsigned char* bytes, unsigned int length)
{
    USING_PLUGIN_NS
    auto found = host().settings.find(number);
    if (found == host().settings.end() || !key)
        return 0;
    found->second->values[key] = std::string(reinterpret_cast<const char*>(bytes), length);
    return 1;
}

int quenlib_test_drop_settings(unsigned int number)
{
    USING_PLUGIN_NS
    auto found = host().settings.find(number);
    if (found == host().settings.end())
        return 0;
    found->second->release();
    host().settings.erase(found);
    return 1;
}

int quenlib_test_press(int window, unsigned int index)
{
    USING_PLUGIN_NS
    IWindow* w = windowAt(window);
    if (!w || host().windows[static_cast<size_t>(window - 1)].heading.compare(0, 7, "toolbar") != 0)
        return 0;
    return static_cast<StandinToolbar*>(static_cast<IToolbar*>(w))->press(index);
}

namespace {

// The table pane of that number, or null.
PLUGIN_NS::StandinTablePane* tableAt(int window)
{
    USING_PLUGIN_NS
    IWindow* w = windowAt(window);
    if (!w || host().windows[static_cast<size_t>(window - 1)].heading.compare(0, 6, "table ") != 0)
        return nullptr;
    return static_cast<StandinTablePane*>(static_cast<ITablePane*>(w));
}

} // namespace

int quenlib_test_select(int window, const unsigned int* ids, unsigned int count)
{
    PLUGIN_NS::StandinTablePane* table = tableAt(window);
    if (!table)
        return 0;
    table->selection.assign(ids, ids + count);
    return 1;
}

int quenlib_test_open_row(int window, unsigned int id, int withProducer)
{
    USING_PLUGIN_NS
    StandinTablePane* table = tableAt(window);
    if (!table)
        return 0;
    RowProducer* producer = withProducer ? new RowProducer(id) : nullptr;
    if (producer)
        producer->addRef();
    int heard = table->open(producer);
    if (producer)
        producer->release();
    return heard;
}

int quenlib_test_close(int window)
{
    USING_PLUGIN_NS
    IWindow* w = windowAt(window);
    if (!w)
        return 0;
    w->destroy();
    return 1;
}

int quenlib_test_release_all(void)
{
    USING_PLUGIN_NS
    Host& h = host();
    int released = 0;
    for (Request& r : h.requests)
        if (r.listener)
            r.listener->release(), ++released;
    h.requests.clear();
    if (h.manager) {
        for (IBase* s : h.manager->services)
            s->release(), ++released;
        h.manager->services.clear();
    }
    for (HostService* s : h.services)
        s->release();
    h.services.clear();
    for (StandinMap* m : h.typedMaps)
        if (!m->number)
            m->release();
    h.typedMaps.clear();
    for (StandinMap* m : h.statusMaps)
        m->release();
    h.statusMaps.clear();
    h.statusObjects.clear();
    for (IBase* o : h.held)
        o->release(), ++released;
    h.held.clear();
    for (auto& record : h.settings)
        record.second->release();
    h.settings.clear();
    h.windowSettings.clear();
    h.slotOrder.clear();
    h.slotKinds.clear();
    ++slotRound; // the host's tags of the slots left alive no longer count
    h.bindNotes.clear();
    h.boundKinds.clear();
    h.notes.clear();
    return released;
}

void quenlib_test_reset(void)
{
    USING_PLUGIN_NS
    quenlib_test_release_all();
    Host& h = host();
    for (auto& t : h.types)
        delete t.first;
    if (h.manager)
        h.manager->release();
    if (h.handler)
        h.handler->release();
    // The pointer tables keep their room for the next registration.
    Host fresh;
    keepPointerTables(fresh, h);
    h = std::move(fresh);
    host_arena::rewind(); // nothing of the host refers to its bookkeeping blocks now
    reserveBookkeeping(h);
}

} // extern "C"
