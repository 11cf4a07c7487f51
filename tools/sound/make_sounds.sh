#!/bin/sh
# Synthesises every sound the game plays into <output folder>/sfx as Ogg Vorbis, each brought to
# its family's loudness (levels.txt) by the level tool.
#   make_sounds.sh <output folder> <tabula_sound_levels> <levels.txt>
# Effects and music come from sox's synthesiser, the spoken tagline from espeak-ng. sox runs in
# repeatable mode (-R), so the same tools give the same files on every run.
set -eu
out="$1/sfx"
levels_tool="$2"
levels="$3"
tmp="$1/.sound-work"
rm -rf "$out"  # the folder holds only what this run makes: no sound of an older recipe stays
mkdir -p "$out/voices_en" "$out/voices_id" "$tmp/voices_en" "$tmp/voices_id"
raw="-r 44100 -c 1 -t f32"  # every sound is made as raw mono float, then levelled and encoded

fx() { # fx <name> <sox synth effects...>: a mono effect
    name="$1"; shift
    sox -R -n $raw "$tmp/$name.f32" "$@"
}

# Clicks and pops.
fx touch   synth 0.07 sine 1100:500 fade q 0.002 0.07 0.06
fx pop     synth 0.14 sine 280:1300 fade q 0.004 0.14 0.1
fx drop    synth 0.16 sine 420:110 fade q 0.002 0.16 0.12

# Springs and jumps: rising or falling sweeps with a wobble.
fx chara_lompat synth 0.26 sine 220:640 tremolo 22 45 fade q 0.005 0.26 0.14
fx lompat       synth 0.3 sine 260:760 tremolo 18 40 fade q 0.005 0.3 0.16
fx loncat1      synth 0.32 triangle 200:600 fade q 0.005 0.32 0.16
fx loncat2      synth 0.32 triangle 260:780 fade q 0.005 0.32 0.16
fx loncat3      synth 0.32 triangle 330:990 fade q 0.005 0.32 0.16
fx loncat4      synth 0.32 triangle 170:520 fade q 0.005 0.32 0.16
fx toing        synth 0.45 sine 720:340 tremolo 28 60 fade q 0.003 0.45 0.3
fx toing2       synth 0.45 sine 900:430 tremolo 32 60 fade q 0.003 0.45 0.3
fx down         synth 0.7 sine 1500:260 fade q 0.01 0.7 0.2

# The die rattle: knocks of a short tone and noise, close together so the loop reads as one
# rattle; each fades in over a millisecond, and the loop starts and ends inside the same gap of
# silence, so it joins seamlessly.
knock() { # knock <seconds> <fade-out seconds> <Hz> <volume>
    echo "synth $1 sine $3 synth $1 brownnoise mix fade h 0.001 $1 $2 vol $4"
}
sox -R -n $raw "$tmp/spin-knocks.f32" synth 0.015 sine 0 \
  : $(knock 0.045 0.04 1500 0.4) : synth 0.025 sine 0 : $(knock 0.04 0.035 1900 0.35) : synth 0.035 sine 0 \
  : $(knock 0.05 0.045 1300 0.45) : synth 0.02 sine 0 : $(knock 0.04 0.035 1700 0.3) : synth 0.04 sine 0 \
  : $(knock 0.045 0.04 1100 0.38) : synth 0.015 sine 0
sox -R $raw "$tmp/spin-knocks.f32" $raw "$tmp/spin.f32" highpass 300

# Applause: pink noise shaped into many small claps.
sox -R -n $raw "$tmp/clap1.f32" synth 2.6 pinknoise vol 0.4 highpass 600 lowpass 5000 tremolo 11 90
sox -R -n $raw "$tmp/clap2.f32" synth 2.6 pinknoise vol 0.4 highpass 800 lowpass 6000 tremolo 17 90
sox -R -m $raw "$tmp/clap1.f32" $raw "$tmp/clap2.f32" $raw "$tmp/applause_low.f32" fade q 0.1 2.6 1.2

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
# a soft bass. Every note fades in over a few milliseconds and decays inside its own slot, so the
# loop starts and ends on silence and its end joins its start without a click.
tune() { # tune <name> <eighth seconds> <quarter seconds> <melody eighths> -- <bass quarters>
    name="$1"; step="$2"; beat="$3"; shift 3
    mel=""; bass=""; part=mel
    for n in "$@"; do
        if [ "$n" = "--" ]; then part=bass; continue; fi
        if [ "$n" = "r" ]; then chain="synth $step sine 0"; else chain="synth $step pluck %$n fade h 0.004 $step 0.04"; fi
        if [ $part = mel ]; then mel="$mel${mel:+ : }$chain"; else
            bass="$bass${bass:+ : }synth $beat triangle %$n fade q 0.01 $beat 0.1 vol 0.5"; fi
    done
    sox -R -n $raw "$tmp/$name-mel.f32" $mel
    sox -R -n $raw "$tmp/$name-bass.f32" $bass
    sox -R -m $raw "$tmp/$name-mel.f32" $raw "$tmp/$name-bass.f32" $raw "$tmp/$name.f32"
}
tune theme 0.22 0.44 \
    -5 -1 2 -1 4 2 -1 2   -3 0 4 0 7 4 0 4   -5 -1 2 -1 4 2 7 4   2 -1 -3 -1 -5 r -5 r \
    -- -17 -17 -12 -12 -15 -15 -10 -10 -17 -17 -12 -12 -14 -14 -17 -17
tune gameplay 0.18 0.36 \
    0 4 7 4 9 7 4 7   2 5 9 5 11 9 5 9   0 4 7 12 11 7 9 5   4 2 0 2 4 r 0 r \
    -- -24 -24 -19 -19 -22 -22 -17 -17 -24 -24 -20 -20 -22 -22 -24 -24

# The spoken tagline: a chime, then the line, one file per voice language (the plain effect name
# finds the current language's file). espeak-ng's trailing silence is cut.
sox -R -n $raw "$tmp/chime.f32" synth 0.18 pluck %7 : synth 0.18 pluck %11 : synth 0.4 pluck %14 fade 0 0.4 0.3
say() { # say <voice> <text> <output name>
    espeak-ng -v "$1" -s 150 -p 60 -w "$tmp/say.wav" "$2"
    sox -R "$tmp/say.wav" $raw "$tmp/say.f32" reverse silence 1 0.01 -55d reverse
    sox -R $raw "$tmp/chime.f32" $raw "$tmp/say.f32" $raw "$tmp/$3.f32"
}
say en-us "Tabula Games! Let's play!" voices_en/tarvo_tagline
say id "Tabula Games! Ayo main!" voices_id/tarvo_tagline

# Every sound of the level table, brought to its family's loudness and encoded.
awk '$1 == "family" { target[$2] = $3 } $1 == "sound" { print $2, target[$3] }' "$levels" |
while read -r name target; do
    file="${name#sfx/}"
    gain=$("$levels_tool" gain "$target" "$tmp/$file.f32")
    sox -R $raw "$tmp/$file.f32" "$out/$file.ogg" gain "$gain"
done

rm -rf "$tmp"
