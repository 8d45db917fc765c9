#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the result as a desktop
# user's machine would see it.
#   install_test.sh BUILD SOURCE plain|--strip
set -uo pipefail
BUILD="$(cd "$1" && pwd -P)"
SOURCE="$(cd "$2" && pwd -P)"
MODE="$3"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/twinspot-install.XXXXXX")"
WORK="$(cd "$WORK" && pwd -P)"
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

case "$WORK" in "$BUILD"/*|"$SOURCE"/*) echo "the temporary folder lies inside the tree: $WORK"; exit 1 ;; esac

STRIP_ARG=()
[ "$MODE" = "--strip" ] && STRIP_ARG=(--strip)
if ! cmake --install "$BUILD" --prefix "$PREFIX" "${STRIP_ARG[@]+"${STRIP_ARG[@]}"}" >"$WORK/install.log" 2>&1; then
  cat "$WORK/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

PROGRAM="$PREFIX/bin/twinspot"
ASSETS="$PREFIX/share/twinspot/assets"
APP_ID="org.twinspot.twinspot"
DESKTOP="$PREFIX/share/applications/$APP_ID.desktop"
METAINFO="$PREFIX/share/metainfo/$APP_ID.metainfo.xml"
for f in "$PROGRAM" "$DESKTOP" "$METAINFO" "$PREFIX/share/doc/twinspot/LICENSE" "$PREFIX/share/man/man6/twinspot.6" \
         "$ASSETS/scenes/SplashScreen.json" "$ASSETS/scenes/level_Net1.json"; do
  [ -f "$f" ] || fail "missing ${f#"$PREFIX"/}"
done

# Stripped: no symbol table and no debug sections left.
if readelf -S -W "$PROGRAM" | grep -qE '\.symtab|\.debug_'; then
  fail "the installed program is not stripped"
fi

# The icons, each a PNG of its own size.
for n in 48 128 256 512; do
  icon="$PREFIX/share/icons/hicolor/${n}x${n}/apps/$APP_ID.png"
  if [ ! -f "$icon" ]; then fail "missing icon ${n}x${n}"; continue; fi
  header="$(od -An -tx1 -N24 "$icon" | tr -d ' \n')"
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "icon ${n}x${n} is not a PNG"
  w=$((16#${header:32:8})); h=$((16#${header:40:8}))
  [ "$w" = "$n" ] && [ "$h" = "$n" ] || fail "icon ${n}x${n} is ${w}x${h}"
done

# Test and authoring scenes, and what only they read, stay out.
left="$(find "$PREFIX" \( -name 'EngineSmoke*' -o -name 'TestNetDownload*' -o -name 'Level_Editor*' -o -name Authoring \) -print)"
[ -z "$left" ] || fail "test or authoring files installed: $left"

desktop-file-validate "$DESKTOP" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$METAINFO" >"$WORK/appstream.log" 2>&1 || { cat "$WORK/appstream.log"; fail "appstreamcli validate"; }

# One identifier: the metainfo's id, its launchable, the desktop file's name and
# icon, and the app's own package identifier all agree.
meta_id="$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$METAINFO")"
[ "$meta_id" = "$APP_ID" ] || fail "metainfo id '$meta_id' is not $APP_ID"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$METAINFO" || fail "metainfo launchable is not $APP_ID.desktop"
grep -qx "Icon=$APP_ID" "$DESKTOP" || fail "desktop file icon is not $APP_ID"
grep -qx "StartupWMClass=twinspot" "$DESKTOP" || fail "desktop file has no StartupWMClass"
app_id="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["app.identifier"])' "$ASSETS/settings/engine.json")"
[ "$app_id" = "$APP_ID" ] || fail "app.identifier '$app_id' is not $APP_ID"
# A children's game says so: an OARS rating whose every attribute is none.
grep -q '<content_rating type="oars-1.1">' "$METAINFO" || fail "no OARS content rating"
if grep '<content_attribute' "$METAINFO" | grep -v '>none<' | grep -q .; then fail "a content attribute is not none"; fi
for a in violence-cartoon money-purchasing money-advertising social-chat social-info; do
  grep -q "id=\"$a\">none<" "$METAINFO" || fail "content rating does not say $a none"
done

# The program starts from the prefix, headless, with its own per-user folders and
# from a working folder outside both trees; every file it opens is traced.
mkdir -p "$WORK/home" "$WORK/run"
( cd "$WORK/run" && env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS HOME="$WORK/home" \
    strace -f -qq -e trace=open,openat,openat2,execve -o "$WORK/trace" \
    "$PROGRAM" --headless --fixed-step 0.05 --run-for 1 --data-dir "$WORK/data" --cache-dir "$WORK/cache" \
    >"$WORK/run.log" 2>&1 )
status=$?
if [ "$status" -ne 0 ]; then cat "$WORK/run.log"; fail "the installed program exited with $status"; fi
grep -q "\"$ASSETS/" "$WORK/trace" || fail "the program opened nothing under $ASSETS"
# Paths the program names are absolute (it is started from outside the trees),
# so a file of either tree shows as such.
opened="$(grep -E '(open|openat|openat2|execve)\(' "$WORK/trace" | grep -F -e "\"$BUILD/" -e "\"$SOURCE/" -e "\"$BUILD\"" -e "\"$SOURCE\"")"
[ -z "$opened" ] || fail "files of the build or source tree opened:
$(echo "$opened" | head -20)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree passes: $(find "$PREFIX" -type f | wc -l) files"
