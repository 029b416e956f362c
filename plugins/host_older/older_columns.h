#pragma once
// The older host's table columns: a column shows one member of each row
// object (`member`, as the packers use) as a cell's text, and some draw a
// bar beside it. The factories make counted columns (count 0); the table
// that takes one acquires it. colPostfix wraps a column and takes a
// reference to it.
#include "plugins/host_older/older_convertors.h"
#include "plugins/host_older/older_enums.h"
#include "plugins/host_older/older_objects.h"
#include "plugins/host_older/older_packer.h"

WAVOR2_BEGIN

class IColumn : public IBase {
public:
    // The cell's text for the row object.
    virtual string cellText(const void* row) = 0;
    // How much of the cell's bar the row fills, 0 to 1000; -1 for a column
    // without a bar.
    virtual int barPerMille(const void* row) = 0;
};

// A text member.
QUENLIB_OLDER_API IColumn* colString(const member& m);
// An unsigned u32 member in base 10 or 16.
QUENLIB_OLDER_API IColumn* colNumber(const member& m, unsigned int base);
// A signed 32-bit member.
QUENLIB_OLDER_API IColumn* colInteger(const member& m);
// A u32 member by its name in the enumeration (the number when unnamed).
QUENLIB_OLDER_API IColumn* colEnum(const member& m, IEnum* names);
// A signed 32-bit member shown divided by `divisor` (one decimal place per
// factor of ten), with a bar from `lower` (empty) to `upper` (full).
QUENLIB_OLDER_API IColumn* colRatio(const member& m, unsigned int divisor, int lower, int upper);
// The column's cells with the text appended.
QUENLIB_OLDER_API IColumn* colPostfix(IColumn* column, const char* postfix);
// A MAC address member (a byte vector) as "00:0C:42:01:02:03".
QUENLIB_OLDER_API IColumn* colMACAddress(const member& m);
// A bool member as "yes" or "no".
QUENLIB_OLDER_API IColumn* colBoolean(const member& m);
// An unsigned u32 member divided by `divisor`, with one decimal place per
// factor of ten ("12.345" for 12345 and 1000).
QUENLIB_OLDER_API IColumn* colFixedPoint(const member& m, unsigned int divisor);
// A u32 member counting `unit`s of a second as "[<d>d ]hh:mm:ss".
QUENLIB_OLDER_API IColumn* colInterval(const member& m, unsigned int unit);
// A u32 bit set: the names of the set bits' numbers, joined by ",".
QUENLIB_OLDER_API IColumn* colSet(const member& m, IEnum* names);

// The optional forms: a cell the row leaves unset is empty.
// Rows for which the test fails show the column empty.
typedef bool (*RowTest)(IObject* row);
QUENLIB_OLDER_API IColumn* optCol(IColumn* column, RowTest test);
// The convertor's text, empty where it says the value is not set.
QUENLIB_OLDER_API IColumn* optColText(IConvertor* convertor);
// A signed member; the value `none` shows empty.
QUENLIB_OLDER_API IColumn* optColInteger(const member& m, int none);
// A MAC address; no bytes show empty.
QUENLIB_OLDER_API IColumn* optColMACAddress(const member& m);
// colFixedPoint's text; the value OPT_COLUMN_ABSENT (the mark the optional
// integer columns of a tool's rows take too) shows empty.
static const unsigned int OPT_COLUMN_ABSENT = 0x80000000u;
QUENLIB_OLDER_API IColumn* optColFixedPoint(const member& m, unsigned int divisor);
// colNumber's text; 0 shows empty.
QUENLIB_OLDER_API IColumn* optColNumber(const member& m, unsigned int base);
// A u32 of bits per second as "<n>bps", "<n.n>kbps" or "<n.n>Mbps".
QUENLIB_OLDER_API IColumn* colBitrate(const member& m);

WAVOR2_END
