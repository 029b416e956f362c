#include "net/base_point_table.h"

const BasePointTable& BasePointTable::get()
{
    static BasePointTable shared;
    return shared;
}

BasePointTable::BasePointTable()
{
    base = ecCurve.liftX(BigInt(9), false);
    table.reserve(WINDOWS * DIGITS);
    EcScratch scratch;
    EcPoint step = base; // 16^j * G
    for (int j = 0; j < WINDOWS; ++j) {
        EcPoint sum = step;
        table.add(sum);
        for (int d = 2; d <= DIGITS; ++d) {
            ecCurve.addPoint(sum, step, scratch);
            table.add(sum);
        }
        for (int k = 0; k < 4; ++k)
            ecCurve.doublePoint(step, scratch);
    }
}

EcPoint BasePointTable::multiply(const BigInt& k) const
{
    if (bitLength(k) > 4 * WINDOWS)
        return ecCurve.multiply(k, base);
    EcPoint r = ecCurve.zeroPoint();
    EcScratch scratch;
    for (uint32_t j = 0; j < WINDOWS; ++j) {
        unsigned int digit = (k.limb(j / 8) >> (4 * (j % 8))) & 15;
        if (digit != 0)
            ecCurve.addPoint(r, table[j * DIGITS + digit - 1], scratch);
    }
    return r;
}
