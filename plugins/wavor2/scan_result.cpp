/*
 * Creates empty scan rows, maps the fields of a scan record onto them and tells the table which
 * flags a row carries. The packer is made on the first request and shared by later rows. The flags
 * are looked up in the module's shared set, so they appear only once that set has been created.
 */
#include "plugins/wavor2/scan_result.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/packer_fields.h"
#include "plugins/wavor2/row_flags.h"

WAVOR2_BEGIN

namespace {
ModuleRef<IPacker> scanPacker;
} // namespace

ScanResult::ScanResult()
    : band(0), frequency(0), bss(0), privacy(0), signalStrength(0), active(0), deviceNetwork(0), tandrel(0)
{
}

IObject* createScanResult(const nv::message&) { return new ScanResult; }

IPacker* ScanResult::getPacker()
{
    if (scanPacker.get())
        return scanPacker.get();
    IPacker* p = createPacker();
    scanPacker.set(p);
    PackerFields<ScanResult> f(this, p, true);
    f.raw(&address, 1);
    f.text(&ssid, 2);
    f.number(&band, 3);
    f.number(&frequency, 4);
    f.flag(&bss, 5);
    f.flag(&privacy, 7);
    f.number(&signalStrength, 6);
    f.flag(&active, 0xf);
    f.flag(&deviceNetwork, 0xa);
    f.flag(&tandrel, 0xb);
    f.text(&radioName, 0xd);
    f.text(&softwareVersion, 0xe);
    return p;
}

void ScanResult::getFlags(vector<IFlag*>& flags)
{
    // Pairs each member of this row with its flag; the order of the entries is the order in which
    // the flags are handed out.
    const struct {
        unsigned char set;
        RowFlag flag;
    } order[] = {
        {active, FLAG_ACTIVE},   {bss, FLAG_BSS}, {privacy, FLAG_PRIVACY}, {deviceNetwork, FLAG_DEVICE_NETWORK},
        {tandrel, FLAG_TANDREL},
    };
    for (const auto& o : order) {
        // rowFlag can answer null, and a null must not reach the list. The pointers are passed on
        // without acquiring them.
        IFlag* flag = o.set ? rowFlag(o.flag) : nullptr;
        if (flag)
            flags.push_back(flag);
    }
}

WAVOR2_END
