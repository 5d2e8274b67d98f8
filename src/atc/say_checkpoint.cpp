#include "atc/say_checkpoint.h"

#include <string>
#include <vector>

#include "atc/banded_dispatch.h"
#include "atc/spelled_text.h"
#include "flightdata/plan_leg.h"
#include "flightdata/text_utils.h"
#include "shell/run_state.h"
#include "shell/script_text.h"
#include "shell/script_writer.h"

// The label SayNextCheckpoint jumps to when (Leg+1) is k. The last one carries the
// line end of the ON list. Position 0 names the subroutine of position 1, so that a jump
// there always lands on a written subroutine: SayChk1 with three legs or more, SayArrId
// with two.
static std::string DispatchLabel(int32_t k, int32_t count) {
    if (k == count - 1) return "SayArrId\n";
    if (k == 0) return count == 2 ? "SayArrId" : "SayChk1";
    return "SayChk" + std::to_string(k);
}

static std::string CheckpointLabel(int32_t k, int32_t count) {
    if (k == 0) return "SayDepId";
    if (k == count - 1) return "SayArrId";
    return "SayChk" + std::to_string(k);
}

// Speaks a work copy of the identifier: the leg record keeps its text.
static void WriteCheckpointSubroutine(int32_t k, int32_t count) {
    std::string ident = HOST_TEXT(LegAt(k)->ident);
    std::vector<char> work(ident.begin(), ident.end());
    work.push_back('\0');
    TrimLeft(work.data());
    TrimRight(work.data());
    OpenSection(CheckpointLabel(k, count));
    WriteSpelledText(work.data());
    WriteReturn(script);
}

void WriteSayNextCheckpoint() {
    const int32_t count = LegCount();
    std::vector<std::string> labels;
    for (int32_t k = 0; k < count; ++k) labels.push_back(DispatchLabel(k, count));
    OpenSection("SayNextCheckpoint");
    WriteBandedDispatch("(Leg+1)", labels, "\tENDIF\n");
    WriteReturn(script);
    for (int32_t k = 0; k < count; ++k) WriteCheckpointSubroutine(k, count);
}
