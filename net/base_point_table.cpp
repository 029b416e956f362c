/*
 * Multiplies the curve's base point by adding up table entries, one per non-zero digit. multiply
 * is const yet counts down untabled and fills table, both mutable, so calls on one object must not
 * overlap.
 */
#include "net/base_point_table.h"

namespace {

// A login takes two products (its public value and the password's).
const uint32_t SHARED_PRODUCTS_BEFORE_TABLE = 4;

} // namespace

const BasePointTable& BasePointTable::get()
{
    static BasePointTable shared(SHARED_PRODUCTS_BEFORE_TABLE);
    return shared;
}

BasePointTable::BasePointTable(uint32_t productsBeforeTable) : untabled(productsBeforeTable)
{
    base = ecCurve.liftX(BigInt(9), false);
}

void BasePointTable::build() const
{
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
        // Four doublings multiply step by 16, ready for the next digit's row.
        for (int k = 0; k < 4; ++k)
            ecCurve.doublePoint(step, scratch);
    }
}

EcPoint BasePointTable::multiply(const BigInt& k) const
{
    if (bitLength(k) > 4 * WINDOWS)
        return ecCurve.multiply(k, base);
    if (table.empty()) {
        if (untabled > 0) {
            --untabled;
            return ecCurve.multiply(k, base);
        }
        build();
    }
    EcPoint r = ecCurve.zeroPoint();
    EcScratch scratch;
    for (uint32_t j = 0; j < WINDOWS; ++j) {
        // A limb holds eight digits: j = 9 reads bits 4 to 7 of limb 1. Digit 0 has no table
        // entry, hence the test and the - 1.
        unsigned int digit = (k.limb(j / 8) >> (4 * (j % 8))) & 15;
        if (digit != 0)
            ecCurve.addPoint(r, table[j * DIGITS + digit - 1], scratch);
    }
    return r;
}
