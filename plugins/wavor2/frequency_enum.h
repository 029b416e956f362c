#pragma once
// The live enumeration of a card window's "Frequency" row: the first
// number of each pair of the hardware record's list for the band the
// window's "Band" row shows, each named by its decimal text. While views
// listen, it watches three sources: the hardware record and the band row
// (a change sends every listener one reset event) and the interface
// itself (a change fetches the hardware record again, since the card's
// lists follow its settings). Without listeners it watches nothing.
//
// The window provides the sources through IFrequencySources.
#include "plugins/host_older/quenlib_older.h"
#include "plugins/wavor2/wireless_card_records.h"

WAVOR2_BEGIN

class FrequencyEnum;

class IFrequencySources {
public:
    // The band the "Band" row shows now.
    virtual unsigned int currentBand() = 0;
    // The hardware record; null while its holder has none.
    virtual const WirelessHardwareInfo* hardware() = 0;
    // Subscribes `frequencies` to the hardware record's holder, the band
    // row and the interface's owner, or (on false) drops the three; the
    // sources then call hardwareOrBandChanged and interfaceChanged.
    virtual void watch(FrequencyEnum* frequencies, bool on) = 0;
    // The hardware holder fetches its record again (its start with 0).
    virtual void fetchHardware() = 0;

protected:
    ~IFrequencySources() {}
};

class FrequencyEnum : public IEnum {
public:
    explicit FrequencyEnum(IFrequencySources& sources);
    ~FrequencyEnum() override;
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    void release() override
    {
        if (countedRelease(refcnt))
            delete this;
    }
    int getRefcnt() const override { return refcnt; }

    void getValues(vector<unsigned int>& values) override;
    bool getName(unsigned int value, string& name) override;
    string getDescription(unsigned int) override { return string(); }
    // The first listener starts the watching.
    void addListener(IEnumListener* listener) override;
    // The last listener ends it. A listener that is not registered
    // changes nothing; removing from no listeners at all is a fault of
    // the plug-in's bookkeeping and ends the process.
    void removeListener(IEnumListener* listener) override;

    // From the sources.
    void hardwareOrBandChanged();
    void interfaceChanged();

private:
    IFrequencySources& sources;
    vector<IEnumListener*> listeners; // each acquired
    int refcnt;
};

WAVOR2_END
