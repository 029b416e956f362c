#pragma once
// The names the wireless interface forms show for their values: lists
// (value n is the n-th name, ended by null) and maps (value, name pairs),
// each made into a host enumeration where a slot uses it.
#include "plugins/host/host_types.h"

PLUGIN_BEGIN

// A host enumeration of the pairs, in their order.
template <unsigned int N> CEnum& valueNames(const enumpair (&pairs)[N]) { return cenum(pairs, N); }

extern const enumpair INTERFACE_MODES[9];
extern const enumpair BANDS[14];
extern const enumpair INTERFACE_STATUS[9];
extern const enumpair ACK_TIMEOUT_NAMES[2];
extern const enumpair FRAMER_POLICIES[4];
// 116 countries by their ISO 3166-1 numeric codes, and the regulatory
// settings of their own.
extern const enumpair COUNTRIES[116];

extern const char* const FREQUENCY_MODES[];
extern const char* const ANTENNA_MODES[];
extern const char* const PRISM_CARD_TYPES[];
extern const char* const DFS_MODES[];
extern const char* const PROPRIETARY_EXTENSIONS[];
extern const char* const WMM_SUPPORT[];
extern const char* const RATE_SELECTION[];
extern const char* const B_RATES[];
extern const char* const AG_RATES[];
extern const char* const PERIODIC_CALIBRATION[];
extern const char* const PROTECTION_MODES[];
extern const char* const NOISE_IMMUNITY[];
extern const char* const PREAMBLE_MODES[];
extern const char* const GUARD_INTERVALS[];
extern const char* const EXTENSION_CHANNELS[];
extern const char* const AMPDU_PRIORITIES[];
extern const char* const MCS[];
extern const char* const FRAMING_MODES[];
extern const char* const TX_POWER_MODES[];

PLUGIN_END
