#!/usr/bin/env bash
# Makes the game's sounds in assets/sounds/ as Ogg Vorbis, from Debian's tools alone:
#   - the starter's calls: speech from espeak-ng, put through a stadium loudspeaker with sox;
#   - the effects (gun, blocks, footfall, breathing, wind, cheers, the crowd): noise and tones
#     shaped with sox;
#   - the music: four pieces composed as MIDI by compose-music.mjs and rendered by FluidSynth
#     with the FluidR3 General MIDI soundfont (fluid-soundfont-gm).
# Every step is seeded or repeatable (sox -R, fixed Ogg serial numbers), so a run writes the
# same files again on the same tool versions.
#
#   bash tools/assets/make-sounds.sh          writes assets/sounds/
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
out=$root/assets/sounds

missing=()
for tool in espeak-ng sox oggenc fluidsynth node; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -f "$soundfont" ] || missing+=(fluid-soundfont-gm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "make-sounds: missing ${missing[*]}; install them with"
    echo "  apt-get install espeak-ng sox vorbis-tools fluidsynth fluid-soundfont-gm nodejs"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
serial=1000

# sox in repeatable mode: its noise and dither draw from a fixed seed.
fx() { sox -R -q "$@"; }
rate=(-r 44100 -c 1 -b 16)

# Writes $1.ogg in assets/sounds from the WAV $2 at Vorbis quality $3.
encode() {
    serial=$((serial + 1))
    oggenc -Q -q "$3" --serial "$serial" -o "$out/$1.ogg" "$2"
}

# The starter on the stadium's loudspeakers: a narrow band, a little drive and the echo of
# the stands.
speak() {
    espeak-ng -v en-gb -s 125 -p 38 -w "$work/$1-dry.wav" "$2"
    fx "$work/$1-dry.wav" "${rate[@]}" "$work/$1.wav" vol 0.5 highpass 320 lowpass 3600 overdrive 6 \
        reverb 45 50 90 pad 0 0.6 norm -1
    encode "$1" "$work/$1.wav" 4
}
speak voice_marks "On your marks"
speak voice_set "Set"

# The gun: a crack of bright noise falling away fast, and its echo off the stands.
fx -n "${rate[@]}" "$work/crack.wav" synth 0.9 whitenoise vol 0.4 highpass 500 fade l 0 0.9 0.88
fx -n "${rate[@]}" "$work/boom.wav" synth 0.5 brownnoise lowpass 220 fade l 0 0.5 0.49 vol 0.8
fx -m "$work/crack.wav" "$work/boom.wav" "${rate[@]}" "$work/gun.wav" reverb 60 40 100 \
    pad 0 0.8 norm -1
encode gun "$work/gun.wav" 4

# The blocks: metal pedals rattling in their rails (a few short clicks), and the thud and
# clatter of a block kicked away.
for i in 1 2 3 4 5; do
    fx -n "${rate[@]}" "$work/click$i.wav" synth 0.025 square $((1800 + 330 * i)) \
        synth 0.025 pinknoise amod 100 fade 0 0.025 0.02 pad 0 0.0$((i + 2))
done
fx "$work"/click{1..5}.wav "${rate[@]}" "$work/rattle.wav" highpass 900 reverb 20 norm -2
encode block_rattle "$work/rattle.wav" 4
fx -n "${rate[@]}" "$work/kick.wav" synth 0.3 brownnoise lowpass 500 fade l 0 0.3 0.29
fx -m "$work/kick.wav" "$work/rattle.wav" "${rate[@]}" "$work/exit.wav" norm -1
encode block_exit "$work/exit.wav" 4

# A spike shoe on the track: a short, dull knock.
fx -n "${rate[@]}" "$work/footfall.wav" synth 0.09 brownnoise lowpass 900 highpass 60 \
    fade l 0.002 0.09 0.085 norm -3
encode footfall "$work/footfall.wav" 4

# A hard breath out through the mouth.
fx -n "${rate[@]}" "$work/breath.wav" synth 0.45 pinknoise band 1300 1400 lowpass 4000 \
    fade h 0.08 0.45 0.3 norm -4
encode breathing "$work/breath.wav" 4

# Air past the ears once a racer is up to speed.
fx -n "${rate[@]}" "$work/wind.wav" synth 1.6 pinknoise band 500 700 tremolo 3 40 \
    fade h 0.4 1.6 0.8 norm -6
encode wind "$work/wind.wav" 3

# The crowd: many voices as band-passed noise that swells and breathes; a long roar for the
# start and a best, a short one for a hurdle, and a murmur that loops (whole tremolo cycles
# over its 16 s, so its ends meet).
crowd() {  # name seconds fade-in fade-out tremolo-hz level
    fx -n "${rate[@]}" "$work/$1-a.wav" synth "$2" pinknoise band 900 1600 tremolo "$5" 35
    fx -n "${rate[@]}" "$work/$1-b.wav" synth "$2" brownnoise band 450 500 tremolo 0.5 30
    fx -m "$work/$1-a.wav" "$work/$1-b.wav" "${rate[@]}" "$work/$1.wav" \
        fade q "$3" "$2" "$4" norm "$6"
}
crowd cheering 4.5 0.3 1.8 7 -1
encode cheering "$work/cheering.wav" 3
crowd cheer_quick 1.4 0.1 0.7 9 -2
encode cheer_quick "$work/cheer_quick.wav" 3
fx -n "${rate[@]}" "$work/crowd-a.wav" synth 16 pinknoise band 700 1200 tremolo 0.25 25
fx -n "${rate[@]}" "$work/crowd-b.wav" synth 16 brownnoise band 350 400
fx -m "$work/crowd-a.wav" "$work/crowd-b.wav" "${rate[@]}" "$work/crowd.wav" norm -6
encode crowd "$work/crowd.wav" 2

# The music.
node tools/assets/compose-music.mjs "$work"
for i in 1 2 3 4; do
    fluidsynth -q -n -i -a file -F "$work/track_$i-raw.wav" -r 44100 -g 0.5 -R 1 -C 0 \
        "$soundfont" "$work/track_$i.mid" >/dev/null
    # A short fade in and a tail of 2 s; the level normalised to the same peak.
    fx "$work/track_$i-raw.wav" "$work/track_$i-trim.wav" \
        silence 1 0.01 0.1% reverse silence 1 0.01 0.1% reverse
    fx "$work/track_$i-trim.wav" -r 44100 -c 2 -b 16 "$work/track_$i.wav" \
        fade q 0.05 -0 2 pad 0 0.5 norm -1
    encode "music_$i" "$work/track_$i.wav" 2
done

ls -l "$out"
