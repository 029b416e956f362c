/*
 * Pure functions of the values they are given, with no shared state, so they can be asked again
 * whenever a row changes.
 */
#include "plugins/wavor2/window_conditions.h"

WAVOR2_BEGIN

unsigned int profileGroupsShown(unsigned int mode, unsigned int authenticationBits)
{
    // Mode 3 with authentication bits 0x5 gives 0x2, 0x4 and 0x10, together 0x16; mode 0 gives 0.
    unsigned int shown = 0;
    if (mode == 1 || mode == 2)
        shown |= 1u << 0;
    if (mode == 3) {
        shown |= 1u << 1;
        if (authenticationBits & 0x1)
            shown |= 1u << 2;
        if (authenticationBits & 0x2)
            shown |= 1u << 3;
        if (authenticationBits & (0x4 | 0x8))
            shown |= 1u << 4;
    }
    return shown;
}

bool cardConditionA(unsigned int mode) { return mode == 1 || mode == 2 || mode == 5; }

bool cardConditionC(unsigned int frequencyMode) { return frequencyMode == 2; }

bool cardConditionD(unsigned int rateSelection) { return rateSelection == 1; }

bool cardConditionE(unsigned int periodicCalibration, bool hardwareCalibrates)
{
    // The two cases differ at 0, which passes when the hardware calibrates by itself.
    return hardwareCalibrates ? periodicCalibration <= 1 : periodicCalibration == 1;
}

TxPowerRows txPowerRows(unsigned int txPowerMode)
{
    switch (txPowerMode) {
    case 1:
    case 2: return TX_POWER_ONE;
    case 3: return TX_POWER_PER_RATE;
    // Mode 0 and any value above 3 show no power rows.
    default: return TX_POWER_NONE;
    }
}

WAVOR2_END
