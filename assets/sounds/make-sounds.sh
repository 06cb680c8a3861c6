#!/bin/sh
# Builds the game's sounds from synthesised tones (needs sox with Ogg Vorbis support).
# Run from anywhere: ./assets/sounds/make-sounds.sh. Output is repeatable (-R), so a re-run
# changes no file unless this script changes.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rate=22050
synth() { out=$1; shift; sox -R -n -r "$rate" -c 1 -b 16 "$out" synth "$@"; }

# drill: a rough motor buzz that winds up and stops (the tap is accepted).
synth drill.wav 0.35 sawtooth 140-220 synth brownnoise mix tremolo 40 70 \
    fade q 0.01 0.35 0.08 gain -n -4

# pop: a short falling blip (the screw leaves its hole).
synth pop.wav 0.09 sine 1100-260 fade q 0.002 0.09 0.05 gain -n -3

# match: three rising plucked notes (C6, E6, G6) (three of a colour fly off).
for note in 1046.5 1318.5 1568.0; do
    synth "$tmp/match-$note.wav" 0.16 pluck "$note" fade q 0.002 0.16 0.1 gain -n -4
done
sox -R "$tmp/match-1046.5.wav" "$tmp/match-1318.5.wav" "$tmp/match-1568.0.wav" match.wav pad 0 0.12

# click: a dry tick for buttons and toggles.
synth click.wav 0.035 square 2400 fade q 0.001 0.035 0.03 gain -n -8

# bgm: an eight-second loop of four soft chords over a bass; each chord fades in and out briefly
# so that the loop point does not click.
chord() {  # chord <name> <bass> <note1> <note2> <note3>, in Hz
    sox -R -n -r "$rate" -c 1 -b 16 "$tmp/bgm-$1.wav" synth 2 triangle "$2" synth sine mix "$3" \
        synth sine mix "$4" synth sine mix "$5" tremolo 4 20 fade q 0.03 2 0.15 gain -n -9
}
chord 1 130.81 261.63 329.63 392.00  # C
chord 2 110.00 220.00 261.63 329.63  # A minor
chord 3 87.31 174.61 220.00 261.63   # F
chord 4 98.00 196.00 246.94 293.66   # G
sox -R "$tmp/bgm-1.wav" "$tmp/bgm-2.wav" "$tmp/bgm-3.wav" "$tmp/bgm-4.wav" -C 3 bgm.ogg

ls -l drill.wav pop.wav match.wav click.wav bgm.ogg
