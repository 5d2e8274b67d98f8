#!/bin/bash
# The end-to-end test of `advtwk2 fly` with a real FlightGear (Debian's flightgear,
# installed for tests only): FlightGear runs with --fdm=null under Xvfb inside a D-Bus
# session; advtwk2_fgfs_mover flies its aircraft along the preview's path at a speed-up
# while `advtwk2 fly` runs the flight's script with SDL's disk sound driver, for the
# example flight and then a short flight planned from the open navigation data (skipped,
# saying why, where there is none). Checked for each (tests/fly/fgfs_live_check.py): the
# transcript's events are the preview's, in order, within a tolerance of simulator
# time; FlightGear's radios hold what the transcript tuned; the messages reach
# /sim/screen/green in order and none /sim/messages/atc; the METARs reach
# /environment/metar/data and FlightGear reads them as sent; the recorded audio is the
# preview's sounds in order (a report's altitude as FlightGear held it). Then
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
# The bounds of the waits, in real seconds: FlightGear's start until its simulator clock
# runs (about a minute here), and each flight (about two minutes here at 32 times).
start_seconds=${ADVTWK2_FGFS_START_SECONDS:-600}
flight_seconds=${ADVTWK2_FGFS_FLIGHT_SECONDS:-600}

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
# frame of more than 10 s is a silence that fly rightly ends with 75). The draw masks are
# set themselves: FlightGear 2020.3 applies --disable-clouds and draw-otw=false only when
# they change after its start, so given on the command line they left the terrain and
# the cloud layers drawn, and a METAR's low layers (the approach's OVC018) took llvmpipe
# tens of seconds a frame as the aircraft came down to them.
LP_NUM_THREADS=2 setsid dbus-run-session -- xvfb-run -a -s "-screen 0 640x480x24" "$fgfs" --fdm=null \
  --aircraft=ufo --airport=KSFO "--telnet=socket,bi,10,127.0.0.1,$port,tcp" --disable-sound \
  --disable-terrasync --geometry=320x240 --disable-clouds --disable-clouds3d --disable-ai-traffic \
  --disable-random-objects --disable-real-weather-fetch --fog-fastest \
  --prop:/sim/rendering/draw-mask/terrain=false --prop:/sim/rendering/draw-mask/models=false \
  --prop:/sim/rendering/draw-mask/clouds=false --prop:/sim/rendering/draw-mask/aircraft=false \
  --prop:/sim/frame-rate-throttle-hz=30 >"$work/fgfs.log" 2>&1 &
fg_pid=$!
# The property server answers while FlightGear still loads; the flight is ready when
# the simulator's clock runs. Here that takes about a minute; a slow two-core machine
# may take several.
answered=""
deadline=$(($(date +%s) + start_seconds))
while [ "$(date +%s)" -lt "$deadline" ]; do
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
  kill -0 "$fg_pid" 2>/dev/null && why="did not run within $start_seconds s" || why="never ran: FlightGear ended"
  echo "FAIL FlightGear's simulator clock $why; its log:"
  tail -20 "$work/fgfs.log"
  exit 1
fi
pass "FlightGear runs, its property server on port $port"

cli=$build/advtwk2
example=$root/examples/eddf-lfpg.json
seed=11

# fly_flight NAME FLIGHT: in $work/NAME, generates FLIGHT's script and sounds, flies it
# with the pilot and fly, and checks what they saw (tests/fly/fgfs_live_check.py).
# Returns 1 when a step could not be run at all (the rest of the test cannot go on).
fly_flight() {
  local name=$1 flight=$2 status
  echo "-- $name: $flight"
  mkdir -p "$work/$name" && cd "$work/$name" || return 1
  "$cli" generate "$flight" -o flight.adv --seed 7 >generate.out 2>&1 ||
    { fail "$name: generate: $(cat generate.out)"; return 1; }
  "$cli" voices flight.adv -o sounds >voices.out 2>&1 || { fail "$name: voices: $(cat voices.out)"; return 1; }
  setsid timeout "$flight_seconds" "$build/advtwk2_fgfs_mover" "$flight" flight.adv "127.0.0.1:$port" $seed \
    "$speedup" preview.txt mover.log >mover.out 2>mover.err &
  mover_pid=$!
  # The pilot runs the preview first, then puts the aircraft at the gate.
  for _ in $(seq 1 300); do
    grep -q ready mover.out 2>/dev/null && break
    kill -0 "$mover_pid" 2>/dev/null || break
    sleep 0.2
  done
  grep -q ready mover.out || { fail "$name: the pilot did not start within 60 s: $(cat mover.err)"; return 1; }
  # In the background, waited for: a signal to the test is handled at once.
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=flight.raw SDL_DISKAUDIODELAY=10 setsid timeout "$flight_seconds" \
    "$cli" fly flight.adv --flight "$flight" --fgfs "127.0.0.1:$port" --sounds sounds --random-seed $seed \
    >fly.txt 2>fly.err &
  fly_pid=$!
  wait "$fly_pid"
  status=$?
  fly_pid=""
  if [ $status -eq 0 ]; then
    pass "$name: fly ran the script to its end"
  else
    fail "$name: fly exited $status$([ $status -eq 124 ] && echo " (not done within $flight_seconds s)"): $(grep -v CRITICAL fly.err)"
  fi
  wait "$mover_pid"
  status=$?
  mover_pid=""
  [ $status -eq 0 ] || fail "$name: the pilot exited $status: $(cat mover.err)"
  grep -q 'sound file' fly.err && fail "$name: a sound was not played: $(grep 'sound file' fly.err)"
  python3 "$root/tests/fly/fgfs_live_check.py" "$tolerance" | sed "s/^\(ok  \|FAIL\) /\1 $name: /"
  [ "${PIPESTATUS[0]}" -eq 0 ] || failures=$((failures + 1))
  cd "$work" || return 1
}

# The navigation data the planner's real-data tests use (tests/support/plan_fixture.cpp's
# LocateRealNavData: $FG_ROOT, FlightGear's installed data, then the user's cache that
# scripts/navdata.sh fills), or nothing.
navdata_folder() {
  local dir
  for dir in "${FG_ROOT:-}" /usr/share/games/flightgear "${XDG_CACHE_HOME:-$HOME/.cache}/advtwk2/navdata"; do
    [ -n "$dir" ] || continue
    if { [ -f "$dir/Airports/apt.dat.gz" ] || [ -f "$dir/Airports/apt.dat" ] || [ -f "$dir/apt.dat.gz" ] ||
         [ -f "$dir/apt.dat" ]; } &&
       { [ -f "$dir/Navaids/nav.dat.gz" ] || [ -f "$dir/Navaids/nav.dat" ] || [ -f "$dir/nav.dat.gz" ] ||
         [ -f "$dir/nav.dat" ]; }; then
      echo "$dir"
      return 0
    fi
  done
  return 1
}

cd "$work" || exit 1
fly_flight example "$example" || exit 1

# A planned flight: a short real route planned from the open navigation data, with
# METARs whose arrival layers the script numbers out of height order (the storm first).
if navdata=$(navdata_folder); then
  mkdir -p "$work/planned" || exit 1
  # The planner's index goes to the test's own cache folder, never the user's.
  if XDG_CACHE_HOME=$work/cache "$cli" plan "KBOS KJFK" -o "$work/planned/kbos-kjfk.json" --navdata "$navdata" \
      --date 2026-01-01 --callsign Delta --flight-number 512 \
      --metar-dep "KBOS 011200Z 22010KT 9999 FEW030 BKN080 08/02 A3002" \
      --metar-arr "KJFK 011300Z 31012KT 9999 OVC015 SCT040CB 06/01 A2998" >"$work/planned/plan.out" 2>&1; then
    fly_flight planned "$work/planned/kbos-kjfk.json" || exit 1
  else
    fail "plan KBOS KJFK with the data of $navdata: $(cat "$work/planned/plan.out")"
  fi
else
  echo "SKIPPED the planned flight: no navigation data (\$FG_ROOT, /usr/share/games/flightgear or" \
    "${XDG_CACHE_HOME:-$HOME/.cache}/advtwk2/navdata; scripts/navdata.sh fetches it)"
fi

# FlightGear gone mid-flight: fly ends at once with 69.
printf 'Loop:\n\tWAIT 1\n\tGOTO Loop\n' >loop.adv
setsid timeout 120 "$cli" fly loop.adv --flight "$example" --fgfs "127.0.0.1:$port" >loop.txt 2>loop.err &
fly_pid=$!
# Killed once fly has connected (a slow machine's fly may take seconds to start).
for _ in $(seq 1 300); do
  grep -q "connected to FlightGear" loop.txt 2>/dev/null && break
  kill -0 "$fly_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "connected to FlightGear" loop.txt || fail "the looping script's fly did not connect: $(cat loop.err)"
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
