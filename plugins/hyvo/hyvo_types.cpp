// The one service "Hyvo": virtual machines, their global settings, the
// image making action and reset command, the machines' interfaces and the
// virtual Ethernet interfaces they create on the device.
#include <string.h>

#include "plugins/host/field_predicates.h"
#include "plugins/hyvo/hyvo.h"

// Builds the type descriptions of one service and registers them with the host's service manager.
// Each builder makes its slots first, sets limits, names and defaults, then adds them to a type
// bound to a table path under 108 or, for virtual Ethernet, inherited from "iface". buildHyvo
// gathers the six types in a fixed order, and pluginConstructor hands the result over. Types find
// each other by path and slots by caption, so a changed table number or caption must be changed on
// both sides.
PLUGIN_BEGIN

namespace hyvo {

// DllMain fills this in before it registers the constructor; virtualEthernet reads it while
// building, so it has to be set by then.
void* moduleHandle = nullptr;

namespace {

// The values have gaps, such as 13 to 99, so texts are paired with numbers instead of standing at
// their positions. There is no end mark; the user of the table passes its element count.
const enumpair MACHINE_STATES[] = {{0, "disabled"},
                                   {1, "console failed"},
                                   {4, "bad kernel file"},
                                   {5, "bad initrd file"},
                                   {6, "bad image file"},
                                   {7, "failed to access image"},
                                   {8, "failed to create vm"},
                                   {9, "failed to setup vm"},
                                   {10, "failed to configure vm"},
                                   {11, "failed to start vm"},
                                   {12, "no quendrix kernel or initrd"},
                                   {13, "image busy"},
                                   {99, "shutdown"},
                                   {101, "running"},
                                   {102, "rebooting"},
                                   {103, "rebooting"},
                                   {104, "shutting down"}};
const enumpair DISK_DEVICES[] = {{0x300, "hda"},   {0x340, "hdb"},   {0x1600, "hdc"},  {0x1640, "hdd"},
                                 {0x800, "sda"},   {0x810, "sdb"},   {0x820, "sdc"},   {0x830, "sdd"},
                                 {0xCA00, "xvda"}, {0xCA10, "xvdb"}, {0xCA20, "xvdc"}, {0xCA30, "xvdd"}};
// A name's position is its value, so 0 reads "unlimited"; the null ends the list. globalSettings
// takes other numbers through a separate number slot.
const char* const MEMORY_LIMIT_NAMES[] = {"unlimited", nullptr};
// Value 0 is not offered.
const char* const IMAGE_PROGRESS[] = {"",       "creating image", "making file system", "install system", "finished",
                                      "failed", nullptr};
// Value 4 is the empty mark.
const char* const PROGRESS_MARKS[] = {"|", "/", "-", "\\", "", nullptr};
// Positions 0 and 1 double as the pane numbers in machineInterfaces, so a reordering here must be
// matched there.
const char* const INTERFACE_KINDS[] = {"dynamic", "static", nullptr};

const char* const KIND = "Type";

// Each Table value gets its own static array, so the pointer stays valid after the call. With
// Table 2 it reads 108, 2, end mark.
template <unsigned int Table> const unsigned int* machinePath()
{
    static const unsigned int path[] = {108, Table, HOST_PATH_END};
    return path;
}

// Device interfaces that are virtual Ethernet interfaces (type 49), and
// those that can take ports (bit 15 of "caps").
bool isVirtualEthernet(IObject* object)
{
    static ASlotRef type = {"type", nullptr};
    static bool resolved = false;
    return slotValueOf(type, resolved, object) == 49;
}

bool hasCapsBit15(IObject* object)
{
    // Bit 15 is 0x8000: caps of 0x8001 pass, caps of 0x7FFF do not.
    static ASlotRef caps = {"caps", nullptr};
    static bool resolved = false;
    return (slotValueOf(caps, resolved, object) & (1u << 15)) != 0;
}

template <class Kind> Kind& widthOf(Kind& slot, int width)
{
    slot.width = width;
    return slot;
}

template <class Kind> Kind& optionalValue(Kind& slot)
{
    slot.optional = true;
    return slot;
}

SNumber& number(const char* caption, unsigned int field, unsigned int minimum, unsigned int maximum)
{
    SNumber& slot = snumber(caption).id(nv::u32_id(field));
    slot.minimum = minimum;
    slot.maximum = maximum;
    return slot;
}

// Writes the value to both default members and sets the mark that a default exists; going through
// here keeps the three in agreement.
SNumber& withDefault(SNumber& slot, unsigned int value)
{
    slot.defaultValue = value;
    slot.defaultNumber = value;
    slot.hasDefault = true;
    return slot;
}

SEnum& choice(const char* caption, unsigned int field, CEnum& names)
{
    SEnum& slot = senum(caption).id(nv::u32_id(field));
    slot.enumeration = &names;
    return slot;
}

SDoit& machineCommand(const char* caption, unsigned int command)
{
    SDoit& slot = sdoit(caption);
    slot.command = command;
    slot.commandProperty = 1;
    return slot;
}

SString& deviceFile(const char* caption, unsigned int field)
{
    SString& slot = sstring(caption).id(nv::string_id(field));
    slot.enumeration = &cenum(filePath());
    return slot;
}

SScript& script(const char* caption, unsigned int field)
{
    SScript& slot = sscript(caption);
    slot.id(nv::string_id(field));
    return slot;
}

CMap& machines()
{
    SString& name = sstring("Name").id(nv::string_id(0xFE0010));
    name.minLength = 1;
    name.width = 100;
    // A disk is spread over two arrays, device numbers in 0xA and image files in 0xB, which the
    // multi-tuple joins under one caption. The element slots have no id, since the lists hold the
    // fields.
    SMultiNumber& devices = smultiNumber("").id(nv::u32_array_id(0xA));
    SEnum& device = senum(nullptr);
    device.enumeration = &cenum(DISK_DEVICES, sizeof DISK_DEVICES / sizeof DISK_DEVICES[0]);
    devices.element = &device;
    SMultiString& images = smultiString("").id(nv::string_array_id(0xB));
    SString& image = sstring(nullptr);
    image.enumeration = &cenum(filePath());
    images.element = &image;
    SMultiTuple& disks = smultiTuple("Disk Images").add(devices).add(images);
    SString& commandLine = optionalValue(sstring("Kernel Cmdline").id(nv::string_id(4)));
    commandLine.textProperty = 10;
    SNumber& memory = widthOf(withDefault(number("Memory", 7, 1, 0xFFFFFFFFu), 32), 50);
    memory.postfix = "MiB";
    SStatusBar& status = sstatusBar(nullptr).add(
        widthOf(choice("State", 5, cenum(MACHINE_STATES, sizeof MACHINE_STATES / sizeof MACHINE_STATES[0])), 100));

    CMap& type = cmap("VMs");
    type.path(machinePath<1>()).hostFlag(1);
    type.add(name)
        .add(disks)
        .add(optionalValue(sstring("Initrd").id(nv::string_id(2))))
        .add(optionalValue(sstring("Kernel").id(nv::string_id(3))))
        .add(commandLine)
        .add(widthOf(number("CPU Count", 6, 1, 255), 45))
        .add(memory)
        .add(widthOf(withDefault(number("Weight", 9, 1, 65535), 256), 50))
        .add(widthOf(optionalValue(number("Console Telnet Port", 8, 0, 65535)), 50))
        .add(status)
        .add(senable(nullptr))
        .add(sflag("Config Changed", 'C').id(nv::bool_id(0xC)))
        .add(machineCommand("Start", 5))
        .add(machineCommand("Shutdown", 4))
        .add(machineCommand("Reboot", 3));
    type.name("Hyvo VM", "Name", static_cast<const char*>(nullptr));
    return type;
}

CItem& globalSettings()
{
    // The list names only 0, so otherValues supplies a number slot for the rest: 0 reads
    // "unlimited", while 512 is taken as a number.
    SEnum& memory = choice("Memory Limit", 1, cenum(MEMORY_LIMIT_NAMES));
    memory.otherValues = &snumber(nullptr);
    memory.postfix = "MiB";

    CItem& type = citem("Settings");
    type.path(machinePath<4>());
    type.add(memory);
    // The casts choose the overload of name(): a bare nullptr would fit a slot pointer as well as
    // a string.
    type.name("Hyvo Global Settings", static_cast<Slot*>(nullptr), static_cast<const char*>(nullptr));
    return type;
}

// reply() splits the action: slots added before it form the request, those after it the answer.
// Moving the progress tuple above it would make it an input.
CAction& imageAction()
{
    SNumber& size = number("File Size", 2, 64, 0xFFFFFFFFu);
    size.postfix = "MiB";
    SEnum& mark = senum(nullptr).id(nv::u32_id(0xB));
    mark.enumeration = &cenum(PROGRESS_MARKS);
    mark.defaultValue = 4;
    STuple& progress = stuple("Status").add(choice(nullptr, 0xA, cenum(IMAGE_PROGRESS))).add(mark);
    progress.separator = " ";

    CAction& type = caction("Make Quendrix Image");
    type.typeProperty(7).typeProperty(9).typeProperty(8);
    type.path(machinePath<1>());
    type.add(sstring("File Name").id(nv::string_id(1))).add(size).add(script("Configuration Script", 3));
    type.reply();
    type.add(progress);
    return type;
}

// Shares its path and field numbers with imageAction and is told apart by type property 6. Here
// the file is picked from the device's files, there its name is typed.
CDoit& imageReset()
{
    CDoit& type = cdoit("Reset Quendrix Image");
    type.typeProperty(6);
    type.path(machinePath<1>());
    type.add(deviceFile("File Name", 1)).add(script("Configuration Script", 3));
    return type;
}

CMap& machineInterfaces()
{
    SEnum& kind = widthOf(choice(KIND, 2, cenum(INTERFACE_KINDS)), 50);
    kind.enumFlags = 3;
    SMACAddress& mac = widthOf(smacAddress(VM_MAC_ADDRESS).id(nv::raw_id(5)), 130);
    SEnum& bridge =
        choice("Dynamic Bridge", 6, cenum(defenum(mapfilter{ifacePath(), hasCapsBit15}, 0xFFFFFFFFu, "none")));
    SDeck& panes = sdeck(nullptr);
    panes.switchSlot = KIND;
    // pane() directs the add calls after it: pane 1 belongs to "static" and pane 0 to "dynamic",
    // as the kind slot's value selects.
    panes.pane(1)
        .add(choice("Static Interface", 3, cenum(mapfilter{ifacePath(), isVirtualEthernet})))
        .pane(0)
        .add(smacAddress(DYNAMIC_MAC_ADDRESS).id(nv::raw_id(4)))
        .add(bridge);

    // setVmInterfaceMacs finds its two fields by the caption constants used above, so both MAC
    // slots must keep those captions.
    CMap& type = cmap("Interfaces");
    type.path(machinePath<2>()).newObject(setVmInterfaceMacs);
    type.add(widthOf(choice("VM", 1, cenum(machinePath<1>())), 100))
        .add(kind)
        .add(mac)
        .add(sseparator(nullptr))
        .add(panes)
        .add(senable(nullptr));
    type.name("Hyvo Interface", VM_MAC_ADDRESS, static_cast<const char*>(nullptr));
    return type;
}

// Type 49 is the number isVirtualEthernet tests, so interfaces of this type are the ones offered
// as a machine's static interface.
CMap& virtualEthernet()
{
    STab& general = stab("General");
    general.firstTab = true;
    SNumber& mtu = withDefault(number("MTU", 0x10064, 64, 65535), 1500);
    mtu.flags |= 4;
    SEnum& arp = choice("ARP", 0x3EA, cenum(arpsEnum));
    arp.defaultValue = 1;

    CMap& type = cmap("Virtual Ethernet");
    type.inherit("iface", 49);
    type.hostFlag(1).newObject(setInterfaceMac);
    type.add(general).add(mtu).add(smacAddress(MAC_ADDRESS).id(nv::raw_id(0x3E9))).add(arp);
    type.icon(moduleHandle, 101, 0).name("Interface", "Name", "vif");
    return type;
}

} // namespace

IBase* buildHyvo()
{
    CService service("Hyvo", "Hyvo", 111);
    service.add(machines())
        .add(globalSettings())
        .add(imageAction())
        .add(imageReset())
        .add(machineInterfaces())
        .add(virtualEthernet());
    return service.service();
}

void pluginConstructor()
{
    // Slots looked up for an earlier host must be dropped before objects of the new types are
    // made.
    forgetNewObjectSlots();
    IBase* service = buildHyvo();
    // Without a manager nothing is registered. The extra reference is held just across the
    // registration call.
    IServiceManager* manager = getServiceManager();
    if (manager) {
        manager->addRef();
        manager->registerService(service);
        manager->release();
    }
}

} // namespace hyvo

PLUGIN_END
