#pragma once
// The predicates the object windows bind to their rows' values: a row
// under a condition shows only while the predicate holds for the value
// the bound row shows now (the form's value, not yet the device's). A
// group's rows show while every condition bound to it holds.
#include "plugins/wavor2/support/support_namespace.h"

WAVOR2_BEGIN

// Security profile groups G1 to G5, as bits 0 to 4 of the answer: G1 with
// the static keys while the mode is 1 or 2; G2 to G5 while it is 3, G3
// (WPA pre-shared key) with authentication bit 0, G4 (WPA2 pre-shared
// key) with bit 1, G5 (EAP) with bit 2 or 3.
unsigned int profileGroupsShown(unsigned int mode, unsigned int authenticationBits);

// Card window: A, the access point rows, while Mode is 1, 2 or 5.
bool cardConditionA(unsigned int mode);
// C, "Antenna Gain", while Frequency Mode is 2 (regulatory domain).
bool cardConditionC(unsigned int frequencyMode);
// D, the rate sets, while Rate is 1 (configured).
bool cardConditionD(unsigned int rateSelection);
// E, "Calibration Interval": Periodic Calibration at most 1 when the
// hardware calibrates by itself, exactly 1 (enabled) otherwise.
bool cardConditionE(unsigned int periodicCalibration, bool hardwareCalibrates);

// Which rows the card's "Tx Power Mode" switches on.
enum TxPowerRows { TX_POWER_NONE, TX_POWER_ONE, TX_POWER_PER_RATE };
TxPowerRows txPowerRows(unsigned int txPowerMode);

WAVOR2_END
