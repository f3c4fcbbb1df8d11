#!/usr/bin/env python3
"""Fails when a test, fuzz target or benchmark creates a temporary file at a predictable
name: a "/tmp/..." literal that is not a mkstemp/mkdtemp template (ending in XXXXXX), or
the C library's tmpnam, tempnam or mktemp. Such names let another user plant a link there."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
literal = re.compile(r'"(/tmp/[^"]*)"')
unsafe_call = re.compile(r"\b(tmpnam|tempnam|mktemp)\s*\(")
bad = []
for tree in ("tests", "fuzz", "bench"):
    for path in sorted((root / tree).rglob("*")):
        if path.suffix not in (".c", ".cc", ".cpp", ".h", ".hpp"):
            continue
        for no, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            for m in literal.finditer(line):
                if not m.group(1).endswith("XXXXXX"):
                    bad.append(f"{path}:{no}: predictable temporary name {m.group(1)!r}")
            if unsafe_call.search(line):
                bad.append(f"{path}:{no}: {unsafe_call.search(line).group(1)}() gives a predictable name")
for b in bad:
    print(b)
sys.exit(1 if bad else 0)
