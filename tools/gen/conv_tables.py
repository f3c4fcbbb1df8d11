#!/usr/bin/env python3
"""Generates base/nlsconv/conv_tables.cpp, the mapping tables of the multibyte converters,
from the committed code lists in base/data/src/charsets/mb/ (see cs_mbsources.py): each
table pairs the codes of two encodings that stand for the same Unicode scalar. Codes are
looked up over the fixed ranges the converters index; a code without a partner is 0 and the
converter writes its replacement character.

usage: conv_tables.py [--check]   (--check compares with the committed file instead)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cs_multi  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "base", "nlsconv", "conv_tables.cpp")


def read_list(name):
    """{code: scalar} of a .mb file (lines 'code scalar [run]') or a .sb file."""
    if name.endswith(".sb"):
        return cs_multi.read_pairs(name)
    return cs_multi.read_mb(name[:-3])


def inverse(table):
    """{scalar: code}, the lowest code of each scalar."""
    inv = {}
    for code in sorted(table):
        inv.setdefault(table[code], code)
    return inv


def emit(out, ctype, name, values, per_line=16):
    width = 2 if ctype == "uint8_t" else 4
    out.append("const %s %s[%d] = {" % (ctype, name, len(values)))
    for i in range(0, len(values), per_line):
        out.append("    " + ", ".join("0x%0*X" % (width, v) for v in values[i:i + per_line]) + ",")
    out.append("};")
    out.append("")


def build():
    sjis = read_list("IBM943.mb")
    host_ja = read_list("HOSTJA.mb")
    host_ko = read_list("HOSTKO.mb")
    ksc = read_list("KSC5601.mb")
    big5 = read_list("BIG5.mb")
    cns = read_list("CNS11643.mb")
    p939 = read_list("IBM939.sb")
    p930 = read_list("IBM930.sb")
    inv_host_ja, inv_sjis = inverse(host_ja), inverse(sjis)
    inv_host_ko, inv_ksc = inverse(host_ko), inverse(ksc)
    inv_big5, inv_cns = inverse(big5), inverse(cns)
    inv939, inv930 = inverse(p939), inverse(p930)
    out = []

    # Single-byte pages of the host sets (the JA16DBCS page serves KO16DBCS too).
    ascii_host = []
    for b in range(128):
        h = inv939.get(b, 0x6F)
        if b in (0x0E, 0x0F):
            h = 0x6F  # shift bytes are never characters
        ascii_host.append(h)
    emit(out, "uint8_t", "kAsciiToHost", ascii_host)
    emit(out, "uint8_t", "kKanaToHost", [inv939.get(0xFF61 + i, 0x6F) for i in range(63)])
    host_sjis_sb, host_ascii = [], []
    for h in range(256):
        u = p939.get(h)
        if u is not None and u < 0x80 and u not in (0x0E, 0x0F):
            host_sjis_sb.append(u)
            host_ascii.append(u)
        elif u is not None and 0xFF61 <= u <= 0xFF9F:
            host_sjis_sb.append(0xA1 + u - 0xFF61)
            host_ascii.append(0x3F)
        else:
            host_sjis_sb.append(0x3F)
            host_ascii.append(0x3F)
    emit(out, "uint8_t", "kHostToSjisByte", host_sjis_sb)
    emit(out, "uint8_t", "kHostToAscii", host_ascii)
    emit(out, "uint8_t", "kDbcsTo930",
         [inv930.get(p939[b], 0x6F) if b in p939 else 0x6F for b in range(256)])
    emit(out, "uint8_t", "k930ToDbcs",
         [inv939.get(p930[b], 0x6F) if b in p930 else 0x6F for b in range(256)])

    # Shift-JIS double bytes to the host Japanese code, four ranges.
    for name, lo, hi in (("kSjisToHost1", 0x8140, 0x859F), ("kSjisToHost2", 0x8890, 0x9FFF),
                         ("kSjisToHost3", 0xE040, 0xEAAF), ("kSjisToHost4", 0xF040, 0xFC46)):
        emit(out, "uint16_t", name,
             [inv_host_ja.get(sjis[c], 0) if c in sjis else 0 for c in range(lo, hi + 1)])
    emit(out, "uint16_t", "kHostToSjis",
         [inv_sjis.get(host_ja[c], 0) if c in host_ja else 0 for c in range(0x4140, 0x6884)])

    # KS C 5601 (EUC) to the host Korean code: three row ranges, 94 a row.
    rows = list(range(0xA1, 0xA4)) + list(range(0xB0, 0xC9)) + list(range(0xCA, 0xFE))
    vals = []
    for r in rows:
        for c in range(0xA1, 0xFF):
            k = (r << 8) | c
            vals.append(inv_host_ko.get(ksc[k], 0) if k in ksc else 0)
    emit(out, "uint16_t", "kKscToHost", vals)

    def host_ko_to_ksc(h):
        return inv_ksc.get(host_ko[h], 0) if h in host_ko else 0
    emit(out, "uint16_t", "kHostToKsc41", [host_ko_to_ksc(0x4100 | c) for c in range(0x41, 0xFA)])
    emit(out, "uint16_t", "kHostToKsc42", [host_ko_to_ksc(0x4200 | c) for c in range(0x41, 0xFA)])
    hangul = [(h, host_ko_to_ksc(h)) for h in sorted(host_ko)
              if 0x8861 <= h <= 0xD3B7 and host_ko_to_ksc(h)]
    emit(out, "uint16_t", "kHangulHost", [h for h, _ in hangul])
    emit(out, "uint16_t", "kHangulKsc", [k for _, k in hangul])
    emit(out, "uint16_t", "kHostToKscHanja",
         [host_ko_to_ksc(((0x50 + r) << 8) | (0x41 + c)) for r in range(24) for c in range(191)])

    # CNS 11643 (EUC) to BIG5: plane 1 rows A1-A5 and C4-FD, plane 2 rows A1-F2.
    def cns_big5(code):
        return inv_big5.get(cns[code], 0) if code in cns else 0
    p1rows = list(range(0xA1, 0xA6)) + list(range(0xC4, 0xFE))
    emit(out, "uint16_t", "kCnsToBig5P1",
         [cns_big5((r << 8) | c) for r in p1rows for c in range(0xA1, 0xFF)])
    emit(out, "uint16_t", "kCnsToBig5P2",
         [cns_big5(0x8EA20000 | (r << 8) | c) for r in range(0xA1, 0xF3) for c in range(0xA1, 0xFF)])

    # BIG5 to CNS: rows A1-C6 and C9-F9, 157 columns (40-7E, A1-FE); plane 2 codes are kept
    # without their 8E A2 prefix.
    vals = []
    for r in list(range(0xA1, 0xC7)) + list(range(0xC9, 0xFA)):
        for c in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            code = (r << 8) | c
            v = inv_cns.get(big5[code], 0) if code in big5 else 0
            if r <= 0xC6:
                v = v if v <= 0xFFFF else 0
            else:
                v = v & 0xFFFF if (v >> 16) == 0x8EA2 else 0
            vals.append(v)
    emit(out, "uint16_t", "kBig5ToCns", vals)

    head = ["// generated by tools/gen/conv_tables.py from base/data/src/charsets/mb/; do not edit",
            "#include \"nlsconv/conv_tables.h\"", "", "namespace zunt::conv::tables {", ""]
    return "\n".join(head + out) + "}  // namespace zunt::conv::tables\n"


def main():
    text = build()
    if "--check" in sys.argv:
        old = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else None
        if old != text:
            print("differs:", os.path.relpath(OUT, ROOT))
            return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
