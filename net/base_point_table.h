#pragma once
// Multiples of the curve's base point from a table built once: k * G as one
// addition per 4-bit digit of k, without doublings. The login takes two such
// products per attempt, and this keeps a whole login well inside its budget.
#include "net/crypto/ec.h"

class BasePointTable {
public:
    // The shared table, built on first use, and the curve it is bound to.
    static const BasePointTable& get();

    const EcCurve& curve() const { return ecCurve; }
    const EcPoint& basePoint() const { return base; }
    // k * G for any k; digits above the table's 256 bits fall back to the
    // curve's own multiplication.
    EcPoint multiply(const BigInt& k) const;

private:
    enum { WINDOWS = 64, DIGITS = 15 };
    BasePointTable();
    BasePointTable(const BasePointTable&) = delete;
    BasePointTable& operator=(const BasePointTable&) = delete;

    EcCurve ecCurve;
    EcPoint base;
    // table[j * DIGITS + d - 1] = d * 16^j * G.
    vector<EcPoint> table;
};
