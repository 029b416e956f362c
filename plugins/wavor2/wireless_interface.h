#pragma once
// A wireless card of the device (interface type 35 with a card type other
// than 0): its settings, the holder of its hardware record and the
// producers of its five tool windows.
#include "plugins/wavor2/band_list.h"
#include "plugins/wavor2/rate_table_field.h"
#include "plugins/wavor2/tool_producers.h"
#include "plugins/wavor2/wireless_interface_base.h"

WAVOR2_BEGIN

// The card type of a virtual access point (u32 0x7d1).
static const unsigned int CARD_VIRTUAL_AP = 0;
static const unsigned int CARD_PRISM = 4;

// The card type's name ("virtual AP", "Atheros AR5212", ...); "" for a
// type the table does not know.
const char* cardTypeName(unsigned int cardType);
bool isAtherosCard(unsigned int cardType);

class WirelessInterface : public WirelessInterfaceBase, public ToolProducers {
public:
    // The type text names the card type; the hardware holder (88, 3)
    // fetches the record of this interface's id and starts.
    explicit WirelessInterface(const nv::message& record);
    ~WirelessInterface() override;
    // The card and its producers hold each other: when the only references
    // left to the card are those of producers that nobody else holds, the
    // card lets its producers go, and with them itself.
    void release() override;
    // The five producers for TOOL_PRODUCERS_CAST.
    void* cast(unsigned int id) override;
    IPacker* getPacker() override;
    IIcon* getIcon() override;
    // The card's form: its settings in tabs, rows under the conditions of
    // its mode and settings, the hardware record's and a status record's
    // rows, and the buttons that open its tools.
    IBase* createWindow(IBase* parent) override;
    ToolProducer* toolProducer(ToolKind kind) override { return producers[kind]; }
    IObjectHolder* hardwareHolder() const { return hardware; }

    unsigned int cardType; // read-only
    string radioName;
    unsigned int mode;
    unsigned int maxStationCount;
    unsigned int frequencyMode;
    unsigned int country;
    unsigned int antennaGain;
    unsigned int frequency;
    unsigned int band;
    vector<unsigned int> scanList; // (low, high) pairs
    unsigned int prismCardType;
    unsigned int rateSelection;
    // Rate sets: the set and a second number that has no field.
    unsigned int supportedRatesB[2];
    unsigned int supportedRatesAG[2];
    unsigned int basicRatesB[2];
    unsigned int basicRatesAG[2];
    unsigned int ackTimeout;
    unsigned int noiseFloorThreshold; // signed
    unsigned int periodicCalibration;
    unsigned int calibrationInterval;
    unsigned int burstTime;
    unsigned int dfsMode;
    unsigned int antennaMode;
    unsigned char compression;
    unsigned int statsInterval;
    unsigned int furtherSettings[2]; // carried back unchanged
    unsigned int disconnectTimeout;
    unsigned int onFailRetryTime; // ms; the device counts tens of them
    unsigned int preambleMode;
    unsigned char tandrel;
    unsigned char polling;
    unsigned int framerPolicy;
    unsigned int framerLimit;
    unsigned int txPowerMode;
    unsigned int txPower; // signed dBm
    unsigned int txPowers[RATE_TABLE_SIZE];

    // The bands the last window built offers (ended by an entry without
    // a name); built again for each window.
    vector<BandEntry> bandList;

private:
    bool heldOnlyByOwnProducers() const;
    // The tool buttons: scan and frequency usage start when they open.
    void openTool(ToolKind kind, bool start);
    void onScan(IEvent*) { openTool(TOOL_SCAN, true); }
    void onFrequencyUsage(IEvent*) { openTool(TOOL_FREQ, true); }
    void onAlign(IEvent*) { openTool(TOOL_ALIGN, false); }
    void onSniff(IEvent*) { openTool(TOOL_SNIFF, false); }
    void onSnoop(IEvent*) { openTool(TOOL_SNOOP, false); }

    ToolProducer* producers[TOOL_COUNT];
    IObjectHolder* hardware;
};

// The factory of type 35: a card for a card type other than 0, else a
// virtual access point.
IObject* createType35Interface(const nv::message& record);

WAVOR2_END
