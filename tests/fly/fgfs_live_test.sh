#!/bin/bash
# The end-to-end test of `advtwk2 fly` with a real FlightGear (Debian's flightgear,
# installed for tests only): FlightGear runs with --fdm=null under Xvfb inside a D-Bus
# session; advtwk2_fgfs_mover flies its aircraft along the preview's path for the example
# flight at a speed-up while `advtwk2 fly` runs the example's script with SDL's disk
# sound driver. Checked: the transcript's events are the preview's, in order, within a
# tolerance of simulator time; FlightGear's radios hold what the transcript tuned;
# the messages reach /sim/screen/green in order and none /sim/messages/atc; the METARs
# reach /environment/metar/data; the recorded audio is the preview's sounds in order;
# FlightGear killed, `fly` exits 69 at once. Every wait is bounded; FlightGear and Xvfb
# are stopped by process id (their process group) in every outcome.
#
# usage: tests/fly/fgfs_live_test.sh [BUILD_DIR]   exit 0 passed, 1 failed, 77 skipped
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
speedup=${ADVTWK2_FGFS_SPEEDUP:-32}
# Simulator seconds a transcript line may come later or earlier than the preview's: the
# property server answers ten times a second, and each WAIT ends at the first answer
# past its end, so a script's wait loops run up to a tenth of a real second (times the
# speed-up) longer per WAIT than in the preview; four real seconds in all.
tolerance=${ADVTWK2_FGFS_TOLERANCE:-$((4 * speedup))}

fgfs=$(command -v fgfs || true)
[ -n "$fgfs" ] || { [ -x /usr/games/fgfs ] && fgfs=/usr/games/fgfs; }
for tool in "$fgfs" xvfb-run dbus-run-session python3 setsid timeout; do
  if [ -z "$tool" ] || ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: ${tool:-fgfs} is absent (the Debian packages flightgear, xvfb, dbus)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/advtwk2-fgfs-XXXXXX")
fg_pid="" mover_pid="" fly_pid=""
# stop PID: ends the process group PID leads (TERM, then KILL after 10 s).
stop() {
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill -TERM -- "-$pid" 2>/dev/null || return 0
  for i in $(seq 1 100); do kill -0 -- "-$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL -- "-$pid" 2>/dev/null || true
}
cleanup() {
  stop "$fly_pid"
  stop "$mover_pid"
  stop "$fg_pid"
  if [ "${failures:-0}" -eq 0 ] || [ -n "${ADVTWK2_FGFS_DISCARD:-}" ]; then
    rm -rf "$work"
  else
    echo "the test's files are kept in $work"
  fi
}
trap cleanup EXIT
failures=0
trap 'failures=$((failures + 1)); exit 1' INT TERM HUP
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
pass() { echo "ok   $*"; }

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# setsid: FlightGear, Xvfb and the D-Bus daemon in one process group, led by $fg_pid.
# Xvfb renders in software (llvmpipe, here on two threads): nothing is drawn but the sky
# (no terrain, models, aircraft, clouds), AI traffic and random objects are off and the
# frames are throttled to 30 a second, so that a frame stays short on a busy machine (a
# frame of more than 10 s is a silence that fly rightly ends with 75).
LP_NUM_THREADS=2 setsid dbus-run-session -- xvfb-run -a -s "-screen 0 640x480x24" "$fgfs" --fdm=null \
  --aircraft=ufo --airport=KSFO "--telnet=socket,bi,10,127.0.0.1,$port,tcp" --disable-sound \
  --disable-terrasync --geometry=320x240 --disable-clouds --disable-clouds3d --disable-ai-traffic \
  --disable-random-objects --disable-real-weather-fetch --fog-fastest \
  --prop:/sim/rendering/draw-otw=false --prop:/sim/rendering/draw-mask/aircraft=false \
  --prop:/sim/frame-rate-throttle-hz=30 >"$work/fgfs.log" 2>&1 &
fg_pid=$!
# The property server answers while FlightGear still loads; the flight is ready when
# the simulator's clock runs.
answered=""
for _ in $(seq 1 100); do
  kill -0 "$fg_pid" 2>/dev/null || break
  if python3 - "$port" 2>/dev/null <<'PY'
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=2)
s.settimeout(3)
f = s.makefile("rb")
s.sendall(b"data\r\n")
def elapsed():
    s.sendall(b"get /sim/time/elapsed-sec\r\n")
    return float(f.readline().strip() or 0)
first = elapsed()
time.sleep(1)
sys.exit(0 if elapsed() > first > 0 else 1)
PY
  then answered=yes; break; fi
  sleep 2
done
if [ -z "$answered" ]; then
  failures=1
  echo "FAIL FlightGear's simulator clock did not run within 5 minutes; its log:"
  tail -20 "$work/fgfs.log"
  exit 1
fi
pass "FlightGear runs, its property server on port $port"

cli=$build/advtwk2
example=$root/examples/eddf-lfpg.json
seed=11
cd "$work" || exit 1
"$cli" generate "$example" -o eddf.adv --seed 7 >/dev/null 2>&1 || { echo "FAIL generate"; exit 1; }
"$cli" voices eddf.adv -o sounds >/dev/null 2>&1 || { echo "FAIL voices"; exit 1; }

setsid timeout 900 "$build/advtwk2_fgfs_mover" "$example" eddf.adv "127.0.0.1:$port" $seed "$speedup" \
  preview.txt mover.log >mover.out 2>mover.err &
mover_pid=$!
for _ in $(seq 1 150); do grep -q ready mover.out 2>/dev/null && break; sleep 0.2; done
grep -q ready mover.out || { echo "FAIL the pilot did not start:"; cat mover.err; exit 1; }
# In the background, waited for: a signal to the test is handled at once.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=flight.raw SDL_DISKAUDIODELAY=10 setsid timeout 900 \
  "$cli" fly eddf.adv --flight "$example" --fgfs "127.0.0.1:$port" --sounds sounds --random-seed $seed \
  >fly.txt 2>fly.err &
fly_pid=$!
wait "$fly_pid"
status=$?
fly_pid=""
[ $status -eq 0 ] && pass "fly ran the script to its end" || fail "fly exited $status: $(grep -v CRITICAL fly.err)"
wait "$mover_pid"
mover_status=$?
mover_pid=""
[ $mover_status -eq 0 ] || fail "the pilot exited $mover_status: $(cat mover.err)"
grep -q 'sound file' fly.err && fail "a sound was not played: $(grep 'sound file' fly.err)"

python3 - "$tolerance" <<'PY' || failures=$((failures + 1))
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
# The pilot's clock (the preview's) started before fly's: fly's times are shifted by the
# difference of the simulator clocks each started at.
pilot_start = float(open("mover.log").readline().split()[2])
fly_start = float(re.search(r"its simulator clock at ([0-9.]+) s", open("fly.txt").read())[1])
offset = fly_start - pilot_start
preview = [l for l in transcript("preview.txt") if l[1] in kinds]
fly = [(t + offset, kind, text) for t, kind, text in transcript("fly.txt") if kind in kinds]
failed = []
if [key(l) for l in preview] != [key(l) for l in fly]:
    import difflib
    failed.append("events differ from the preview's:\n" + "\n".join(
        list(difflib.unified_diff([key(l) for l in preview], [key(l) for l in fly], lineterm="", n=1))[:30]))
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
if not failed:
    print("ok   %d radio settings held in FlightGear, %d of %d messages seen on /sim/screen/green in order, "
          "none on /sim/messages/atc, %d METARs set" % (tuned, len(shown), len(prints), len(metars)))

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
expected = []
for path in open("preview.txt.sounds", encoding="latin-1").read().splitlines():
    expected += samples(wave(find(path)))
recorded = samples(open("flight.raw", "rb").read()) if os.path.exists("flight.raw") else []
if recorded != expected:
    failed.append("the recording holds %d samples, the preview's sounds %d" % (len(recorded), len(expected)))
else:
    print("ok   the recording is the preview's %d sounds in order (%d samples)"
          % (len(open("preview.txt.sounds").read().splitlines()), len(expected)))
for f in failed:
    print("FAIL " + f)
sys.exit(1 if failed else 0)
PY

# FlightGear gone mid-flight: fly ends at once with 69.
printf 'Loop:\n\tWAIT 1\n\tGOTO Loop\n' >loop.adv
setsid timeout 120 "$cli" fly loop.adv --flight "$example" --fgfs "127.0.0.1:$port" >loop.txt 2>loop.err &
fly_pid=$!
sleep 3
killed_at=$(date +%s.%N)
stop "$fg_pid"
fg_pid=""
wait "$fly_pid"
status=$?
fly_pid=""
took=$(python3 -c "import time; print('%.1f' % (time.time() - $killed_at))")
if [ $status -eq 69 ] && python3 -c "import sys; sys.exit(0 if $took < 15 else 1)"; then
  pass "FlightGear killed: fly exited 69 after ${took} s ($(cat loop.err))"
else
  fail "FlightGear killed: fly exited $status after ${took} s: $(cat loop.err)"
fi

[ $failures -eq 0 ] && echo "fgfs live test: passed" || echo "fgfs live test: $failures failed"
[ $failures -eq 0 ]
