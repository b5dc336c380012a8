#!/usr/bin/python3
"""The reference of the import benchmark: a plain reader, in one process, of what the import needs from
every file of a folder: MP3 and WAV tags and stream facts (mutagen), the sync text at an MP3's end, the
side files beside each song (one listing of the folder), the lyric events, tempo and track name of a
MIDI file (a plain SMF scan) and the members of a zip. Prints how many files it read of each kind."""
import os
import struct
import sys
import zipfile

from mutagen.mp3 import MP3
from mutagen.wave import WAVE


def read_number(data, i, end):
    """A variable-length number of the file and the index after it."""
    value = 0
    while i < end:
        value = (value << 7) | (data[i] & 0x7F)
        i += 1
        if not data[i - 1] & 0x80:
            break
    return value, i


def scan_smf(path):
    with open(path, "rb") as f:
        data = f.read()
    facts = {"lyrics": 0, "tempo": 500000, "title": "", "sysex": 0}
    pos = 14
    tempo_seen = False
    while pos + 8 <= len(data):
        kind, size = data[pos:pos + 4], struct.unpack(">I", data[pos + 4:pos + 8])[0]
        pos += 8
        end = min(pos + size, len(data))
        if kind == b"MTrk":
            i, status = pos, 0
            while i < end:
                _, i = read_number(data, i, end)  # the delta time
                if i >= end:
                    break
                b = data[i]
                if b & 0x80:
                    status = b
                    i += 1
                if status == 0xFF:
                    meta = data[i]
                    length, i = read_number(data, i + 1, end)
                    if meta in (1, 5):
                        facts["lyrics"] += 1
                    elif meta == 3 and not facts["title"]:
                        facts["title"] = data[i:i + length].decode("latin-1")
                    elif meta == 0x51 and not tempo_seen and length == 3:
                        facts["tempo"] = int.from_bytes(data[i:i + 3], "big")
                        tempo_seen = True
                    i += length
                    status = 0
                elif status in (0xF0, 0xF7):
                    length, i = read_number(data, i, end)
                    facts["sysex"] += 1
                    i += length
                    status = 0
                else:
                    i += 1 if (status & 0xF0) in (0xC0, 0xD0) else 2
        pos = end
    return facts


def main(folder):
    names = set(n.lower() for n in os.listdir(folder))
    read = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        stem, ext = os.path.splitext(name)
        ext = ext.lower()
        try:
            if ext == ".mp3":
                song = MP3(path)
                _ = (song.info.length, song.info.bitrate, song.info.sample_rate, song.tags and song.tags.getall("SYLT"))
                with open(path, "rb") as f:
                    f.seek(max(0, os.path.getsize(path) - 65536))
                    _ = b"<ZV5SYNCT>" in f.read()
            elif ext == ".wav":
                song = WAVE(path)
                _ = (song.info.length, song.info.sample_rate)
            elif ext in (".mid", ".kar"):
                _ = scan_smf(path)
            elif ext in (".zip", ".zmt"):
                with zipfile.ZipFile(path) as z:
                    _ = z.namelist()
            else:
                continue
            _ = (stem + ".cdg").lower() in names or (stem + ".lrc").lower() in names
            read[ext] = read.get(ext, 0) + 1
        except Exception:
            read["failed"] = read.get("failed", 0) + 1
    print(" ".join("%s=%d" % kv for kv in sorted(read.items())))


if __name__ == "__main__":
    main(sys.argv[1])
