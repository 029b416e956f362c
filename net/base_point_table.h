#pragma once
// Multiples of the curve's base point from a table: k * G as one addition
// per 4-bit digit of k, without doublings. Building the table costs about
// five plain products (some 3.6 ms and 60 fresh pages under Wine), so the
// first products of a process take the curve's own multiplication and the
// table is built only for the products after them: a program that logs in
// once never builds it, a process that logs in again and again (the device
// side of the tests, the benchmark) does after its first logins.
#include "net/crypto/ec.h"

class BasePointTable {
public:
    // The shared table and the curve it is bound to.
    static const BasePointTable& get();

    // A table whose first productsBeforeTable products take the curve's
    // own multiplication (tests; the shared table takes two logins' worth).
    explicit BasePointTable(uint32_t productsBeforeTable);

    const EcCurve& curve() const { return ecCurve; }
    const EcPoint& basePoint() const { return base; }
    // k * G for any k; digits above the table's 256 bits fall back to the
    // curve's own multiplication. Products are taken on one thread at a
    // time, as every login's are.
    EcPoint multiply(const BigInt& k) const;
    bool tableBuilt() const { return !table.empty(); }

private:
    enum { WINDOWS = 64, DIGITS = 15 };
    BasePointTable(const BasePointTable&) = delete;
    BasePointTable& operator=(const BasePointTable&) = delete;
    void build() const;

    EcCurve ecCurve;
    EcPoint base;
    // Products still to take without the table.
    mutable uint32_t untabled;
    // table[j * DIGITS + d - 1] = d * 16^j * G, once built.
    mutable vector<EcPoint> table;
};
