// The probe plug-in. Its constructor builds one service with a map that
// carries a slot of each common kind, a slot subclass of its own, a
// condition, an enumeration over a filtered device map and a slot added
// under the host's ipv6 switch; it registers the service, announces its
// counted objects and sends one request whose reply it echoes back with a
// nested record, so records cross both ways.
#include "tests/plugin_host/newer/probe_plugin.h"

#include <string.h>

#include "plugins/host/field_predicates.h"
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

namespace {

void* moduleHandle = nullptr;
int liveObjects = 0;

const unsigned int WIRELESS_PATH[] = {88, 1, HOST_PATH_END};
const unsigned int INTERFACES_PATH[] = {20, 0, HOST_PATH_END};
const unsigned int CMD_GETOBJ = 0xFE0002;
const unsigned int CMD_SET = 0xFE000E;

unsigned int valueOf(const void* value)
{
    unsigned int v;
    memcpy(&v, value, 4);
    return v;
}

bool isOneTwoOrFive(const void* value)
{
    unsigned int v = valueOf(value);
    return v == 1 || v == 2 || v == 5;
}

bool isAnNBand(const void* value)
{
    unsigned int v = valueOf(value);
    return v == 9 || v == 10 || v == 101 || v == 102;
}

// A slot kind of the plug-in's own, on a host slot class.
class ProbeSlot : public SNumber {
public:
    ProbeSlot() { ++liveObjects; }
    ~ProbeSlot() override { --liveObjects; }
    int getFieldWidth() override { return 9; }
};

// Echoes each reply back to the device with the reply nested in it.
class EchoListener : public IReplyListener {
public:
    EchoListener() { ++liveObjects; }
    ~EchoListener() override { --liveObjects; }
    void onReply(const nv::message& reply, unsigned int cookie) override
    {
        nv::message echo;
        echo.setU32(nv::TYPE_U32 | 1, cookie);
        echo.setMessage(nv::TYPE_MESSAGE | 2, reply);
        unsigned int errorNumber = 0;
        string errorText;
        if (isError(reply, errorNumber, errorText)) {
            echo.setU32(nv::TYPE_U32 | 3, errorNumber);
            echo.setString(nv::TYPE_STRING | 4, errorText);
        }
        getGlobalHandler()->send(CMD_SET, WIRELESS_PATH, echo);
    }
};

// Opens its window as a compact toolbar.
class ProbeProducer : public IWindowProducer {
public:
    ProbeProducer() { ++liveObjects; }
    ~ProbeProducer() override { --liveObjects; }
    IBase* create() override { return createToolbar(true); }
    string windowType() override { return string("probe-"); }
    string windowSubtype() override { return string("tools"); }
};

class ProbeState : public IPersistent {
public:
    ProbeState() { ++liveObjects; }
    ~ProbeState() override { --liveObjects; }
    void saveSettings(ISettings*, unsigned int) override {}
    void loadSettings(ISettings*) override {}
};

// A window with its state and a second one opened under it; a new entry
// in the map's own container and one in the list at 88, 2 (reached through
// a reference that resolves once), each from an empty record without id.
void openWindowsAndAddEntries(CMap& map)
{
    IMDIPane* pane = createMDIPane("Probe Window");
    ProbeState* state = new ProbeState;
    state->addRef();
    registerPersistent(pane, state);
    ProbeProducer* producer = new ProbeProducer;
    producer->addRef();
    openWindow(producer, pane);
    unregisterPersistent(pane);
    producer->release();
    state->release();

    IObjectMap* container = map.createContainer();
    container->setPollInterval(1000, 0);
    container->start();
    static ObjectMapRef accessList(88, 2);
    nv::message empty;
    IObjectMap* targets[] = {container, accessList.getObjectMap(), accessList.getObjectMap()};
    for (IObjectMap* target : targets) {
        IObject* entry = target->createObject(empty, 0xFFFFFFFFu);
        entry->addRef();
        target->add(entry, 0);
        entry->release();
    }
    container->stop();
}

void probeConstructor()
{
    announceCountedObjectsToHost();
    IServiceManager* manager = getServiceManager();
    if (manager)
        manager->addRef();

    CService service("Tools", "Probe", "Probe Tools", 77);
    CMap& map = cmap("probe");
    map.path(WIRELESS_PATH).name("Probe Entry").icon(moduleHandle, 301);

    SNumber& power = snumber("Tx Power");
    power.id(nv::u32_id(5));
    power.postfix = "dBm";
    power.width = 60;
    power.maximum = 30;
    power.defaultValue = 17;
    power.defaultNumber = 17;
    power.hasDefault = true;

    SEnum& band = senum("Band");
    band.id(nv::u32_id(6));
    band.enumeration = &cenum(defenum(mapfilter{INTERFACES_PATH, isType35}, 0xFFFFFFFFu, "none"));

    SString& name = sstring("Name");
    name.id(nv::string_id(0xFE0010));
    name.optional = true;

    SStatus& status = sstatus("info");
    status.autoRefresh(1000).cmd(0xFE000D, 0xFFFFFFFFu).autoStart();
    status.condition = "band a";

    ProbeSlot* own = new ProbeSlot;
    own->addRef();
    own->caption = "Own";
    own->id(nv::u32_id(7));

    SlotCondition& bandA = scond("band a");
    bandA.on("Band", isOneTwoOrFive).orOn("band n");
    bandA.hide = 1;
    SlotCondition& bandN = scond("band n");
    bandN.on("info", "Band", isAnNBand);
    bandN.hideDynamically = 1;

    SlotList& extra = slotList();
    extra.add(sbool("Enabled").id(nv::bool_id(8)));

    map.add(power).add(band).add(name).add(status).add(*own).add(extra).add(ipv6, sflag("IPv6").id(nv::bool_id(9)));
    map.add(bandA).add(bandN);
    service.add(map);
    if (manager)
        manager->registerService(service.service());
    own->release(); // the host keeps what it wants
    openWindowsAndAddEntries(map);

    nv::message body;
    body.setU32(nv::TYPE_U32 | nv::SYS_CMD, CMD_GETOBJ);
    nv::message nested;
    nested.setString(nv::TYPE_STRING | 1, "inner");
    body.setMessage(nv::TYPE_MESSAGE | 2, nested);
    EchoListener* listener = new EchoListener;
    listener->addRef();
    getGlobalHandler()->request(CMD_GETOBJ, WIRELESS_PATH, body, listener, 7);
    listener->release();

    if (manager)
        manager->release();
}

} // namespace

void probeAttach(void* module)
{
    moduleHandle = module;
    registerCtor(probeConstructor);
}

int probeLiveObjects() { return liveObjects; }

PLUGIN_END
