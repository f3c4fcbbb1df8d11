"""The write-and-check step every table generator ends with.

A generator computes {path: text} from its committed sources and hands it here: without
--check each file whose text changed is written (UTF-8, "\\n" line ends, an unchanged file is
left untouched); with --check nothing is written, every file that differs from its text (or
is missing) is named, and the status is 1, so CTest proves the committed tables current.

Standard library only.
"""
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))


def write_or_check(outputs, check, generator):
    """outputs: {path: text}, paths relative to the repository root (or absolute).
    Returns the exit status: 0, or 1 when checking found a stale file."""
    stale = []
    for path in sorted(outputs):
        text = outputs[path]
        full = os.path.join(ROOT, path)
        old = None
        if os.path.exists(full):
            with open(full, encoding='utf-8', newline='') as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(full, ROOT))
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
    for path in stale:
        print(f'{path} is not what tools/gen/{generator} generates from its sources; '
              f'run tools/gen/{generator} to regenerate it')
    return 1 if stale else 0
