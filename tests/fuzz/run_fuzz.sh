#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build folder of their own and runs
# each one for N seconds (default 60). Findings land in BUILD/fuzz/artifacts/.
#   tests/fuzz/run_fuzz.sh [SECONDS]      BUILD: $TWINSPOT_FUZZ_BUILD_DIR or build-fuzz
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="${TWINSPOT_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "run_fuzz: clang++ is not installed (scripts/setup installs clang)" >&2
  exit 1
fi

# The whole engine is instrumented for coverage; only the fuzz programs get the fuzzer's main.
SAN="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
ARGS=(-DTWINSPOT_FUZZ=ON -DTWINSPOT_CONTENT=OFF -DTWINSPOT_WERROR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
      "-DCMAKE_C_FLAGS=$SAN" "-DCMAKE_CXX_FLAGS=$SAN")
# Configured afresh whenever these options change, as scripts/build does.
STORED="$BUILD/twinspot-cmake-args"
if [ ! -f "$BUILD/build.ninja" ] || [ "$(cat "$STORED" 2>/dev/null)" != "${ARGS[*]}" ]; then
  rm -f "$STORED"
  CC=clang CXX=clang++ cmake --fresh -S "$ROOT" -B "$BUILD" -G Ninja "${ARGS[@]}" >/dev/null
  printf '%s' "${ARGS[*]}" > "$STORED"
fi
cmake --build "$BUILD" --target fuzz_targets twinspot_bundlepack >"$BUILD/fuzz-build.log" 2>&1 || { tail -30 "$BUILD/fuzz-build.log" >&2; exit 1; }

FUZZ="$BUILD/fuzz"
MAIN_BUILD="${TWINSPOT_BUILD_DIR:-$ROOT/build}"
mkdir -p "$FUZZ/artifacts"
# Seeds are real files, gathered afresh on each run so they follow the sources
# and the main build's generated content; a few files of each kind suffice.
seed() {  # seed TARGET FILE...
  local dir="$FUZZ/seeds/$1"
  shift
  mkdir -p "$dir"
  local f
  for f in "$@"; do
    [ -f "$f" ] && cp "$f" "$dir/$(basename "$(dirname "$f")")-$(basename "$f")"
  done
  return 0
}
rm -rf "$FUZZ/seeds"
seed fuzz_level_list "$MAIN_BUILD/assets/resources/levelsInitData_3.json" "$ROOT/assets/resources/configData.json"
printf "%s" "{\"Ver\":\"4\",\"Lv1\":{\"a\":{\"url\":\"x\",\"Ver\":2,\"CRC\":\"12\"}}}" > "$FUZZ/seeds/fuzz_level_list/small.json"
seed fuzz_layout $(ls "$MAIN_BUILD"/generated/levelbundles/data/GameApp/CreateNetDataConfigs/*.json 2>/dev/null | head -4)
seed fuzz_scene_loader "$ROOT"/assets/scenes/level_Net1.json "$ROOT"/assets/scenes/Home.json \
  "$ROOT"/assets/resources/Templates/*.template.json \
  $(ls "$MAIN_BUILD"/generated/levelbundles/data/GameApp/*.template.json 2>/dev/null | head -2)
seed fuzz_settings "$ROOT"/assets/settings/*.json
seed fuzz_ui_package "$ROOT"/assets/resources/UI/*.uipkg.json
seed fuzz_html_page "$ROOT"/server/policy/*.html
seed fuzz_apps_descriptor "$MAIN_BUILD"/content-tree/HW/AppsList/HW_AppList3.json
printf '%s' '{"A":{"ab":"appslist.4","crc":"12","web":"http://127.0.0.1/HW/AppsList/","Ver":4}}' \
  > "$FUZZ/seeds/fuzz_apps_descriptor/small.json"
# The page reader lays text out with the main build's fonts.
export TWINSPOT_FUZZ_ASSETS="$MAIN_BUILD/assets"
# System libraries' one-off allocations are not leaks of ours (the same list the
# sanitized tests use).
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The script reader's seeds: the examples of its own documentation.
mkdir -p "$FUZZ/seeds/fuzz_script"
awk '/^```/{n++; next} n%2==1{print > (dir "/example-" int(n/2))}' dir="$FUZZ/seeds/fuzz_script" "$ROOT/docs/script.md"
# Seeds of the bundle reader: one real bundle and a few names, so the fuzzers start inside the format.
mkdir -p "$FUZZ/seeds/fuzz_bundle_open" "$FUZZ/seeds/fuzz_entry_name"
SEED_SRC="$(mktemp -d)"
trap 'rm -rf "$SEED_SRC"' EXIT
mkdir -p "$SEED_SRC/Assets/GameApp/CreateNetDataConfigs" "$SEED_SRC/pics"
echo '{"group1_count":"2"}' > "$SEED_SRC/Assets/GameApp/CreateNetDataConfigs/levela_7.json"
echo '{"name":"Net_Pics"}' > "$SEED_SRC/Assets/GameApp/Net_Pics.template.json"
head -c 2048 /dev/zero > "$SEED_SRC/pics/left.png"
"$BUILD/twinspot_bundlepack" "$SEED_SRC" "$FUZZ/seeds/fuzz_bundle_open/level.bundle" >/dev/null
for n in "a/b.png" "../x.txt" "Assets/GameApp/Net_Pics.template.json" "/abs.txt" "a/./../b.json"; do
  printf '%s' "$n" > "$FUZZ/seeds/fuzz_entry_name/$(printf '%s' "$n" | md5sum | cut -c1-8)"
done

# The targets run side by side, as many at a time as there are cores, so the
# whole run takes about SECONDS when there are cores enough; each gets the whole time.
JOBS="${TWINSPOT_FUZZ_JOBS:-$(nproc)}"
status=0
running=()
names=()
finish() {  # waits for the oldest running target and reports it
  local pid="${running[0]}" name="${names[0]}"
  running=("${running[@]:1}")
  names=("${names[@]:1}")
  if ! wait "$pid"; then
    echo "run_fuzz: $name found a problem; see $FUZZ/$name.log and $FUZZ/artifacts/" >&2
    tail -40 "$FUZZ/$name.log" >&2
    status=1
  else
    echo "run_fuzz: $name: $(grep -E "stat::number_of_executed_units" "$FUZZ/$name.log" | tail -1)"
  fi
}
for target in "$FUZZ"/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name="$(basename "$target")"
  mkdir -p "$FUZZ/corpus/$name" "$FUZZ/seeds/$name"
  [ "${#running[@]}" -lt "$JOBS" ] || finish
  echo "run_fuzz: $name for ${SECONDS_EACH}s"
  "$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$FUZZ/artifacts/$name-" "$FUZZ/corpus/$name" "$FUZZ/seeds/$name" \
    > "$FUZZ/$name.log" 2>&1 &
  running+=($!)
  names+=("$name")
done
while [ "${#running[@]}" -gt 0 ]; do finish; done
exit "$status"
