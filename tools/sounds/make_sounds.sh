#!/usr/bin/env bash
# Makes every sound of the game as OGG Vorbis:
#   spoken prompts with espeak-ng (Mandarin and Cantonese, written in characters),
#   music and effects from scores (ts_score) played by FluidSynth through a General
#   MIDI sound font, all trimmed, levelled and encoded by sox.
# usage: make_sounds.sh SCORE WORK_DIR RESOURCE_DIR SOUND_FONT [FLUIDSYNTH]
set -euo pipefail
SCORE="$1"
WORK="$2"
OUT="$3"
FONT="$4"
FLUIDSYNTH="${5:-fluidsynth}"
rm -rf "$WORK"
mkdir -p "$WORK" "$OUT/Sounds/MA" "$OUT/Sounds/CA" "$OUT/EffectSounds" "$OUT/Music"

# -R: fixed random seed (dither, Ogg serial number), so the same input gives the same bytes.
SOX=(sox -R -V1)
# The voice "cmn" reads the pinyin of its character dictionary as English words;
# the pinyin variant is the same Mandarin voice reading it as Mandarin.
MANDARIN=cmn-latn-pinyin+f4
CANTONESE=yue+f4

stat_of() {  # file: "rms peak", both as amplitudes 0..1
  "${SOX[@]}" "$1" -n stat 2>&1 | awk '
    /RMS +amplitude/ { r = $3 } /Maximum amplitude/ { a = $3 } /Minimum amplitude/ { b = -$3 }
    END { print r, (a > b ? a : b) }'
}

level_to() {  # in.wav out.wav rms-dB peak-dB: the RMS asked for, unless that would push the peaks past the ceiling
  local gain
  gain=$(stat_of "$1" | awk -v t="$3" -v c="$4" '{
    g = t - 20 * log($1) / log(10); m = c - 20 * log($2) / log(10); printf "%.2f", (g < m ? g : m) }')
  "${SOX[@]}" "$1" "$2" gain "$gain"
}

# Jobs run side by side, as many as there are cores for us; a failed one fails the build.
LANES=$(nproc)
run() {
  while [ "$(jobs -rp | wc -l)" -ge "$LANES" ]; do wait -n || true; done
  ( "$@" || { echo "make_sounds: $* failed" >&2; touch "$WORK/failed"; } ) </dev/null &
}

speak() {  # voice text out.ogg
  local w="$WORK/voice.$(basename "$(dirname "$3")").$(basename "$3" .ogg)"
  # Slower than the voice's default, a friendly raised pitch, short gaps between words.
  espeak-ng -v "$1" -s 120 -p 60 -g 3 -w "$w.raw.wav" "$2"
  # The voice's own silence goes (it ends with most of a second of it); a gentle
  # high-pass takes the mud out, a soft compressor evens the syllables, then every
  # prompt gets the same RMS (a peak ceiling keeps the sharp ones clean).
  "${SOX[@]}" "$w.raw.wav" "$w.trim.wav" silence 1 0.01 -45d reverse silence 1 0.01 -45d reverse
  "${SOX[@]}" "$w.trim.wav" -r 44100 "$w.squeezed.wav" highpass 110 0.7q \
    compand 0.01,0.2 6:-60,-60,-30,-16,-20,-11,0,-6 -3 \
    fade t 0.01 0 0.06 pad 0.05 0.1
  # A look-ahead limiter tames the few sharp syllables, so no prompt has to give
  # up loudness to keep its peaks under the ceiling.
  level_to "$w.squeezed.wav" "$w.loud.wav" -19 0
  "${SOX[@]}" "$w.loud.wav" "$w.limited.wav" compand 0.001,0.08 -10,-10,0,-5 0 -90 0.004
  level_to "$w.limited.wav" "$w.level.wav" -20 -3
  "${SOX[@]}" "$w.level.wav" -C 3 "$3"
}

render() {  # name: MIDI to float WAV; no chorus, the sound font's reverb
  "$FLUIDSYNTH" -q -n -i -r 44100 -g 1.0 -O float -T wav -F "$WORK/$1.wav" "$FONT" "$WORK/$1.mid" >/dev/null
}

effect() {  # name out.ogg rms-dB longest-seconds fade-out-seconds
  local w="$WORK/$1"
  render "$1"
  # Mono, from the first sound on, at most the given length, a short fade at the end.
  "${SOX[@]}" "$w.wav" "$w.trim.wav" remix - silence 1 1s -60d trim 0 "$4" reverse silence 1 1s -70d reverse
  local length
  length=$(soxi -D "$w.trim.wav")
  "${SOX[@]}" "$w.trim.wav" "$w.fade.wav" fade t 0.002 "$length" "$5"
  # Peaks at most -4 dBFS: room for the encoder's overshoot.
  level_to "$w.fade.wav" "$w.level.wav" "$3" -4
  "${SOX[@]}" "$w.level.wav" -C 3 "$2"
}

music() {  # name frames out.ogg rms-dB
  local w="$WORK/$1"
  render "$1"
  # The score plays twice; the second pass, which starts with the first one's
  # ringing tails, is the loop.
  "${SOX[@]}" "$w.wav" "$w.loop.wav" remix - trim "$2s" "$2s"
  level_to "$w.loop.wav" "$w.level.wav" "$4" -6
  "${SOX[@]}" "$w.level.wav" -C 0 "$3"
}

"$SCORE" "$WORK"

# The longest renders first, so the lanes finish together.
declare -A MUSIC_RMS=(
  [home]=-30 [map]=-30 [parents]=-31 [settings]=-32
  # The level tune stays in the background, well under the praise.
  [level]=-34
)
while read -r name kind frames; do
  [ "$kind" = music ] || continue
  m=${name#music_}
  run music "$name" "$frames" "$OUT/Music/$m.ogg" "${MUSIC_RMS[$m]}"
done < "$WORK/scores.txt"

run effect found "$OUT/Sounds/found.ogg" -22 1.0 0.25
run effect star "$OUT/Sounds/star.ogg" -23 1.4 0.4
# The wrong tap stays soft: it says "not here", it never scolds.
run effect wrong "$OUT/Sounds/wrong.ogg" -28 0.7 0.15
run effect pop "$OUT/Sounds/pop.ogg" -23 0.3 0.1
run effect sparkle "$OUT/Sounds/sparkle.ogg" -25 1.5 0.4
# The fanfare ends well before the level map comes; the sound manager ducks it under the praise.
run effect award "$OUT/Sounds/award.ogg" -24 2.4 0.5
run effect btnClick "$OUT/EffectSounds/btnClick.ogg" -24 0.12 0.04

run speak "$MANDARIN" "找一找，两张图有什么不同？" "$OUT/Sounds/MA/gameStart.ogg"
run speak "$CANTONESE" "搵一搵，兩幅圖有咩唔同？" "$OUT/Sounds/CA/gameStart.ogg"
MA_PRAISE=("你真棒！" "太好了！" "好厉害！" "真聪明！" "做得好！" "你找到了！" "真是太棒了！" "好极了！" "继续加油！")
CA_PRAISE=("你好叻呀！" "好嘢！" "好犀利！" "真係聰明！" "做得好！" "你搵到喇！" "真係好棒！" "好正呀！" "繼續加油！")
for i in "${!MA_PRAISE[@]}"; do
  n=$((i + 1))
  run speak "$MANDARIN" "${MA_PRAISE[$i]}" "$OUT/Sounds/MA/good$n.ogg"
  run speak "$CANTONESE" "${CA_PRAISE[$i]}" "$OUT/Sounds/CA/good$n.ogg"
done
run speak "$MANDARIN" "小朋友，请爸爸妈妈，来帮帮忙吧！" "$OUT/Sounds/NeedToHelp.ogg"

wait
if [ -e "$WORK/failed" ]; then exit 1; fi
