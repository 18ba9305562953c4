#!/usr/bin/env python3
"""Draws the breakout sample's images and synthesises its sounds into
assets/, from nothing but numbers: run it again after a change here.

The images are white, so that the game tints them: a brick, the paddle,
the ball, a spark's four frames, shrinking, and a plain square that the game stretches into walls. The sounds are short tones with a falling envelope."""
import math
import os
import struct
import wave
import zlib

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "assets")


def png(name, width, height, alpha_at):
    """A white RGBA image whose alpha at each pixel centre is alpha_at(x, y)
    in 0..1, with a darker rim so that a tinted shape keeps its edge."""
    rows = []
    for y in range(height):
        row = bytearray([0])  # filter: none
        for x in range(width):
            alpha, shade = alpha_at(x + 0.5, y + 0.5)
            level = int(255 * shade)
            row += bytes([level, level, level, max(0, min(255, int(round(alpha * 255))))])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + \
        chunk(b"IEND", b"")
    with open(os.path.join(here, name), "wb") as out:
        out.write(data)


def rounded_box(width, height, radius, rim):
    """Alpha and shade of a box with rounded corners: opaque inside, one
    pixel of smooth edge, the rim `rim` pixels wide a little darker."""
    def at(x, y):
        dx = max(radius - x, 0, x - (width - radius))
        dy = max(radius - y, 0, y - (height - radius))
        outside = math.hypot(dx, dy) - radius
        alpha = min(1.0, max(0.0, 0.5 - outside))
        edge = min(x, y, width - x, height - y)
        shade = 0.78 if edge < rim or outside > -rim else 1.0
        return alpha, shade
    return at


def disc(side, fade):
    """A round spot; with `fade` its alpha falls off toward the rim."""
    centre = side / 2

    def at(x, y):
        distance = math.hypot(x - centre, y - centre)
        alpha = min(1.0, max(0.0, centre - distance + 0.5))
        if fade:
            alpha *= max(0.0, 1 - distance / centre) ** 0.7
        return alpha, 1.0
    return at


def sheet(frames, side, frame_at):
    """`frames` square frames of `side` pixels side by side, frame n drawn
    by frame_at(n), centred in its square."""
    def at(x, y):
        frame = min(frames - 1, int(x // side))
        draw = frame_at(frame)
        inset = (side - (side - 2 * frame)) / 2
        local_x, local_y = x - frame * side - inset, y - inset
        if min(local_x, local_y) < 0 or max(local_x, local_y) > side - 2 * frame:
            return 0.0, 1.0
        return draw(local_x, local_y)
    return at


def sound(name, seconds, frequencies, volume, rate=22050):
    """A tone whose pitch glides through `frequencies`, fading out."""
    samples = []
    phase = 0.0
    count = int(seconds * rate)
    for i in range(count):
        t = i / count
        position = t * (len(frequencies) - 1)
        low = int(position)
        high = min(low + 1, len(frequencies) - 1)
        frequency = frequencies[low] + (frequencies[high] - frequencies[low]) * (position - low)
        phase += 2 * math.pi * frequency / rate
        # A square wave softened by its first harmonics, for a game's beep.
        value = math.sin(phase) + math.sin(3 * phase) / 3 + math.sin(5 * phase) / 5
        envelope = min(1.0, i / (0.005 * rate)) * (1 - t) ** 2
        samples.append(int(volume * envelope * value * 32767 * 0.8))
    with wave.open(os.path.join(here, name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


os.makedirs(here, exist_ok=True)
png("brick.png", 64, 24, rounded_box(64, 24, 4, 2))
png("paddle.png", 96, 16, rounded_box(96, 16, 8, 2))
png("ball.png", 16, 16, disc(16, False))
png("spark.png", 32, 8, sheet(4, 8, lambda frame: disc(8 - 2 * frame, True)))
png("wall.png", 4, 4, lambda x, y: (1.0, 1.0))
sound("paddle.wav", 0.08, [330, 330], 0.6)
sound("brick.wav", 0.1, [880, 660], 0.5)
sound("wall.wav", 0.05, [220, 220], 0.4)
sound("lost.wav", 0.6, [440, 330, 220, 110], 0.6)
