#!/usr/bin/env python3
"""Writes tests/data/plugin_m2_cases.txt: "M2" byte forms that both the
program's message reader (tests/messages) and the plug-in library's
(tests/plugins) must read to the same fields, with an encoder of its own
here, written from the format's description and not from either C++ reader.

Lines (case_file.h): an operation, the bytes in hex, then the fields.
  read HEX FIELD...            both readers give exactly these fields
  plugin_writes HEX FIELD...   the plug-in writer, fields set in this
                               order, writes exactly HEX; both read it
  program_writes HEX FIELD...  the same for the program's writer
  older HEX FIELD...           the older form with 9-byte field heads
  refuse HEX                   both readers fail
A FIELD is KEYHEX=VALUE, its kind given by the key's type bits: bool 0/1,
u32 decimal, u64 hex, addr6 32 hex digits, texts and byte values as hex
bytes ("-" for none), arrays as elements joined by "," (empty after "=").
"""
import os
import struct

MAGIC = b"\x4d\x32"
SHORT = 0x01000000


def kind(key):
    return key & 0xF8000000


def enc_value(key, v):
    """Bytes of one field in the M2 form."""
    t = kind(key)
    if t == 0x00000000:
        return struct.pack("<I", key | (SHORT if v else 0))
    if t == 0x08000000:
        if v <= 255:
            return struct.pack("<IB", key | SHORT, v)
        return struct.pack("<II", key, v)
    if t == 0x10000000:
        return struct.pack("<IQ", key, v)
    if t == 0x18000000:
        return struct.pack("<I", key) + v
    if t in (0x20000000, 0x28000000, 0x30000000):
        if len(v) <= 255:
            return struct.pack("<IB", key | SHORT, len(v)) + v
        return struct.pack("<IH", key, len(v)) + v
    out = struct.pack("<IH", key, len(v))
    for e in v:
        if t == 0x80000000:
            out += bytes([1 if e else 0])
        elif t == 0x88000000:
            out += struct.pack("<I", e)
        elif t == 0x90000000:
            out += struct.pack("<Q", e)
        elif t == 0x98000000:
            out += e
        else:
            out += struct.pack("<H", len(e)) + e
    return out


def text_value(key, v):
    t = kind(key)
    def elem(tt, e):
        if tt in (0x00000000, 0x80000000):
            return "1" if e else "0"
        if tt in (0x08000000, 0x88000000):
            return str(e)
        if tt in (0x10000000, 0x90000000):
            return "%x" % e
        return e.hex() if e else "-"
    if t & 0x80000000:
        return ",".join(elem(t, e) for e in v)
    return elem(t, v)


def fields_text(fields):
    return " ".join("%08x=%s" % (k, text_value(k, v)) for k, v in fields)


class Table:
    """The plug-in's open-addressing table: 11 slots, doubling before an
    insert when used + 1 > size/2 + size/16, linear probing from key mod size."""

    def __init__(self):
        self.slots = [None] * 11
        self.used = 0

    def set(self, key, value):
        size = len(self.slots)
        if self.used + 1 > size // 2 + size // 16:
            old = [s for s in self.slots if s]
            self.slots = [None] * (size * 2)
            self.used = 0
            for k, v in old:
                self.set(k, v)
            size = len(self.slots)
        i = key % size
        while self.slots[i] and self.slots[i][0] != key:
            i = (i + 1) % size
        if not self.slots[i]:
            self.used += 1
        self.slots[i] = (key, value)

    def items(self):
        return [s for s in self.slots if s]


def plugin_order(fields):
    """The plug-in writer: bools (inline while one, else table order), the
    u32 table in slot order, single values newest first, arrays newest first."""
    bools, u32s, singles, arrays = [], Table(), [], []
    bool_table = None
    for k, v in fields:
        t = kind(k)
        if t == 0:
            if bool_table is None and (not bools or bools[0][0] == k):
                bools = [(k, v)]
            else:
                if bool_table is None:
                    bool_table = Table()
                    for bk, bv in bools:
                        bool_table.set(bk, bv)
                bool_table.set(k, v)
        elif t == 0x08000000:
            u32s.set(k, v)
        elif t & 0x80000000:
            arrays = [(k, v)] + [a for a in arrays if a[0] != k]
        else:
            if any(s[0] == k for s in singles):
                singles = [(k, v) if s[0] == k else s for s in singles]
            else:
                singles = [(k, v)] + singles
    out = bool_table.items() if bool_table else bools
    return out + u32s.items() + singles + arrays


def program_order(fields):
    """The program's writer, for records of one field per kind: SYS_TO and
    SYS_FROM arrays first, other arrays, bools, u32 fields, single values."""
    rank = {0x88FF0001: 0, 0x88FF0002: 1}
    def order(kv):
        k = kv[0]
        if k in rank:
            return (rank[k],)
        t = kind(k)
        if t & 0x80000000:
            return (2,)
        if t == 0:
            return (3,)
        if t == 0x08000000:
            return (4,)
        return (5,)
    return sorted(fields, key=order)


def flat(ordered):
    return MAGIC + b"".join(enc_value(k, v) for k, v in ordered)


A6 = bytes(range(0x20, 0x30))
A6B = bytes([0x20, 0x01, 0x0d, 0xb8] + [0] * 11 + [1])
ALL_KINDS = [
    (0x00FE0007, True),
    (0x08FF0007, 0xFE0004),
    (0x10000010, 0x0123456789ABCDEF),
    (0x18000011, A6),
    (0x20FF0009, b"no such object"),
    (0x28000012, MAGIC + enc_value(0x08FE0001, 7)),
    (0x30000013, b"\x00\x01\xff"),
    (0x80000014, [True, False, True]),
    (0x88FF0001, [88, 6]),
    (0x90000015, [1, 0xFFFFFFFFFFFFFFFF]),
    (0x98000016, [A6, A6B]),
    (0xA0000017, [b"", b"a", b"two words"]),
    (0xA8000018, [MAGIC, MAGIC + enc_value(0x00000001, False)]),
    (0xB0000019, [b"\x01", b""]),
]


def main():
    lines = [
        "# Written by tests/messages/generate_plugin_m2_cases.py; read by the",
        "# program's message tests and the plug-in library's. See the script.",
    ]

    def add(op, ordered_bytes, fields):
        lines.append("%s %s %s" % (op, ordered_bytes.hex(), fields_text(fields)))

    # The Part's own bytes and the boundaries of the short forms.
    plugin_cases = [
        [],
        [(0x00FE0007, True)],
        [(0x00FE0007, False)],
        [(0x08FF0007, 5)],
        [(0x08FF0007, 0xFE0004)],
        [(0x88FF0001, [88, 6])],
        [(0x08000001, 255)],
        [(0x08000001, 256)],
        [(0x20000001, b"x" * 255)],
        [(0x20000001, b"y" * 256)],
        [(0x30000001, b"")],
        [(0x00000001, True), (0x00000002, False)],
        [(0x08000000 | k, k * 50) for k in range(1, 7)],
        [(0x08000000 | k, k) for k in range(1, 14)],
        [(0x02000000 | 0x08000000 | 5, 9)],
        ALL_KINDS,
    ]
    for fields in plugin_cases:
        add("plugin_writes", flat(plugin_order(fields)), fields)
    # One field of each kind, as the program writes them.
    for fields in [ALL_KINDS[:1] + ALL_KINDS[1:2] + ALL_KINDS[4:5] + ALL_KINDS[8:9],
                   [(0x88FF0002, [1, 2]), (0x88FF0001, [24, 0]), (0x20000001, b"k")]]:
        add("program_writes", flat(program_order(fields)), fields)
    # Any order reads; a later field of a key replaces the earlier one.
    add("read", flat(list(reversed(ALL_KINDS))), ALL_KINDS)
    twice = MAGIC + enc_value(0x88000005, [1, 2, 3]) + enc_value(0x88000005, [4])
    add("read", twice, [(0x88000005, [4])])
    again = MAGIC + enc_value(0x08000005, 1) + enc_value(0x08000005, 300)
    add("read", again, [(0x08000005, 300)])
    # The older form: N fields of 9-byte heads.
    def head(code, ns, number, count):
        return struct.pack("<BIHH", code, (ns << 24) | number, count, 0)
    older = struct.pack("<H", 3)
    older += head(2, 3, 7, 1) + struct.pack("<I", 0xFE0002)
    older += head(3, 1, 9, 1) + struct.pack("<H", 4) + b"abc\x00"
    older += head(1, 0, 5, 1) + b"\x02"
    add("older", older, [(0x08FF0007, 0xFE0002), (0x20FE0009, b"abc"), (0x00000005, True)])
    older = struct.pack("<H", 2)
    older += head(3, 2, 1, 1) + struct.pack("<H", 1) + b"\x00"
    older += head(3, 2, 2, 1) + struct.pack("<H", 0)
    add("older", older, [(0x20FD0001, b""), (0x20FD0002, b"")])
    older = struct.pack("<H", 3)
    older += head(2, 0, 1, 3) + struct.pack("<III", 1, 2, 3)
    older += head(3, 0, 2, 2) + struct.pack("<H", 2) + b"ab" + struct.pack("<H", 0)
    older += head(5, 0, 3, 1) + struct.pack("<H", 2) + MAGIC
    add("older", older + b"trailing bytes", [(0x88000001, [1, 2, 3]), (0xA0000002, [b"ab", b""]),
                                             (0x28000003, MAGIC)])
    # Refusals: a first u16 above 255 that is not the magic, truncations,
    # an unknown type, an older head past the end.
    for bad in [b"\x00\x01", b"\x4d", MAGIC + b"\x01\x00\xff", MAGIC + enc_value(0x08000001, 300)[:-1],
                MAGIC + enc_value(0x20000001, b"abc")[:-1], MAGIC + enc_value(0x88000001, [1, 2])[:-2],
                MAGIC + struct.pack("<I", 0x38000001), MAGIC + struct.pack("<I", 0xB8000001) + b"\x00\x00",
                struct.pack("<H", 1) + head(2, 0, 1, 1)[:8], struct.pack("<H", 1) + head(9, 0, 1, 1) + b"\x00" * 4,
                MAGIC + enc_value(0x88000001, [1]).replace(b"\x01\x00\x01\x00", b"\xff\xff\x01\x00")]:
        lines.append("refuse %s" % bad.hex())
    path = os.path.join(os.path.dirname(__file__), "..", "data", "plugin_m2_cases.txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
