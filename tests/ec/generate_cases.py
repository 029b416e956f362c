#!/usr/bin/env python3
"""Writes tests/data/ec_cases.txt: Curve25519 cases in short Weierstrass form
computed with Python's integers in affine coordinates.

Numbers are big-endian hexadecimal of 64 digits (k of any even length);
a point is written as its Montgomery u and the parity of its y.

    lift U PARITY X Y            liftX(U, PARITY) = (X, Y) in Weierstrass form
    nolift U                     U is not the u of a curve point
    mul U PARITY K U2 PARITY2    K * (U, PARITY) = (U2, PARITY2)
    mulinf U PARITY K            K * (U, PARITY) is the point at infinity
    add U1 P1 U2 P2 U3 P3        (U1, P1) + (U2, P2) = (U3, P3), or "inf"
    torsion U PARITY ORDER       a point whose order divides 8
    decode U BYTE X Y            the 33-byte encoding U, BYTE decodes to (X, Y):
                                 y = p - r whenever r mod 2 differs from the
                                 value of BYTE, r being the root that Atkin's
                                 square root for p = 5 mod 8 gives
"""
import os
import random

P = 2**255 - 19
A = 486662
L = 2**252 + 27742317777372353535851937790883648493
THIRD = pow(3, -1, P)
A3 = A * THIRD % P
a = (3 - A * A) * THIRD % P

rng = random.Random(7748)


def sqrt(w):
    if w == 0:
        return 0
    r = pow(w, (P + 3) // 8, P)
    if r * r % P != w:
        r = r * pow(2, (P - 1) // 4, P) % P
    return r if r * r % P == w else None


def atkin_root(w):
    """The root that Atkin's method returns, or None when w is no square."""
    v = pow(2 * w, (P - 5) // 8, P)
    i = 2 * w * v * v % P
    r = w * v * (i - 1) % P
    return r if r * r % P == w else None


def decode(u, byte):
    u %= P
    w = (u * u * u + A * u * u + u) % P
    r = atkin_root(w) if w else None
    if r is None:
        return None
    y = r if r % 2 == byte else P - r
    return ((u + A3) % P, y)


def lift(u, odd):
    u %= P
    w = (u * u * u + A * u * u + u) % P
    if w == 0:
        return None
    y = sqrt(w)
    if y is None:
        return None
    if y % 2 != odd:
        y = P - y
    return ((u + A3) % P, y)


def add(p1, p2):
    if p1 is None:
        return p2
    if p2 is None:
        return p1
    (x1, y1), (x2, y2) = p1, p2
    if x1 == x2 and (y1 + y2) % P == 0:
        return None
    if p1 == p2:
        s = (3 * x1 * x1 + a) * pow(2 * y1, -1, P) % P
    else:
        s = (y2 - y1) * pow(x2 - x1, -1, P) % P
    x3 = (s * s - x1 - x2) % P
    return (x3, (s * (x1 - x3) - y1) % P)


def mul(k, pt):
    r = None
    while k:
        if k & 1:
            r = add(r, pt)
        pt = add(pt, pt)
        k >>= 1
    return r


def u_of(pt):
    return ((pt[0] - A3) % P, pt[1] % 2)


def h(x, digits=64):
    return "%0*x" % (digits, x)


def hk(k):
    text = "%x" % k
    return text if len(text) % 2 == 0 else "0" + text


def random_point():
    while True:
        u = rng.randrange(P)
        pt = lift(u, rng.randrange(2))
        if pt:
            return u, pt


def main():
    lines = []
    G = lift(9, 0)
    lines.append("lift %s 0 %s %s" % (h(9), h(G[0]), h(G[1])))
    lines.append("lift %s 1 %s %s" % (h(9), h(G[0]), h(P - G[1])))
    for _ in range(20):
        u, pt = random_point()
        lines.append("lift %s %d %s %s" % (h(u), pt[1] % 2, h(pt[0]), h(pt[1])))
    # u at or above p lifts as u - p.
    for _ in range(10):
        u, pt = random_point()
        if u + P < 2**256:
            lines.append("lift %s %d %s %s" % (h(u + P), pt[1] % 2, h(pt[0]), h(pt[1])))
    count = 0
    while count < 10:
        u = rng.randrange(1, P)
        if lift(u, 0) is None:
            lines.append("nolift %s" % h(u))
            count += 1
    lines.append("nolift %s" % h(0))

    # The points of order dividing 8: L times points of full order.
    torsion = {}
    while len(torsion) < 7:
        _, pt = random_point()
        t = mul(L, pt)
        if t is not None:
            for j in range(1, 9):
                q = mul(j, t)
                if q is not None:
                    order = next(o for o in (1, 2, 4, 8) if mul(o, q) is None)
                    torsion[u_of(q)] = order
    for (u, parity), order in sorted(torsion.items()):
        lines.append("torsion %s %d %d" % (h(u), parity, order))

    # Scalar multiples: small k against repeated addition, k around L and
    # multiples of it, full-size and oversized k, points of full order.
    scalars = list(range(0, 40)) + [L - 1, L, L + 1, 2 * L, 8 * L, 8 * L + 3, 2**255 - 1, 2**256 - 1,
                                    2**300 + 17]
    scalars += [rng.getrandbits(rng.choice([8, 31, 32, 33, 64, 128, 255, 256])) for _ in range(30)]
    bases = [(9, 0)] + [(u, pt[1] % 2) for u, pt in (random_point() for _ in range(3))]
    for i, k in enumerate(scalars):
        u, parity = bases[i % len(bases)]
        pt = lift(u, parity)
        r = mul(k, pt)
        if r is None:
            lines.append("mulinf %s %d %s" % (h(u), parity, hk(k)))
        else:
            ur, pr = u_of(r)
            lines.append("mul %s %d %s %s %d" % (h(u), parity, hk(k), h(ur), pr))

    # Additions, including P + P and P + (-P).
    for _ in range(12):
        u1, p1 = random_point()
        u2, p2 = random_point()
        for q1, q2 in [(p1, p2), (p1, p1), (p1, (p1[0], P - p1[1]))]:
            r = add(q1, q2)
            c1, c2 = u_of(q1), u_of(q2)
            out = "inf" if r is None else "%s %d" % (h(u_of(r)[0]), u_of(r)[1])
            lines.append("add %s %d %s %d %s" % (h(c1[0]), c1[1], h(c2[0]), c2[1], out))

    # Decoding by the value of the parity byte: 0 and 1 pick that parity,
    # any other value the negated Atkin root, whatever its parity.
    decoded = 0
    parity_bytes = [0, 1, 2, 3, 0x80, 0xFF]
    while decoded < 12:
        u, _ = random_point()
        byte = parity_bytes[decoded % len(parity_bytes)]
        x, y = decode(u, byte)
        lines.append("decode %s %02x %s %s" % (h(u), byte, h(x), h(y)))
        decoded += 1
    x, y = decode(9, 2)
    lines.append("decode %s 02 %s %s" % (h(9), h(x), h(y)))

    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "data", "ec_cases.txt"), "w") as f:
        f.write("# Generated by tests/ec/generate_cases.py; affine arithmetic on Python integers.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
