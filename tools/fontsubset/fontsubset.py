#!/usr/bin/env python3
"""The CJK font cut down to the characters the game draws.

  fontsubset.py subset --font FONT --characters LIST --out FILE
  fontsubset.py check --characters LIST PATH...

`subset` writes a TrueType font holding the characters of LIST (plus all of
printable ASCII and the CJK and full-width punctuation, so a new sentence
rarely needs a new glyph) and fails when the font lacks one of them.

`check` reads every text the game can draw from PATH (folders are walked):
JSON files and content bundles (every JSON file inside them) by their strings,
HTML pages (the policy pages, also inside bundles) and
C++ sources by their characters. It fails, naming each character and the file
it came from, when a text uses a character outside the subset; add it to LIST.
"""
import argparse
import json
import os
import sys
import zipfile

# Printable ASCII, CJK symbols and punctuation (、。「」《》…), full-width
# forms (，！？：；（）０-９), and the quotes, dashes and dots Chinese text uses.
MARGIN = (
    [chr(c) for c in range(0x20, 0x7F)]
    + [chr(c) for c in range(0x3000, 0x3040)]
    + [chr(c) for c in range(0xFF01, 0xFF5F)]
    + list("\u00b7\u2014\u2015\u2018\u2019\u201c\u201d\u2026\u2027\u00d7\u00f7")
)
# Bundles and their lists are read whole; anything bigger is not a text source.
MAX_TEXT_BYTES = 16 * 1024 * 1024
MAX_ENTRIES = 10000


def read_list(path):
    chars = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            chars.update(c for c in line if not c.isspace())
    return chars


def subset_chars(list_path):
    return read_list(list_path) | set(MARGIN)


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_of(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_of(v)


def json_texts(data, name):
    try:
        doc = json.loads(data.decode("utf-8-sig"))
    except (UnicodeDecodeError, ValueError) as e:
        raise SystemExit(f"fontsubset: {name}: not JSON ({e})")
    return list(strings_of(doc))


def texts_of(path):
    """(where, text) pairs of one file; where names a bundle's entry too."""
    if os.path.getsize(path) > MAX_TEXT_BYTES:
        return []
    if path.endswith((".cpp", ".h", ".html", ".htm")):
        with open(path, encoding="utf-8") as f:
            return [(path, f.read())]
    if path.endswith(".json"):
        with open(path, "rb") as f:
            return [(path, t) for t in json_texts(f.read(), path)]
    if zipfile.is_zipfile(path):
        out = []
        with zipfile.ZipFile(path) as z:
            for info in z.infolist()[:MAX_ENTRIES]:
                if info.file_size > MAX_TEXT_BYTES:
                    continue
                where = f"{path}:{info.filename}"
                if info.filename.endswith(".json"):
                    out += [(where, t) for t in json_texts(z.read(info), where)]
                elif info.filename.endswith((".html", ".htm")):
                    out.append((where, z.read(info).decode("utf-8", "replace")))
        return out
    return []


def walk(paths):
    for p in paths:
        if os.path.isdir(p):
            for root, dirs, files in os.walk(p):
                dirs.sort()
                for name in sorted(files):
                    yield os.path.join(root, name)
        elif os.path.exists(p):
            yield p
        else:
            raise SystemExit(f"fontsubset: {p}: no such file or folder")


def check(args):
    allowed = subset_chars(args.characters)
    missing = {}  # character -> files, in the order met
    for path in walk(args.paths):
        for where, text in texts_of(path):
            for c in text:
                if c in allowed or c.isspace() or ord(c) < 0x20:
                    continue
                files = missing.setdefault(c, [])
                if where not in files:
                    files.append(where)
    for c, files in missing.items():
        shown = ", ".join(files[:3]) + (f" and {len(files) - 3} more" if len(files) > 3 else "")
        print(f"fontsubset: U+{ord(c):04X} '{c}' in {shown} is not in the font subset; "
              f"add it to {args.characters}", file=sys.stderr)
    return 1 if missing else 0


def subset(args):
    from fontTools import subset as ftsubset
    from fontTools.ttLib import TTFont

    chars = subset_chars(args.characters)
    font = TTFont(args.font, fontNumber=0, lazy=True)
    cmap = font.getBestCmap()
    lacking = sorted(c for c in read_list(args.characters) if ord(c) not in cmap)
    if lacking:
        for c in lacking:
            print(f"fontsubset: U+{ord(c):04X} '{c}' of {args.characters} is not in {args.font}", file=sys.stderr)
        return 1
    font.close()
    tmp = args.out + ".tmp"
    ftsubset.main([
        args.font, "--font-number=0", f"--output-file={tmp}", "--unicodes=" + ",".join(f"U+{ord(c):04X}" for c in sorted(chars)),
        # The game draws plain horizontal text: no names beyond the basic ones,
        # no layout features it does not use. The hinting stays: without it
        # FreeType falls back to its auto-hinter, which draws text at half the speed.
        "--layout-features=kern,liga", "--name-IDs=0,1,2,3,4,5,6",
    ])
    os.replace(tmp, args.out)
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = ap.add_subparsers(dest="command", required=True)
    s = sub.add_parser("subset")
    s.add_argument("--font", required=True)
    s.add_argument("--characters", required=True)
    s.add_argument("--out", required=True)
    c = sub.add_parser("check")
    c.add_argument("--characters", required=True)
    c.add_argument("paths", nargs="+")
    args = ap.parse_args()
    return subset(args) if args.command == "subset" else check(args)


if __name__ == "__main__":
    sys.exit(main())
