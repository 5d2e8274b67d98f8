#!/usr/bin/env python3
"""Writes the seed inputs of generation_run_fuzz: small flights laid out in the order in
which the target draws them (records and texts from the front of the input, counts,
switches and numbers from its back, as FuzzedDataProvider reads them)."""
import os
import struct
import sys

PARAMS_SIZE = 2048


def text(field, width):
    raw = field.encode("latin-1")
    return raw[: width - 1].ljust(width, b"\0")


def params(flags, ini_flag=True):
    p = bytearray(PARAMS_SIZE)
    struct.pack_into("<I", p, 0, flags)
    p[4:260] = text("EDDF Gate B44", 256)
    struct.pack_into("<iiiiii", p, 260, 50, 3, 10, 20, 300, 1)
    p[284:315] = text("d-abcd", 31)
    p[315:571] = text("Lufthansa", 256)
    struct.pack_into("<ii", p, 571, 2, 4096)
    for offset, freq in zip(range(579, 656, 7),
                            ["118.02", "128.0", "121.9", "121.8", "119.9", "120.8", "",
                             "126.5", "121.6", "125.8", "118.65"]):
        p[offset:offset + 7] = text(freq, 7)
    struct.pack_into("<iiiii", p, 912, 5000, 10000, 3000, 11000, 4000)
    p[1202] = 1  # departure weather present
    struct.pack_into("<iiB", p, 1670, 130, 180, 95)
    p[1710:1717] = text("", 7)
    p[1734:1740] = text("EDGG", 6)
    return bytes(p)


def leg(kind, lat, lon, alt, ident, name, freq=0.0, course=0.0, speed=250.0):
    return (struct.pack("<idddd", kind, lat, lon, alt, freq) + text(ident, 6) + text(name, 127)
            + struct.pack("<dd", course, speed) + bytes(12))


def center(lat, lon, freq, name, rng, kind=1):
    return (bytes(2) + struct.pack("<dd", lat, lon) + bytes(4) + struct.pack("<d", freq)
            + text(name, 37) + struct.pack("<ddd", 24500.0, 0.0, rng) + bytes(4)
            + struct.pack("<i", kind) + bytes(4))


def navaid(lat, lon, freq):
    return bytes(2) + struct.pack("<dd", lat, lon) + bytes(4) + struct.pack("<d", freq) + bytes(74)


def aircraft():
    a = bytearray(152)
    a[1] = 3
    a[53:133] = text("Boeing 737-400", 80)
    a[133] = 2
    struct.pack_into("<iii", a, 134, 140, 150, 145)
    return bytes(a)


def string(value):
    return value.encode("latin-1").replace(b"\\", b"\\\\") + b"\\\n"


def seed(flags, ini, templates, legs, centers, vors, ndbs):
    front = params(flags) + string(ini) + b"".join(string(t) for t in templates)
    front += aircraft() + b"".join(legs) + b"".join(centers) + b"".join(vors) + b"".join(ndbs)
    back = [1, 1, 1]                      # INI named, aircraft, STAR enabled
    back += [0] + [0] * 8                 # heading correction: the lowest double's half, 0
    back += [len(legs), len(centers), len(vors), len(ndbs)]
    back += [0x12, 0x34, 0x56, 0x78]      # seed
    back += [0, 0, 0, 49]                 # country code
    back += [1, 0]                        # take-off and landing switches
    return front + bytes(reversed(back))


INI = ("[DEPARTURE_RWY]\nR1=25R 250 x\nR2=07L,070\n\n[ARRIVAL_RWY]\n"
       "R1=27L 268 0 10 2000 49.0097 2.5479 110.30 ILS\nR2=09R 88 0 8 1800\n")
TEMPLATES = ["; twk2_0\nMAIN:\n\tCALL InitVars\n", "; twk2_1\n", "; twk2_2\n", "; twk2_3\r\n"]
LEGS = [leg(0, 50.0333, 8.5706, 364, "EDDF", "FRANKFURT MAIN"),
        leg(11, 50.1, 8.0, 31000, "", "TOP OF CLIMB"),
        leg(3, 49.9, 7.2, 31000, "NTM", "NATTENHEIM", 116.6, 255.0),
        leg(1, 49.6, 6.0, 31000, "ABC", "AN NDB", 0.35),
        leg(12, 49.3, 3.5, 31000, "", "BOTTOM OF DESCENT"),
        leg(0, 49.0097, 2.5479, 392, "LFPG", "CHARLES DE GAULLE")]
CENTERS = [center(50.0, 8.0, 132.2, "LANGEN", 120.0), center(49.0, 2.5, 128.1, "PARIS", 150.0),
           center(49.5, 5.0, 125.0, "REIMS", 3.0), center(49.5, 5.0, 125.0, "OTHER", 400.0, 2)]
VORS = [navaid(49.9, 7.2, 116.6), navaid(49.0, 2.6, 114.0)]
NDBS = [navaid(49.6, 6.0, 0.35)]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "eddf_lfpg": seed(0, INI, TEMPLATES, LEGS, CENTERS, VORS, NDBS),
        "eddf_lfpg_dump_no_toc": seed(0x8100 | 0x4000 | 0x0200, INI, TEMPLATES, LEGS, CENTERS,
                                      VORS, NDBS),
        "two_legs_nothing_else": seed(0, "", ["", "", "", ""], LEGS[:1] + LEGS[-1:], [], [], []),
        "many_legs": seed(0x1000 | 0x2000, INI, TEMPLATES, LEGS * 3, CENTERS * 3, VORS, NDBS),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(__file__), "..", "corpus", "generation_run_fuzz"))
