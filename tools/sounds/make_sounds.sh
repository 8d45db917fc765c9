#!/usr/bin/env bash
# Makes every sound of the game as OGG Vorbis:
#   spoken prompts with espeak-ng (Mandarin and Cantonese, written in characters),
#   music and effects from scores (ts_score) played by FluidSynth through a General
#   MIDI sound font, all trimmed, levelled and encoded by sox.
# Every file is levelled to an integrated loudness (voices -16 LUFS, effects
# -18, music -23) with its true peak at most -1 dBTP, and checked once encoded:
# a file off its target by more than 1 LU fails the build, naming the file.
# usage: make_sounds.sh SCORE WORK_DIR RESOURCE_DIR SOUND_FONT FLUIDSYNTH LOUDNESS
set -euo pipefail
SCORE="$1"
WORK="$2"
OUT="$3"
FONT="$4"
FLUIDSYNTH="${5:-fluidsynth}"
LOUDNESS="$6"
VOICE_LUFS=-16
EFFECT_LUFS=-18
MUSIC_LUFS=-23
rm -rf "$WORK"
mkdir -p "$WORK" "$OUT/Sounds/MA" "$OUT/Sounds/CA" "$OUT/EffectSounds" "$OUT/Music"

# -R: fixed random seed (dither, Ogg serial number), so the same input gives the same bytes.
SOX=(sox -R -V1)
# The voice "cmn" reads the pinyin of its character dictionary as English words;
# the pinyin variant is the same Mandarin voice reading it as Mandarin.
MANDARIN=cmn-latn-pinyin+f4
CANTONESE=yue+f4

loudness_of() {  # file: "LUFS dBTP"
  local out
  out=$("${SOX[@]}" "$1" -t f32 - | "$LOUDNESS" "$(soxi -r "$1")" "$(soxi -c "$1")")
  echo "$out" | sed -E 's/I=([^ ]+) TP=([^ ]+).*/\1 \2/'
}

loud_to() {  # in.wav out.wav LUFS dBTP: the loudness asked for, the peaks limited under the ceiling
  local cur="$1" i gap lufs tp
  local F=(-e floating-point -b 32)  # no clipping between the steps
  for i in 1 2 3 4 5 6 7 8; do
    read -r lufs tp <<<"$(loudness_of "$cur")"
    gap=$(awk -v t="$3" -v l="$lufs" 'BEGIN { printf "%.2f", t - l }')
    if awk -v p="$tp" -v g="$gap" -v c="$4" 'BEGIN { exit !(p + g <= c) }'; then
      "${SOX[@]}" "$cur" "${F[@]}" "$2" gain "$gap"
      return 0
    fi
    # Too peaky for its loudness: up by the gap (and the ceiling's depth) through
    # sox's limiter, which holds full scale, then down to the ceiling; round
    # again for what the limiting took away.
    "${SOX[@]}" "$cur" "${F[@]}" "$2.limit$i.wav" gain -l "$(awk -v g="$gap" -v c="$4" 'BEGIN { printf "%.2f", g - c + 0.5 }')" \
      gain "$(awk -v c="$4" 'BEGIN { printf "%.2f", c - 0.5 }')"
    cur="$2.limit$i.wav"
  done
  echo "make_sounds: $1 cannot reach $3 LUFS under $4 dBTP" >&2
  return 1
}

# Jobs run side by side, as many as there are cores for us; a failed one fails the build.
LANES=$(nproc)
run() {
  while [ "$(jobs -rp | wc -l)" -ge "$LANES" ]; do wait -n || true; done
  ( "$@" || { echo "make_sounds: $* failed" >&2; touch "$WORK/failed"; } ) </dev/null &
}

speak() {  # voice rate text out.ogg: the text's "|" splits it into a lower lead-in and a lifted end
  local w="$WORK/voice.$(basename "$(dirname "$4")").$(basename "$4" .ogg)"
  local lead="${3%%|*}" rest="${3#*|}"
  # The melody of a pleased grown-up: each half at its own pitch, both with a
  # wide range, so a phrase climbs to its end while each syllable keeps its tone.
  local ssml="<speak><prosody rate=\"$2\"><prosody range=\"x-high\" pitch=\"-5%\">$lead</prosody>"
  ssml+="<prosody range=\"x-high\" pitch=\"+45%\">$rest</prosody></prosody></speak>"
  espeak-ng -v "$1" -s 150 -g 2 -m -w "$w.raw.wav" "$ssml"
  # The voice's own silence goes (it ends with most of a second of it); a gentle
  # high-pass takes the mud out, a soft compressor evens the syllables.
  "${SOX[@]}" "$w.raw.wav" "$w.trim.wav" silence 1 0.01 -45d reverse silence 1 0.01 -45d reverse
  "${SOX[@]}" "$w.trim.wav" -r 44100 "$w.squeezed.wav" highpass 110 0.7q \
    compand 0.01,0.2 6:-60,-60,-30,-16,-20,-11,0,-6 -3 \
    fade t 0.01 0 0.06 pad 0.05 0.1
  loud_to "$w.squeezed.wav" "$w.level.wav" "$VOICE_LUFS" -2
  "${SOX[@]}" "$w.level.wav" -C 3 "$4"
}

render() {  # name: MIDI to float WAV; no chorus, the sound font's reverb
  "$FLUIDSYNTH" -q -n -i -r 44100 -g 1.0 -O float -T wav -F "$WORK/$1.wav" "$FONT" "$WORK/$1.mid" >/dev/null
}

effect() {  # name out.ogg longest-seconds fade-out-seconds [sox effects...]
  local w="$WORK/$1"
  render "$1"
  # Mono, from the first sound on, at most the given length, a short fade at the end.
  local out="$2" longest="$3" tail="$4"
  shift 4
  "${SOX[@]}" "$w.wav" "$w.trim.wav" remix - silence 1 1s -60d trim 0 "$longest" reverse silence 1 1s -70d reverse
  local length
  length=$(soxi -D "$w.trim.wav")
  "${SOX[@]}" "$w.trim.wav" "$w.fade.wav" fade t 0.002 "$length" "$tail" "$@"
  # A dB of room under the ceiling for the encoder's overshoot.
  loud_to "$w.fade.wav" "$w.level.wav" "$EFFECT_LUFS" -2
  "${SOX[@]}" "$w.level.wav" -C 3 "$out"
}

music() {  # name frames out.ogg
  local w="$WORK/$1"
  render "$1"
  # The score plays twice; the second pass, which starts with the first one's
  # ringing tails, is the loop.
  "${SOX[@]}" "$w.wav" "$w.loop.wav" remix - trim "$2s" "$2s"
  loud_to "$w.loop.wav" "$w.level.wav" "$MUSIC_LUFS" -3
  "${SOX[@]}" "$w.level.wav" -C 0 "$3"
}

"$SCORE" "$WORK"

# The longest renders first, so the lanes finish together.
while read -r name kind frames; do
  [ "$kind" = music ] || continue
  run music "$name" "$frames" "$OUT/Music/${name#music_}.ogg"
done < "$WORK/scores.txt"

run effect found "$OUT/Sounds/found.ogg" 1.0 0.25
run effect star "$OUT/Sounds/star.ogg" 1.4 0.4
run effect wrong "$OUT/Sounds/wrong.ogg" 0.7 0.15
run effect pop "$OUT/Sounds/pop.ogg" 0.3 0.1
run effect sparkle "$OUT/Sounds/sparkle.ogg" 1.5 0.4
# The fanfare plays with the praise: it keeps out of the voice's band
# (300-3400 Hz), a low drum and brass under it and bells over it, so both are
# heard without turning it down.
run effect award "$OUT/Sounds/award.ogg" 2.4 0.5 sinc -n 2048 3700-260
run effect btnClick "$OUT/EffectSounds/btnClick.ogg" 0.12 0.04

# The start prompt is short and brisk: a child taps long before a long one ends.
run speak "$MANDARIN" 125% "一起来|找不同吧！" "$OUT/Sounds/MA/gameStart.ogg"
run speak "$CANTONESE" 125% "一齊嚟|搵唔同啦！" "$OUT/Sounds/CA/gameStart.ogg"
MA_PRAISE=("你|真棒！" "哇，|太好了！" "好|厉害！" "你|真聪明！" "做得|好！" "你|找到了！" "真是|太棒了！" "好|极了！" "继续|加油！")
CA_PRAISE=("你|好叻呀！" "好嘢|呀！" "好|犀利！" "真係|聰明！" "做得|好！" "你|搵到喇！" "真係|好棒！" "好|正呀！" "繼續|加油！")
for i in "${!MA_PRAISE[@]}"; do
  n=$((i + 1))
  run speak "$MANDARIN" 100% "${MA_PRAISE[$i]}" "$OUT/Sounds/MA/good$n.ogg"
  run speak "$CANTONESE" 100% "${CA_PRAISE[$i]}" "$OUT/Sounds/CA/good$n.ogg"
done
run speak "$MANDARIN" 100% "小朋友，|请爸爸妈妈，来帮帮忙吧！" "$OUT/Sounds/NeedToHelp.ogg"

wait
if [ -e "$WORK/failed" ]; then exit 1; fi

# Every file as the game will decode it, against its target; the figures stay
# in the work folder for the tests.
status=0
: >"$WORK/loudness.txt"
while read -r file; do
  rel=${file#"$OUT"/}
  case "$rel" in
    Music/*) target=$MUSIC_LUFS ;;
    Sounds/MA/* | Sounds/CA/* | Sounds/NeedToHelp.ogg) target=$VOICE_LUFS ;;
    *) target=$EFFECT_LUFS ;;
  esac
  read -r lufs tp <<<"$(loudness_of "$file")"
  echo "$rel $lufs $tp $target" >>"$WORK/loudness.txt"
  if ! awk -v l="$lufs" -v t="$target" -v p="$tp" 'BEGIN { d = l - t; exit !(d <= 1 && d >= -1 && p <= -1) }'; then
    echo "make_sounds: $rel is $lufs LUFS, true peak $tp dBTP; wanted $target LUFS (within 1 LU), true peak at most -1 dBTP" >&2
    status=1
  fi
done < <(find "$OUT/Sounds" "$OUT/EffectSounds" "$OUT/Music" -name '*.ogg' | sort)
exit $status
