#pragma once
// The newer wireless plug-in: its module handle, its constructor and the
// builders the constructor calls, each of which returns the service object
// of the service it built.
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

// Written once by the library entry; every icon request names it.
extern void* moduleHandle;

// Registers every service and builds the kept tool-window types.
void pluginConstructor();

IBase* buildWirelessTables();
// The base interface map, the card map and the six card maps (added to
// the service in their order).
CMap& buildWlanMap();
CMap& buildAthMap();
void addCardMaps(CService& service);
// The slots every card map shows, a new list each call; the Prism card
// (atheros false) lacks the Atheros settings.
SlotList& buildCardSlots(bool atheros);
// The WDS settings of an access point, a new list each call.
SlotList& buildWdsSlots();
// The types of the "Wireless Tables" service, each added in this order.
CMap& buildVirtualAP();
CMap& buildWdsInterface();
CMap& buildTandrelDual();
CMap& buildAccessList();
CMap& buildRegistrationTable();
CMap& buildConnectList();
CMap& buildSecurityProfiles();
IBase* buildAlignmentSettings();
IBase* buildSnifferService();
IBase* buildSnooperService();

// The band names, index = value, ended by null.
extern const char* const BAND_NAMES[];

// The tools' result maps, built once and kept for their windows.
void buildFrequencyUsageMap();
void buildScanResultMap();
CMap* alignmentResultMap();
CMap* frequencyUsageMap();
CMap* scanResultMap();
// The snooper's generic type and its frequency, network and station maps,
// kept for its windows (null before the snooper service is built).
CMap* snooperGenericMap();
CMap* snooperFrequencyMap();
CMap* snooperNetworkMap();
CMap* snooperStationMap();
// The sniffer's packets map, kept for its "Packets" button.
CMap* sniffedPacketsMap();
// Where the device keeps the sniffer: its settings, packets and action.
extern const unsigned int SNIFFER_PATH[];
// The sniffer action, kept for the interfaces' "Sniff..." windows.
CAction* snifferAction();

PLUGIN_END
