#!/usr/bin/env python3
# Writes the sample template set's spoken pieces, twk2_2.txt, and the matching section
# of the phrase table sample-host/voices.txt: every letter, digit and word of the sample
# flow in each of the nine voices (the pilot P and the controllers 0 to 7), so that a
# transmission is heard in one voice. Run from the source tree after changing the
# lists below: python3 scripts/sample-sounds.py
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
VOICES = ["P"] + [str(k) for k in range(8)]
SPEAKERS = {"P": "pilot", **{str(k): "controller%d" % k for k in range(8)}}

CHARACTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)] + [str(d) for d in range(10)]

# subroutine name (after "Word"), file name, words heard
WORDS = [
    ("Comma", "comma", ","),
    ("ClearedTo", "clearedto", "cleared to"),
    ("Via", "via", "via"),
    ("StandardDeparture", "standarddeparture", "standard departure"),
    ("RadarVectors", "radarvectors", "expect radar vectors"),
    ("Runway", "runway", "runway"),
    ("Left", "left", "left"),
    ("Centre", "centre", "centre"),
    ("Center", "center", "center"),
    ("Right", "right", "right"),
    ("Climb", "climb", "climb"),
    ("ClimbMaintain", "climbmaintain", "climb and maintain"),
    ("Climbing", "climbing", "climbing"),
    ("Descend", "descend", "descend"),
    ("DescendMaintain", "descendmaintain", "descend and maintain"),
    ("Descending", "descending", "descending"),
    ("Passing", "passing", "passing"),
    ("FlightLevel", "flightlevel", "flight level"),
    ("Thousand", "thousand", "thousand"),
    ("Hundred", "hundred", "hundred"),
    ("Feet", "feet", "feet"),
    ("Squawk", "squawk", "squawk"),
    ("Decimal", "decimal", "decimal"),
    ("Wind", "wind", "wind"),
    ("Degrees", "degrees", "degrees"),
    ("Knots", "knots", "knots"),
    ("At", "at", "at"),
    ("Calm", "calm", "calm"),
    ("RequestClearance", "requestclearance", "request IFR clearance"),
    ("RequestTaxi", "requesttaxi", "request taxi"),
    ("TaxiHoldingPoint", "taxiholdingpoint", "taxi to holding point"),
    ("HoldingPoint", "holdingpoint", "holding point"),
    ("TaxiTo", "taxito", "taxi to"),
    ("ReadyDeparture", "readydeparture", "ready for departure"),
    ("ClearedTakeOff", "clearedtakeoff", "cleared for take-off"),
    ("Contact", "contact", "contact"),
    ("Departure", "departure", "departure"),
    ("Approach", "approach", "approach"),
    ("Tower", "tower", "tower"),
    ("Ground", "ground", "ground"),
    ("RadarContact", "radarcontact", "radar contact"),
    ("Identified", "identified", "identified"),
    ("Roger", "roger", "roger"),
    ("Over", "over", "over"),
    ("Expect", "expect", "expect"),
    ("Cleared", "cleared", "cleared"),
    ("Ils", "ils", "ILS"),
    ("Localiser", "localiser", "localiser"),
    ("Localizer", "localizer", "localizer"),
    ("Vor", "vor", "VOR"),
    ("Visual", "visual", "visual"),
    ("Established", "established", "established"),
    ("ClearedLand", "clearedland", "cleared to land"),
    ("WhenVacated", "whenvacated", "when vacated"),
    ("RunwayVacated", "runwayvacated", "runway vacated"),
    ("TaxiGate", "taxigate", "taxi to the gate"),
]


def dispatch(label, folder, name):
    """A subroutine that plays folder\\<voice>\\name.wav in the voice of the speaker,
    after the comma of a separator (gosub Separate) before it."""
    lines = [label + ":"]
    if name != "comma":
        lines.append("\tgosub CommaIfPending")
    lines += ["\tIF Pilot = 1 THEN", '\t\tPLAY "twk\\%s\\P\\%s.wav"' % (folder, name)]
    for k in range(1, 8):
        lines += ["\tELSEIF Speaker = %d THEN" % k, '\t\tPLAY "twk\\%s\\%d\\%s.wav"' % (folder, k, name)]
    lines += ["\tELSE", '\t\tPLAY "twk\\%s\\0\\%s.wav"' % (folder, name), "\tENDIF", "RETURN", ""]
    return lines


def templates():
    out = [
        ";===================================================================================",
        "; SPOKEN PIECES: each letter, digit and word of the flow, in the voice of whoever",
        "; speaks (the pilot when Pilot is 1, else the controller voice Speaker, 0 to 7), so",
        "; that a transmission is heard in one voice. The generated subroutines spell",
        "; identifiers with SayA ... Say9, SayPNT and SayHeavy; the flow says its words with",
        "; the Word subroutines. Each piece first says the comma a separator left pending",
        "; (CommaIfPending, twk2_3.txt), so that an element left out leaves no comma behind.",
        "; Written by scripts/sample-sounds.py, with the phrase table's entries for them.",
        ";===================================================================================",
        "",
    ]
    for c in CHARACTERS:
        out += dispatch("Say" + c, "alpha", c)
    out += dispatch("SayPNT", "alpha", "point")
    out += dispatch("SayHeavy", "alpha", "heavy")
    for label, name, _ in WORDS:
        out += dispatch("Word" + label, "atc", name)
    return "\r\n".join(out)


def phrases():
    out = ["# BEGIN spoken pieces (written by scripts/sample-sounds.py)",
           "# The letters, digits, point and heavy of twk2_2.txt, in each voice."]
    for v in VOICES:
        s = SPEAKERS[v]
        out += ["twk\\alpha\\%s\\point.wav | %s | point" % (v, s),
                "twk\\alpha\\%s\\heavy.wav | %s | heavy" % (v, s),
                "twk\\alpha\\%s\\*.wav | %s | {spell 1}" % (v, s)]
    out.append("# The words of the flow, in each voice.")
    for v in VOICES:
        for _, name, words in WORDS:
            out.append("twk\\atc\\%s\\%s.wav | %s | %s" % (v, name, SPEAKERS[v], words))
    out.append("# END spoken pieces")
    return "\n".join(out)


def main():
    twk2 = ROOT / "sample-host" / "system" / "twk2_2.txt"
    old = twk2.read_bytes()
    eol = "\r\n" if b"\r\n" in old else "\n"
    text = templates().replace("\r\n", eol) + eol
    twk2.write_bytes(text.encode("ascii"))
    table = ROOT / "sample-host" / "voices.txt"
    body = table.read_text()
    section = phrases()
    pattern = re.compile(r"# BEGIN spoken pieces.*?# END spoken pieces", re.S)
    if pattern.search(body):
        body = pattern.sub(lambda _: section, body)
    else:
        body = body.rstrip("\n") + "\n\n" + section + "\n"
    table.write_text(body)


if __name__ == "__main__":
    main()
