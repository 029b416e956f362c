#pragma once
// The row flags that the wireless service makes when it starts, in the
// order it makes them; the rows of the tables read them from here.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

enum RowFlag {
    FLAG_BLANK,
    FLAG_ACTIVE,
    FLAG_BSS,
    FLAG_PRIVACY,
    FLAG_DEVICE_NETWORK,
    FLAG_TANDREL,
    FLAG_ACCESS_POINT,
    FLAG_NETWORK_STATION,
    FLAG_CRC_ERROR,
    ROW_FLAG_COUNT
};

// Makes every flag anew, in the order above; the previous ones are
// released.
void createRowFlags();
// The flag, or null before the first createRowFlags.
IFlag* rowFlag(RowFlag which);

WAVOR2_END
