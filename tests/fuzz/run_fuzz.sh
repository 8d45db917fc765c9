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
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DTWINSPOT_FUZZ=ON -DTWINSPOT_CONTENT=OFF -DTS_WERROR=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" >/dev/null
fi
cmake --build "$BUILD" --target fuzz_targets twinspot_bundlepack >"$BUILD/fuzz-build.log" 2>&1 || { tail -30 "$BUILD/fuzz-build.log" >&2; exit 1; }

FUZZ="$BUILD/fuzz"
mkdir -p "$FUZZ/artifacts" "$FUZZ/seeds/fuzz_bundle_open" "$FUZZ/seeds/fuzz_entry_name" "$FUZZ/seeds/fuzz_level_list"
cp "${TWINSPOT_BUILD_DIR:-$ROOT/build}/assets/resources/levelsInitData_3.json" "$FUZZ/seeds/fuzz_level_list/builtin.json" 2>/dev/null || true
printf "%s" "{\"Ver\":\"4\",\"Lv1\":{\"a\":{\"url\":\"x\",\"Ver\":2,\"CRC\":\"12\"}}}" > "$FUZZ/seeds/fuzz_level_list/small.json"
# Seeds: one real bundle and a few names, so the fuzzers start inside the format.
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

# The targets run side by side; each gets the whole time.
pids=()
names=()
for target in "$FUZZ"/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name="$(basename "$target")"
  mkdir -p "$FUZZ/corpus/$name" "$FUZZ/seeds/$name"
  echo "run_fuzz: $name for ${SECONDS_EACH}s"
  "$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$FUZZ/artifacts/$name-" "$FUZZ/corpus/$name" "$FUZZ/seeds/$name" \
    > "$FUZZ/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  if ! wait "${pids[$i]}"; then
    echo "run_fuzz: $name found a problem; see $FUZZ/$name.log and $FUZZ/artifacts/" >&2
    tail -40 "$FUZZ/$name.log" >&2
    status=1
  else
    echo "run_fuzz: $name: $(grep -E "stat::number_of_executed_units" "$FUZZ/$name.log" | tail -1)"
  fi
done
exit "$status"
