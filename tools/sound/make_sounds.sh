#!/bin/sh
# Synthesises every sound the game plays into <output folder>/sfx as Ogg Vorbis.
#   make_sounds.sh <output folder>
# Effects and music come from sox's synthesiser, the spoken tagline from espeak-ng. sox runs in
# repeatable mode (-R), so the same tools give the same files on every run.
set -eu
out="$1/sfx"
tmp="$1/.sound-work"
mkdir -p "$out" "$out/voices_en" "$out/voices_id" "$tmp"
rate="-r 44100 -c 1"

fx() { # fx <name> <sox synth effects...>: a mono effect
    name="$1"; shift
    sox -R -n $rate "$out/$name.ogg" "$@"
}

# Clicks and pops.
fx touch   synth 0.07 sine 1100:500 fade q 0.002 0.07 0.06 vol 0.5
fx pop     synth 0.14 sine 280:1300 fade q 0.004 0.14 0.1 vol 0.8
fx drop    synth 0.16 sine 420:110 fade q 0.002 0.16 0.12 vol 0.9

# Springs and jumps: rising or falling sweeps with a wobble.
fx chara_lompat synth 0.26 sine 220:640 tremolo 22 45 fade q 0.005 0.26 0.14 vol 0.7
fx lompat       synth 0.3 sine 260:760 tremolo 18 40 fade q 0.005 0.3 0.16 vol 0.7
fx loncat1      synth 0.32 triangle 200:600 fade q 0.005 0.32 0.16 vol 0.7
fx loncat2      synth 0.32 triangle 260:780 fade q 0.005 0.32 0.16 vol 0.7
fx loncat3      synth 0.32 triangle 330:990 fade q 0.005 0.32 0.16 vol 0.7
fx loncat4      synth 0.32 triangle 170:520 fade q 0.005 0.32 0.16 vol 0.7
fx toing        synth 0.45 sine 720:340 tremolo 28 60 fade q 0.003 0.45 0.3 vol 0.7
fx toing2       synth 0.45 sine 900:430 tremolo 32 60 fade q 0.003 0.45 0.3 vol 0.7
fx down         synth 0.7 sine 1500:260 fade q 0.01 0.7 0.2 vol 0.6

# The die rattle: uneven little knocks that loop seamlessly (it ends on silence).
sox -R -n $rate "$out/spin.ogg" \
    synth 0.025 brownnoise fade 0 0.025 0.02 vol 0.8 : synth 0.045 sine 0 \
  : synth 0.02 brownnoise fade 0 0.02 0.015 vol 0.6 : synth 0.06 sine 0 \
  : synth 0.03 brownnoise fade 0 0.03 0.025 vol 0.9 : synth 0.04 sine 0 \
  : synth 0.02 brownnoise fade 0 0.02 0.015 vol 0.5 : synth 0.07 sine 0 \
  : synth 0.025 brownnoise fade 0 0.025 0.02 vol 0.7 : synth 0.05 sine 0

# Applause: pink noise shaped into many small claps.
sox -R -n $rate "$tmp/clap1.wav" synth 2.6 pinknoise vol 0.4 highpass 600 lowpass 5000 tremolo 11 90
sox -R -n $rate "$tmp/clap2.wav" synth 2.6 pinknoise vol 0.4 highpass 800 lowpass 6000 tremolo 17 90
sox -R -m "$tmp/clap1.wav" "$tmp/clap2.wav" "$out/applause_low.ogg" fade q 0.1 2.6 1.2 norm -4

# Character voices: each seat (1 to 4) has its own pitch and timbre; A is a chirp, B a cheer.
i=1
for voice in "square 0" "sine 3" "triangle 7" "sawtooth -5"; do
    wave=${voice% *}; offset=${voice#* }
    a=$((offset + 12)); b=$((offset + 16)); c=$((offset + 19)); d=$((offset + 24))
    note="vol 0.4 lowpass 3000 tremolo 9 30"
    fx "monster_${i}A" synth 0.09 $wave %$a $note fade q 0.005 0.09 0.02 \
        : synth 0.16 $wave %$c $note fade q 0.005 0.16 0.1
    fx "monster_${i}B" synth 0.1 $wave %$a $note fade q 0.005 0.1 0.02 \
        : synth 0.1 $wave %$b $note fade q 0.005 0.1 0.02 \
        : synth 0.28 $wave %$d $note fade q 0.005 0.28 0.18
    i=$((i + 1))
done

# Music: one bar list per tune, eighth notes (semitones from A4, "r" a rest), a plucked melody over
# a soft bass; every note decays inside its own slot, so the end joins the start without a click.
tune() { # tune <name> <eighth seconds> <quarter seconds> <melody eighths> -- <bass quarters>
    name="$1"; step="$2"; beat="$3"; shift 3
    mel=""; bass=""; part=mel
    for n in "$@"; do
        if [ "$n" = "--" ]; then part=bass; continue; fi
        if [ "$n" = "r" ]; then chain="synth $step sine 0"; else chain="synth $step pluck %$n fade 0 $step 0.04"; fi
        if [ $part = mel ]; then mel="$mel${mel:+ : }$chain"; else
            bass="$bass${bass:+ : }synth $beat triangle %$n fade q 0.01 $beat 0.1 vol 0.5"; fi
    done
    sox -R -n $rate "$tmp/$name-mel.wav" $mel
    sox -R -n $rate "$tmp/$name-bass.wav" $bass
    sox -R -m "$tmp/$name-mel.wav" "$tmp/$name-bass.wav" "$out/$name.ogg" vol 0.8
}
tune theme 0.22 0.44 \
    -5 -1 2 -1 4 2 -1 2   -3 0 4 0 7 4 0 4   -5 -1 2 -1 4 2 7 4   2 -1 -3 -1 -5 r -5 r \
    -- -17 -17 -12 -12 -15 -15 -10 -10 -17 -17 -12 -12 -14 -14 -17 -17
tune gameplay 0.18 0.36 \
    0 4 7 4 9 7 4 7   2 5 9 5 11 9 5 9   0 4 7 12 11 7 9 5   4 2 0 2 4 r 0 r \
    -- -24 -24 -19 -19 -22 -22 -17 -17 -24 -24 -20 -20 -22 -22 -24 -24

# The spoken tagline: a chime, then the line; plain and one file per voice language.
sox -R -n $rate "$tmp/chime.wav" synth 0.18 pluck %7 : synth 0.18 pluck %11 : synth 0.4 pluck %14 fade 0 0.4 0.3
say() { # say <voice> <text> <output>
    espeak-ng -v "$1" -s 150 -p 60 -w "$tmp/say.wav" "$2"
    sox -R "$tmp/say.wav" $rate "$tmp/say44.wav"
    sox -R "$tmp/chime.wav" "$tmp/say44.wav" "$3" vol 0.9
}
say en-us "Tabula Games! Let's play!" "$out/tarvo_tagline.ogg"
say en-us "Tabula Games! Let's play!" "$out/voices_en/tarvo_tagline.ogg"
say id "Tabula Games! Ayo main!" "$out/voices_id/tarvo_tagline.ogg"

rm -rf "$tmp"
