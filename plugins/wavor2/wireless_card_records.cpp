/*
 * Gives the hardware and status records of a wireless card their starting values and their field
 * lists. A constructor sets what a record holds before the first reply; getPacker then lists which
 * field id fills which member. Each packer is built once and shared by the objects of its class,
 * so fields refer to members by offset. The interleaved hardware groups need a field class of
 * their own, defined here.
 */
#include "plugins/wavor2/wireless_card_records.h"

#include <string.h>

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/packer_fields.h"

WAVOR2_BEGIN

namespace {

ModuleRef<IPacker> hardwarePacker;
ModuleRef<IPacker> statusPacker;

const unsigned int GROUP_ARRAY = 0x64;

// The two groups of six values interleaved in one u32 array: read only, so
// nothing is packed but the stand-in's every-field view sees them whole.
class HardwareGroupsField : public IFieldPacker {
public:
    // `groups` is the byte offset of the array within the object, so one field serves every
    // record. The count starts at 0: the first acquire makes the taker the owner.
    explicit HardwareGroupsField(unsigned int groups) : groups(groups), refcnt(0) {}
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    void release() override
    {
        // The field deletes itself once countedRelease reports that the last reference is gone.
        if (countedRelease(refcnt))
            delete this;
    }
    int getRefcnt() const override { return refcnt; }
    void pack(const void* object, nv::message& record) override
    {
        // Views the bytes at the offset as two rows of six values, so the member must stay an
        // unsigned int[2][HARDWARE_GROUP_SIZE].
        const unsigned int(*g)[HARDWARE_GROUP_SIZE] =
            reinterpret_cast<const unsigned int(*)[HARDWARE_GROUP_SIZE]>(static_cast<const char*>(object) + groups);
        vector<unsigned int> values;
        for (unsigned int k = 0; k < HARDWARE_GROUP_SIZE; ++k) {
            values.push_back(g[0][k]);
            values.push_back(g[1][k]);
        }
        record.setU32Array(nv::TYPE_U32_ARRAY | GROUP_ARRAY, values);
    }
    void unpack(const nv::message& record, void* object) override
    {
        unsigned int(*g)[HARDWARE_GROUP_SIZE] =
            reinterpret_cast<unsigned int(*)[HARDWARE_GROUP_SIZE]>(static_cast<char*>(object) + groups);
        vector<unsigned int> values = record.getU32Array(nv::TYPE_U32_ARRAY | GROUP_ARRAY);
        // The remainder picks the group and the quotient the place: element 7 goes to g[1][3]. An
        // array of five fills g[0][0] to g[0][2] and g[1][0] to g[1][1], and the other seven
        // become 0. Elements past the twelfth are ignored.
        for (unsigned int k = 0; k < 2 * HARDWARE_GROUP_SIZE; ++k)
            g[k % 2][k / 2] = k < values.size() ? values[k] : 0;
    }

private:
    unsigned int groups;
    int refcnt;
};

// The position is the band and the value its field id. The ids have gaps, so they cannot be
// computed: band 3 is 7, band 4 is 0xd. A new band needs an entry here and a higher
// HARDWARE_BAND_LISTS.
const unsigned int BAND_LIST_IDS[HARDWARE_BAND_LISTS] = {4, 5, 6, 7, 0xd, 0xf, 0x10, 0x11, 0x12};

} // namespace

WirelessHardwareInfo::WirelessHardwareInfo() : capabilities(0), bands(0xFFFFFFFFu), calibration(0)
{
    memset(groups, 0, sizeof groups);
}

IPacker* WirelessHardwareInfo::getPacker()
{
    if (hardwarePacker.get())
        return hardwarePacker.get();
    IPacker* p = createPacker();
    hardwarePacker.set(p);
    PackerFields<WirelessHardwareInfo> f(this, p, true);
    f.text(&firmware, 0x12c);
    f.text(&chipInfo, 0x12d);
    f.text(&pciInfo, 0x191);
    f.number(&capabilities, 0x190);
    f.number(&bands, 3);
    // Passes the offset alone; the field adds it to whichever object it is given.
    f.add(new HardwareGroupsField(memberOf(this, groups, mbr_type_generic(4)).offset));
    f.flag(&calibration, 0x12e);
    for (unsigned int k = 0; k < HARDWARE_BAND_LISTS; ++k)
        f.array(&frequencies[k], BAND_LIST_IDS[k]);
    return p;
}

// Status code 4 and band 0xFFFFFFFF are the same values getPacker gives as reset values, so a
// record before its first reply reads like one whose reply left them out. Change both places
// together.
WirelessInterfaceStatus::WirelessInterfaceStatus()
    : statusCode(4), band(0xFFFFFFFFu), frequency(0), noiseFloor(0), signalToNoise(0), overallTxCcq(0),
      registeredClients(0), authenticatedClients(0), ackTimeout(0), furtherValue(0), lastIp(0), compression(0),
      tandrel(0), polling(0), wdsLink(0), totalCompressedFrames(0), totalLengthOfOriginal(0)
{
    // Arrays are cleared in the body; without this their elements would hold indeterminate values
    // until a reply fills them.
    rates[0] = rates[1] = signalStrengths[0] = signalStrengths[1] = ccq[0] = ccq[1] = 0;
    memset(framing, 0, sizeof framing);
    memset(lastSecond, 0, sizeof lastSecond);
    totalFrames[0] = totalFrames[1] = totalBytes[0] = totalBytes[1] = 0;
}

IPacker* WirelessInterfaceStatus::getPacker()
{
    if (statusPacker.get())
        return statusPacker.get();
    IPacker* p = createPacker();
    statusPacker.set(p);
    PackerFields<WirelessInterfaceStatus> f(this, p, true);
    f.resetNumber(&statusCode, 0x834, 4);
    f.resetNumber(&band, 0x83b, 0xFFFFFFFFu);
    f.resetNumber(&frequency, 0x835);
    f.resetNumber(&rates[0], 0x836);
    f.resetNumber(&rates[1], 0x83a);
    f.resetText(&ssid, 0x837);
    f.resetRaw(&bssid, 0x838);
    f.resetText(&radioName, 0x855);
    f.resetNumber(&signalStrengths[0], 0x839);
    f.resetNumber(&signalStrengths[1], 0x85c);
    f.resetNumber(&noiseFloor, 0x86d);
    f.resetNumber(&signalToNoise, 0x86e);
    // Here index 0 has the higher id, unlike the rates and signal strengths above, so the order of
    // ids does not give the order of elements.
    f.resetNumber(&ccq[0], 0x862);
    f.resetNumber(&ccq[1], 0x861);
    f.resetNumber(&overallTxCcq, 0x863);
    f.resetNumber(&registeredClients, 0x83e);
    f.resetNumber(&authenticatedClients, 0x86a);
    f.resetNumber(&ackTimeout, 0x83f);
    f.resetNumber(&furtherValue, 0x840);
    f.resetNumber(&lastIp, 0x85d);
    f.resetNumber(&framing[0], 0x85e);
    f.resetNumber(&framing[1], 0x85f);
    f.resetNumber(&framing[2], 0x864);
    f.resetFlag(&compression, 0x868);
    f.resetFlag(&tandrel, 0x853);
    f.resetFlag(&polling, 0x865);
    f.resetFlag(&wdsLink, 0x860);
    f.resetText(&softwareVersion, 0x856);
    f.array(&ratePowers, 0x866);
    // The ids do not rise with the index: lastSecond[0] is 0xbb9, lastSecond[1] is 0xbb8 and
    // lastSecond[2] jumps to 0xbc2. The table keeps that pairing in one place.
    const unsigned int lastSecondIds[6] = {0xbb9, 0xbb8, 0xbc2, 0xbbb, 0xbba, 0xbc3};
    for (unsigned int k = 0; k < 6; ++k)
        f.resetNumber(&lastSecond[k], lastSecondIds[k]);
    // For both totals, too, element 0 has the higher id of its pair.
    f.big(&totalFrames[0], 0xbbd);
    f.big(&totalFrames[1], 0xbbc);
    f.resetNumber(&totalCompressedFrames, 0xbc4);
    f.big(&totalBytes[0], 0xbbf);
    f.big(&totalBytes[1], 0xbbe);
    f.resetNumber(&totalLengthOfOriginal, 0xbc5);
    return p;
}

WAVOR2_END
