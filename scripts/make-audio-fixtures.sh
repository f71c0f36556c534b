#!/bin/sh
# Makes the small audio files the tag tests read and write: one file per format and tag layout,
# a fraction of a second of a quiet tone each. Needs ffmpeg, lame, flac, vorbis-tools, speex,
# wavpack and musepack-tools. The files are committed, so tests and CI need no encoder.
# APE (Monkey's Audio) files are built byte by byte by the tests themselves.
set -eu
out="${1:-$(dirname "$0")/../tests/fixtures/audio}"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# Source tones: 0.4 s mono 8 kHz, and 44.1 kHz for encoders that need CD rates.
ff -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=0.4" -ac 1 -c:a pcm_s16le "$tmp/t8k.wav"
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=0.4" -ac 1 -c:a pcm_s16le "$tmp/t44k.wav"
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=0.4" -ac 2 -c:a pcm_s16le "$tmp/t44k2.wav"

# MP3: no tag, ID3v1 only, ID3v2 only, both; a rich ID3v2 tag with picture, rating and lyrics.
lame --quiet -b 8 --resample 8 -m m "$tmp/t8k.wav" "$out/plain.mp3"
lame --quiet -b 8 --resample 8 -m m --id3v1-only --ta "V1 Artist" --tt "V1 Title" --tl "V1 Album" \
     --ty 1999 --tn 7 --tg Rock --tc "V1 comment" "$tmp/t8k.wav" "$out/id3v1.mp3"
lame --quiet -b 8 --resample 8 -m m --id3v2-only --ta "V2 Artist" --tt "V2 Title" --tl "V2 Album" \
     --ty 2001 --tn 3/12 --tg Jazz --tc "V2 comment" "$tmp/t8k.wav" "$out/id3v2.mp3"
lame --quiet -b 8 --resample 8 -m m --add-id3v2 --ta "AB" --tt "Both Title That Is Long Enough" \
     --tl "Alb" --ty 2005 --tn 9 --tg Pop --tc "c" "$tmp/t8k.wav" "$out/both.mp3"
# A tiny PNG for pictures.
printf '\211PNG\r\n\032\n\000\000\000\rIHDR\000\000\000\001\000\000\000\001\010\002\000\000\000\220wS\336\000\000\000\014IDATx\234c\370\377\377?\000\005\376\002\376\247\065\201\204\000\000\000\000IEND\256B`\202' > "$tmp/cover.png"
ff -i "$out/plain.mp3" -i "$tmp/cover.png" -map 0 -map 1 -c copy -id3v2_version 3 \
   -metadata artist="Rich Artist" -metadata title="Rich Title" -metadata album="Rich Album" \
   -metadata date="1999-05" -metadata track="4/10" -metadata genre="Electronic" \
   -metadata composer="Rich Composer" -metadata copyright="(c) Rich" -metadata encoded_by="Rich Encoder" \
   -metadata:s:v title="front" -metadata:s:v comment="Cover (front)" "$out/rich.mp3"

# WAV: PCM (format 1), float (format 3), MPEG audio in RIFF (format 80 needs MP2/MP3 payload).
cp "$tmp/t8k.wav" "$out/pcm.wav"
ff -i "$tmp/t8k.wav" -c:a pcm_f32le "$out/float.wav"
ff -i "$tmp/t44k.wav" -c:a mp2 -b:a 32k "$out/mpeg.wav"

# Ogg Vorbis, Speex (in .spx) and Opus in .ogg.
oggenc --quiet -q -1 -a "Ogg Artist" -t "Ogg Title" -l "Ogg Album" -d 2003 -N 5 -G Ambient \
       -c "COMMENT=Ogg comment" -c "COMPOSER=Ogg Composer" -c "RATING=154" -o "$out/tagged.ogg" "$tmp/t44k.wav"
oggenc --quiet -q -1 -o "$out/plain.ogg" "$tmp/t44k.wav"
speexenc --quiet --author "Spx Artist" --title "Spx Title" "$tmp/t8k.wav" "$out/tagged.spx"
ff -i "$tmp/t44k.wav" -c:a libopus -b:a 8k -metadata artist="Opus Artist" "$out/opus.ogg" || true

# FLAC with Vorbis comments, also under .fla.
flac --silent -f -8 -T "ARTIST=Flac Artist" -T "TITLE=Flac Title" -T "ALBUM=Flac Album" -T "DATE=2004" \
     -T "TRACKNUMBER=2" -T "GENRE=Blues" -T "COMMENT=Flac comment" -T "URL=http://example.org/" \
     -T "ENCODER=Flac Encoder" -o "$out/tagged.flac" "$tmp/t8k.wav"
cp "$out/tagged.flac" "$out/tagged.fla"

# WMA with attributes.
ff -i "$tmp/t44k.wav" -c:a wmav2 -b:a 32k -metadata artist="Wma Artist" -metadata title="Wma Title" \
   -metadata album="Wma Album" -metadata date=2006 -metadata track=8 -metadata genre=Folk \
   -metadata comment="Wma comment" "$out/tagged.wma"

# MP4 (.m4a) with metadata; raw ADTS AAC.
ff -i "$tmp/t44k.wav" -c:a aac -b:a 16k -metadata artist="Mp4 Artist" -metadata title="Mp4 Title" \
   -metadata album="Mp4 Album" -metadata date=2007 -metadata track=6/9 -metadata genre=Soul \
   -metadata comment="Mp4 comment" -metadata composer="Mp4 Composer" "$out/tagged.m4a"
# ffmpeg's own disc and track pairs (eight bytes each; the tag library writes a disc pair in six).
ff -i "$tmp/t44k.wav" -c:a aac -b:a 16k -metadata title="Disc Title" -metadata track=3/9 -metadata disc=1/2 \
   "$out/disc.m4a"
ff -i "$tmp/t44k.wav" -c:a aac -b:a 16k -f adts "$out/plain.aac"

# Musepack, WavPack, True Audio, AC3.
mpcenc --silent --overwrite --quality 1 --artist "Mpc Artist" --title "Mpc Title" "$tmp/t44k2.wav" "$out/tagged.mpc" \
  || mpcenc --silent --overwrite --quality 1 "$tmp/t44k2.wav" "$out/tagged.mpc"
wavpack -q -y -w "Artist=Wv Artist" -w "Title=Wv Title" "$tmp/t8k.wav" -o "$out/tagged.wv"
wavpack -q -y "$tmp/t8k.wav" -o "$out/plain.wv"
ff -i "$tmp/t8k.wav" -c:a tta -f tta "$out/plain.tta"
ff -i "$tmp/t44k.wav" -c:a ac3 -b:a 32k "$out/plain.ac3"

# Malformed: a text file named as audio, a truncated MP3, an empty file.
printf 'This is not audio at all.\n' > "$out/text.mp3"
head -c 300 "$out/id3v2.mp3" > "$out/truncated.mp3"
: > "$out/empty.mp3"
ls -l "$out"
