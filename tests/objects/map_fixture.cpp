/*
 * Supplies what the object map tests share: an item type with its packer, messages and table rows
 * to load, and listeners that record what a map reports. SetUp makes an in-process device the
 * looper's proxy, so a map from makeMap and the rows from fill meet at the same path. Rows go
 * straight into the device's table, and the recorders keep plain copies that a test can compare
 * later. TearDown pumps the device, then shuts the map down before the looper is destroyed.
 */
#include "tests/objects/map_fixture.h"

#include "api/connection/message_event.h"

namespace {
// Kept at file level because keepError has no test object to reach. SetUp clears it, so each test
// sees just its own errors.
std::vector<std::string> shownErrors;
void keepError(const string& text) { shownErrors.push_back(std::string(text.data(), text.length())); }
} // namespace

Item::Item() : packer(createPacker())
{
    auto offsetOf = [this](const void* field) {
        return static_cast<uint32_t>(static_cast<unsigned char const*>(field) -
                                     reinterpret_cast<unsigned char const*>(this));
    };
    // One descriptor serves all three fields in turn, so each init needs its destroy before the
    // next init.
    member m;
    init(m, offsetOf(&name), &mbr_type_string);
    packer->add(fldString(m, nv::string_id(ITEM_NAME)), 3);
    destroy(m);
    init(m, offsetOf(&number), mbr_type_generic(4));
    packer->add(fldNumber(m, nv::u32_id(ITEM_NUMBER)), 8);
    destroy(m);
    init(m, offsetOf(&dynamic), mbr_type_generic(1));
    packer->addUnpackOnly(fldBool(m, nv::bool_id(ITEM_DYNAMIC)), FIELD_TAG_DYNAMIC);
    destroy(m);
}

// Ignores the message, so a new item starts empty. The cast to IObject comes first because a void
// pointer may only be cast back to the type it was made from.
void* makeItem(const nv::message&) { return static_cast<IObject*>(new Item()); }

nv::message itemMessage(const char* name, uint32_t number)
{
    nv::message m;
    m.set(nv::string_id(ITEM_NAME), string(name));
    m.set(nv::u32_id(ITEM_NUMBER), number);
    return m;
}

void MapEventRecorder::onEvent(IEvent* event)
{
    // The cast is unchecked, so this listener may be attached only to sources of map events.
    MapEvent* e = static_cast<MapEvent*>(event);
    IAppendedRows* appended = static_cast<IAppendedRows*>(event->cast(IAppendedRows::TYPE_ID));
    std::vector<uint32_t> ids;
    if (appended)
        ids.assign(appended->appendedIndexes().begin(), appended->appendedIndexes().end());
    events.push_back({e->kind(), e->index(), e->more(), appended != nullptr, ids, e->owner()});
}

void ListChanges::onEvent(IEvent* event)
{
    IEnumEvent* e = static_cast<IEnumEvent*>(event);
    if (e->getType() == 4 && e->getValue() == 0xFFFFFFFFu)
        ++count;
}

uint32_t MapEventRecorder::count(uint32_t kind) const
{
    uint32_t n = 0;
    for (const auto& e : events)
        n += e.kind == kind;
    return n;
}

void ResultRecorder::onEvent(IEvent* event) { failed.push_back(static_cast<ObjectResultEvent*>(event)->failed()); }

void MapTest::SetUp()
{
    device = new InProcessDevice();
    getLooper()->setProxy(device);
    recorder = new MapEventRecorder();
    setLoginPolicy(0xFFFFFFFFu);
    shownErrors.clear();
    previousShowError = setShowErrorHook(keepError);
}

void MapTest::TearDown()
{
    device->pump();
    if (map)
        map->shutdown();
    map = nullptr;
    destroyLooper();
    setShowErrorHook(previousShowError);
}

peer::Path MapTest::devicePath()
{
    // The device sees the whole path as the request's SYS_TO.
    return peer::Path(path, path + 2);
}

// Finds the table or makes it on first use. The holder flag counts only when the table is made;
// for an existing one it is ignored.
peer::Table& MapTest::table(bool holder)
{
    if (peer::Table* t = device->tables.find(devicePath()))
        return *t;
    return device->tables.make(devicePath(), holder);
}

void MapTest::fill(uint32_t n)
{
    peer::Table& t = table();
    for (uint32_t i = 0; i < n; ++i) {
        // Names count from 1 and numbers from 0: fill(3) adds item1 to item3 with numbers 0 to 2.
        // A second call starts again at item1, while the ids go on from nextId.
        nv::message m = itemMessage(("item" + std::to_string(i + 1)).c_str(), i);
        m.set(nv::u32_id(STD_ID), t.nextId++);
        t.objects.push_back(m);
    }
}

ObjectMap* MapTest::makeMap(bool addRemove)
{
    map = createObjectMap(makeItem, path, addRemove, 0x80);
    return map;
}

std::vector<std::string> MapTest::errors() { return shownErrors; }
