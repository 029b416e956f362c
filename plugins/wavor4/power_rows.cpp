/*
 * Builds two row maps and the rate enumeration they share, and keeps them in file-wide pointers
 * that the getters return. The enumeration has to be made before the first rate column, because
 * rate() copies the pointer into its slot at that moment. The captions are more than display text:
 * power_tables.cpp finds the slots by them.
 */
#include "plugins/wavor4/power_rows.h"

#include <limits.h>

#include "plugins/host/host_convertors.h"
#include "plugins/wavor4/wireless_names.h"

PLUGIN_BEGIN

namespace {

const unsigned int WIRELESS = 88;
const unsigned int NO_FIELD = 0xFFFFFFFFu;
const unsigned char THIRD_ENUM_FLAG = 4;
const unsigned int STRENGTH_HUNDREDTHS = 100;

CMap* txPowerRows = nullptr;
CMap* strengthRows = nullptr;
CEnum* rateNames = nullptr;

// Value n names rate n; 4 to 7 have no name.
const enumpair RATE_NAMES[] = {
    {0, "1Mbps"},   {1, "2Mbps"},   {2, "5.5Mbps"}, {3, "11Mbps"},  {8, "6Mbps"},   {9, "9Mbps"},   {10, "12Mbps"},
    {11, "18Mbps"}, {12, "24Mbps"}, {13, "36Mbps"}, {14, "48Mbps"}, {15, "54Mbps"}, {16, "HT20-1"}, {17, "HT20-2"},
    {18, "HT20-3"}, {19, "HT20-4"}, {20, "HT20-5"}, {21, "HT20-6"}, {22, "HT20-7"}, {23, "HT20-8"}, {24, "HT40-1"},
    {25, "HT40-2"}, {26, "HT40-3"}, {27, "HT40-4"}, {28, "HT40-5"}, {29, "HT40-6"}, {30, "HT40-7"}, {31, "HT40-8"},
};

// Both maps start from this same path; the caller adds the columns and then calls finish itself.
CMap& rowType()
{
    static const unsigned int ROWS_PATH[] = {WIRELESS, NO_FIELD, HOST_PATH_END};
    CMap& map = cmap(nullptr);
    map.path(ROWS_PATH).statusList();
    return map;
}

SEnum& rate(int width)
{
    SEnum& slot = senum("Rate");
    // The columns share NO_FIELD as their number, so the caption is what tells one from another.
    slot.id(nv::u32_id(NO_FIELD));
    slot.enumeration = rateNames;
    slot.enumFlags |= THIRD_ENUM_FLAG;
    slot.width = width;
    return slot;
}

SInteger& power(const char* caption)
{
    SInteger& slot = sinteger(caption);
    slot.id(nv::u32_id(NO_FIELD));
    slot.width = 60;
    slot.convertor(postfixConvertor(integerConvertor(INT_MIN, INT_MAX, INT_MAX), "dBm"));
    return slot;
}

} // namespace

void buildPowerRowTypes()
{
    rateNames = &valueNames(RATE_NAMES);

    txPowerRows = &rowType();
    txPowerRows->add(rate(55)).add(power("Tx Power")).add(power("Real Tx Power")).add(power("Total Tx Power")).finish();

    SFixedPoint& strength = sfixedPoint("Strength");
    strength.id(nv::u32_id(NO_FIELD));
    // The stored number counts hundredths: 6550 divided by 100 shows as 65.5.
    strength.divisor = STRENGTH_HUNDREDTHS;
    strength.precision = STRENGTH_HUNDREDTHS;
    strength.width = 120;
    strengthRows = &rowType();
    strengthRows->add(rate(45)).add(strength).finish();
}

CMap* txPowerRowType() { return txPowerRows; }
CMap* strengthRowType() { return strengthRows; }
CEnum* rateNameEnum() { return rateNames; }

PLUGIN_END
