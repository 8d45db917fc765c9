#!/usr/bin/env bash
# What a packager's tools see of the libraries the program opens at run time:
# each one named in a .note.dlopen ELF note (owner FDO, a JSON array of
# {soname, feature, description, priority}), under the name this system can
# load, and none of them (nor SDL2_image) a link-time dependency; and the
# unversioned name an Android build of the same libraries opens them by.
#   dlopen_notes.sh PROGRAM CMAKE LIBRARY_NAMES_MODULE SONAME...
set -euo pipefail
PROGRAM="$1"
CMAKE="$2"
MODULE="$3"
shift 3
EXPECTED=("$@")

bad=0
for soname in "${EXPECTED[@]}"; do
  base="${soname#lib}"
  base="${base%%.so*}"
  android="$("$CMAKE" -DANDROID=ON -DBASE="$base" -P "$MODULE" 2>&1)"
  if [ "$android" != "lib$base.so" ]; then
    echo "dlopen_notes: an Android build would open $base as '$android', not lib$base.so"
    bad=1
  fi
done

[ -f "$PROGRAM" ] || { echo "dlopen_notes: no program at $PROGRAM"; exit 1; }
# readelf before 2.42 lists these notes but exits 1 on a note type it cannot
# decode; what it lists is checked below.
notes="$(readelf -n "$PROGRAM" || true)"
section="$(readelf -x .note.dlopen "$PROGRAM" 2>&1 || true)"
needed="$(readelf -d --wide "$PROGRAM" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
libraries="$(/sbin/ldconfig -p 2>/dev/null || ldconfig -p)"

[ "$bad" = 0 ] || exit 1
python3 - "$notes" "$section" "$needed" "$libraries" "${EXPECTED[@]}" <<'EOF'
import json, re, struct, sys

notes, section, needed, libraries, expected = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4], sys.argv[5:]
fail = []

# The notes as readelf -n lists them: owner, descriptor size, type.
listed = re.search(r"Displaying notes found in: \.note\.dlopen\n\s*Owner.*\n((?:\s+\S+\s+0x[0-9a-f]+\s.*\n?)*)", notes)
headers = re.findall(r"^\s+(\S+)\s+(0x[0-9a-f]+)\s+(.*)$", listed.group(1), re.M) if listed else []
if not headers:
    fail.append("readelf -n lists no note in a .note.dlopen section")
for owner, size, kind in headers:
    if owner != "FDO":
        fail.append(f"a note in .note.dlopen is owned by {owner}, not FDO")
    if "0x407c0c0a" not in kind and "FDO_DLOPEN_METADATA" not in kind:
        fail.append(f"a note in .note.dlopen has type {kind!r}")

# Their descriptors, from the section's bytes (older readelf does not print
# them for this note type): namesz, descsz, type, name, descriptor, each 4-aligned.
raw = b"".join(bytes.fromhex(w) for line in re.findall(r"^\s+0x[0-9a-f]+ ((?:[0-9a-f]{2,8} ){1,4})", section, re.M)
               for w in line.split())
entries = []
offset, count = 0, 0
while offset + 12 <= len(raw):
    namesz, descsz, kind = struct.unpack_from("<III", raw, offset)
    offset += 12
    name = raw[offset:offset + namesz].rstrip(b"\0")
    offset += (namesz + 3) & ~3
    desc = raw[offset:offset + descsz]
    offset += (descsz + 3) & ~3
    count += 1
    if name != b"FDO" or kind != 0x407c0c0a:
        continue
    text = desc.rstrip(b"\0")
    if b"\0" in text:
        fail.append("a note's JSON has a NUL inside it")
    try:
        value = json.loads(text.decode("utf-8"))
    except ValueError as e:
        fail.append(f"a note is not JSON ({e}): {text!r}")
        continue
    if not isinstance(value, list) or not value:
        fail.append(f"a note is not a JSON array of libraries: {value!r}")
        continue
    entries += value
if count != len(headers):
    fail.append(f"the section holds {count} notes, readelf -n lists {len(headers)}")

named = []
for e in entries:
    if not isinstance(e, dict) or not isinstance(e.get("soname"), list) or not e["soname"]:
        fail.append(f"an entry without a soname list: {e!r}")
        continue
    for key in ("feature", "description"):
        if not isinstance(e.get(key), str) or not e[key]:
            fail.append(f"{e['soname']}: no {key}")
    if e.get("priority") not in ("required", "recommended", "suggested"):
        fail.append(f"{e['soname']}: priority {e.get('priority')!r}")
    named += e["soname"]

if sorted(named) != sorted(expected):
    fail.append(f"the notes name {sorted(named)}, the build opens {sorted(expected)}")
for name in named:
    if not re.fullmatch(r"lib[A-Za-z0-9_+-]+\.so\.[0-9]+", name):
        fail.append(f"{name} is not a versioned library name, which Linux loads by")
    elif not re.search(r"^\s*" + re.escape(name) + r" ", libraries, re.M):
        fail.append(f"{name} is not a library this system can load")
    if name in needed:
        fail.append(f"{name} is linked, not opened at run time")
for name in needed:
    if name.startswith("libSDL2_image"):
        fail.append(f"the program links {name}; libpng and libwebp read its pictures")

if fail:
    print("dlopen_notes:\n  " + "\n  ".join(fail))
    sys.exit(1)
print(f"dlopen_notes: {len(entries)} libraries named: {', '.join(named)}")
EOF
