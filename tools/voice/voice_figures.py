#!/usr/bin/env python3
"""Figures of the spoken lines in a --record-audio run: the same road recorded with the voice on and
with it off (fixed frame time, so both runs play the same sounds at the same samples); their
difference is what the voice added. Prints each stretch where the voice sounds (time, length, peak
and loudness of the voice alone, peak of the whole mix) and the clipped samples of the voice-on run.

    voice_figures.py road-on.wav road-off.wav
"""
import array
import math
import sys
import wave


def read(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            sys.exit(f"{path}: 16-bit samples expected")
        rate, channels = w.getframerate(), w.getnchannels()
        samples = array.array("h", w.readframes(w.getnframes()))
    return rate, channels, samples


def db(value):
    return 20 * math.log10(value) if value > 0 else -120.0


def main(on_path, off_path):
    rate, channels, on = read(on_path)
    rate_off, channels_off, off = read(off_path)
    if (rate, channels, len(on)) != (rate_off, channels_off, len(off)):
        sys.exit("the two runs differ in format or length")
    full = 32768.0
    window = int(rate * 0.05) * channels  # 50 ms
    threshold = -45.0  # dBFS RMS of the voice alone
    stretches, current = [], None
    for start in range(0, len(on) - window + 1, window):
        diff_sq, diff_peak, mix_peak = 0.0, 0, 0
        for i in range(start, start + window):
            d = on[i] - off[i]
            diff_sq += d * d
            diff_peak = max(diff_peak, abs(d))
            mix_peak = max(mix_peak, abs(on[i]))
        rms = db(math.sqrt(diff_sq / window) / full)
        t = start / channels / rate
        if rms > threshold:
            if current is None:
                current = {"start": t, "end": t, "peak": 0, "mix": 0, "sq": 0.0, "n": 0}
            current["end"] = t + 0.05
            current["peak"] = max(current["peak"], diff_peak)
            current["mix"] = max(current["mix"], mix_peak)
            current["sq"] += diff_sq
            current["n"] += window
        elif current is not None and t - current["end"] > 0.3:
            stretches.append(current)
            current = None
    if current is not None:
        stretches.append(current)
    clipped = sum(1 for s in on if s >= 32767 or s <= -32768)
    peak = max(abs(s) for s in on)
    print(f"{on_path}: {len(on) / channels / rate:.1f} s, {rate} Hz, {channels} channels")
    print(f"whole mix with the voice: peak {db(peak / full):.1f} dBFS, clipped samples {clipped}")
    print(f"voice stretches (voice alone above {threshold:.0f} dBFS RMS in 50 ms windows): {len(stretches)}")
    for s in stretches:
        print(f"  {s['start']:6.2f} s - {s['end']:6.2f} s ({s['end'] - s['start']:.2f} s): voice peak "
              f"{db(s['peak'] / full):6.1f} dBFS, RMS {db(math.sqrt(s['sq'] / s['n']) / full):6.1f} dBFS; "
              f"mix peak {db(s['mix'] / full):6.1f} dBFS")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
