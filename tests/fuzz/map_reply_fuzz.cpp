// Any message as a page reply, a notification, an add reply or a lookup
// reply of an object map: nothing may crash, and afterwards every held
// object carries the id it is held under and the map as its owner.
#include <stdint.h>
#include <stdlib.h>

#include "api/container/object_map.h"
#include "api/packer/fields.h"
#include "api/packer/packer.h"
#include "foundation/member_access.h"

namespace {

class Item : public IObject {
public:
    Item() : packer(createPacker())
    {
        member m;
        init(m, static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&name) - reinterpret_cast<unsigned char*>(this)),
             &mbr_type_string);
        packer->add(fldString(m, nv::string_id(0x10)), 3);
        destroy(m);
        init(m,
             static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&numbers) - reinterpret_cast<unsigned char*>(this)),
             &mbr_type_Array);
        packer->add(fldArray(m, nv::u32_array_id(0x11)), 4);
        destroy(m);
    }
    IPacker* getPacker() override { return packer; }
    string toString() override { return name; }
    string name;
    vector<uint32_t> numbers;
    Reference<IPacker> packer;
};

void* makeItem(const nv::message&) { return static_cast<IObject*>(new Item()); }

class Consumer : public IObjectConsumer {
public:
    void objectFound(IObject*) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    nv::message msg;
    if (!msg.unflatten(data + 1, static_cast<uint32_t>(size - 1)))
        return 0;
    static const uint32_t path[] = {40, 2, 0xFFFFFFFF};
    Reference<ObjectMap> map(createObjectMap(makeItem, path, true, 0));
    // Some objects first, so that changes, removals and duplicates meet them.
    for (uint32_t id = 1; id <= 3; ++id) {
        Reference<IObject> o(map->createObject(nv::message(), id));
        map->insertObject(id, o);
    }
    switch (data[0] % 5) {
    case 0:
        map->startGetAll(0);
        map->onGetAllReply(msg);
        break;
    case 1: map->onNotify(msg); break;
    case 2: {
        Reference<IObject> fresh(map->createObject(nv::message(), NO_OBJECT_ID));
        map->commitObject(fresh, nullptr);
        map->onAddReply(fresh, nullptr, msg);
        break;
    }
    case 3: {
        Reference<Consumer> c(new Consumer());
        map->onLookupReply(9, c, msg);
        break;
    }
    case 4:
        map->onPolicies(msg);
        map->onDefaultObject(msg);
        break;
    }
    vector<uint32_t> ids;
    map->collectIds(ids);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        IObject* o = map->findObject(ids[i]);
        if (!o || o->getID() != ids[i] || o->getOwner() != map.get() || ids[i] == NO_OBJECT_ID)
            abort();
    }
    map->shutdown();
    return 0;
}
