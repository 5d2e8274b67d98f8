#!/usr/bin/env python3
"""The speech engines Debian has as libraries, compared on the adventure's phrases.

Each engine and voice speaks two phrase sets: the 36 ICAO letters and digits as the
phrase table says them, and every transmission of the example flight (the HEARD lines
of `advtwk2 preview`: callsigns, clearances with numbers). Debian's pocketsphinx (the
US English model) hears each phrase with the phrase set's words as its grammar: one word
for the alphabet, any sequence of the clearances' words for the clearances; the table
gives the word error rate of each set (substitutions, deletions and insertions over the
words said) and the synthesis time per phrase. The voices are scored as the synthesiser
gives them, before the radio channel: the model is of wideband speech.

Engines absent on this machine are skipped and named. Only the Python standard library
is used; the engines are loaded with ctypes, as the program loads espeak-ng.

    python3 bench/voice_engines.py [--advtwk2 build/advtwk2] [--markdown]
"""

import argparse
import ctypes
import ctypes.util
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
MODEL = "/usr/share/pocketsphinx/model/en-us"
DECODER = "/usr/bin/pocketsphinx_continuous"

ICAO = ["Alfa", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India", "Juliett", "Kilo",
        "Lima", "Mike", "November", "Oscar", "Papa", "Quebec", "Romeo", "Sierra", "Tango", "Uniform", "Victor",
        "Whiskey", "X-ray", "Yankee", "Zulu", "Zero", "One", "Two", "Tree", "Fower", "Fife", "Six", "Seven",
        "Eight", "Niner"]
# Pronunciations the model's dictionary lacks, and the spellings it uses for ours.
EXTRA_WORDS = {"fower": "F AW ER", "fife": "F AY F", "niner": "N AY N ER", "lufthansa": "L UH F T HH AA N S AH",
               "alfa": "AE L F AH", "juliett": "JH UW L IY EH T", "x-ray": "EH K S R EY",
               "squawk": "S K W AO K", "centre": "S EH N T ER", "qnh": "K Y UW EH N EY CH"}

# espeak-ng variants: the project's speakers' and the plain language voices.
ESPEAK_VOICES = [("en-us", 50, 50, 170), ("en", 50, 50, 170), ("en-us+m3", 42, 40, 165),
                 ("en+f2", 62, 60, 155), ("en-us+f4", 48, 50, 165), ("en-gb-x-rp", 50, 50, 170)]
FLITE_VOICES = ["slt", "rms", "awb", "kal", "kal16"]
# The recogniser's model is of 16 kHz speech and cannot take a lower rate (kal16 is the
# same voice as kal at 16 kHz).
LOWEST_RATE = 16000


def respell(words, table):
    """The phrase table's `spoken WORD as RESPELLING` lines applied, as the program does."""
    for word, spelling in table:
        words = re.sub(r"\b%s\b" % re.escape(word), spelling, words)
    return words


def said_words(phrase, table):
    """The words a listener hears: the table's spelled-out letters ("IFR" as "I F R")
    count as the letters, a respelled word ("Luft-hansa") as the word written."""
    return words_of(respell(phrase, [(w, r) for w, r in table if " " in r]))


def respellings():
    table = []
    with open(os.path.join(SOURCE, "sample-host", "voices.txt"), encoding="latin-1") as f:
        for line in f:
            m = re.match(r"spoken (\S+) as (.+)$", line.strip())
            if m:
                table.append((m.group(1), m.group(2)))
    return table


def write_wave(path, rate, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(data)) + data)


# --- espeak-ng ---------------------------------------------------------------------------

class Espeak:
    def __init__(self):
        name = ctypes.util.find_library("espeak-ng")
        if not name:
            raise OSError("libespeak-ng1 is not installed")
        self.lib = ctypes.CDLL(name)
        self.rate = self.lib.espeak_Initialize(2, 0, None, 0)  # AUDIO_OUTPUT_SYNCHRONOUS
        if self.rate <= 0:
            raise OSError("espeak-ng does not start")
        self.samples = []
        callback = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int, ctypes.c_void_p)

        def take(wav, count, _events):
            if wav and count > 0:
                self.samples.extend(wav[:count])
            return 0
        self.callback = callback(take)
        self.lib.espeak_SetSynthCallback(self.callback)

    def speak(self, voice, text):
        name, pitch, prange, wpm = voice
        self.lib.espeak_SetVoiceByName(name.encode())
        for parameter, value in ((1, wpm), (3, pitch), (4, prange)):  # espeakRATE, PITCH, RANGE
            self.lib.espeak_SetParameter(parameter, value, 0)
        self.samples = []
        data = text.encode()
        self.lib.espeak_Synth(data, len(data) + 1, 0, 1, 0, 0, None, None)
        self.lib.espeak_Synchronize()
        return self.rate, list(self.samples)


_ESPEAK = []


def espeak_engine():
    """espeak-ng started once for all its voices (it cannot be restarted in a process)."""
    if not _ESPEAK:
        _ESPEAK.append(Espeak())
    return _ESPEAK[0]


# --- flite -------------------------------------------------------------------------------

class CstWave(ctypes.Structure):
    _fields_ = [("type", ctypes.c_char_p), ("sample_rate", ctypes.c_int), ("num_samples", ctypes.c_int),
                ("num_channels", ctypes.c_int), ("samples", ctypes.POINTER(ctypes.c_short))]


class Flite:
    def __init__(self, voice):
        libs = ["libflite.so.1", "libflite_usenglish.so.1", "libflite_cmulex.so.1"]
        try:
            loaded = [ctypes.CDLL(n, mode=ctypes.RTLD_GLOBAL) for n in libs]
            self.voice_lib = ctypes.CDLL("libflite_cmu_us_%s.so.1" % voice, mode=ctypes.RTLD_GLOBAL)
        except OSError as e:
            raise OSError("libflite1 (%s) is not installed: %s" % (voice, e))
        self.lib = loaded[0]
        self.lib.flite_init()
        register = getattr(self.voice_lib, "register_cmu_us_%s" % voice)
        register.restype = ctypes.c_void_p
        self.voice = register(None)
        self.lib.flite_text_to_wave.restype = ctypes.POINTER(CstWave)
        self.lib.flite_text_to_wave.argtypes = [ctypes.c_char_p, ctypes.c_void_p]

    def speak(self, _voice, text):
        ctypes.CDLL(None).srand(1)  # its noise from rand(), seeded as the program seeds it
        w = self.lib.flite_text_to_wave(text.encode(), self.voice)
        wave = w.contents
        samples = wave.samples[:wave.num_samples]
        rate = wave.sample_rate
        self.lib.delete_wave(w)
        return rate, samples


# --- Festival (HTS) -----------------------------------------------------------------------

class Festival:
    def __init__(self, voice):
        self.text2wave = shutil.which("text2wave")
        if not self.text2wave:
            raise OSError("festival is not installed")
        self.voice = voice
        self.dir = tempfile.mkdtemp()

    def speak(self, _voice, text):
        src, out = os.path.join(self.dir, "t.txt"), os.path.join(self.dir, "t.wav")
        with open(src, "w") as f:
            f.write(text)
        subprocess.run([self.text2wave, "-eval", "(%s)" % self.voice, "-o", out, src], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out, "rb") as f:
            b = f.read()
        rate = struct.unpack("<I", b[24:28])[0]
        at = b.find(b"data")
        size = struct.unpack("<I", b[at + 4:at + 8])[0]
        return rate, list(struct.unpack("<%dh" % (size // 2), b[at + 8:at + 8 + size]))


# --- the recogniser -----------------------------------------------------------------------

def words_of(text):
    return [w for w in re.sub(r"[^a-z0-9' -]", " ", text.lower()).replace(" - ", " ").split() if w]


def write_grammar(folder, name, words, sequence):
    """The grammar and dictionary of a phrase set's words: the model's own pronunciations,
    ours where it has none, a hyphenated word as its parts; a word still unknown is left
    out of the grammar (and so always missed)."""
    known = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="latin-1") as f:
        for line in f:
            word, phones = line.rstrip("\n").split(" ", 1)
            known.setdefault(word.split("(")[0], []).append(phones)
    entries = {}
    for w in sorted(words):
        if w in known:
            entries[w] = known[w]
        elif w in EXTRA_WORDS:
            entries[w] = [EXTRA_WORDS[w]]
        elif "-" in w and all(part in known for part in w.split("-")):
            entries[w] = [" ".join(known[part][0] for part in w.split("-"))]
        else:
            print("no pronunciation of %r: left out of the grammar" % w, file=sys.stderr)
    rule = " | ".join(sorted(entries))
    body = "(%s)+" % rule if sequence else rule
    with open(os.path.join(folder, name + ".gram"), "w") as f:
        f.write("#JSGF V1.0;\ngrammar %s;\npublic <s> = %s;\n" % (name, body))
    with open(os.path.join(folder, name + ".dict"), "w") as f:
        for w, variants in entries.items():
            for i, phones in enumerate(variants):
                f.write("%s%s %s\n" % (w, "(%d)" % (i + 1) if i else "", phones))


def recognise(folder, name, wave, rate):
    args = [DECODER, "-infile", wave, "-hmm", os.path.join(MODEL, "en-us"), "-dict",
            os.path.join(folder, name + ".dict"), "-jsgf", os.path.join(folder, name + ".gram"),
            "-samprate", str(rate), "-logfn", "/dev/null"]
    if rate > 16000:
        args += ["-nfft", "1024"]
    out = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return out.split()


def edit_distance(said, heard):
    row = list(range(len(heard) + 1))
    for i, s in enumerate(said, 1):
        previous, row[0] = row[0], i
        for j, h in enumerate(heard, 1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, previous + (s != h))
    return row[-1]


def clearances(advtwk2):
    with tempfile.TemporaryDirectory() as d:
        example = os.path.join(SOURCE, "examples", "eddf-lfpg.json")
        script = os.path.join(d, "f.adv")
        subprocess.run([advtwk2, "generate", example, "-o", script, "--seed", "1", "--takeoff-announce",
                        "--landing-announce"], check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, SOURCE_DATE_EPOCH="0"))
        out = subprocess.run([advtwk2, "preview", script, "--flight", example], check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    lines = [re.sub(r"^.*HEARD\s+[^:]+:\s*", "", l) for l in out.splitlines() if " HEARD " in l]
    return sorted(set(lines))


def score(engine, voice, phrases, folder, name, table):
    errors = said_count = 0
    spent = 0.0
    for i, phrase in enumerate(phrases):
        start = time.perf_counter()
        rate, samples = engine.speak(voice, respell(phrase, table))
        spent += time.perf_counter() - start
        wave = os.path.join(folder, "p%d.wav" % i)
        write_wave(wave, rate, samples)
        said = said_words(phrase, table)
        errors += edit_distance(said, recognise(folder, name, wave, rate))
        said_count += len(said)
    return 100.0 * errors / said_count, 1000.0 * spent / len(phrases)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--advtwk2", default=os.path.join(SOURCE, "build", "advtwk2"))
    parser.add_argument("--markdown", action="store_true", help="print the table for docs/voices.md")
    options = parser.parse_args()
    if not (os.access(DECODER, os.X_OK) and os.path.isdir(MODEL)):
        sys.exit("pocketsphinx with its English model is not installed (pocketsphinx, pocketsphinx-en-us)")
    table = respellings()
    sets = [("alphabet", ICAO, False), ("clearances", clearances(options.advtwk2), True)]
    engines = []
    for v in ESPEAK_VOICES:
        engines.append(("espeak-ng " + v[0], espeak_engine, v))
    for v in FLITE_VOICES:
        engines.append(("flite " + v, (lambda v=v: Flite(v)), None))
    engines.append(("festival us_slt_hts", lambda: Festival("voice_cmu_us_slt_arctic_hts"), None))
    skipped = []
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for name, phrases, sequence in sets:
            write_grammar(folder, name, {w for p in phrases for w in said_words(p, table)}, sequence)
        for label, make, voice in engines:
            try:
                engine = make()
            except OSError as e:
                skipped.append("%s (%s)" % (label, e))
                continue
            rate = engine.speak(voice, "One")[0]
            if rate < LOWEST_RATE:
                skipped.append("%s (speaks at %d Hz, under the model's 16 kHz)" % (label, rate))
                continue
            results = [score(engine, voice, phrases, folder, name, table) for name, phrases, _ in sets]
            rows.append((label, results))
            print("%-24s alphabet WER %5.1f %%  clearances WER %5.1f %%  %6.1f ms a phrase" %
                  (label, results[0][0], results[1][0], (results[0][1] + results[1][1]) / 2), file=sys.stderr)
    print("| engine and voice | alphabet and digits WER | clearances WER | synthesis ms a phrase (alphabet / clearances) |")
    print("|---|---|---|---|")
    for label, r in sorted(rows, key=lambda row: row[1][0][0] + row[1][1][0]):
        print("| %s | %.1f %% | %.1f %% | %.0f / %.0f |" % (label, r[0][0], r[1][0], r[0][1], r[1][1]))
    print("\n%d alphabet words, %d clearances." % (len(sets[0][1]), len(sets[1][1])))
    for s in skipped:
        print("Skipped: " + s)


if __name__ == "__main__":
    main()
