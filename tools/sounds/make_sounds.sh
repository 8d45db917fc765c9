#!/usr/bin/env bash
# Makes every sound of the game as OGG Vorbis:
#   spoken prompts with espeak-ng (Mandarin and Cantonese, written in characters),
#   effects and music loops from the synthesiser, all levelled and encoded by sox.
# usage: make_sounds.sh SYNTH WORK_DIR RESOURCE_DIR
set -euo pipefail
SYNTH="$1"
WORK="$2"
OUT="$3"
mkdir -p "$WORK" "$OUT/Sounds/MA" "$OUT/Sounds/CA" "$OUT/EffectSounds" "$OUT/Music"

# -R: fixed random seed (dither, Ogg serial number), so the same input gives the same bytes.
SOX=(sox -R -V1)
# The voice "cmn" reads the pinyin of its character dictionary as English words;
# the pinyin variant is the same Mandarin voice reading it as Mandarin.
MANDARIN=cmn-latn-pinyin+f4
CANTONESE=yue+f4

encode() {  # in.wav out.ogg
  "${SOX[@]}" "$1" -C 4 "$2"
}

rms() {  # file: RMS amplitude, 0..1
  "${SOX[@]}" "$1" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'
}

peak() {  # file: largest absolute sample, 0..1
  "${SOX[@]}" "$1" -n stat 2>&1 | awk '/Maximum amplitude/ { a = $3 } /Minimum amplitude/ { b = -$3 } END { print (a > b ? a : b) }'
}

VOICE_RMS=0.09  # about -21 dBFS
VOICE_PEAK=0.7  # headroom for the encoder's overshoot

speak() {  # voice text out.ogg
  local raw="$WORK/raw.wav" squeezed="$WORK/squeezed.wav" levelled="$WORK/levelled.wav"
  espeak-ng -v "$1" -s 135 -p 62 -g 2 -w "$raw" "$2"
  # A gentle compressor, then the same RMS for every prompt (a limiter keeps the
  # peaks below full scale), so no praise is louder than another.
  "${SOX[@]}" "$raw" -r 44100 "$squeezed" highpass 90 compand 0.02,0.25 6:-60,-60,-30,-15,-20,-10,0,-6 -3 \
    fade t 0.01 0 0.06 pad 0.05 0.15
  local gain
  gain=$(awk -v r="$(rms "$squeezed")" -v t="$VOICE_RMS" 'BEGIN { printf "%.2f", 20 * log(t / r) / log(10) }')
  # The few prompts with sharp peaks give up a little loudness instead of clipping.
  gain=$(awk -v g="$gain" -v p="$(peak "$squeezed")" -v c="$VOICE_PEAK" \
    'BEGIN { m = 20 * log(c / p) / log(10); printf "%.2f", (g < m ? g : m) }')
  "${SOX[@]}" "$squeezed" "$levelled" gain "$gain"
  encode "$levelled" "$3"
}

speak "$MANDARIN" "找一找，两张图有什么不同？" "$OUT/Sounds/MA/gameStart.ogg"
speak "$CANTONESE" "搵一搵，兩幅圖有咩唔同？" "$OUT/Sounds/CA/gameStart.ogg"

MA_PRAISE=("你真棒！" "太好了！" "好厉害！" "真聪明！" "做得好！" "你找到了！" "真是太棒了！" "好极了！" "继续加油！")
CA_PRAISE=("你好叻呀！" "好嘢！" "好犀利！" "真係聰明！" "做得好！" "你搵到喇！" "真係好棒！" "好正呀！" "繼續加油！")
for i in "${!MA_PRAISE[@]}"; do
  n=$((i + 1))
  speak "$MANDARIN" "${MA_PRAISE[$i]}" "$OUT/Sounds/MA/good$n.ogg"
  speak "$CANTONESE" "${CA_PRAISE[$i]}" "$OUT/Sounds/CA/good$n.ogg"
done
speak "$MANDARIN" "小朋友，请爸爸妈妈来帮帮忙吧！" "$OUT/Sounds/NeedToHelp.ogg"

"$SYNTH" "$WORK"
level_to() {  # in.wav out.wav rms-dB peak-dB: the RMS asked for, unless that would push the peaks past the ceiling
  local gain
  gain=$(awk -v r="$(rms "$1")" -v p="$(peak "$1")" -v t="$3" -v c="$4" 'BEGIN {
    g = t - 20 * log(r) / log(10); m = c - 20 * log(p) / log(10); printf "%.2f", (g < m ? g : m) }')
  "${SOX[@]}" "$1" "$2" gain "$gain"
}

effect() {  # name out.ogg rms-dB: a little under the voices, peaks at most -6 dBFS
  level_to "$WORK/$1.wav" "$WORK/$1.level.wav" "$3" -6
  encode "$WORK/$1.level.wav" "$2"
}
effect star "$OUT/Sounds/star.ogg" -23
effect found "$OUT/Sounds/found.ogg" -23
# The wrong tap stays soft: it says "not here", it never scolds.
effect wrong "$OUT/Sounds/wrong.ogg" -27
effect pop "$OUT/Sounds/pop.ogg" -24
effect award "$OUT/Sounds/award.ogg" -22
effect sparkle "$OUT/Sounds/sparkle.ogg" -24
effect btnClick "$OUT/EffectSounds/btnClick.ogg" -25

# Music sits well under the voices and effects; no fades, the loops are rendered seamless.
for m in home map level settings; do
  level_to "$WORK/music_$m.wav" "$WORK/music_$m.level.wav" -29 -12
  encode "$WORK/music_$m.level.wav" "$OUT/Music/$m.ogg"
done
