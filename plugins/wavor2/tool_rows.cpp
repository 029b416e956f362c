/*
 * Tells the host how replies fill the rows of the Alignment and Frequency Usage tables, and which
 * flag and icon an alignment row shows. Each row class builds its packer at the first getPacker()
 * call and keeps it in a module reference, from which later rows get the same one.
 */
#include "plugins/wavor2/tool_rows.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/packer_fields.h"
#include "plugins/wavor2/row_flags.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {
ModuleRef<IPacker> alignmentPacker;
ModuleRef<IPacker> frequencyPacker;
} // namespace

AlignmentRow::AlignmentRow()
    : accessPoint(0), rxQuality(0), averageRxQuality(0), lastRx(0), txQuality(0), lastTx(0), correct(0)
{
}

IObject* createAlignmentRow(const nv::message&) { return new AlignmentRow; }

IPacker* AlignmentRow::getPacker()
{
    if (alignmentPacker.get())
        return alignmentPacker.get();
    IPacker* p = createPacker();
    alignmentPacker.set(p);
    // Built through this row but used for the others too, so nothing here may depend on this row's
    // current values.
    PackerFields<AlignmentRow> f(this, p, true);
    f.raw(&address, 100);
    f.text(&ssid, 101);
    f.flag(&accessPoint, 108);
    // The numbers added with resetNumber fall back to 0 when a reply omits them, so an old reading
    // does not linger.
    f.resetNumber(&rxQuality, 102);
    f.resetNumber(&averageRxQuality, 104);
    f.resetNumber(&lastRx, 103);
    f.resetNumber(&txQuality, 106);
    f.resetNumber(&lastTx, 107);
    f.resetNumber(&correct, 105);
    return p;
}

void AlignmentRow::getFlags(vector<IFlag*>& flags)
{
    if (IFlag* flag = rowFlag(accessPoint ? FLAG_ACCESS_POINT : FLAG_BLANK))
        flags.push_back(flag);
}

IIcon* AlignmentRow::getIcon() { return wirelessIcon(accessPoint ? ICON_ROW_3 : ICON_ROW_4); }

FrequencyUsageRow::FrequencyUsageRow() : frequency(0), usage(0) {}

IObject* createFrequencyUsageRow(const nv::message&) { return new FrequencyUsageRow; }

IPacker* FrequencyUsageRow::getPacker()
{
    if (frequencyPacker.get())
        return frequencyPacker.get();
    IPacker* p = createPacker();
    frequencyPacker.set(p);
    PackerFields<FrequencyUsageRow> f(this, p, true);
    f.number(&frequency, 1);
    f.number(&usage, 2);
    return p;
}

WAVOR2_END
