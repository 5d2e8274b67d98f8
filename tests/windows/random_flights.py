#!/usr/bin/env python3
"""Writes random flights for the DLL-against-native comparison of scripts/windows-test.sh.

    random_flights.py COUNT SEED FOLDER

Makes FOLDER/flight-NNN.json with its runway file FOLDER/flight-NNN.ini, and one line
per flight on standard output: the flight's path, then the options of the run (seed,
date, country code and the two dialog boxes), in the native program's spelling. The
flights cover every waypoint kind the plug-in tells apart, control centres along the
route, radio aids, the three weather blocks, runway files of every shape the reader
takes, and option mixes. The same COUNT and SEED always give the same files.
"""
import json
import os
import random
import sys

FLAGS = ["ADVF_PLAY_HASH", "ADVF_ENFORCE_250_KTS", "ADVF_TEXT_SCROLLING", "ADVF_ATC_CHATTER",
         "ADVF_COMPILE_ADV", "ADVF_APPROACH_ONLY", "ADVF_RADAR_DEPARTURE", "ADVF_RADAR_APPROACH",
         "ADVF_DEBUG_STRINGS", "ADVF_USE_STARTUP_FLIGHT", "ADVF_RADAR_ALTITUDE_CALLS",
         "ADVF_POSITION_AIRCRAFT", "ADVF_FLY_SID", "ADVF_FLY_STAR", "ADVF_EXPORT_WEATHER",
         "ADVF_USE_TOC_AND_BOD"]
# Ordinary, NDB, intersection, VOR, host kind 4, TOC, BOD, SID, STAR, and kinds no rule names.
EN_ROUTE_KINDS = [0, 1, 2, 3, 4, 5, 7, 9, 99]
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
COUNTRY_CODES = [1, 7, 33, 34, 39, 44, 49, 61, 81, 86, 351, 0, 99999]
AID_TYPES = ["ILS", "LOC", "VOR", "DME", "NDB", "ILS DME", "GPS", ""]


def word(rng, length, alphabet=LETTERS):
    return "".join(rng.choice(alphabet) for _ in range(length))


def frequency_text(rng):
    choice = rng.random()
    if choice < 0.75:
        return "%d.%02d" % (rng.randint(108, 136), rng.randint(0, 99))
    if choice < 0.85:
        return "%d.%d" % (rng.randint(108, 136), rng.randint(0, 9))
    if choice < 0.92:
        return str(rng.randint(108, 136))
    return ""


def cloud(rng):
    base = rng.randint(0, 30000)
    return {"top": base + rng.randint(0, 15000), "base": base, "coverage": rng.randint(0, 9),
            "clouds6": rng.randint(0, 3), "clouds7": rng.randint(0, 3), "clouds8": rng.randint(0, 3)}


def wind(rng):
    base = rng.randint(0, 30000)
    return {"top": base + rng.randint(0, 15000), "base": base, "winds5": rng.randint(0, 360),
            "winds6": rng.randint(0, 120), "windType": rng.randint(0, 2), "winds7": rng.randint(0, 5)}


def weather(rng):
    if rng.random() < 0.15:
        return None
    block = {"present": 1 if rng.random() < 0.85 else 0}
    for name in ("upperCloud", "lowerCloud", "stormCloud"):
        if rng.random() < 0.6:
            block[name] = cloud(rng)
    for name in ("wind1", "wind2", "wind3", "wind4"):
        if rng.random() < 0.6:
            block[name] = wind(rng)
    block["pressure"] = rng.randint(2800, 3100)
    block["baroValue"] = rng.randint(0, 3)
    for name in ("temperature1", "temperature2", "temperature3"):
        if rng.random() < 0.7:
            block[name] = {"level": rng.randint(0, 40000), "temperature": rng.randint(-60, 45)}
    block["temperatureValue"] = rng.randint(0, 4)
    block["visibility"] = rng.randint(0, 11)
    block["stormPresent"] = rng.randint(0, 1)
    return block


def position_near(rng, lat, lon, spread):
    lat = max(-89.5, min(89.5, lat + rng.uniform(-spread, spread)))
    lon = lon + rng.uniform(-spread, spread)
    if lon > 180:
        lon -= 360
    if lon < -180:
        lon += 360
    return round(lat, rng.choice([2, 4, 6])), round(lon, rng.choice([2, 4, 6]))


def leg(rng, kind, lat, lon, altitude, speed):
    entry = {"type": kind, "latitude": lat, "longitude": lon, "altitude": altitude, "speed": speed}
    if kind in (1, 3) or rng.random() < 0.2:
        entry["frequency"] = round(rng.uniform(190, 1750), 1) if kind == 1 else round(rng.uniform(108, 118), 2)
    if rng.random() < 0.5:
        entry["course"] = rng.randint(0, 359)
    ident_length = 0 if kind in (11, 12) and rng.random() < 0.5 else rng.randint(0, 5)
    entry["ident"] = word(rng, ident_length, LETTERS + "0123456789")
    entry["name"] = word(rng, rng.randint(0, 24), LETTERS + " ")
    return entry


def legs_of(rng):
    lat, lon = rng.uniform(-65, 70), rng.uniform(-180, 180)
    cruise = rng.choice([3000, 8000, 17000, 24000, 31000, 35000, 39000])
    kinds = [0]
    if rng.random() < 0.6:
        kinds += rng.sample([15, 16, 17], rng.randint(1, 3))
    if rng.random() < 0.7:
        kinds.append(11)
    kinds += [rng.choice(EN_ROUTE_KINDS) for _ in range(rng.randint(0, 8))]
    if rng.random() < 0.7:
        kinds.append(12)
    if rng.random() < 0.6:
        kinds += rng.sample([20, 21, 22], rng.randint(1, 3))
    kinds.append(0)
    step = rng.choice([0.05, 0.3, 1.0, 2.5])
    legs = []
    for index, kind in enumerate(kinds):
        first_or_last = index in (0, len(kinds) - 1)
        altitude = rng.randint(0, 2000) if first_or_last else rng.randint(cruise // 4, cruise)
        speed = 0 if first_or_last else rng.randint(150, 480)
        legs.append(leg(rng, kind, round(lat, 4), round(lon, 4), altitude, speed))
        lat, lon = position_near(rng, lat, lon, step)
    if rng.random() < 0.05:
        legs = legs[:1]
    return legs


def centers_along(rng, legs):
    centers = []
    for _ in range(rng.choice([0, 0, 1, 2, 4, 7, 12])):
        anchor = rng.choice(legs)
        lat, lon = position_near(rng, anchor["latitude"], anchor["longitude"], 1.5)
        centers.append({"latitude": lat, "longitude": lon, "frequency": round(rng.uniform(118, 136), 3),
                        "maxAltitude": rng.choice([0, 24500, 45000, 60000]),
                        "minAltitude": rng.choice([0, 0, 10000, 24500]),
                        "range": rng.choice([20.0, 60.0, 150.0, 400.0, 1000.0]),
                        "name": word(rng, rng.randint(0, 20), LETTERS + " "),
                        "centerType": rng.randint(0, 3)})
    return centers


def navaids_near(rng, legs):
    first = legs[0]
    aids = {}
    for kind in ("vor", "ndb"):
        aids[kind] = []
        for _ in range(rng.randint(0, 5)):
            lat, lon = position_near(rng, first["latitude"], first["longitude"], 2.0)
            frequency = round(rng.uniform(108, 118), 2) if kind == "vor" else round(rng.uniform(190, 1750), 1)
            aids[kind].append({"latitude": lat, "longitude": lon, "frequency": frequency})
    return aids


def runway_line(rng, arrival, lat, lon):
    number = rng.randint(1, 36)
    designator = "%02d%s" % (number, rng.choice(["", "L", "C", "R"]))
    heading = str(number * 10 + rng.randint(-5, 5)) if rng.random() < 0.8 else "%.1f" % (number * 10 + rng.random())
    separator = rng.choice([" ", "\t", ",", " , "])
    if not arrival:
        fields = [designator, heading, rng.choice(["DEP", "SID", "", "X" * 9])]
    else:
        rlat, rlon = position_near(rng, lat, lon, 0.05)
        fields = [designator, heading, "0", str(rng.randint(3, 15)), str(rng.randint(1500, 5000)),
                  "%.4f" % rlat, "%.4f" % rlon, frequency_text(rng) or "0", rng.choice(AID_TYPES)]
        fields = fields[:rng.choice([9, 9, 9, 8, 7, 5, 2])]
    value = separator.join(fields).strip()
    if rng.random() < 0.15:
        value = '"%s"' % value
    return value


def runway_file(rng, legs):
    lines = ["; runways of a random flight"]
    for section, arrival, where in (("DEPARTURE_RWY", False, legs[0]), ("ARRIVAL_RWY", True, legs[-1])):
        if rng.random() < 0.1:
            continue
        lines.append("[%s]" % section)
        for k in range(rng.choice([0, 1, 1, 2, 3, 5, 9])):
            lines.append("R%d=%s" % (k + 1, runway_line(rng, arrival, where["latitude"], where["longitude"])))
        if rng.random() < 0.1:
            lines.append("; a comment line")
    ending = "\r\n" if rng.random() < 0.5 else "\n"
    return ending.join(lines) + ending


def params_of(rng, name):
    flags = sorted(rng.sample(FLAGS, rng.randint(0, len(FLAGS))), key=FLAGS.index)
    params = {"flags": flags,
              "atcRate": rng.randint(0, 200), "atcChatterRate": rng.randint(0, 100),
              "maxHdgDeviation": rng.randint(0, 45), "maxSpdDeviation": rng.randint(0, 50),
              "maxAltDeviation": rng.randint(0, 1000), "weatherChangeRate": rng.randint(0, 5),
              "aircraftId": word(rng, rng.randint(0, 8), LETTERS + "0123456789-"),
              "aircraftCallSign": rng.choice(["", "Speedbird 12", "Lufthansa 1028", word(rng, 12, LETTERS + " ")]),
              "adventureFormat": rng.randint(0, 3), "outFileBufferSize": rng.choice([0, 4096, 32768]),
              "departureMinAlt": rng.randint(0, 5000), "departureMaxAlt": rng.randint(5000, 15000),
              "arrivalMinAlt": rng.randint(0, 5000), "arrivalMaxAlt": rng.randint(5000, 15000),
              "missedApproachAlt": rng.randint(0, 6000), "minApproachSpeed": rng.randint(60, 140),
              "maxApproachSpeed": rng.randint(140, 200), "craftReliability": rng.randint(0, 100),
              "artccId": word(rng, rng.randint(0, 4))}
    for field in ("atisDepartureFreq", "atisArrivalFreq", "clearanceFreq", "groundDepartureFreq",
                  "towerDepartureFreq", "departureFreq", "flightServiceFreq", "groundArrivalFreq",
                  "approachArrivalFreq", "towerArrivalFreq", "artccFreq"):
        params[field] = frequency_text(rng)
    if "ADVF_USE_STARTUP_FLIGHT" in flags:
        params["startupFlightName"] = word(rng, rng.randint(1, 20))
    ini = rng.random()
    if ini < 0.9:
        params["iniFileName"] = name + ".ini"
    elif ini < 0.95:
        params["iniFileName"] = name + "-missing.ini"
    for block in ("departureWeather", "routeWeather", "arrivalWeather"):
        value = weather(rng)
        if value is not None:
            params[block] = value
    return params


def aircraft_of(rng):
    if rng.random() < 0.1:
        return None
    v1 = rng.randint(0, 170)
    return {"heavy": rng.random() < 0.3, "usesCopilot": rng.random() < 0.7,
            "name": rng.choice(["Airbus A320-214", "Boeing 747-400", "Cessna 172", word(rng, 30, LETTERS + " ")]),
            "craftType": rng.randint(0, 5), "v1": v1, "v2": v1 + rng.randint(0, 20), "vr": v1 + rng.randint(0, 10)}


def options_of(rng):
    options = ["--seed", str(rng.randint(0, 4294967295)), "--epoch", str(rng.randint(0, 4102444800)),
               "--country-code", str(rng.choice(COUNTRY_CODES))]
    options.append("--takeoff-announce" if rng.random() < 0.5 else "--no-takeoff-announce")
    options.append("--landing-announce" if rng.random() < 0.5 else "--no-landing-announce")
    return options


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: random_flights.py COUNT SEED FOLDER")
    count, seed, folder = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(seed)
    for index in range(count):
        name = "flight-%03d" % index
        legs = legs_of(rng)
        flight = {"params": params_of(rng, name), "legs": legs, "centers": centers_along(rng, legs),
                  "navaids": navaids_near(rng, legs), "starEnabled": rng.random() < 0.8,
                  "headingCorrection": round(rng.uniform(-20, 20), rng.choice([0, 1, 3]))}
        aircraft = aircraft_of(rng)
        if aircraft is not None:
            flight["aircraft"] = aircraft
        path = os.path.join(folder, name + ".json")
        with open(path, "w") as out:
            json.dump(flight, out, indent=1)
        with open(os.path.join(folder, name + ".ini"), "w", newline="") as out:
            out.write(runway_file(rng, legs))
        print(" ".join([path] + options_of(rng)))


if __name__ == "__main__":
    main()
