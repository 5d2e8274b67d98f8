# Checks one flight of the live FlightGear test (tests/fly/fgfs_live_test.sh), run in
# the flight's folder: fly's transcript (fly.txt) against the preview's (preview.txt,
# written by the pilot), what FlightGear held as the pilot saw it (mover.log), and the
# recording of SDL's disk driver (flight.raw) against the preview's sounds
# (preview.txt.sounds, found in sounds/).
#
# usage: python3 fgfs_live_check.py TOLERANCE_SECONDS   exit 0 passed, 1 failed
import re, struct, sys, os

tolerance = float(sys.argv[1])
kinds = {"PRINT", "PLAY", "SAY", "RADIO", "RUNWAY", "CENTRE", "LEG", "HEARD"}
def transcript(path):
    lines = []
    for line in open(path, encoding="utf-8"):
        m = re.match(r"\[(\d+):(\d+):(\d+)\] (\S+)\s+(.*)", line.rstrip("\n"))
        if m:
            lines.append((int(m[1]) * 3600 + int(m[2]) * 60 + int(m[3]), m[4], m[5]))
    return lines
# The radial a leg begins on depends on where the aircraft is at that moment: compared
# within two degrees.
def key(line):
    return line[1] + " " + re.sub(r"on its \d+ radial", "on its radial", line[2])
# The altitude a report gives (the words after "passing", or a check-in's flight level
# after a comma) is read from the aircraft when the report is made, which fly does later
# than the preview (each WAIT ends at the first answer past its end): those words become
# one ALT event, its feet checked against the altitude FlightGear held at that moment.
digits = {"Zero": 0, "One": 1, "Two": 2, "Three": 3, "Four": 4, "Five": 5, "Six": 6, "Seven": 7,
          "Eight": 8, "Niner": 9, "Nine": 9}
altitude_words = ("flightlevel.wav", "thousand.wav", "hundred.wav", "feet.wav")
def sound_name(text):
    return re.split(r"[\\/]", text)[-1].lower()
def altitude_sound(path):
    return sound_name(path) in altitude_words or re.search(r"[\\/]alpha[\\/]", path, re.I) is not None
# Where an altitude begins in a list of names: after "passing", or at a flight level
# right after a comma.
def starts_altitude(names, i):
    if names[i] == "passing.wav":
        return i + 1
    if names[i] == "comma.wav" and i + 1 < len(names) and names[i + 1] == "flightlevel.wav":
        return i + 1
    return -1
def feet_of(words):
    total, number, level = 0, 0, False
    for kind, text in words:
        if kind == "SAY":
            number = int("".join(str(digits[w]) for w in text.split()))
            if level:
                total, level = number * 100, False
        elif sound_name(text) == "flightlevel.wav":
            level = True
        elif sound_name(text) == "thousand.wav":
            total += number * 1000
        elif sound_name(text) == "hundred.wav":
            total += number * 100
    return total
def folded(lines):
    names = [sound_name(l[2]) if l[1] == "PLAY" else "" for l in lines]
    out, i = [], 0
    while i < len(lines):
        start = starts_altitude(names, i)
        if start < 0:
            out.append(lines[i])
            i += 1
            continue
        out += lines[i:start]
        j = start
        while j < len(lines) and (lines[j][1] == "SAY" or names[j] in altitude_words):
            j += 1
        out.append((lines[i][0], "ALT", str(feet_of([(k, t) for _, k, t in lines[start:j]]))))
        i = j
    return out
# The pilot's clock (the preview's) started before fly's: fly's times are shifted by the
# difference of the simulator clocks each started at.
pilot_start = float(open("mover.log").readline().split()[2])
fly_start = float(re.search(r"its simulator clock at ([0-9.]+) s", open("fly.txt").read())[1])
offset = fly_start - pilot_start
preview = folded([l for l in transcript("preview.txt") if l[1] in kinds])
fly = folded([(t + offset, kind, text) for t, kind, text in transcript("fly.txt") if kind in kinds])
failed = []
key_of = lambda line: "ALT" if line[1] == "ALT" else key(line)
if [key_of(l) for l in preview] != [key_of(l) for l in fly]:
    import difflib
    failed.append("events differ from the preview's:\n" + "\n".join(
        list(difflib.unified_diff([key_of(l) for l in preview], [key_of(l) for l in fly], lineterm="", n=1))[:30]))
else:
    late = max((abs(f[0] - p[0]), p, f) for p, f in zip(preview, fly))
    if late[0] > tolerance:
        failed.append("event %r at %d s, the preview's at %d s" % (late[2][2], late[2][0], late[1][0]))
    for p, f in zip(preview, fly):
        a, b = re.search(r"on its (\d+) radial", p[2]), re.search(r"on its (\d+) radial", f[2])
        if a and b and min(abs(int(a[1]) - int(b[1])), 360 - abs(int(a[1]) - int(b[1]))) > 2:
            failed.append("leg radial %s, the preview's %s" % (b[1], a[1]))
    print("ok   %d events as the preview's, in order, the farthest %d s from the preview's (tolerance %d s)"
          % (len(fly), late[0], tolerance))

# What FlightGear held, as the pilot saw it change: "T PROPERTY VALUE".
seen = {}
for line in open("mover.log", encoding="utf-8", errors="replace").readlines()[1:]:
    t, prop, *value = line.rstrip("\n").split(" ", 2)
    seen.setdefault(prop, []).append((float(t), value[0] if value else ""))
# Each altitude a report gave: what FlightGear held within the second of the report
# (the transcript counts whole seconds), rounded to the hundred feet it is said in.
heights = [(s, float(v)) for s, v in seen.get("/position/altitude-ft", []) if v]
reports = 0
for t, kind, text in fly:
    if kind != "ALT":
        continue
    # The pilot logs an altitude when it changes: the one held before the second counts.
    held = [h for s, h in heights if t - 1.5 <= s <= t + 2.5] + [h for s, h in heights if s < t - 1.5][-1:]
    if not held or not min(held) - 100 <= int(text) <= max(held) + 100:
        failed.append("a report at %d s said %s ft passing, FlightGear held %s" % (t, text, held[:3] + held[-3:]))
    reports += 1
radios = {"NAV1 tuned to": "/instrumentation/nav[0]/frequencies/selected-mhz",
          "NAV1 course set to": "/instrumentation/nav[0]/radials/selected-deg",
          "ADF tuned to": "/instrumentation/adf[0]/frequencies/selected-khz"}
tuned = 0
for t, kind, text in fly:
    if kind != "RADIO":
        continue
    for head, prop in radios.items():
        if text.startswith(head):
            want = float(text[len(head):].split()[0])
            held = [v for s, v in seen.get(prop, []) if abs(s - t) <= tolerance]
            if not any(abs(float(v) - want) < 0.01 for v in held if v):
                failed.append("%s: FlightGear's %s held %s" % (text, prop, held))
            tuned += 1
prints = [text for t, kind, text in fly if kind in ("PRINT", "HEARD")]
shown = [v for s, v in seen.get("/sim/screen/green", []) if v]
i = 0
for v in shown:
    while i < len(prints) and prints[i] != v:
        i += 1
    if i == len(prints):
        failed.append("screen message %r out of the transcript's order" % v)
        break
if any(v for s, v in seen.get("/sim/messages/atc", [])):
    failed.append("something reached FlightGear's own voice: %r" % seen["/sim/messages/atc"])
metars = [re.sub(r".*: ", "", text) for t, kind, text in transcript("fly.txt") if kind == "FLY" and "weather set" in text]
held = [v.strip() for s, v in seen.get("/environment/metar/data", [])]
for m in metars:
    if m not in held:
        failed.append("METAR %r never reached FlightGear (held: %r)" % (m, held))

# Each METAR as FlightGear's parser read it, as the pilot saw it when it arrived: the
# station the METAR names is the airport whose weather it is (the route's, the nearer
# end: either), the temperature and pressure are the METAR's, the dew point FlightGear's
# own 0 (fly gives none), and the cloud layers, in the METAR's order, at their bases
# above one station elevation. FlightGear names the station nearest the aircraft in
# /environment/metar/station-id at its own pace, even in the moment a METAR arrives (seen:
# LFQA for the example's LFPG), so neither that name nor the elevation beside it is
# compared: the layers are checked by their spacing and one elevation of an airport.
gates = [text.split()[-1] for t, kind, text in transcript("preview.txt")
         if kind == "AIRCRAFT" and text.startswith("parked at the gate of ")]
stations = {"departure": gates[:1], "arrival": gates[-1:], "route": [gates[0], gates[-1]], None: gates[:1]}
group, sent = None, []
for t, kind, text in transcript("fly.txt"):
    named = re.match(r"the (\w+) weather is set$", text)
    if kind == "WEATHER" and named:
        group = named[1]
    if kind == "FLY" and "weather set" in text:
        sent.append((group, re.sub(r".*: ", "", text)))
arrivals = [(s, v.strip()) for s, v in seen.get("/environment/metar/data", [])]
def held_at(prop, t):
    values = [v for s, v in seen.get(prop, []) if s <= t]
    return values[-1] if values else ""
def number(text):
    try:
        return float(text)
    except ValueError:
        return float("nan")
if not sent:
    failed.append("fly set no METAR: the flight's script sets its weather")
parsed, after = 0, -1.0
for group, metar in sent:
    came = [s for s, v in arrivals if v == metar and s >= after]
    if not came:
        continue  # named above
    after = at = came[0]
    station = metar.split()[0]
    problems = []
    if station not in stations[group]:
        problems.append("the %s weather under %s, not %s" % (group or "script's", station, "/".join(stations[group])))
    temperature = re.search(r" (M?)(\d\d)/( |$)", metar)
    if temperature:
        want = -int(temperature[2]) if temperature[1] else int(temperature[2])
        got = number(held_at("/environment/metar/temperature-degc", at))
        dew = number(held_at("/environment/metar/dewpoint-degc", at))
        if abs(got - want) > 0.01 or abs(dew) > 0.01:
            problems.append("FlightGear read temperature %s and dew point %s, not %d and its own 0" % (got, dew, want))
    pressure = re.search(r" A(\d{4})( |$)", metar)
    if pressure and abs(number(held_at("/environment/metar/pressure-inhg", at)) - int(pressure[1]) / 100) > 0.005:
        problems.append("FlightGear's pressure %s" % held_at("/environment/metar/pressure-inhg", at))
    bases = [int(h) * 100 for h in re.findall(r" (?:FEW|SCT|BKN|OVC)(\d{3})", metar)]
    if bases != sorted(bases):
        problems.append("cloud layers out of height order")
    layers = [number(held_at("/environment/metar/clouds/layer[%d]/elevation-ft" % i, at))
              for i in range(len(bases[:3]))]
    if layers:
        # The elevation FlightGear put under the first layer: an airport's, -1,500 to 15,000 ft.
        elevation = layers[0] - bases[0]
        if not -1500.0 <= elevation <= 15000.0:
            problems.append("FlightGear's first cloud layer at %s ft for a base of %d ft" % (layers[0], bases[0]))
        for i, base in enumerate(bases[:3]):
            if not abs(layers[i] - (base + elevation)) <= 1.0:
                problems.append("FlightGear's cloud layer %d at %s ft, not %d above the %s ft of the first"
                                % (i, layers[i], base, elevation))
    for problem in problems:
        failed.append("METAR %r: %s" % (metar, problem))
    parsed += 1
if not failed:
    print("ok   %d radio settings held in FlightGear, %d of %d messages seen on /sim/screen/green in order, "
          "none on /sim/messages/atc, %d METARs set and read by FlightGear as sent, %d altitude reports as "
          "FlightGear held" % (tuned, len(shown), len(prints), parsed, reports))

# The recording: the preview's sounds, in order, one after another (the silence SDL
# writes between them dropped).
def samples(data):
    return [v for v in struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2]) if v != 0]
def wave(path):
    data = open(path, "rb").read()
    at = 12
    while at + 8 <= len(data):
        size = struct.unpack("<I", data[at + 4 : at + 8])[0]
        if data[at : at + 4] == b"data":
            return data[at + 8 : at + 8 + size]
        at += 8 + size + (size & 1)
    return b""
def find(path):
    where = "sounds"
    for part in [p for p in re.split(r"[\\/]", path) if p]:
        names = {n.lower(): n for n in os.listdir(where)}
        where = os.path.join(where, names[part.lower()])
    return where
# The sounds of an altitude report's altitude (see ALT above) may differ from the
# preview's: the recording must hold the preview's other sounds, in order, with only
# those altitudes between them.
paths = open("preview.txt.sounds", encoding="latin-1").read().splitlines()
names = [sound_name(p) for p in paths]
segments, current, i = [], [], 0
while i < len(paths):
    start = starts_altitude(names, i)
    if start < 0:
        current += samples(wave(find(paths[i])))
        i += 1
        continue
    for path in paths[i:start]:
        current += samples(wave(find(path)))
    segments.append(current)
    current, i = [], start
    while i < len(paths) and altitude_sound(paths[i]):
        i += 1
segments.append(current)
recorded = samples(open("flight.raw", "rb").read()) if os.path.exists("flight.raw") else []
packed = lambda values: struct.pack("<%dh" % len(values), *values)
stream, at, whole = packed(recorded), 0, True
for n, segment in enumerate(segments):
    found = stream.find(packed(segment), at)
    if found < 0 or (n == 0 and found != 0) or found % 2:
        whole = False
        break
    at = found + 2 * len(segment)
if not whole or at != len(stream):
    failed.append("the recording (%d samples) is not the preview's sounds in order (%d samples outside "
                  "the %d reported altitudes)" % (len(recorded), sum(map(len, segments)), len(segments) - 1))
else:
    print("ok   the recording is the preview's %d sounds in order, %d reported altitudes among them (%d samples)"
          % (len(paths), len(segments) - 1, len(recorded)))
for f in failed:
    print("FAIL " + f)
sys.exit(1 if failed else 0)
