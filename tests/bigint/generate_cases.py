#!/usr/bin/env python3
"""Writes tests/data/bigint_cases.txt: big-integer cases whose expected values
come from Python's own integers.

One case per line: an operation name, then operands and expected results.
Numbers are written as 32-bit limbs of 8 hex digits, most significant first,
separated by "." (operands may carry leading zero limbs, which the reader must
drop); plain decimal numbers are bit counts or small factors.

    add A B SUM          sub A B DIFF         mul A B PRODUCT
    sqr A SQUARE         div A B Q R          shl A N R        shr A N R
    fold A R             (A mod 2^255 - 19 by folding with 38)
    foldm M C A R        (A mod M, for M of n limbs with 2^(32n) = C mod M)
    p25519 A B AB A2 S D (residues below p: product, square, sum and difference)
    mont M A B AB        (product modulo odd M through Montgomery's form)
    modexp B E M R       p25519exp B E R
    inv A M R            (R = 0 when no inverse exists)
    gcd A B G            lcm A B L
"""
import os
import random

P = 2**255 - 19
MASK = 2**32 - 1
SPECIAL_LIMBS = [0, 1, 2, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF]

rng = random.Random(20261214)


def limbs(x, pad=0):
    out = []
    while True:
        out.append(x & MASK)
        x >>= 32
        if x == 0:
            break
    out += [0] * pad
    return ".".join("%08x" % v for v in reversed(out))


def operand(x):
    """An operand, sometimes written with leading zero limbs."""
    return limbs(x, rng.choice([0, 0, 0, 1, 3]))


def value(n_limbs, style=None):
    style = style or rng.choice(["random", "random", "special", "top", "sparse"])
    if n_limbs == 0:
        return 0
    if style == "random":
        v = rng.getrandbits(32 * n_limbs)
        return v | (rng.randint(1, MASK) << (32 * (n_limbs - 1)))
    if style == "special":
        parts = [rng.choice(SPECIAL_LIMBS) for _ in range(n_limbs)]
        parts[-1] = parts[-1] or 1
    elif style == "top":
        parts = [rng.getrandbits(32) for _ in range(n_limbs)]
        parts[-1] = rng.choice([1, 0x80000000, 0xFFFFFFFF])
    else:
        parts = [rng.choice([0, 0, 0, rng.getrandbits(32)]) for _ in range(n_limbs)]
        parts[-1] = parts[-1] or rng.getrandbits(32) or 1
    return sum(v << (32 * i) for i, v in enumerate(parts))


SIZES = [1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 24, 33]
EDGE_VALUES = [0, 1, 2, MASK, MASK + 1, 2**64 - 1, 2**64, 2**255, P - 1, P, P + 1,
               2**256 - 1, 2**256, 2**256 + 38, 2**512 - 1]


def pairs(count):
    for a in EDGE_VALUES:
        for b in EDGE_VALUES:
            yield a, b
    for _ in range(count):
        a = value(rng.choice(SIZES))
        b = value(rng.choice(SIZES))
        yield a, b
        yield a, a  # equal operands


def knuth_flags(u, v):
    """Runs long division on 32-bit limbs the textbook way and tells whether
    the quotient estimate hit 2^32 - 1 and whether the add-back step ran."""
    n = (v.bit_length() + 31) // 32
    if n < 2 or u < v:
        return False, False
    s = 32 * n - v.bit_length()
    v <<= s
    u <<= s
    m = (u.bit_length() + 31) // 32 - n
    if m < 0:
        return False, False
    vl = [(v >> (32 * i)) & MASK for i in range(n)]
    ul = [(u >> (32 * i)) & MASK for i in range(m + n + 1)]
    full, back = False, False
    for j in range(m, -1, -1):
        num = (ul[j + n] << 32) | ul[j + n - 1]
        if ul[j + n] == vl[n - 1]:
            qhat, full = MASK, True
        else:
            qhat = num // vl[n - 1]
        rhat = num - qhat * vl[n - 1]
        while rhat <= MASK and qhat * vl[n - 2] > ((rhat << 32) | ul[j + n - 2]):
            qhat -= 1
            rhat += vl[n - 1]
        window = sum(ul[j + i] << (32 * i) for i in range(n + 1))
        window -= qhat * v
        if window < 0:
            back = True
            window += v
        for i in range(n + 1):
            ul[j + i] = (window >> (32 * i)) & MASK
    return full, back


def division_edges(count):
    found_full, found_back = [], []
    tries = 0
    while (len(found_full) < count or len(found_back) < count) and tries < 400000:
        tries += 1
        nv = rng.choice([2, 3, 4])
        nu = nv + rng.choice([0, 1, 2])
        v = sum(rng.choice(SPECIAL_LIMBS + [rng.getrandbits(32)]) << (32 * i) for i in range(nv))
        u = sum(rng.choice(SPECIAL_LIMBS + [rng.getrandbits(32)]) << (32 * i) for i in range(nu))
        if v >> 32 == 0:
            continue
        full, back = knuth_flags(u, v)
        if full and len(found_full) < count:
            found_full.append((u, v))
        if back and len(found_back) < count:
            found_back.append((u, v))
    # A published add-back case (limbs 3, 0, 0x80000000 by 1, 0, 0x20000000).
    found_back.append((0x80000000_00000000_00000003, 0x20000000_00000000_00000001))
    return found_full + found_back


def main():
    lines = []
    for a, b in pairs(100):
        lines.append("add %s %s %s" % (operand(a), operand(b), limbs(a + b)))
        hi, lo = max(a, b), min(a, b)
        lines.append("sub %s %s %s" % (operand(hi), operand(lo), limbs(hi - lo)))
        lines.append("mul %s %s %s" % (operand(a), operand(b), limbs(a * b)))
        if b:
            lines.append("div %s %s %s %s" % (operand(a), operand(b), limbs(a // b), limbs(a % b)))
        lines.append("gcd %s %s %s" % (operand(a), operand(b), limbs(gcd(a, b))))
        lines.append("lcm %s %s %s" % (operand(a), operand(b), limbs(lcm(a, b))))
    for u, v in division_edges(12):
        lines.append("div %s %s %s %s" % (operand(u), operand(v), limbs(u // v), limbs(u % v)))
    for _ in range(60):
        a = value(rng.choice(SIZES))
        lines.append("sqr %s %s" % (operand(a), limbs(a * a)))
        n = rng.choice([0, 1, 5, 31, 32, 33, 63, 64, 100, 255, 1000])
        lines.append("shl %s %d %s" % (operand(a), n, limbs(a << n)))
        lines.append("shr %s %d %s" % (operand(a), n, limbs(a >> n)))

    # Folding modulo p: products of residues and longer values.
    fold_inputs = [0, 1, P - 1, P, P + 1, 2 * P, 2**255, 2**256 - 1, 2**256, (P - 1)**2,
                   2**512 - 1, 2**600 + 12345, 2**1024 - 1]
    fold_inputs += [value(rng.choice([1, 7, 8, 9, 16, 17, 24, 40])) for _ in range(60)]
    for a in fold_inputs:
        lines.append("fold %s %s" % (operand(a), limbs(a % P)))
    for _ in range(40):
        n = rng.choice([1, 2, 3, 8])
        c = rng.choice([1, 3, 38, 189, 0xFFFF])
        m = 2**(32 * n) - c
        for a in [m - 1, m, m + 1, value(rng.choice([n, n + 1, 2 * n, 3 * n + 1]))]:
            lines.append("foldm %s %d %s %s" % (limbs(m), c, operand(a), limbs(a % m)))

    residues = [0, 1, 2, 19, P - 1, P - 2, 2**224, 2**224 - 1, 2**255 - 20]
    residues += [rng.randrange(P) for _ in range(50)]
    for i, a in enumerate(residues):
        b = residues[(i * 7 + 3) % len(residues)]
        lines.append("p25519 %s %s %s %s %s %s" % (operand(a), operand(b), limbs(a * b % P), limbs(a * a % P),
                                                  limbs((a + b) % P), limbs((a - b) % P)))

    for _ in range(60):
        m = value(rng.choice([1, 2, 3, 8, 9, 16])) | 1
        a, b = rng.randrange(m), rng.randrange(m)
        lines.append("mont %s %s %s %s" % (limbs(m), operand(a), operand(b), limbs(a * b % m)))
    lines.append("mont %s %s %s %s" % (limbs(1), limbs(0), limbs(0), limbs(0)))

    exps = [0, 1, 2, 3, 23, 2**23, 2**24 - 1, 2**24, 2**79, 2**80, 2**239, 2**240, 2**671, 2**672 + 5,
            P - 2, (P - 5) // 8]
    for e in exps:
        for m in [P, value(8) | 1, value(3) | 1, value(rng.choice([2, 9])) & ~1 or 2, 1, 2**64 + 1]:
            b = rng.randrange(max(m, 2) * 3)
            lines.append("modexp %s %s %s %s" % (operand(b), operand(e), limbs(m), limbs(pow(b, e, m))))
    for _ in range(30):
        e = value(rng.choice([1, 2, 3, 8, 9, 24]))
        m = value(rng.choice([1, 4, 8, 12])) | 1
        b = rng.randrange(m)
        lines.append("modexp %s %s %s %s" % (operand(b), operand(e), limbs(m), limbs(pow(b, e, m))))
    for e in exps + [value(8) for _ in range(10)]:
        b = rng.randrange(P)
        lines.append("p25519exp %s %s %s" % (operand(b), operand(e), limbs(pow(b, e, P))))

    def inv(a, m):
        if m == 0 or a % m == 0 or gcd(a, m) != 1:
            return 0
        return pow(a, -1, m)

    inverse_cases = [(3, P), (1, P), (P - 1, P), (P + 3, P), (2 * P, P), (0, P), (5, 0), (4, 6), (6, 9),
                     (2, 1), (3, 8), (8, 3), (10, 2**64), (2**64 + 1, 2**128)]
    for _ in range(50):
        m = value(rng.choice([1, 2, 3, 8, 9, 17]))
        inverse_cases.append((value(rng.choice([1, 2, 8, 9, 20])), m))
        inverse_cases.append((rng.randrange(1, P), P))
    for a, m in inverse_cases:
        lines.append("inv %s %s %s" % (operand(a), limbs(m), limbs(inv(a, m))))

    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "data", "bigint_cases.txt")
    with open(path, "w") as f:
        f.write("# Generated by tests/bigint/generate_cases.py; expected values from Python integers.\n")
        f.write("\n".join(lines) + "\n")


def gcd(a, b):
    while b:
        a, b = b, a % b
    return a


def lcm(a, b):
    return 0 if a == 0 or b == 0 else a * b // gcd(a, b)


if __name__ == "__main__":
    main()
