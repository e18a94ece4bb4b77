#!/usr/bin/python3
"""Generates the ten alarm sounds as resources/sounds/<Name>.mp3.

Every sound is synthesised (numpy) or spoken (espeak-ng), shaped with sox, normalised so that
the decoded mp3 peaks near -1 dBFS, and encoded with lame at 44.1 kHz mono. The output is
reproducible: the noise generators are seeded.

    tools/sounds/generate.py [--out DIR] [--keep-wav]

Needs Debian's python3-numpy, sox, libsox-fmt-mp3, espeak-ng and lame.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100
PEAK_DB = -1.0


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def envelope(n, attack, release):
    """Linear attack and release ramps (seconds) over n samples."""
    env = np.ones(n)
    a = min(n, max(1, int(attack * RATE)))
    r = min(n, max(1, int(release * RATE)))
    env[:a] *= np.linspace(0.0, 1.0, a)
    env[n - r :] *= np.linspace(1.0, 0.0, r)
    return env


def place(track, clip, at):
    start = int(at * RATE)
    end = min(len(track), start + len(clip))
    track[start:end] += clip[: end - start]


def phase_of(freq):
    """Phase of an oscillator whose frequency varies per sample."""
    return 2 * np.pi * np.cumsum(freq) / RATE


def one_pole_lowpass(x, cutoff):
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def resonator(x, freq, bandwidth):
    """Two-pole band-pass filter: a formant."""
    r = np.exp(-np.pi * bandwidth / RATE)
    c1 = 2 * r * np.cos(2 * np.pi * freq / RATE)
    c2 = -r * r
    gain = 1 - r
    y = np.zeros_like(x)
    y1 = y2 = 0.0
    for i, v in enumerate(x):
        y0 = gain * v + c1 * y1 + c2 * y2
        y[i] = y0
        y2, y1 = y1, y0
    return y


def formants(source, bands):
    return sum(gain * resonator(source, f, bw) for f, bw, gain in bands)


def pulse_train(freq):
    """A glottal-like source: a band-limited sawtooth built from harmonics."""
    phase = phase_of(freq)
    out = np.zeros_like(phase)
    top = RATE / 2 / np.max(freq)
    for k in range(1, int(top)):
        out += np.sin(k * phase) / k
    return out


# --- the ten sounds -------------------------------------------------------------------------


def dog_barking(rng):
    """Two double barks: a rough, falling voiced burst through 'wuf' formants, with a noisy onset."""
    track = np.zeros(int(2.0 * RATE))
    for at, f0 in ((0.05, 520), (0.38, 560), (1.15, 500), (1.48, 540)):
        dur = 0.22
        t = t_axis(dur)
        freq = f0 * np.exp(-t * 3.0) + 120 + 25 * rng.standard_normal(len(t))
        voiced = pulse_train(freq)
        noise = rng.standard_normal(len(t)) * np.exp(-t * 25)
        src = voiced + 1.5 * noise
        bark = formants(src, ((650, 180, 1.0), (1250, 250, 0.7), (2600, 400, 0.3)))
        env = np.exp(-t * 9) * envelope(len(t), 0.008, 0.04)
        bark = np.tanh(3 * bark / np.max(np.abs(bark))) * env
        place(track, bark, at)
    return track


def cat_meow(rng):
    """Two meows: a rising then falling pitch through an 'ee' to 'ow' formant glide."""
    track = np.zeros(int(2.4 * RATE))
    for at, dur, base in ((0.05, 0.95, 620), (1.2, 1.05, 560)):
        t = t_axis(dur)
        x = t / dur
        freq = base * (1 + 0.35 * np.sin(np.pi * np.minimum(1.0, x * 1.4))) - 80 * x
        freq *= 1 + 0.01 * np.sin(2 * np.pi * 6 * t)
        src = pulse_train(freq) + 0.05 * rng.standard_normal(len(t))
        # Formants move from an 'ee' (m-ee) to an 'ow' (-ow) across the meow, in four steps.
        out = np.zeros_like(src)
        steps = 4
        for s in range(steps):
            w = np.clip(1 - np.abs(x * (steps - 1) - s), 0, 1)
            f1 = 350 + 450 * s / (steps - 1)
            f2 = 2400 - 1300 * s / (steps - 1)
            out += w * formants(src, ((f1, 120, 1.0), (f2, 200, 0.6), (3300, 300, 0.25)))
        env = envelope(len(t), 0.06, 0.25)
        place(track, out * env, at)
    return track


def police_car(rng):
    """A wailing siren: a square-ish tone sweeping 650-1450 Hz, then a fast yelp."""
    dur = 3.6
    t = t_axis(dur)
    wail = 0.5 - 0.5 * np.cos(2 * np.pi * t / 1.6)
    yelp = 0.5 - 0.5 * np.cos(2 * np.pi * t / 0.3)
    mix = np.clip((t - 2.4) / 0.1, 0, 1)
    sweep = (1 - mix) * wail + mix * yelp
    freq = 650 + 800 * sweep
    phase = phase_of(freq)
    tone = sum(np.sin(k * phase) / k for k in (1, 3, 5, 7))
    return tone * envelope(len(t), 0.05, 0.15)


def bell_strike(freq, dur):
    """A church-bell tone: the hum, prime, tierce, quint and nominal partials."""
    t = t_axis(dur)
    partials = ((0.5, 1.0, 0.9), (1.0, 0.8, 1.6), (1.2, 0.6, 2.2), (1.5, 0.4, 2.8),
                (2.0, 0.7, 2.5), (2.5, 0.25, 4.0), (3.0, 0.2, 5.0), (4.2, 0.12, 6.5))
    out = np.zeros_like(t)
    for ratio, amp, decay in partials:
        # A slight detune per partial gives the beating of a real bell.
        out += amp * np.exp(-t * decay) * (np.sin(2 * np.pi * freq * ratio * t)
                                          + 0.5 * np.sin(2 * np.pi * (freq * ratio + 1.3) * t))
    return out * envelope(len(t), 0.002, 0.2)


def bells(rng):
    """Ding-dong-ding of three tuned bells, each ringing on."""
    track = np.zeros(int(3.6 * RATE))
    for at, freq in ((0.0, 784.0), (0.6, 659.3), (1.2, 523.3), (1.9, 784.0)):
        place(track, bell_strike(freq, 3.6 - at), at)
    return track


def laughing(rng):
    """A run of 'ha' syllables: breathy onset, open vowel, pitch falling across the laugh."""
    track = np.zeros(int(2.2 * RATE))
    syllables = 8
    for i in range(syllables):
        at = 0.05 + i * 0.22
        dur = 0.17
        t = t_axis(dur)
        f0 = 330 - 14 * i + 40 * np.exp(-t * 20)
        voiced = pulse_train(f0 + 0 * t) * np.clip((t - 0.03) / 0.02, 0, 1)
        breath = rng.standard_normal(len(t)) * (0.6 * np.exp(-t * 30) + 0.15)
        src = voiced + breath
        ha = formants(src, ((800, 120, 1.0), (1200, 150, 0.7), (2600, 250, 0.3)))
        place(track, ha * envelope(len(t), 0.01, 0.06), at)
    return track


def clock_alarm(rng):
    """A digital alarm clock: groups of four 2.7 kHz beeps."""
    track = np.zeros(int(3.0 * RATE))
    for group in range(3):
        for beep in range(4):
            at = group * 1.0 + beep * 0.12
            t = t_axis(0.07)
            tone = sum(np.sin(2 * np.pi * 2730 * k * t) / k for k in (1, 3, 5, 7))
            place(track, tone * envelope(len(t), 0.002, 0.004), at)
    return track


def piano_note(freq, dur):
    """Hammer attack, slightly inharmonic strings, per-partial decay, a damper at the end."""
    t = t_axis(dur)
    out = np.zeros_like(t)
    b = 0.0004
    for k in range(1, 13):
        fk = freq * k * np.sqrt(1 + b * k * k)
        if fk > RATE / 2 - 1000:
            break
        amp = 1.0 / k ** 1.1
        decay = 1.2 + 0.5 * k
        out += amp * np.exp(-t * decay) * np.sin(2 * np.pi * fk * t)
    hammer = np.exp(-t * 300) * np.sin(2 * np.pi * freq * 8 * t) * 0.2
    return (out + hammer) * envelope(len(t), 0.003, 0.08)


def piano(rng):
    """An arpeggio C-E-G-C with a final chord."""
    track = np.zeros(int(3.4 * RATE))
    notes = ((0.0, 261.63), (0.3, 329.63), (0.6, 392.0), (0.9, 523.25))
    for at, f in notes:
        place(track, piano_note(f, 1.2), at)
    for f in (261.63, 329.63, 392.0, 523.25):
        place(track, 0.6 * piano_note(f, 2.1), 1.3)
    return track


def train(rng):
    """Steam chuffs speeding up over the rails, then the horn's chord."""
    track = np.zeros(int(3.8 * RATE))
    at = 0.0
    gap = 0.34
    while at < 1.7:
        t = t_axis(0.16)
        chuff = rng.standard_normal(len(t)) * np.exp(-t * 22)
        chuff = one_pole_lowpass(chuff, 1800) - 0.6 * one_pole_lowpass(chuff, 200)
        place(track, 1.6 * chuff, at)
        at += gap
        gap = max(0.18, gap * 0.9)
    # Clickety-clack of the wheels under the chuffs.
    for i in range(8):
        t = t_axis(0.03)
        click = np.sin(2 * np.pi * 1900 * t) * np.exp(-t * 150)
        place(track, 0.5 * click, 0.1 + i * 0.21 + (0.07 if i % 2 else 0))
    t = t_axis(1.9)
    horn = np.zeros_like(t)
    for f in (277.2, 349.2, 415.3):  # the minor chord of a diesel horn
        phase = 2 * np.pi * f * t * (1 + 0.002 * np.sin(2 * np.pi * 5 * t))
        horn += sum(np.sin(k * phase) / k for k in range(1, 9))
    horn = np.tanh(0.9 * horn) * envelope(len(t), 0.06, 0.25)
    place(track, 0.9 * horn, 1.8)
    return track


def whistle(rng):
    """A wolf whistle: a fast rising glide, a pause, then a rise and a long fall."""
    track = np.zeros(int(1.9 * RATE))
    t = t_axis(0.38)
    f = 1200 + 1600 * np.clip(t / 0.3, 0, 1) ** 0.7
    tone = np.sin(phase_of(f)) + 0.001 * rng.standard_normal(len(t))
    place(track, tone * envelope(len(t), 0.04, 0.06), 0.05)
    t = t_axis(1.2)
    x = t / 1.2
    f = np.where(x < 0.2, 1300 + 1500 * x / 0.2, 2800 - 1700 * (np.clip(x - 0.2, 0, None) / 0.8) ** 1.3)
    tone = np.sin(phase_of(f)) + 0.001 * rng.standard_normal(len(t))
    place(track, tone * envelope(len(t), 0.04, 0.25), 0.6)
    return track


SYNTHESISED = {
    "Dog_Barking": dog_barking,
    "Cat_Meow": cat_meow,
    "Police_Car": police_car,
    "Bells": bells,
    "Laughing": laughing,
    "Clock_Alarm": clock_alarm,
    "Piano": piano,
    "Train": train,
    "Whistle": whistle,
}

# Spoken sounds: (text, espeak-ng arguments, sox effects applied to the speech).
SPOKEN = {
    "Hello": ("Hello! ... Hello!", ["-v", "en-us", "-s", "140", "-p", "60", "-a", "200"], []),
}


# --- output ---------------------------------------------------------------------------------


def write_wav(path, samples):
    samples = samples / max(1e-9, np.max(np.abs(samples)))
    data = (np.clip(samples, -1, 1) * 32767 * 0.9).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def peak_db(path):
    """Peak of a file (decoded) in dBFS, as sox measures it."""
    out = subprocess.run(["sox", path, "-n", "stat"], check=True, capture_output=True, text=True)
    for line in out.stderr.splitlines():
        if line.startswith("Maximum amplitude"):
            top = float(line.split(":")[1])
        if line.startswith("Minimum amplitude"):
            bottom = float(line.split(":")[1])
    return 20 * np.log10(max(abs(top), abs(bottom)))


def encode(raw_wav, mp3, workdir):
    """Trims silence at both ends, normalises, encodes; corrects the level once after decoding
    so the mp3 itself (not the wav) peaks near PEAK_DB."""
    shaped = os.path.join(workdir, "shaped.wav")
    run(["sox", raw_wav, "-r", str(RATE), "-c", "1", shaped,
         "silence", "1", "0.01", "0.1%", "reverse", "silence", "1", "0.01", "0.1%", "reverse",
         "reverse", "fade", "t", "0.02", "reverse", "fade", "t", "0.005", "gain", "-n", str(PEAK_DB)])
    target = PEAK_DB
    for _ in range(8):
        level = os.path.join(workdir, "level.wav")
        run(["sox", shaped, level, "gain", "-n", str(target)])
        run(["lame", "--quiet", "-m", "m", "-b", "128", "--resample", "44.1", level, mp3])
        error = peak_db(mp3) - PEAK_DB
        if abs(error) < 0.2:
            break
        target -= error


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "resources", "sounds"))
    parser.add_argument("--keep-wav", action="store_true", help="also write the wav files")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        for name, make in SYNTHESISED.items():
            raw = os.path.join(workdir, name + ".wav")
            write_wav(raw, make(np.random.default_rng(sum(map(ord, name)))))
            encode(raw, os.path.join(args.out, name + ".mp3"), workdir)
            if args.keep_wav:
                run(["sox", raw, os.path.join(args.out, name + ".wav")])
        for name, (text, voice, effects) in SPOKEN.items():
            raw = os.path.join(workdir, name + ".wav")
            spoken = os.path.join(workdir, name + "-espeak.wav")
            run(["espeak-ng", *voice, "-w", spoken, text])
            run(["sox", spoken, "-r", str(RATE), raw, *effects])
            encode(raw, os.path.join(args.out, name + ".mp3"), workdir)
        for name in list(SYNTHESISED) + list(SPOKEN):
            path = os.path.join(args.out, name + ".mp3")
            print(f"{name}.mp3: peak {peak_db(path):.2f} dBFS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
