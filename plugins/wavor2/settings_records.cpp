/*
 * Gives each of the three settings records its packer, the table that ties members to numbered
 * fields. getPacker hands its class's cache and a field-adding lambda to packerOf, which creates
 * and fills the packer on the first call and afterwards returns the cached one. The cache belongs
 * to the class and not to the object, so one packer serves every record of that class. The
 * constructors give the numbers and flags their zero start.
 */
#include "plugins/wavor2/settings_records.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {

ModuleRef<IPacker> alignmentPacker;
ModuleRef<IPacker> snifferPacker;
ModuleRef<IPacker> snooperPacker;

// Adds read-write fields of one record to its packer.
template <class O> struct Fields {
    O* object;
    IPacker* packer;
    void number(unsigned int* place, unsigned int id, unsigned int factor = 1)
    {
        packer->addField(fldNumber(memberOf(object, place, mbr_type_generic(4)), id, factor), ROLE_ORDINARY);
    }
    void flag(unsigned char* place, unsigned int id)
    {
        packer->addField(fldBool(memberOf(object, place, mbr_type_generic(1)), id), ROLE_ORDINARY);
    }
    void raw(byte_vector* place, unsigned int id)
    {
        packer->addField(fldRaw(memberOf(object, place, mbr_type_Raw()), id), ROLE_ORDINARY);
    }
    void text(string* place, unsigned int id)
    {
        packer->addField(fldString(memberOf(object, place, mbr_type_string()), id), ROLE_ORDINARY);
    }
};

// The class's packer, made on first use.
template <class O> IPacker* packerOf(ModuleRef<IPacker>& cache, O* object, void (*add)(Fields<O>&))
{
    // The object that asks first only lends its member addresses. The packer then serves other
    // objects of the class too, so a field must depend on where a member lies and not on this
    // object's values.
    if (!cache.get()) {
        IPacker* p = createPacker();
        cache.set(p);
        // Braces fill Fields in declaration order, object and then packer, so those two members
        // must keep their order.
        Fields<O> fields = {object, p};
        add(fields);
    }
    return cache.get();
}

} // namespace

AlignmentSettings::AlignmentSettings()
    : frameSize(0), activeMode(0), receiveAll(0), ssidAll(0), framesPerSecond(0), audioMinimum(0), audioMaximum(0)
{
}

IPacker* AlignmentSettings::getPacker()
{
    // The lambda must capture nothing, or it could not become the plain function pointer packerOf
    // takes; it reaches the record through f.object. The template argument is spelled out because
    // deduction fails on a lambda.
    return packerOf<AlignmentSettings>(alignmentPacker, this, [](Fields<AlignmentSettings>& f) {
        AlignmentSettings* o = f.object;
        f.number(&o->frameSize, 1);
        f.flag(&o->activeMode, 2);
        f.flag(&o->receiveAll, 3);
        f.raw(&o->audioMonitor, 4);
        f.raw(&o->filterAddress, 5);
        f.flag(&o->ssidAll, 6);
        f.number(&o->framesPerSecond, 7);
        f.number(&o->audioMinimum, 8);
        f.number(&o->audioMaximum, 9);
    });
}

IIcon* AlignmentSettings::getIcon() { return wirelessIcon(ICON_TOOL); }

SnifferSettings::SnifferSettings()
    : multipleChannels(0), channelTime(0), onlyHeaders(0), receiveErrors(0), memoryLimit(0), fileLimit(0),
      streamingEnabled(0), streamingServer(0), streamingMaxRate(0)
{
}

IPacker* SnifferSettings::getPacker()
{
    return packerOf<SnifferSettings>(snifferPacker, this, [](Fields<SnifferSettings>& f) {
        SnifferSettings* o = f.object;
        f.flag(&o->multipleChannels, 1);
        f.number(&o->channelTime, 2);
        f.flag(&o->onlyHeaders, 3);
        f.flag(&o->receiveErrors, 4);
        f.number(&o->memoryLimit, 4);
        f.text(&o->fileName, 6);
        f.number(&o->fileLimit, 7);
        f.flag(&o->streamingEnabled, 8);
        f.number(&o->streamingServer, 9);
        f.number(&o->streamingMaxRate, 11);
    });
}

IIcon* SnifferSettings::getIcon() { return wirelessIcon(ICON_TOOL); }

SnooperSettings::SnooperSettings() : multipleChannels(0), channelTime(0), receiveErrors(0) {}

IPacker* SnooperSettings::getPacker()
{
    return packerOf<SnooperSettings>(snooperPacker, this, [](Fields<SnooperSettings>& f) {
        SnooperSettings* o = f.object;
        f.flag(&o->multipleChannels, 1);
        // Factor 10 stands between the device's count and the milliseconds held here: 20 from the
        // device is 200 in channelTime.
        f.number(&o->channelTime, 2, 10);
        f.flag(&o->receiveErrors, 3);
    });
}

IIcon* SnooperSettings::getIcon() { return wirelessIcon(ICON_TOOL); }

WAVOR2_END
