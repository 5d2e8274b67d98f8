#include "atc/say_id.h"

#include <cstring>
#include <string>
#include <vector>

#include "atc/spelled_text.h"
#include "host/aircraft_access.h"
#include "host/host_records.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"
#include "shell/script_text.h"
#include "shell/script_writer.h"

// The heavy mark of the host's current aircraft; false without an aircraft.
static bool AircraftIsHeavy() {
    AircraftAccess access;
    unsigned char buffer[156];
    if (!FetchAircraft(buffer, sizeof buffer)) return false;
    return (buffer[1] & kAircraftHeavy) != 0;
}

// The call sign names a sound file: characters that cannot stand in a Windows file name
// or that would change the path are dropped; blanks and letter case stay.
static std::string SoundFileCallSign(const AdvParams* params) {
    std::string sign;
    for (char c : HOST_TEXT(params->aircraftCallSign)) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        if (std::strchr("\\/:*?\"<>|", c)) continue;
        sign += c;
    }
    return sign;
}

// Spells the identification and leaves it upper-cased in params, within its field
// even when the host filled the field to its end.
static void SpellAircraftId(AdvParams* params) {
    std::string id = HOST_TEXT(params->aircraftId);
    std::vector<char> work(id.begin(), id.end());
    work.push_back('\0');
    WriteSpelledText(work.data());
    std::memcpy(params->aircraftId, work.data(), id.size());
}

void WriteSayId(AdvParams* params) {
    const bool heavy = AircraftIsHeavy();
    const std::string sign = SoundFileCallSign(params);
    OpenSection("SayId");
    ScriptPrint("\tIF Pilot=1 then\n\t\tPLAY \"twk\\id\\P\\%s.wav\"\n\t\tGOTO SayIdTermin\n"
                "\tENDIF\n\tON Speaker GOTO SayId_0,SayId_1,SayId_2,SayId_3,SayId_4,SayId_5,"
                "SayId_6,SayId_7\n",
                sign.c_str());
    for (char voice = '0'; voice <= '7'; ++voice) {
        ScriptPrint("\nSayId_%c:\n\tPLAY \"twk\\id\\%c\\%s.wav\"", voice, voice, sign.c_str());
        ScriptPrint(voice < '7' ? "\nGOTO SayIdTermin\n" : "\n\nSayIdTermin:\n");
    }
    SpellAircraftId(params);
    if (heavy) ScriptPrint("\tgosub SayHeavy\n");
    WriteReturn(script);
}
