#pragma once
// Object maps against the in-process device: a table of items {STD_ID,
// name, number, dynamic flag}, a map over it, and recorders of map events
// and edit results.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/connection/ilooper.h"
#include "api/container/filtered_map.h"
#include "api/container/object_holder.h"
#include "api/container/object_map.h"
#include "api/container/ordered_object_map.h"
#include "api/container/session_services.h"
#include "api/packer/fields.h"
#include "api/packer/packer.h"
#include "foundation/member_access.h"
#include "tests/objects/in_process_device.h"

static const uint32_t ITEM_NAME = 0x10;    // string
static const uint32_t ITEM_NUMBER = 0x11;  // u32
static const uint32_t ITEM_DYNAMIC = 0x12; // bool, tag 2

class Item : public IObject {
public:
    Item();
    IPacker* getPacker() override { return packer; }
    string toString() override { return name; }
    string name;
    uint32_t number = 0;
    uint8_t dynamic = 0;
    Reference<IPacker> packer;
};

void* makeItem(const nv::message&);
nv::message itemMessage(const char* name, uint32_t number);

struct SeenEvent {
    uint32_t kind, index;
    bool more;
    bool namesAppended; // a reset that names the objects it appended
    std::vector<uint32_t> appended;
    const void* owner = nullptr; // who sent it (MapEvent::owner)
};

class MapEventRecorder : public EventListener {
public:
    void onEvent(IEvent* event) override;
    std::vector<SeenEvent> events;
    uint32_t count(uint32_t kind) const;
    void clear() { events.clear(); }
};

// Counts the list-changed events of a form's list.
class ListChanges : public EventListener {
public:
    void onEvent(IEvent* event) override;
    int count = 0;
};

class ResultRecorder : public EventListener {
public:
    void onEvent(IEvent* event) override;
    std::vector<bool> failed;
};

class MapTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The table behind the map's path, as the device addresses it.
    peer::Table& table(bool holder = false);
    peer::Path devicePath();
    void fill(uint32_t n);
    ObjectMap* makeMap(bool addRemove = true);
    std::vector<std::string> errors();

    HeldTimerHost host;
    Reference<InProcessDevice> device;
    Reference<ObjectMap> map;
    Reference<MapEventRecorder> recorder;
    ShowErrorHook previousShowError = nullptr;
    uint32_t path[3] = {40, 2, 0xFFFFFFFF};
};
