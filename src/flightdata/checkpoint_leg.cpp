// The checkpoint-leg rule: which legs count and the ident each is named by.
#include "flightdata/checkpoint_leg.h"

#include <cstring>
#include <string>

#include "flightdata/text_utils.h"
#include "shell/script_text.h"

static std::string TrimmedRight(std::string text) {
    while (!text.empty() && IsBlankByte(text.back())) text.pop_back();
    return text;
}

static void NormaliseIdent(PlanLeg* leg) {
    std::string ident = TrimmedRight(HOST_TEXT(leg->ident));
    if (ident.empty()) ident = TrimmedRight(HOST_TEXT(leg->name).substr(0, 5));
    std::memset(leg->ident, 0, sizeof leg->ident);
    std::memcpy(leg->ident, ident.data(), ident.size());
}

bool MakeCheckpointLeg(PlanLeg* leg, bool dropClimbAndDescent) {
    NormaliseIdent(leg);
    bool climbOrDescent = leg->type == LEG_TOP_OF_CLIMB || leg->type == LEG_BOTTOM_OF_DESCENT;
    if (dropClimbAndDescent && climbOrDescent) return false;
    // strcpy leaves the bytes after the name's NUL as the trimmed ident had them.
    if (leg->type == LEG_TOP_OF_CLIMB) std::strcpy(leg->ident, "TOC");
    if (leg->type == LEG_BOTTOM_OF_DESCENT) std::strcpy(leg->ident, "BOD");
    return true;
}
