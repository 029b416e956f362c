// A recording stand-in for the older host library: it keeps what wavor2
// registers (constructor, services, interface types, maps, holders, flags,
// icons, the launcher entry, the providers and the station calls) as one
// line per call, and answers providers and lookups from an interface table
// the test fills through the plug-in's own factories. Built as the older
// quenlib.dll for 32-bit plug-in DLLs and natively as a library linked with
// a test.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "plugins/host_older/quenlib_older.h"
#include "plugins/host_older/older_base.h"
#include "tests/plugin_host/older/standin_older_api.h"
#include "tests/plugin_host/older/standin_windows.h"
#include "tests/plugin_host/older/standin_pack_every.h"
#include "tests/plugin_host/older/standin_object_window.h"
#include "tests/plugin_host/older/standin_windows.h"
#include "tests/plugin_host/older/standin_helpers.h"

// Everything shares one Host record, reached through host(): calls from the plug-in append lines
// and file their services, maps, listeners and windows there, and the quenlib_older_test_
// functions read or drive what was filed. A test first runs the filed constructors, then starts
// the services they registered, then loads rows through the reply source, and finally resets. Rows
// travel from ask() through the map's factory and the row's packer into HostMap::add. Objects are
// created without a reference, so whoever keeps one acquires it, and Host::held carries the
// references that quenlib_older_test_release_all drops.
WAVOR2_BEGIN

namespace {

// A null text is written as a bare null, so in the recording it differs from an empty text, which
// shows as a pair of quotes.
std::string quoted(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }

std::string hexText(unsigned int value)
{
    // The longest result is 0x and eight digits with the ending zero, 11 characters, so 16 cannot
    // be overrun.
    char text[16];
    snprintf(text, sizeof text, "0x%x", value);
    return text;
}

std::string pathText(const unsigned int* path)
{
    std::string out;
    // A null path gives an empty text, and the limit of 64 numbers bounds the walk over a path
    // that has no end mark. The path 20, 0, OLDER_PATH_END becomes "20,0", the form that maps,
    // holders and pathNumbers share.
    for (int i = 0; path && path[i] != OLDER_PATH_END && i < 64; ++i)
        out += (out.empty() ? "" : ",") + std::to_string(path[i]);
    return out;
}

// These two counts sit outside Host, so a reset does not set them back: they fall when a flag or
// icon is really destroyed, which lets a test see references the plug-in still keeps.
int liveFlags = 0;
int liveIcons = 0;

class HostFlag : public Counted<IFlag> {
public:
    // A null text is stored as an empty one, so text() returns a usable pointer, valid as long as
    // the flag lives.
    HostFlag(char l, const char* t) : l(l), t(t ? t : "") { ++liveFlags; }
    ~HostFlag() override { --liveFlags; }
    char letter() override { return l; }
    const char* text() override { return t.c_str(); }

private:
    char l;
    std::string t;
};

class HostIcon : public Counted<IIcon> {
public:
    explicit HostIcon(int n) : n(n) { ++liveIcons; }
    ~HostIcon() override { --liveIcons; }
    int number() override { return n; }

private:
    int n;
};

// Declared ahead because OwningCounted records lines before Host is defined.
void recordLine(const std::string& line);

// A map or holder is the owner of its objects, and each object holds a
// reference to its owner: when only those back references and the one
// being released are left, the owner clears them so that both can go.
// The owner also keeps the subscriptions to its objects' changes.
template <class Base> class OwningCounted : public Counted<Base> {
public:
    // Listeners still subscribed are released without an unsubscribe line, so the recording shows
    // which ones the plug-in removed itself.
    ~OwningCounted() override
    {
        for (const auto& s : subscribers)
            s.second->release();
    }
    // The same pair may be subscribed twice: it then has two entries with a reference each, and
    // unsubscribe takes away one at a time. The listener is held but the object is not, so the
    // object has to outlive its subscription.
    void subscribe(IObject* object, IObjectListener* listener) override
    {
        if (!object || !listener)
            return;
        listener->acquire();
        subscribers.push_back(std::make_pair(object, listener));
        recordLine("subscribe " + ownerName() + " " + std::to_string(object->getID()));
    }
    void unsubscribe(IObject* object, IObjectListener* listener) override
    {
        for (size_t i = 0; i < subscribers.size(); ++i)
            if (subscribers[i].first == object && subscribers[i].second == listener) {
                // The entry leaves the list before the listener is released, because that release
                // can destroy the listener, and its destructor may call back into this owner.
                subscribers.erase(subscribers.begin() + static_cast<std::ptrdiff_t>(i));
                recordLine("unsubscribe " + ownerName() + " " + std::to_string(object->getID()));
                listener->release();
                return;
            }
        recordLine("unsubscribe " + ownerName() + " none");
    }
    // Tells the subscribers of the objects with that id; how many were
    // told. A listener may unsubscribe while it is told.
    int tell(unsigned int id)
    {
        // The matching entries are copied and their listeners acquired, so changes to the list
        // during a callback cannot disturb the loop. If two listeners watch id 5 and the first
        // unsubscribes the second, the second is still alive, is still told, and the result is 2.
        std::vector<std::pair<IObject*, IObjectListener*>> told;
        for (const auto& s : subscribers)
            if (s.first->getID() == id) {
                s.second->acquire();
                told.push_back(s);
            }
        for (const auto& s : told) {
            s.second->objectChanged(s.first);
            s.second->release();
        }
        return static_cast<int>(told.size());
    }
    size_t subscriptions() const { return subscribers.size(); }

    // A map with two rows and one outside user has three references. Releasing the outside one
    // gives 3 - 2 == 1, so the rows are made to let go and the map can end; with a second outside
    // user the difference is 2 and the count just drops.
    void release() override
    {
        std::vector<IObject*> back = backReferences();
        if (!back.empty() && this->refs - static_cast<int>(back.size()) == 1) {
            // A setOwner(nullptr) that releases the owner comes back into this method. With the
            // extra reference the difference it finds is at least 2, so it neither destroys the
            // owner in the middle of the loop nor starts the clearing again.
            ++this->refs; // stays alive while each object lets go of it
            for (IObject* object : back)
                object->setOwner(nullptr);
            --this->refs;
        }
        Counted<Base>::release();
    }

protected:
    virtual std::vector<IObject*> owned() = 0;
    virtual std::string ownerName() = 0;

private:
    // An object that has since been given another owner holds no reference to this one and must
    // not be counted. The null check is for a holder without an object, whose owned() has one null
    // entry.
    std::vector<IObject*> backReferences()
    {
        std::vector<IObject*> back;
        for (IObject* object : owned())
            if (object && object->getOwner() == this)
                back.push_back(object);
        return back;
    }

    std::vector<std::pair<IObject*, IObjectListener*>> subscribers; // listeners held
};

struct Host;
Host& host();

class HostRegistry : public Counted<ITypeRegistry> {
public:
    void registerType(unsigned int type, const char* name, ObjectFactory factory, bool flag) override;
};

// Host is not complete at this point, so the destructors below reach its lists through forget(),
// which is defined after it.
class HostMap;
class HostHolder;
// Live maps and holders leave the host's lists when they go.
void forget(HostMap* map);
void forget(HostHolder* holder);

class HostMap : public OwningCounted<IObjectMap> {
public:
    HostMap(std::string what, ObjectFactory factory);
    // The map leaves the live list first, so that whatever the releases below set off no longer
    // finds it there. Its references are one per row, plus the registry and the sources if it has
    // them.
    ~HostMap() override
    {
        forget(this);
        for (IObject* row : rows)
            row->release();
        if (types)
            types->release();
        if (source)
            source->release();
        if (second)
            second->release();
    }
    void setFlag(unsigned int value) override;
    void setPolling(unsigned int periodMs, unsigned int mode) override;
    // The registry is made at the first call and the map keeps the reference, so a caller that
    // takes none of its own can use it as long as the map lives.
    ITypeRegistry* registry() override
    {
        if (!types) {
            types = new HostRegistry;
            types->acquire();
        }
        return types;
    }
    // A filtered map shows the rows of its source that pass its filter.
    unsigned int count() override { return static_cast<unsigned int>(shown().size()); }
    // The list is worked out again at each call, so an index into a view can mean another row once
    // the source has changed. An index past the end gives null, and the row comes back without a
    // reference for the caller.
    IObject* objectAt(unsigned int index) override
    {
        std::vector<IObject*> all = shown();
        return index < all.size() ? all[index] : nullptr;
    }
    void refresh() override;
    // The first row shown with that id wins, as nothing here keeps ids unique.
    IObject* objectById(unsigned int id) override
    {
        for (IObject* row : shown())
            if (row->getID() == id)
                return row;
        return nullptr;
    }
    // The new object is handed back without being added to the map. A map made without a factory,
    // such as the interface table or a combined map, answers null.
    IObject* createObject(const nv::message& record) override { return factory ? factory(record) : nullptr; }
    void addObject(IObject* object, unsigned int flag) override;
    IEnum* objectEnum() override;
    void addRequestField(unsigned int key, unsigned int value) override;
    void clear() override;
    string unusedName(const char* base) override
    {
        // Numbers are tried from 1 upwards against the text of each row shown: with rows "port1"
        // and "port3" the base "port" gives "port2". A null base gives the bare number.
        for (unsigned int n = 1;; ++n) {
            std::string candidate = std::string(base ? base : "") + std::to_string(n);
            bool taken = false;
            for (IObject* row : shown())
                taken = taken || row->toString() == string(candidate.c_str());
            if (!taken)
                return string(candidate.c_str());
        }
    }

    // A map without a source shows its own rows, one with two sources shows the first's rows and
    // then the second's, and one with a single source shows the rows its filter accepts. Sources
    // are asked through shown() as well, so views can be stacked and reflect the rows of the
    // moment. A row present in both sources appears twice.
    std::vector<IObject*> shown()
    {
        if (!source)
            return rows;
        if (second) {
            std::vector<IObject*> both = source->shown(), more = second->shown();
            both.insert(both.end(), more.begin(), more.end());
            return both;
        }
        std::vector<IObject*> passed;
        // A view without a filter lets each row through.
        for (IObject* row : source->shown())
            if (!filter || filter(row))
                passed.push_back(row);
        return passed;
    }

    // This is how rows really enter a map, without a recorded line or a request to the device. The
    // map's reference is taken before setOwner, so a newly made row already has a reference when
    // its owner is set.
    void add(IObject* row)
    {
        row->acquire();
        row->setOwner(this);
        rows.push_back(row);
    }

    std::vector<IObject*> owned() override { return rows; }
    std::string ownerName() override { return what; }

    // Either the path as text, such as "20,0", or the word "filtered" or "combined" for a view. It
    // labels the recorded lines, is the address loadMap asks for, and is what the test functions
    // look maps up by.
    std::string what;
    ObjectFactory factory;
    std::vector<IObject*> rows;
    HostRegistry* types = nullptr;
    // Null for a map with rows of its own; otherwise shown() reads from here and not from the
    // map's own rows.
    HostMap* source = nullptr; // held
    HostMap* second = nullptr; // held: a combined map's second source
    ObjectFilter filter = nullptr;
    nv::message requestFields; // every request for the rows carries them
};

// The window of a holder's object: the object's own window. It holds the
// object, as a window the host opened through it may outlive the holder.
class HolderProducer : public Counted<IWindowProducer> {
public:
    HolderProducer(IObject* object, const std::string& path) : shown(object), name(path) { shown->acquire(); }
    ~HolderProducer() override { shown->release(); }
    IBase* createWindow(IBase* parent) override { return shown->createWindow(parent); }
    const char* getPrefix() override { return "holder-"; }
    const char* getName() override { return name.c_str(); }
    // Read from the object at each call, so an id that is set later is the one reported.
    unsigned int getObjectId() override { return shown->getID(); }

private:
    IObject* shown;
    std::string name;
};

class HostHolder : public OwningCounted<IObjectHolder> {
public:
    HostHolder(IObject* held);
    ~HostHolder() override
    {
        forget(this);
        if (window)
            window->release();
        if (held)
            held->release();
    }
    void refresh() override;
    IObject* object() override { return held; }
    void setCommand(unsigned int command, unsigned int flag) override;
    void addRequestField(unsigned int key, unsigned int value) override;
    void start(unsigned int mode) override;
    // The producer is made at the first call and copies the path at that moment.
    // createObjectHolder sets the path after the constructor has run, so it could not be made
    // there. A holder without an object has no producer and answers null.
    IWindowProducer* producer() override
    {
        if (!window && held) {
            window = new HolderProducer(held, what);
            window->acquire();
        }
        return window;
    }

    // There is one entry even when nothing is held; backReferences skips the null.
    std::vector<IObject*> owned() override { return std::vector<IObject*>(1, held); }
    std::string ownerName() override { return what; }

    std::string what;
    IObject* held;
    IWindowProducer* window = nullptr;
    // How it fetches: 0 is the plain get of its path.
    unsigned int command = 0;
    // Kept as plain pairs, without the type bits, until loadHolder builds the request.
    std::vector<std::pair<unsigned int, unsigned int>> requestFields;
};

class HostManager : public Counted<IServiceManager> {
public:
    void registerService(IService* service) override;
};

// Pointers here are owned only where the field says so or where its filing function acquires:
// services, held, pending and the manager. The others are borrowed, either from held or from
// objects that take themselves off the list when they go.
struct Host {
    std::vector<PluginConstructor> constructors;
    std::vector<std::string> lines;
    HostManager* manager = nullptr;
    bool noManager = false;
    // A bit mask of the create calls that are to answer null: 1 for the object map, 2 for the
    // ordered map, 4 for the holder and 8 for the filtered map. A mask of 5 makes plain maps and
    // holders fail.
    int nullFactories = 0;
    std::vector<IService*> services;
    std::vector<IBase*> held; // maps, holders and providers the host keeps
    std::map<std::string, IObjectProvider*> providers;
    std::map<unsigned int, ObjectFactory> interfaceTypes;
    // Borrowed: the reference is in held, so this has to be cleared when held is emptied.
    HostMap* interfaces = nullptr;
    // Every live map and holder, in creation order, for loading them from
    // the test's device.
    std::vector<HostMap*> liveMaps;
    std::vector<HostHolder*> liveHolders;
    quenlib_older_reply_source replies = nullptr;
    // Registered window states, in registration order (not held).
    std::vector<std::pair<IBase*, IPersistent*>> persistents;
    // Windows openWindow opened, by "<prefix> <name> <id>" (held in `held`).
    std::map<std::string, IBase*> opened;
    // Windows over MDI panes that openWindow opened, by their pane's serial
    // number (the window is not held).
    std::map<std::string, unsigned int> openedPanes;
    // Listeners of requests not answered yet, oldest first (held).
    std::vector<IReplyListener*> pending;

    void line(const std::string& text) { lines.push_back(text); }
    // Adds one reference that release_all drops again. An object kept twice is listed twice and
    // released twice.
    template <class T> T* keep(T* object)
    {
        object->acquire();
        held.push_back(object);
        return object;
    }
    // The table is made when first needed and needs no factory of its own, because loadMap picks
    // one by each record's type number. After release_all has cleared the pointer, the next call
    // makes a new, empty table.
    HostMap* interfaceMap()
    {
        if (!interfaces)
            interfaces = keep(new HostMap("20,0", nullptr));
        return interfaces;
    }
};

// Being built at the first call, the record is ready even for a registration that runs during
// static initialisation.
Host& host()
{
    static Host* h = new Host; // outlives every plug-in's unload
    return *h;
}

HostMap::HostMap(std::string what, ObjectFactory factory) : what(std::move(what)), factory(factory)
{
    host().liveMaps.push_back(this);
}

// The object gets the holder's reference before it is told its owner, as rows do in HostMap::add.
// The path is still empty here.
HostHolder::HostHolder(IObject* object) : held(object)
{
    if (held) {
        held->acquire();
        held->setOwner(this);
    }
    host().liveHolders.push_back(this);
}

// Finding nothing is harmless. That happens when a map the plug-in still holds goes after a reset
// has emptied the lists.
void forget(HostMap* map)
{
    std::vector<HostMap*>& maps = host().liveMaps;
    maps.erase(std::remove(maps.begin(), maps.end(), map), maps.end());
}

void forget(HostHolder* holder)
{
    std::vector<HostHolder*>& holders = host().liveHolders;
    holders.erase(std::remove(holders.begin(), holders.end(), holder), holders.end());
}

// The registration is recorded but the factory is not kept; rows are built by the map's own
// factory.
void HostRegistry::registerType(unsigned int type, const char* name, ObjectFactory factory, bool flag)
{
    host().line("view-type " + std::to_string(type) + " " + quoted(name) + (factory ? "" : " no-factory") +
                " flag=" + std::to_string(flag));
}

void HostMap::setFlag(unsigned int value) { host().line("map-flag " + what + " " + std::to_string(value)); }

void HostMap::setPolling(unsigned int periodMs, unsigned int mode)
{
    host().line("map-polling " + what + " " + std::to_string(periodMs) + " " + std::to_string(mode));
}

void recordLine(const std::string& line) { host().line(line); }

// A refresh leaves a line and changes nothing else. Rows and held objects are filled when the test
// calls quenlib_older_test_load.
void HostHolder::refresh() { host().line("holder-refresh " + what); }

void HostMap::refresh() { host().line("map-refresh " + what); }

// The names of a map's rows by id, as the map holds them when asked.
class MapEnum : public Counted<IEnum> {
public:
    // The enum holds its map, so it stays usable after the plug-in has let go of the map itself.
    explicit MapEnum(IObjectMap* map) : map(map) { map->acquire(); }
    ~MapEnum() override { map->release(); }
    void getValues(vector<unsigned int>& values) override
    {
        values.clear();
        for (unsigned int i = 0; i < map->count(); ++i)
            values.push_back(map->objectAt(i)->getID());
    }
    // When no row has the id, name is left as it was, so the caller has to look at the result.
    // getDescription starts from an empty text for that reason.
    bool getName(unsigned int value, string& name) override
    {
        IObject* row = map->objectById(value);
        if (row)
            name = row->toString();
        return row != nullptr;
    }
    string getDescription(unsigned int value) override
    {
        string name;
        getName(value, name);
        return name;
    }
    // Listeners are not kept, so they hear nothing from this enum when rows come or go; a caller
    // sees changes by asking again.
    void addListener(IEnumListener*) override {}
    void removeListener(IEnumListener*) override {}

private:
    IObjectMap* map;
};

IEnum* HostMap::objectEnum() { return new MapEnum(this); }

void HostMap::addRequestField(unsigned int key, unsigned int value)
{
    // The key is passed without its type, which is added here. The field then goes out with each
    // page that loadMap asks for.
    requestFields.setU32(nv::TYPE_U32 | key, value);
    host().line("map-request " + what + " " + hexText(key) + "=" + std::to_string(value));
}

void HostMap::clear()
{
    host().line("map-clear " + what);
    std::vector<IObject*> dropped;
    // The rows are swapped out first, so the map is already empty when a row's destructor or owner
    // change calls back into it.
    dropped.swap(rows);
    // Each row gives up its reference to the map in the loop, and those may be the last ones. This
    // reference keeps the map alive until the loop is done.
    acquire(); // the rows let go of their owner
    for (IObject* row : dropped) {
        // The owner is cleared before the release because a row that someone else still holds
        // lives on and must not point back to this map.
        row->setOwner(nullptr);
        row->release();
    }
    release();
}

void HostHolder::setCommand(unsigned int command, unsigned int flag)
{
    this->command = command;
    host().line("holder-command " + what + " " + hexText(command) + " " + std::to_string(flag));
}

void HostHolder::addRequestField(unsigned int key, unsigned int value)
{
    requestFields.push_back(std::make_pair(key, value));
    host().line("holder-request " + what + " " + hexText(key) + "=" + std::to_string(value));
}

void HostHolder::start(unsigned int mode) { host().line("holder-start " + what + " " + std::to_string(mode)); }

// A null service is ignored without a line. The reference taken here is dropped by release_all,
// and quenlib_older_test_start starts the services in the order they are filed here.
void HostManager::registerService(IService* service)
{
    if (!service)
        return;
    service->acquire();
    host().services.push_back(service);
    host().line("service " + quoted(service->getPrefix()) + " " + quoted(service->getName()));
}

// What a consumer got, as the test API reports it.
class RecordingConsumer : public Counted<IObjectConsumer> {
public:
    void consume(IBase* object) override
    {
        if (!object) {
            got = "none";
            return;
        }
        // The object is asked whether it is a producer; whatever does not answer is treated as an
        // IObject, so a provider may pass only those two kinds.
        void* producer = object->cast(PRODUCER_CAST);
        if (producer) {
            IWindowProducer* p = static_cast<IWindowProducer*>(producer);
            got =
                "producer " + std::string(p->getPrefix()) + " " + p->getName() + " " + std::to_string(p->getObjectId());
        } else {
            got = "object " + nameOf(static_cast<IObject*>(object));
        }
    }
    // Three outcomes stay apart: "nothing" when the consumer was not called, "none" when it was
    // given null, and otherwise a description of the object.
    std::string got = "nothing";
};

const unsigned int CMD_GETALL = 0xfe0004;
const unsigned int CMD_ADDOBJ = 0xfe0005;
const unsigned int CMD_GET = 0xfe000d;

// The reverse of pathText: "20,0" gives 20 and 0, and an empty text gives an empty path. A piece
// without digits reads as 0, so a view's name is not a usable path.
std::vector<unsigned int> pathNumbers(const std::string& text)
{
    std::vector<unsigned int> path;
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        path.push_back(static_cast<unsigned int>(strtoul(text.substr(at, comma - at).c_str(), nullptr, 10)));
        at = comma + 1;
    }
    return path;
}

// One request to the test's device and its reply; false without an answer.
bool ask(const std::string& path, unsigned int command, const nv::message& fields, nv::message& reply)
{
    quenlib_older_reply_source source = host().replies;
    if (!source)
        return false;
    // The address, command and reply request go into a copy, so the caller's fields can be used
    // again for the next page.
    nv::message request = fields;
    vector<unsigned int> to;
    for (unsigned int n : pathNumbers(path))
        to.push_back(n);
    request.setU32Array(nv::TYPE_U32_ARRAY | nv::SYS_TO, to);
    request.setU32(nv::TYPE_U32 | nv::SYS_CMD, command);
    request.setBool(nv::TYPE_BOOL | nv::SYS_REPLYEXP, true);
    byte_vector bytes;
    request.flatten(bytes);
    std::vector<unsigned char> answer(1 << 16);
    unsigned int length = source(&bytes[0], bytes.size(), &answer[0], static_cast<unsigned int>(answer.size()));
    // The source returns the length the reply needs, even when the buffer is too small. For a
    // reply of 70000 bytes the 65536 byte buffer does not do, so it is enlarged and the same
    // request is made a second time. If the second reply is longer still, or the length is 0,
    // there is no answer.
    if (length > answer.size()) {
        answer.resize(length);
        length = source(&bytes[0], bytes.size(), &answer[0], static_cast<unsigned int>(answer.size()));
    }
    if (length == 0 || length > answer.size())
        return false;
    reply = nv::message();
    reply.unflatten(&answer[0], length);
    return true;
}

// The map's rows from the device, every page of them, each built by the
// map's factory (the interface table's by the factory of its type number)
// and filled through its own packer. Answers how many rows came.
int loadMap(HostMap& map)
{
    Host& h = host();
    int loaded = 0;
    // A copy, because the paging field is added to it below and must not stay among the map's own
    // request fields.
    nv::message fields = map.requestFields;
    // The limit ends the loop for a device that gives a next id without end. A page without an
    // answer also ends it, and the rows read so far are kept. Rows are added behind those the map
    // already has, as nothing here clears it.
    for (int page = 0; page < 1000; ++page) {
        nv::message reply;
        if (!ask(map.what, CMD_GETALL, fields, reply))
            break;
        vector<byte_vector> objects = reply.getMessageArray(nv::TYPE_MESSAGE_ARRAY | nv::STD_OBJS);
        for (unsigned int i = 0; i < objects.size(); ++i) {
            nv::message record(objects[i]);
            ObjectFactory factory = map.factory;
            // Rows of the interface table differ in class, so the factory is looked up by the type
            // number in field 2 of the record. A record whose type is not registered is skipped
            // and not counted.
            if (&map == h.interfaces) {
                auto type = h.interfaceTypes.find(record.getU32(nv::TYPE_U32 | 2, 0));
                factory = type == h.interfaceTypes.end() ? nullptr : type->second;
            }
            IObject* row = factory ? factory(record) : nullptr;
            if (!row)
                continue;
            // The new row has no reference yet, so one taken and dropped while unpacking would
            // destroy it. This one is held until map.add has taken its own.
            row->acquire();
            if (IPacker* packer = row->getPacker())
                packer->unpack(record, row);
            // The id is set after unpacking so that nothing the packer writes replaces it. A
            // record without an id gets 0xFFFFFFFF, the value that new, unsaved objects carry as
            // well.
            row->setID(record.getU32(nv::TYPE_U32 | nv::STD_ID, 0xFFFFFFFFu));
            map.add(row);
            row->release();
            ++loaded;
        }
        const unsigned int* next = reply.u32Ref(nv::TYPE_U32 | nv::STD_GETALLID);
        if (!next)
            break;
        // The pointer from u32Ref refers to the reply, which ends with this pass, so the value is
        // copied into the fields now.
        fields.setU32(nv::TYPE_U32 | nv::STD_GETALLID, *next);
    }
    return loaded;
}

// The holder's object from the device: its own command and request
// fields, or the plain get of its path.
int loadHolder(HostHolder& holder)
{
    // The result is 1 for an object that was answered for, even if it has no packer, and 0 for an
    // empty holder, no answer or an error reply. In those cases the object keeps its earlier
    // values.
    if (!holder.held)
        return 0;
    nv::message fields;
    for (const auto& f : holder.requestFields)
        fields.setU32(nv::TYPE_U32 | f.first, f.second);
    nv::message reply;
    if (!ask(holder.what, holder.command ? holder.command : CMD_GET, fields, reply) ||
        reply.hasU32(nv::TYPE_U32 | nv::SYS_ERRNO))
        return 0;
    if (IPacker* packer = holder.held->getPacker())
        packer->unpack(reply, holder.held);
    return 1;
}

std::string commandText(unsigned int command)
{
    char text[16];
    // Commands above 0xffff are written in hex and smaller ones in decimal: 0xfe0004 stays
    // "0xfe0004", while 12 becomes "12".
    snprintf(text, sizeof text, command > 0xffff ? "0x%x" : "%u", command);
    return text;
}

} // namespace

// The row goes to the test's device as the device's add command with the
// row's read-write fields; the map reads its rows again afterwards.
void HostMap::addObject(IObject* object, unsigned int flag)
{
    if (!object)
        return;
    // Holding the object over the call means that one passed without a reference is destroyed by
    // the release at the end, while one the caller holds is left as it was.
    object->acquire();
    nv::message fields, reply;
    if (IPacker* packer = object->getPacker())
        packer->pack(object, fields);
    // An error number in the reply counts as a refusal, just as no answer does. The object itself
    // is not put among the map's rows in either case.
    bool answered = ask(what, CMD_ADDOBJ, fields, reply) && !reply.hasU32(nv::TYPE_U32 | nv::SYS_ERRNO);
    host().line("map-add " + what + " " + nameOf(object) + " flag=" + std::to_string(flag) +
                (answered ? " id=" + std::to_string(reply.getU32(nv::TYPE_U32 | nv::STD_ID, 0)) : " refused"));
    object->release();
}

void sendCommand(unsigned int command, const unsigned int* path, const nv::message& record)
{
    const unsigned int* id = record.u32Ref(nv::TYPE_U32 | nv::STD_ID);
    // The line is written before the device is asked, so the recording keeps the order of the
    // calls even if the reply source records something too. The id is shown only when the record
    // has one.
    host().line("command " + commandText(command) + " " + pathText(path) +
                (id ? " id=" + std::to_string(*id) : std::string()) + " fields=" + std::to_string(record.fieldCount()));
    nv::message reply;
    std::string to = pathText(path);
    // The reply is dropped: a plain command has no listener that could be told.
    ask(to, command, record, reply);
}

void sendRequest(unsigned int command, const unsigned int* path, const nv::message& record, IReplyListener* listener)
{
    const unsigned int* id = record.u32Ref(nv::TYPE_U32 | nv::STD_ID);
    host().line("request " + commandText(command) + " " + pathText(path) +
                (id ? " id=" + std::to_string(*id) : std::string()) + " fields=" + std::to_string(record.fieldCount()));
    // Unlike sendCommand, this does not ask the device. The listener waits, with a reference,
    // until quenlib_older_test_answer or cancelRequests takes it off; without a listener the line
    // is the only trace.
    if (listener)
        host().pending.push_back(static_cast<IReplyListener*>(listener->acquire()));
}

void cancelRequests(IReplyListener* listener)
{
    std::vector<IReplyListener*>& pending = host().pending;
    // One listener may wait for several requests and loses them together, while the others keep
    // their order: with A, B, A waiting, cancelling A records "cancel 2" and leaves B.
    auto kept = std::stable_partition(pending.begin(), pending.end(), [&](IReplyListener* l) { return l != listener; });
    std::vector<IReplyListener*> dropped(kept, pending.end());
    pending.erase(kept, pending.end());
    host().line("cancel " + std::to_string(dropped.size()));
    // The releases come after the list has been put in order, because a listener that ends here
    // may call back into these functions.
    for (IReplyListener* l : dropped)
        l->release();
}

bool isErrorReply(const nv::message& reply) { return reply.hasU32(nv::TYPE_U32 | nv::SYS_ERRNO); }

void showErrorBox(const char* title, const nv::message& reply)
{
    host().line("error-box " + quoted(title) +
                " errno=" + std::to_string(reply.getU32(nv::TYPE_U32 | nv::SYS_ERRNO, 0)));
}

void recordHostLine(const std::string& line) { host().line(line); }

// Asking for the enum creates the interface table if there is none yet, so it also works before
// rows are loaded.
IEnum* createInterfaceEnum() { return host().interfaceMap()->objectEnum(); }

string getUnusedInterfaceName(const char* base) { return host().interfaceMap()->unusedName(base); }

IEnum* createCertificateEnum()
{
    static const MapEntry NO_CERTIFICATES[] = {{0, nullptr}}; // the test's device has none
    return createEnum(NO_CERTIFICATES);
}

// The constructor is filed and not run; quenlib_older_test_construct runs it when the test is
// ready.
void registerCtor(PluginConstructor constructor)
{
    if (constructor)
        host().constructors.push_back(constructor);
}

IServiceManager* getServiceManager()
{
    Host& h = host();
    // This is checked before an existing manager is looked at, so a test can withhold the manager
    // even after it was handed out. The pointer is returned without a reference for the caller.
    if (h.noManager)
        return nullptr;
    if (!h.manager) {
        h.manager = new HostManager;
        h.manager->acquire(); // the host's own reference
    }
    return h.manager;
}

// These answer the same whatever they are given and do not touch the object, so a null argument
// does no harm here.
void* castService(IService*, unsigned int) { return nullptr; }
void* castObject(IObject*, unsigned int) { return nullptr; }
unsigned int getType(IObject*) { return 0; }
unsigned int getSubtype(IObject*) { return 0; }
Color getColor(IObject*) { return Color{0}; }
// A system colour is its index with the top bit set, apart from any RGB.
void initSysColor(Color& color, int index) { color.rgb = 0x80000000u | static_cast<unsigned int>(index); }

IFlag* createFlag(char letter, const char* text, Color, int)
{
    // A zero letter is spelled out, as the character itself would put a zero byte into the
    // recorded line. The colour and the last number are not recorded.
    std::string l = letter ? std::string(1, letter) : std::string("NUL");
    host().line("flag " + l + " " + quoted(text));
    return new HostFlag(letter, text);
}

IIcon* loadIcon(void*, int number)
{
    host().line("icon " + std::to_string(number));
    return new HostIcon(number);
}

IObjectMap* createObjectMap(ObjectFactory factory, const unsigned int* path, bool flag)
{
    Host& h = host();
    h.line("map " + pathText(path) + (factory ? "" : " no-factory") + " flag=" + std::to_string(flag) +
           ((h.nullFactories & 1) ? " -> null" : ""));
    // The map is not held by the host, so it lives as long as the plug-in keeps it, although the
    // live list knows it from the constructor on. When null is asked for, the call is still
    // recorded, with "-> null" at the end.
    return (h.nullFactories & 1) ? nullptr : new HostMap(pathText(path), factory);
}

IObjectMap* createOrderedObjectMap(ObjectFactory factory, const unsigned int* path, bool flag, bool ordered)
{
    Host& h = host();
    h.line("ordered-map " + pathText(path) + (factory ? "" : " no-factory") + " flag=" + std::to_string(flag) +
           " ordered=" + std::to_string(ordered) + ((h.nullFactories & 2) ? " -> null" : ""));
    return (h.nullFactories & 2) ? nullptr : new HostMap(pathText(path), factory);
}

IObjectHolder* createObjectHolder(IObject* object, const unsigned int* path)
{
    Host& h = host();
    h.line("holder " + pathText(path) + " " + nameOf(object) + ((h.nullFactories & 4) ? " -> null" : ""));
    if (h.nullFactories & 4) {
        if (object) {
            // Taking and dropping a reference destroys an object that was made just for this call,
            // and leaves one that is held elsewhere alone.
            object->acquire();
            object->release(); // the host drops what it was given
        }
        return nullptr;
    }
    HostHolder* holder = new HostHolder(object);
    holder->what = pathText(path);
    return holder;
}

IObjectMap* getInterfaceMap() { return host().interfaceMap(); }

IObjectMap* createCombinedMap(IObjectMap* first, IObjectMap* second)
{
    // Every IObjectMap the plug-in holds is one of the host's own maps.
    HostMap* a = static_cast<HostMap*>(first);
    HostMap* b = static_cast<HostMap*>(second);
    std::string shown = (a ? a->what : "null") + " " + (b ? b->what : "null");
    if (!a || !b) {
        host().line("combined-map " + shown + " -> null");
        return nullptr;
    }
    HostMap* map = new HostMap("combined", nullptr);
    // The combined map holds both sources until its destructor, so the plug-in may let go of them
    // right away.
    a->acquire();
    b->acquire();
    map->source = a;
    map->second = b;
    host().line("combined-map " + shown);
    return map;
}

IObjectMap* createFilteredMap(IObjectMap* source, ObjectFilter filter, ObjectFactory factory, unsigned int field)
{
    Host& h = host();
    char fieldText[16];
    snprintf(fieldText, sizeof fieldText, "0x%x", field);
    std::string sourceName = source == h.interfaces ? "interfaces" : source ? "other" : "null";
    std::string holds;
    // A function pointer says nothing in a recording, so the filter is described by the types it
    // accepts: one that takes 6 and 24 gives holds{6,24}. The probe lives on the stack for one
    // pass, so a filter must not keep it or take ownership of it.
    for (unsigned int type = 0; filter && type < 64; ++type) {
        // The filter is probed with an object of each type number below 64.
        struct Probe : Counted<IObject> {
            unsigned int type;
            IBase* createWindow(IBase*) override { return nullptr; }
            IBase* secondWindow() override { return nullptr; }
            unsigned int getType() override { return type; }
            unsigned int getSubtype() override { return 0; }
            unsigned int getID() override { return 0; }
            IObjectOwner* getOwner() override { return nullptr; }
            void setOwner(IObjectOwner*) override {}
            void setID(unsigned int) override {}
            bool canClone() override { return false; }
            bool canRemove() override { return false; }
            IPacker* getPacker() override { return nullptr; }
            string toString() override { return string("probe"); }
            string getName() override { return string("probe"); }
            void getFlags(vector<IFlag*>&) override {}
            IIcon* getIcon() override { return nullptr; }
            Color getColor() override { return Color{0}; }
            unsigned int getParentId() override { return 0xFFFFFFFFu; }
        } probe;
        probe.type = type;
        if (filter(&probe))
            holds += (holds.empty() ? "" : ",") + std::to_string(type);
    }
    h.line("filtered-map " + sourceName + " holds{" + holds + "}" + (factory ? "" : " no-factory") +
           " field=" + fieldText + ((h.nullFactories & 8) ? " -> null" : ""));
    if (h.nullFactories & 8)
        return nullptr;
    HostMap* view = new HostMap("filtered", factory);
    if (source == h.interfaces) {
        view->source = h.interfaces;
        view->source->acquire();
        view->filter = filter;
    }
    return view;
}

void registerInterfaceType(unsigned int type, const char* name, ObjectFactory factory, bool flag)
{
    Host& h = host();
    h.line("type " + std::to_string(type) + " " + quoted(name) + (factory ? "" : " no-factory") +
           " flag=" + std::to_string(flag));
    // A registration without a factory is recorded but leaves an earlier factory in place; a later
    // one with a factory replaces it.
    if (factory)
        h.interfaceTypes[type] = factory;
}

void addToLauncher(IWindowProducer* producer, const char* label, int order)
{
    // The producer is read for the line and not kept, so the launcher entry adds no reference.
    std::string who = producer ? quoted(producer->getPrefix()) + " " + quoted(producer->getName()) : "null";
    host().line("launcher " + who + " " + quoted(label) + " " + std::to_string(order));
}

void registerProvider(const char* prefix, IObjectProvider* provider)
{
    Host& h = host();
    h.line("provider " + quoted(prefix));
    if (!prefix || !provider)
        return;
    // A second provider under the same prefix takes over the lookups, while the first stays held
    // until release_all.
    h.keep(provider);
    h.providers[prefix] = provider;
}

void lookupObject(const byte_vector& packedPath, const string& text, unsigned int id, IObjectConsumer* consumer)
{
    Host& h = host();
    std::string path;
    // Path numbers are two bytes each, low byte first: 0x14 0x00 0x00 0x00 gives "20,0". An odd
    // last byte is ignored.
    for (unsigned int i = 0; i + 1 < packedPath.size(); i += 2)
        path += (path.empty() ? "" : ",") + std::to_string(packedPath[i] | (packedPath[i + 1] << 8));
    h.line("lookup " + path + " " + quoted(text.c_str()) + " " + std::to_string(id));
    if (!consumer)
        return;
    // The consumer is held over the call, so one that was passed without a reference lives until
    // it has been told and then goes.
    consumer->acquire();
    IObject* found = nullptr;
    // The interface table is the one path that can find something. For another path or an unknown
    // id the consumer is still called, with null, so the plug-in does not wait for an answer.
    if (path == "20,0" && h.interfaces)
        for (IObject* row : h.interfaces->rows)
            if (row->getID() == id)
                found = row;
    consumer->consume(found);
    consumer->release();
}

namespace {

// A settings message as the host stores it: byte strings under text keys,
// in the order they were first set. A record's length is 16 bits and its
// key's 8 bits, so a key or value that cannot be stored is refused.
class HostSettings : public ISettings {
public:
    bool get(const char* key, byte_vector& value) override
    {
        // Cleared before the search, so after a false result the caller has an empty value and not
        // an old one.
        value.clear();
        for (const auto& e : entries)
            if (key && e.first == key) {
                for (unsigned char b : e.second)
                    value.push_back(b);
                return true;
            }
        return false;
    }
    void set(const char* key, const byte_vector& value) override
    {
        // The extra 1 is the byte for the key's length: with a key of 10 characters the value may
        // have up to 65524 bytes. A refusal is recorded and leaves the earlier value of that key
        // in place.
        if (!key || strlen(key) > 0xFF || strlen(key) + value.size() + 1 > 0xFFFF) {
            host().line("settings-set refused");
            return;
        }
        std::vector<unsigned char> bytes(value.begin(), value.end());
        for (auto& e : entries)
            if (e.first == key) {
                // Replaced where it stands, so the order of the saved text does not depend on how
                // often a key was set.
                e.second = bytes;
                return;
            }
        entries.push_back(std::make_pair(std::string(key), bytes));
    }

    // "key=hex hex ...", one line per key.
    std::string text() const
    {
        std::string t;
        for (const auto& e : entries) {
            t += e.first + "=";
            for (size_t i = 0; i < e.second.size(); ++i) {
                char hex[4];
                // The space goes before each byte but the first, so a line has none at its end;
                // read() relies on this spacing.
                snprintf(hex, sizeof hex, i ? " %02x" : "%02x", e.second[i]);
                t += hex;
            }
            t += "\n";
        }
        return t;
    }
    // The same text back; false when a line is not of that form.
    bool read(const char* text)
    {
        std::string all(text ? text : "");
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos)
                end = all.size();
            std::string line = all.substr(at, end - at);
            at = end + 1;
            // The first equals sign ends the key. An empty line has none and is refused, but the
            // last line may lack its line break.
            size_t eq = line.find('=');
            if (eq == std::string::npos)
                return false;
            byte_vector value;
            // Each step covers two digits and the separator after them: in "a=01 ff" the digits
            // are read at positions 2 and 5. "a=" gives an empty value, and "a=01 f" is refused
            // because its last piece has one digit.
            for (size_t i = eq + 1; i < line.size(); i += 3) {
                char* stop = nullptr;
                std::string digits = line.substr(i, 2);
                unsigned long b = strtoul(digits.c_str(), &stop, 16);
                if (digits.size() != 2 || *stop || b > 0xFF)
                    return false;
                value.push_back(static_cast<unsigned char>(b));
            }
            set(line.substr(0, eq).c_str(), value);
        }
        return true;
    }

private:
    std::vector<std::pair<std::string, std::vector<unsigned char>>> entries;
};

} // namespace

void registerPersistent(IBase* pane, IPersistent* state)
{
    Host& h = host();
    if (!pane || !state) {
        h.line("persistent refused");
        return;
    }
    // Neither pointer is held, so the plug-in has to unregister before the pane or its state goes.
    // The number recorded is the position counted from 1, the one the persist test functions take.
    h.persistents.push_back(std::make_pair(pane, state));
    h.line("persistent " + std::to_string(h.persistents.size()));
}

void unregisterPersistent(IBase* pane, IPersistent* state)
{
    Host& h = host();
    for (auto it = h.persistents.begin(); it != h.persistents.end(); ++it)
        if (it->first == pane && it->second == state) {
            // The number is the position at the time of removal, and later entries move down by
            // one: after removing 2 of 3, the former third is addressed as 2.
            h.line("persistent-removed " + std::to_string(it - h.persistents.begin() + 1));
            h.persistents.erase(it);
            return;
        }
    h.line("persistent-removed none");
}

void openWindow(IWindowProducer* producer, void* cookie)
{
    Host& h = host();
    if (!producer) {
        h.line("open-window none");
        return;
    }
    std::string key =
        std::string(producer->getPrefix()) + " " + producer->getName() + " " + std::to_string(producer->getObjectId());
    std::string opening = "open-window " + key + (cookie ? " cookie" : "");
    // A form or plain window counts as open as long as it is in opened, but a pane only while the
    // frame still shows it. Once a pane is closed, its key leads to a new window and its serial
    // number is replaced.
    if (h.opened.count(key) || (h.openedPanes.count(key) && paneShown(h.openedPanes[key]))) {
        // A form brought to the front is the one the test's form calls reach.
        if (h.opened.count(key))
            showObjectWindow(h.opened[key]);
        h.line(opening + " -> front");
        return;
    }
    IBase* window = producer->createWindow(nullptr);
    if (!window) {
        h.line(opening + " -> none");
        return;
    }
    // The kinds are tried in turn: table, form, pane, and any other window last. A table is not
    // noted under its key, so opening it again makes a new window and does not record "front".
    if (showTableWindow(window)) {
        h.line(opening + " -> table");
        return;
    }
    if (showObjectWindow(window)) {
        h.opened[key] = h.keep(window);
        h.line(opening + " -> form");
        return;
    }
    // A window over an MDI pane holds itself while the frame shows the pane.
    if (IPaneWindow* shown = paneWindow(window)) {
        // The serial number is kept and not a pointer, because the window is not held and may be
        // gone when the key is looked up again.
        h.openedPanes[key] = paneSerial(shown);
        h.line(opening + " -> pane");
        return;
    }
    h.opened[key] = h.keep(window);
    h.line(opening + " -> window");
}

// Low byte first, and the upper 16 bits of a value are dropped: 258 becomes 0x02 0x01.
byte_vector packArray16(const vector<unsigned int>& values)
{
    byte_vector out;
    for (unsigned int i = 0; i < values.size(); ++i) {
        out.push_back(static_cast<unsigned char>(values[i]));
        out.push_back(static_cast<unsigned char>(values[i] >> 8));
    }
    return out;
}

namespace {

// An event without content: what it was made from is in the recorded line.
class EnumEvent : public Counted<IBase> {};

} // namespace

IBase* createEnumEvent(unsigned int kind, unsigned int value, bool flag)
{
    host().line("enum-event " + std::to_string(kind) + " " + hexText(value) + " " + std::to_string(flag));
    return new EnumEvent;
}

// One byte per value, keeping the low 8 bits, so 300 would become 44.
byte_vector packArray8(const vector<unsigned int>& values)
{
    byte_vector out;
    for (unsigned int i = 0; i < values.size(); ++i)
        out.push_back(static_cast<unsigned char>(values[i]));
    return out;
}

bool unpackArray16(const byte_vector& packed, vector<unsigned int>& values)
{
    // The values are cleared even when the bytes are refused. Empty input counts as a failure, so
    // an empty list packed by packArray16 does not read back as true.
    values.clear();
    if (packed.size() == 0 || packed.size() % 2 != 0)
        return false;
    for (unsigned int i = 0; i + 1 < packed.size(); i += 2)
        values.push_back(packed[i] | (static_cast<unsigned int>(packed[i + 1]) << 8));
    return true;
}

bool unpackArray8(const byte_vector& packed, vector<unsigned int>& values)
{
    values.clear();
    if (packed.size() == 0)
        return false;
    for (unsigned int i = 0; i < packed.size(); ++i)
        values.push_back(packed[i]);
    return true;
}

string macAddress2string(const byte_vector& address)
{
    // An address that is not six bytes long gives an empty text, so the station calls below record
    // it as a pair of quotes.
    if (address.size() != 6)
        return string();
    // Six pairs of digits, five colons and the ending zero make exactly 18.
    char text[18];
    snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2], address[3],
             address[4], address[5]);
    return string(text);
}

// The station calls are recorded with the address as the field holds it
// and the MAC address as text: the host, not the plug-in, owns their form.
void ipPing(unsigned int address) { host().line("ip-ping " + hexText(address)); }

void macPing(const byte_vector& address)
{
    string mac = macAddress2string(address);
    host().line("mac-ping " + quoted(mac.c_str()));
}

void openTelnetWindow(unsigned int address) { host().line("telnet " + hexText(address)); }

void openMACTelnetWindow(const byte_vector& address)
{
    string mac = macAddress2string(address);
    host().line("mac-telnet " + quoted(mac.c_str()));
}

void openLanternWindow(unsigned int interface, unsigned int address)
{
    host().line("lantern " + std::to_string(interface) + " " + hexText(address));
}

WAVOR2_END

#if !defined(ZV_PLUGIN_DLL)
using namespace plugin_older;
#endif

namespace {

unsigned int copyOut(const std::string& text, char* out, unsigned int capacity)
{
    // Without this check a capacity of 0 would wrap round in capacity - 1. A text of 10 characters
    // in a buffer of 4 is cut to 3 and the ending zero, and the result is still 10, so the caller
    // can tell and ask again with 11.
    if (out && capacity) {
        size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
        memcpy(out, text.data(), n);
        out[n] = 0;
    }
    return static_cast<unsigned int>(text.size());
}

} // namespace

extern "C" {

int quenlib_older_test_construct(void)
{
    // Copied because a constructor may register something that makes the vector grow while it is
    // being walked. Nothing marks them as run, so a second call runs them again.
    std::vector<PluginConstructor> all = host().constructors;
    for (PluginConstructor c : all)
        c();
    return static_cast<int>(all.size());
}

int quenlib_older_test_constructors(void) { return static_cast<int>(host().constructors.size()); }

int quenlib_older_test_manager_refs(void) { return host().manager ? host().manager->getRefcnt() : 0; }

void quenlib_older_test_set_no_manager(int none) { host().noManager = none != 0; }

void quenlib_older_test_set_null_factories(int mask) { host().nullFactories = mask; }

int quenlib_older_test_start(void)
{
    // A copy for the same reason as the constructors: a service that registers another while
    // starting does not disturb the loop, and the new one is not started by this call.
    std::vector<IService*> all = host().services;
    for (IService* s : all)
        s->start();
    return static_cast<int>(all.size());
}

unsigned int quenlib_older_test_dump(char* out, unsigned int capacity)
{
    std::string text;
    for (const std::string& l : host().lines)
        text += l + "\n";
    return copyOut(text, out, capacity);
}

int quenlib_older_test_live_flags(void) { return liveFlags; }

int quenlib_older_test_live_icons(void) { return liveIcons; }

unsigned int quenlib_older_test_provide(const char* prefix, const char* name, unsigned int id, char* out,
                                        unsigned int capacity)
{
    Host& h = host();
    auto found = h.providers.find(prefix ? prefix : "");
    if (found == h.providers.end())
        return copyOut("no provider", out, capacity);
    RecordingConsumer* consumer = new RecordingConsumer;
    consumer->acquire();
    found->second->provide(name, id, consumer);
    // The text is copied out before the release, which destroys the consumer unless the provider
    // kept a reference.
    std::string got = consumer->got;
    consumer->release();
    return copyOut(got, out, capacity);
}

int quenlib_older_test_add_interface(unsigned int type, unsigned int id, const unsigned char* record,
                                     unsigned int length)
{
    Host& h = host();
    auto factory = h.interfaceTypes.find(type);
    if (factory == h.interfaceTypes.end())
        return 0;
    nv::message m;
    m.unflatten(record, length);
    // The factory sees the whole record, but the packer is not run here as it is in loadMap: the
    // row has what its factory reads and the id given.
    IObject* object = factory->second(m);
    if (!object)
        return 0;
    object->setID(id);
    h.interfaceMap()->add(object);
    return 1;
}

void quenlib_older_test_set_reply_source(quenlib_older_reply_source source) { host().replies = source; }

int quenlib_older_test_load(void)
{
    Host& h = host();
    // Makes sure the interface table exists, so that it is among the live maps copied below and is
    // loaded too.
    h.interfaceMap();
    int loaded = 0;
    std::vector<HostMap*> maps = h.liveMaps;
    // Views show rows of their sources and have no device path, so they are left out.
    for (HostMap* map : maps)
        if (map->what != "filtered" && map->what != "combined")
            loaded += loadMap(*map);
    std::vector<HostHolder*> holders = h.liveHolders;
    for (HostHolder* holder : holders)
        loaded += loadHolder(*holder);
    return loaded;
}

unsigned int quenlib_older_test_row(const char* path, unsigned int index, unsigned char* out, unsigned int capacity)
{
    Host& h = host();
    IObject* object = nullptr;
    // Maps are tried in creation order until one with that path has a row at the index; the
    // holders follow only if none did.
    for (HostMap* map : h.liveMaps)
        if (!object && path && map->what == path && map->what != "filtered" && map->what != "combined")
            object = map->objectAt(index);
    for (HostHolder* holder : h.liveHolders)
        if (!object && path && holder->what == path && index == QUENLIB_OLDER_HOLDER_ROW)
            object = holder->held;
    IPacker* packer = object ? object->getPacker() : nullptr;
    if (!packer)
        return 0;
    nv::message record;
    packEveryField(packer, object, record);
    // 0 and 0xFFFFFFFF stand for no id here, so the record goes out without the field.
    if (object->getID() != 0xFFFFFFFFu && object->getID() != 0)
        record.setU32(nv::TYPE_U32 | nv::STD_ID, object->getID());
    byte_vector bytes;
    record.flatten(bytes);
    // A record is copied whole or not at all, unlike the texts from copyOut. The size is returned
    // either way, so a caller can ask first and bring a large enough buffer.
    if (out && capacity >= bytes.size())
        memcpy(out, &bytes[0], bytes.size());
    return bytes.size();
}

int quenlib_older_test_open_service(const char* name)
{
    for (IService* s : host().services) {
        if (!name || strcmp(s->getName(), name) != 0)
            continue;
        IBase* window = s->createWindow(nullptr);
        if (!window)
            return 0;
        // The window comes without a reference. This pair keeps it alive while it is offered and
        // destroys it afterwards if nothing took a reference of its own.
        window->acquire();
        bool shown = showTableWindow(window);
        window->release();
        return shown ? 1 : 0;
    }
    return 0;
}

int quenlib_older_test_open_object(const char* path, unsigned int index)
{
    IObject* object = nullptr;
    for (HostMap* map : host().liveMaps)
        if (!object && path && map->what == path) {
            // The new row is built from an empty record and gets the id of an unsaved object. It
            // does not enter the map, so it lives on after this call only if its window keeps it.
            if (index == QUENLIB_OLDER_NEW_ROW) {
                object = map->createObject(nv::message());
                if (object)
                    object->setID(0xFFFFFFFFu);
            } else {
                object = map->objectAt(index);
            }
        }
    for (HostHolder* holder : host().liveHolders)
        if (!object && path && holder->what == path && index == QUENLIB_OLDER_HOLDER_ROW)
            object = holder->held;
    if (!object)
        return 0;
    object->acquire();
    IBase* window = object->createWindow(nullptr);
    int shown = 0;
    if (window) {
        window->acquire();
        shown = showObjectWindow(window) ? 1 : 0;
        window->release();
    }
    object->release();
    return shown;
}

int quenlib_older_test_open_new_interface(unsigned int type)
{
    auto factory = host().interfaceTypes.find(type);
    IObject* object = factory == host().interfaceTypes.end() ? nullptr : factory->second(nv::message());
    if (!object)
        return 0;
    // Held while the window is made and shown, as in quenlib_older_test_open_object; afterwards
    // the object stays only if the window holds it.
    object->acquire();
    object->setID(0xFFFFFFFFu);
    IBase* window = object->createWindow(nullptr);
    int shown = 0;
    if (window) {
        window->acquire();
        shown = showObjectWindow(window) ? 1 : 0;
        window->release();
    }
    object->release();
    return shown;
}

int quenlib_older_test_release_all(void)
{
    Host& h = host();
    int dropped = 0;
    std::vector<IService*> services;
    // The list is emptied before the releases, which run plug-in code that may call back into the
    // host. They go newest first, so what was registered later goes before what it may build on.
    services.swap(h.services);
    for (auto it = services.rbegin(); it != services.rend(); ++it, ++dropped)
        (*it)->release();
    std::vector<IBase*> held;
    held.swap(h.held);
    for (auto it = held.rbegin(); it != held.rend(); ++it, ++dropped)
        (*it)->release();
    // These pointed to objects whose references were in held, so they are cleared along with it.
    // The live lists are not touched, as maps and holders the plug-in still has remove themselves.
    h.providers.clear();
    h.opened.clear();
    h.openedPanes.clear();
    h.interfaces = nullptr;
    return dropped;
}

int quenlib_older_test_persistents(void) { return static_cast<int>(host().persistents.size()); }

unsigned int quenlib_older_test_persist_save(unsigned int index, char* out, unsigned int capacity)
{
    Host& h = host();
    std::string saved;
    // Indexes count from 1, as in the recorded line. One out of range gives an empty text and the
    // result 0.
    if (index >= 1 && index <= h.persistents.size()) {
        HostSettings settings;
        h.persistents[index - 1].second->saveSettings(&settings);
        saved = settings.text();
    }
    if (out && capacity) {
        size_t n = saved.size() < capacity - 1 ? saved.size() : capacity - 1;
        memcpy(out, saved.data(), n);
        out[n] = 0;
    }
    return static_cast<unsigned int>(saved.size());
}

int quenlib_older_test_persist_load(unsigned int index, const char* saved)
{
    Host& h = host();
    HostSettings settings;
    // The whole text is read before the state sees it, so a bad line further down means that
    // nothing is loaded, not half of it.
    if (index < 1 || index > h.persistents.size() || !settings.read(saved))
        return 0;
    h.persistents[index - 1].second->loadSettings(&settings);
    return 1;
}

int quenlib_older_test_answer(unsigned int errorNumber)
{
    std::vector<IReplyListener*>& pending = host().pending;
    if (pending.empty())
        return 0;
    IReplyListener* listener = pending.front();
    // The listener is off the list before it is told, so from onReply it can send its next request
    // or cancel others. The reference that was in the list is dropped after the call.
    pending.erase(pending.begin());
    nv::message reply;
    // An error number of 0 answers with an empty message, which isErrorReply takes as success.
    if (errorNumber)
        reply.setU32(nv::TYPE_U32 | nv::SYS_ERRNO, errorNumber);
    listener->onReply(reply);
    listener->release();
    return 1;
}

int quenlib_older_test_pending(void) { return static_cast<int>(host().pending.size()); }

int quenlib_older_test_object_changed(unsigned int id)
{
    Host& h = host();
    int told = 0;
    // Copies, because a listener may create or release maps and holders while it is told.
    std::vector<HostMap*> maps = h.liveMaps;
    for (HostMap* map : maps)
        told += map->tell(id);
    std::vector<HostHolder*> holders = h.liveHolders;
    for (HostHolder* holder : holders)
        told += holder->tell(id);
    return told;
}

int quenlib_older_test_subscriptions(void)
{
    size_t count = 0;
    for (HostMap* map : host().liveMaps)
        count += map->subscriptions();
    for (HostHolder* holder : host().liveHolders)
        count += holder->subscriptions();
    return static_cast<int>(count);
}

void quenlib_older_test_reset(void)
{
    // The windows and waiting listeners go first, while the services and maps they may use are
    // still there. Then the host's references are dropped, and the manager last.
    closeAllPanes();
    for (IReplyListener* l : host().pending)
        l->release();
    host().pending.clear();
    quenlib_older_test_set_no_panes(0);
    quenlib_older_test_window_close();
    quenlib_older_test_form_close();
    quenlib_older_test_release_all();
    Host& h = host();
    if (h.manager)
        h.manager->release();
    // The contents are replaced and not the object, so the address host() returns stays valid.
    // This also empties the recording, the constructors, the reply source and the switches for
    // null results.
    h = Host();
}

} // extern "C"
