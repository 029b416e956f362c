#!/usr/bin/env python3
"""Writes the address list fixtures of tests/data/addressbook with an encoder
of its own (Python's SHA-1, a few lines of RC4, the "M2" and key/value forms
written out from their description), not with the code under test.

  plain.cdb      0xC01DF00D and two records, no protected password
  encrypted.cdb  the same records enciphered: password "s3cret", nonce 0..31
  old.zrx        the older form: two entries and what a reader skips
  export.zrx     what an export of the two entries with passwords writes
and the seeds of the fuzz target address_book_fuzz (a mode byte first: bit 0
the older form allowed, bit 1 the password "fuzz").
"""
import hashlib
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "addressbook")
SHORT = 0x01000000


def m2(fields):
    """One record in the "M2" form; fields as (key, value), one per kind, in
    the program's writer order (bools, u32s, then single values)."""
    out = b"M2"
    for key, value in fields:
        kind = key & 0xF8000000
        if kind == 0:
            out += struct.pack("<I", key | (SHORT if value else 0))
        elif kind == 0x08000000:
            out += struct.pack("<IB", key | SHORT, value) if value <= 255 else struct.pack("<II", key, value)
        else:
            out += struct.pack("<IB", key | SHORT, len(value)) + value
    return out


def rc4(key, data, drop):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255
        s[i], s[j] = s[j], s[i]
    i = j = 0
    out = bytearray()
    for n in range(drop + len(data)):
        i = (i + 1) & 255
        j = (j + s[i]) & 255
        s[i], s[j] = s[j], s[i]
        if n >= drop:
            out.append(data[n - drop] ^ s[(s[i] + s[j]) & 255])
    return bytes(out)


RECORDS = [
    m2([(0x00000007, True), (0x08FE0001, 1), (0x20000001, b"192.168.88.1")]),
    m2([(0x00000007, False), (0x08FE0001, 2), (0x20000001, b"00:0C:42:01:02:03")]),
]


def list_body():
    body = struct.pack("<I", 0xC01DF00D)
    for r in RECORDS:
        body += struct.pack("<I", len(r)) + r
    return body


def pair(key, value):
    return struct.pack("<HB", len(key) + len(value) + 1, len(key)) + key + value


def entry(pairs):
    return b"".join(pair(k, v) for k, v in sorted(pairs)) + b"\0\0"


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "plain.cdb"), "wb") as f:
        f.write(list_body())
    nonce = bytes(range(32))
    key = hashlib.sha1(nonce + b"s3cret").digest()
    with open(os.path.join(OUT, "encrypted.cdb"), "wb") as f:
        f.write(struct.pack("<I", 0x4011F00D) + nonce + rc4(key, list_body(), 768))
    old = struct.pack("<I", 0xBEC0100F)
    # Full entry; then one without "login" and "secure-mode" (defaults
    # "admin" and secure) with a record whose key length is not below its
    # length (skipped); then an entry of another type.
    old += entry([(b"type", b"addr"), (b"host", b"10.0.0.1"), (b"login", b"ops"), (b"pwd", b"pw1"),
                  (b"note", b"core"), (b"group", b"lab"), (b"secure-mode", b"\0"), (b"keep-pwd", b"\1")])
    old += struct.pack("<HB", 3, 9) + b"xx"  # length 3, key length 9: skipped
    old += entry([(b"type", b"addr"), (b"host", b"10.0.0.2")])
    old += entry([(b"type", b"note"), (b"host", b"10.0.0.3")])
    with open(os.path.join(OUT, "old.zrx"), "wb") as f:
        f.write(old)
    export = struct.pack("<I", 0xBEC0100F)
    export += entry([(b"type", b"addr"), (b"host", b"10.0.0.1"), (b"login", b"ops"), (b"pwd", b"pw1"),
                     (b"note", b"core"), (b"group", b"lab"), (b"secure-mode", b"\0"), (b"keep-pwd", b"\1")])
    export += entry([(b"type", b"addr"), (b"host", b"10.0.0.2"), (b"login", b"admin"), (b"note", b""),
                     (b"group", b""), (b"secure-mode", b"\1"), (b"keep-pwd", b"\0")])
    with open(os.path.join(OUT, "export.zrx"), "wb") as f:
        f.write(export)
    seeds = os.path.join(OUT, "..", "..", "fuzz", "corpus", "address_book_fuzz")
    os.makedirs(seeds, exist_ok=True)
    fuzz_key = hashlib.sha1(nonce + b"fuzz").digest()
    for name, data in [("plain", b"\0" + list_body()), ("old", b"\1" + old),
                       ("encrypted", b"\2" + struct.pack("<I", 0x4011F00D) + nonce + rc4(fuzz_key, list_body(), 768))]:
        with open(os.path.join(seeds, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
