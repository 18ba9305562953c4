#!/usr/bin/env python3
"""Writes the audio tests' sounds into sound_assets/: run it again after a
change here. Every sound is made from numbers, none recorded. The Ogg
Vorbis one is encoded by oggenc (Debian's vorbis-tools), needed only here:
the tests use the files committed."""
import math
import os
import struct
import subprocess
import wave

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sound_assets")
rate = 44100


def write(name, samples):
    with wave.open(os.path.join(here, name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


def tone(seconds, frequency, amplitude):
    return [amplitude * math.sin(2 * math.pi * frequency * i / rate) for i in range(int(seconds * rate))]


# 0.3 s of 440 Hz at half of full scale.
write("tone.wav", tone(0.3, 440, 0.5))
# 0.1 s of 880 Hz, then 0.1 s of silence: looped, it comes back every 0.2 s.
write("beat.wav", tone(0.1, 880, 0.5) + [0.0] * int(0.1 * rate))
# A RIFF header that promises a WAV and then garbage.
with open(os.path.join(here, "broken.wav"), "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", 100) + b"WAVEfmt " + bytes(range(40)))
# tone.wav again as Ogg Vorbis.
subprocess.run(["oggenc", "--quiet", "--quality=4", "--output=" + os.path.join(here, "tone.ogg"),
                os.path.join(here, "tone.wav")], check=True)
