#!/usr/bin/python3
"""Zip packages made and spoiled at test time, from the parts of another package.

  zip_packages.py repack SOURCE TARGET ordinary|zip64|forced
      SOURCE's parts (their names, order and bytes) packed again by Python's zipfile: "zip64" gives
      every entry the zip64 extension with both its sizes (and its place, but the first's) in the
      central directory and in its local header, and the archive the zip64 end records, as a
      package of 4 GiB or more has them; "forced" writes each entry through zipfile's own option
      force_zip64 (both sizes in the local header's zip64 extension, the central directory
      ordinary); "ordinary" packs them as zipfile packs a small package.
  zip_packages.py spoil PACKAGE PART DAMAGE
      Spoils the entry PART of PACKAGE in place, in its central directory (in its zip64 extension
      where it has one). DAMAGE is one of:
        checksum      its checksum does not match its bytes
        size+1000     its size 1,000 bytes larger than it is
        size/100      its size 1/100 of what it is
        size*1000     its size 1,000 times what it is
        size=2^40     its size 1,099,511,627,776 bytes
        place+7       its local header's place 7 bytes further on
        place-past    its local header's place past the end of the file
        packed/2      its packed size half of what it is
        packed*1000   its packed size 1,000 times what it is (past the end of the file)
        unpackable    its packed bytes beginning with a kind of block deflate does not have
        extension-short  its zip64 extension without its last value
        cut           the file cut in the middle of the part's packed bytes
        sizes=2^32-1  both its sizes 0xFFFFFFFF, as a zip64 extension would have them, without one
        empty         the package packed again (ordinary) with the part holding no byte
        missing       the package packed again (ordinary) without the part
"""
import struct
import sys
import zipfile


def repack(source, target, kind):
    with zipfile.ZipFile(source) as z:
        parts = [(i.filename, z.read(i)) for i in z.infolist()]
    if kind == "forced":
        with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED, allowZip64=True) as z:
            for name, data in parts:
                with z.open(name, "w", force_zip64=True) as entry:
                    entry.write(data)
        return
    limit = zipfile.ZIP64_LIMIT
    if kind == "zip64":
        # Every size, every place past the first and the directory's own place "too large".
        zipfile.ZIP64_LIMIT = -1
    try:
        with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in parts:
                z.writestr(name, data)
    finally:
        zipfile.ZIP64_LIMIT = limit


class Entry:
    """One entry of a central directory: its fixed fields, name, extra field and comment."""

    FIXED = "<4s6H3L5H2L"

    def __init__(self, data, at):
        size = struct.calcsize(self.FIXED)
        self.fields = list(struct.unpack_from(self.FIXED, data, at))
        name_length, extra_length, comment_length = self.fields[10:13]
        at += size
        self.name = data[at:at + name_length]
        self.extra = data[at + name_length:at + name_length + extra_length]
        self.comment = data[at + name_length + extra_length:at + name_length + extra_length + comment_length]
        self.length = size + name_length + extra_length + comment_length

    # The values the fixed fields leave to the zip64 extension, in its order.
    ORDER = (("size", 9), ("packed", 8), ("place", 16))

    def zip64(self):
        """The zip64 extension's values by name, with where it begins in extra (None without one)."""
        at = 0
        while at + 4 <= len(self.extra):
            tag, length = struct.unpack_from("<HH", self.extra, at)
            if tag == 1:
                values, q = {}, at + 4
                for name, field in self.ORDER:
                    if self.fields[field] == 0xFFFFFFFF and q + 8 <= at + 4 + length:
                        values[name] = struct.unpack_from("<Q", self.extra, q)[0]
                        q += 8
                return values, at
            at += 4 + length
        return {}, None

    def get(self, name):
        field = dict(self.ORDER)[name]
        values, _ = self.zip64()
        return values[name] if self.fields[field] == 0xFFFFFFFF else self.fields[field]

    def set(self, name, value):
        field = dict(self.ORDER)[name]
        if self.fields[field] != 0xFFFFFFFF:
            if value >= 0xFFFFFFFF:
                raise SystemExit("an ordinary entry cannot hold %d" % value)
            self.fields[field] = value
            return
        values, at = self.zip64()
        values[name] = value
        packed = b"".join(struct.pack("<Q", values[n]) for n, f in self.ORDER if n in values)
        length = struct.unpack_from("<H", self.extra, at + 2)[0]
        self.extra = self.extra[:at + 4] + packed + self.extra[at + 4 + len(packed):]
        assert length == len(packed)

    def shorten_zip64(self):
        values, at = self.zip64()
        if at is None:
            raise SystemExit("the entry has no zip64 extension")
        length = struct.unpack_from("<H", self.extra, at + 2)[0]
        self.extra = (self.extra[:at + 2] + struct.pack("<H", length - 8) + self.extra[at + 4:at + 4 + length - 8]
                      + self.extra[at + 4 + length:])

    def bytes(self):
        self.fields[10:13] = [len(self.name), len(self.extra), len(self.comment)]
        return struct.pack(self.FIXED, *self.fields) + self.name + self.extra + self.comment


def spoil(path, part, damage):
    if damage in ("empty", "missing"):
        with zipfile.ZipFile(path) as z:
            parts = [(i.filename, z.read(i)) for i in z.infolist()]
        if part.encode() not in [name.encode() for name, _ in parts]:
            raise SystemExit("no such part: " + part)
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in parts:
                if name != part or damage == "empty":
                    z.writestr(name, data if name != part else b"")
        return
    data = bytearray(open(path, "rb").read())
    end = data.rfind(b"PK\x05\x06")
    count, cd_size, cd_at = struct.unpack_from("<HLL", data, end + 10)
    # The zip64 end records, when the archive has them, right before the end record.
    locator = end - 20
    zip64_end = None
    if locator >= 0 and data[locator:locator + 4] == b"PK\x06\x07":
        zip64_end = struct.unpack_from("<Q", data, locator + 8)[0]
        cd_size, cd_at = struct.unpack_from("<QQ", data, zip64_end + 40)
    entries, at = [], cd_at
    while at < cd_at + cd_size:
        entries.append(Entry(data, at))
        at += entries[-1].length
    entry = next(e for e in entries if e.name == part.encode())
    if damage == "checksum":
        entry.fields[7] ^= 0x00010000
    elif damage == "size+1000":
        entry.set("size", entry.get("size") + 1000)
    elif damage == "size/100":
        entry.set("size", entry.get("size") // 100)
    elif damage == "size*1000":
        entry.set("size", entry.get("size") * 1000)
    elif damage == "size=2^40":
        entry.set("size", 1 << 40)
    elif damage == "place+7":
        entry.set("place", entry.get("place") + 7)
    elif damage == "place-past":
        entry.set("place", len(data) + 1000)
    elif damage == "packed/2":
        entry.set("packed", entry.get("packed") // 2)
    elif damage == "packed*1000":
        entry.set("packed", entry.get("packed") * 1000)
    elif damage == "unpackable":
        # A deflate block of the kind that does not exist, first.
        place = entry.get("place")
        name_length, extra_length = struct.unpack_from("<HH", data, place + 26)
        data[place + 30 + name_length + extra_length] = 0xFF
    elif damage == "sizes=2^32-1":
        if entry.zip64()[1] is not None:
            raise SystemExit("the entry has a zip64 extension")
        entry.fields[8] = entry.fields[9] = 0xFFFFFFFF
    elif damage == "extension-short":
        entry.shorten_zip64()
    elif damage == "cut":
        place = entry.get("place")
        name_length, extra_length = struct.unpack_from("<HH", data, place + 26)
        open(path, "wb").write(data[:place + 30 + name_length + extra_length + entry.get("packed") // 2])
        return
    else:
        raise SystemExit("no such damage: " + damage)
    directory = b"".join(e.bytes() for e in entries)
    tail = bytearray()
    if zip64_end is not None:
        record = bytearray(data[zip64_end:locator])
        struct.pack_into("<QQ", record, 40, len(directory), cd_at)
        tail += record
        locator_record = bytearray(data[locator:end])
        struct.pack_into("<Q", locator_record, 8, cd_at + len(directory))
        tail += locator_record
    record = bytearray(data[end:])
    if struct.unpack_from("<L", record, 12)[0] != 0xFFFFFFFF:
        struct.pack_into("<L", record, 12, len(directory))
    tail += record
    open(path, "wb").write(bytes(data[:cd_at]) + directory + bytes(tail))


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "repack":
        repack(sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) == 5 and sys.argv[1] == "spoil":
        spoil(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        raise SystemExit(__doc__)
