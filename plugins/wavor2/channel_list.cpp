/*
 * Pairs channel numbers with frequency texts for an enumeration; 0 stands in the table only as its
 * end mark, so its name is layered on separately.
 */
#include "plugins/wavor2/channel_list.h"

WAVOR2_BEGIN

const MapEntry CHANNEL_FREQUENCIES[] = {
    {1, "2412 MHz"},  {2, "2417 MHz"},  {3, "2422 MHz"},  {4, "2427 MHz"},  {5, "2432 MHz"},
    {6, "2437 MHz"},  {7, "2442 MHz"},  {8, "2447 MHz"},  {9, "2452 MHz"},  {10, "2457 MHz"},
    {11, "2462 MHz"}, {12, "2467 MHz"}, {13, "2472 MHz"}, {14, "2484 MHz"}, {0, nullptr},
};

IEnum* createChannelEnum(const char* zeroName)
{
    return createDefaultEnum(createEnum(CHANNEL_FREQUENCIES), 0, zeroName);
}

WAVOR2_END
