#!/usr/bin/env python3
"""Writes the C++ tables of the handheld's character sets (core/text/text_encoding_tables.h).

   text_encoding_tables.py CHARMAP_DIR OUTPUT.cpp

The tables come from the character maps of Debian's `locales` package (CHARMAP_DIR is
/usr/share/i18n/charmaps), read at build time, never typed in: both builds (Linux and the
Windows cross build, which runs here too) compile the same tables, so the same bytes read as
the same characters on both.

Japanese takes the reading of code page 932, which Japanese handhelds used: there is no CP932
map, so the SHIFT_JIS map is read and then overlaid with what glibc's iconv "CP932" gives
for every byte and pair (called here through ctypes; only the build needs it). That makes
0x5C a backslash and 0x7E a tilde as the handheld stored them (the JIS map has yen and
overline), gives 0x8160 and its neighbours the characters Windows gives, and adds the NEC
and IBM rows (0x87, 0xED/0xEE, 0xFA-0xFC) and the user rows 0xF0-0xF9 (private use).
GBK (a superset of GB2312, as code page 936), BIG5 (the CP950 reading, with its decode-only
%IRREVERSIBLE% lines) and CP949 (Unified Hangul, which Korean handhelds used, rather than the
narrower EUC-KR) are taken as their maps are. windows-874 is glibc's IBM874 map, which holds
the Windows code page's 0x80-0xA0 characters that TIS-620 lacks. Mac Roman, which the Mac
desktop software's exports are in, is the MACINTOSH map.
"""
import ctypes
import gzip
import os
import re
import sys

SINGLE_BYTE = [  # C++ name, charmap
    ("kWindows1250High", "CP1250"),
    ("kWindows1251High", "CP1251"),
    ("kWindows1253High", "CP1253"),
    ("kWindows1254High", "CP1254"),
    ("kWindows1255High", "CP1255"),
    ("kWindows1257High", "CP1257"),
    ("kWindows874High", "IBM874"),
    ("kMacRomanHigh", "MACINTOSH"),  # the Mac desktop software's exports
]
DOUBLE_BYTE = [  # C++ name, charmap, iconv overlay
    ("kShiftJis", "SHIFT_JIS", "CP932"),
    ("kGbk", "GBK", None),
    ("kBig5", "BIG5", None),
    ("kCp949", "CP949", None),
]
TRAIL_FIRST = 0x40
LINE = re.compile(r"^(%IRREVERSIBLE%)?<U([0-9A-Fa-f]{4,8})>\s+((?:/x[0-9A-Fa-f]{2})+)")


def read_charmap(folder, name):
    """bytes -> (code point, decode only)"""
    mapping = {}
    path = os.path.join(folder, name + ".gz")
    with gzip.open(path, "rt", encoding="latin-1") as lines:
        in_map = False
        for line in lines:
            if line.startswith("CHARMAP"):
                in_map = True
            elif line.startswith("END CHARMAP"):
                break
            elif in_map:
                match = LINE.match(line)
                if match:
                    seq = bytes(int(x, 16) for x in match.group(3).split("/x")[1:])
                    # The first line of a sequence is its character; later ones only encode.
                    mapping.setdefault(seq, (int(match.group(2), 16), bool(match.group(1))))
    if not mapping:
        sys.exit(f"text_encoding_tables.py: no characters in {path}")
    return mapping


class Iconv:
    """glibc's iconv, one sequence at a time: its character, or None when it has none."""

    def __init__(self, charset):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        pointer = ctypes.POINTER(ctypes.c_char_p)
        size = ctypes.POINTER(ctypes.c_size_t)
        self.libc.iconv.argtypes = [ctypes.c_void_p, pointer, size, pointer, size]
        self.libc.iconv.restype = ctypes.c_size_t
        self.cd = self.libc.iconv_open(b"UTF-32BE", charset.encode())
        if self.cd in (None, ctypes.c_void_p(-1).value):
            sys.exit(f"text_encoding_tables.py: glibc's iconv has no {charset}")

    def character(self, seq):
        self.libc.iconv(self.cd, None, None, None, None)
        source = ctypes.create_string_buffer(seq, len(seq))
        target = ctypes.create_string_buffer(16)
        in_ptr = ctypes.c_char_p(ctypes.addressof(source))
        out_ptr = ctypes.c_char_p(ctypes.addressof(target))
        in_left = ctypes.c_size_t(len(seq))
        out_left = ctypes.c_size_t(16)
        result = self.libc.iconv(self.cd, ctypes.byref(in_ptr), ctypes.byref(in_left),
                                 ctypes.byref(out_ptr), ctypes.byref(out_left))
        if result == ctypes.c_size_t(-1).value or in_left.value != 0 or out_left.value != 12:
            return None
        return int.from_bytes(target.raw[:4], "big")


def check(condition, message):
    if not condition:
        sys.exit("text_encoding_tables.py: " + message)


def single_byte_table(mapping, name):
    for b in range(0x80):
        check(mapping.get(bytes([b]), (None,))[0] == b, f"{name}: byte {b:#x} is not ASCII")
    high = []
    for b in range(0x80, 0x100):
        c = mapping.get(bytes([b]), (0, False))[0]
        check(c < 0x10000, f"{name}: byte {b:#x} beyond the BMP")
        high.append(c)
    return high


def double_byte_table(mapping, name, overlay):
    if overlay:
        iconv = Iconv(overlay)
        sequences = [bytes([b]) for b in range(0x100)]
        sequences += [bytes([l, t]) for l in range(0x81, 0x100) for t in range(TRAIL_FIRST, 0x100)]
        for seq in sequences:
            c = iconv.character(seq)
            if c is not None:
                mapping[seq] = (c, False)
    for b in range(0x80):
        check(mapping.get(bytes([b]), (None,))[0] == b, f"{name}: byte {b:#x} is not ASCII")
    single = [mapping.get(bytes([b]), (0, False))[0] for b in range(0x80, 0x100)]
    pairs = [0] * (0x80 * (0x100 - TRAIL_FIRST))
    for seq, (c, _) in mapping.items():
        check(c < 0x10000, f"{name}: {seq.hex()} beyond the BMP")
        if len(seq) == 2:
            check(seq[0] >= 0x80 and seq[1] >= TRAIL_FIRST, f"{name}: pair {seq.hex()}")
            check(single[seq[0] - 0x80] == 0, f"{name}: {seq[0]:#x} is a character and a lead")
            pairs[(seq[0] - 0x80) * (0x100 - TRAIL_FIRST) + seq[1] - TRAIL_FIRST] = c
        else:
            check(len(seq) == 1, f"{name}: {seq.hex()} longer than two bytes")
    # Where a character has more than one sequence, EncodeText writes one: a sequence the map
    # marks decode-only loses, then (Japanese) the NEC-selected IBM rows 0xED/0xEE, which
    # Windows also never writes, to the IBM rows 0xFA-0xFC; else the lowest sequence wins.
    by_character = {}
    for seq, (c, decode_only) in mapping.items():
        if c == 0 or seq[0] < 0x80:
            continue
        nec_ibm = overlay == "CP932" and len(seq) == 2 and seq[0] in (0xED, 0xEE)
        by_character.setdefault(c, []).append(((decode_only, nec_ibm, len(seq), seq), seq))
    decode_only = []
    for candidates in by_character.values():
        candidates.sort()
        decode_only += [int.from_bytes(seq, "big") for _, seq in candidates[1:]]
    return single, pairs, sorted(decode_only)


def array(out, ctype, name, values, width=12):
    out.append(f"const {ctype} {name}[{len(values)}] = {{")
    for i in range(0, len(values), width):
        out.append("    " + ", ".join(f"0x{v:04X}" for v in values[i:i + width]) + ",")
    out.append("};")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: text_encoding_tables.py CHARMAP_DIR OUTPUT.cpp")
    folder, output = sys.argv[1], sys.argv[2]
    out = [
        "// Generated by src/core/text/text_encoding_tables.py from the locales package's",
        "// character maps; do not edit.",
        '#include "core/text/text_encoding_tables.h"',
        "",
        "namespace scrivlet::text_tables {",
        "",
    ]
    for cname, charmap in SINGLE_BYTE:
        array(out, "char16_t", cname, single_byte_table(read_charmap(folder, charmap), charmap))
        out.append("")
    for cname, charmap, overlay in DOUBLE_BYTE:
        single, pairs, decode_only = double_byte_table(read_charmap(folder, charmap), charmap,
                                                       overlay)
        out.append("namespace {")
        array(out, "char16_t", cname + "Single", single)
        array(out, "char16_t", cname + "Pairs", pairs)
        array(out, "std::uint16_t", cname + "DecodeOnly", decode_only or [0])
        out.append("}  // namespace")
        out.append(f"const DoubleByteSet {cname} = {{{cname}Single, {cname}Pairs, "
                   f"{cname}DecodeOnly, {len(decode_only)}}};")
        out.append("")
    out.append("}  // namespace scrivlet::text_tables")
    text = "\n".join(out) + "\n"
    # Rewrite only on a change, so that a new configure rebuilds nothing.
    if os.path.exists(output):
        with open(output, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    with open(output + ".tmp", "w", encoding="utf-8") as file:
        file.write(text)
    os.replace(output + ".tmp", output)


main()
