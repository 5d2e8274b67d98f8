// The checkpoint variables of InitVars: position, altitude, speed and procedure kind of
// every leg but the last, and the arrival airport's position.
#include "initvars/checkpoint_vars.h"

#include "flightdata/plan_leg.h"
#include "shell/adv_params.h"
#include "shell/numbers.h"
#include "shell/run_state.h"
#include "shell/script_writer.h"

int32_t ProcedureKind(int32_t type) {
    if (type >= 15 && type <= 17) return 1;
    if (type >= 20 && type <= 22) return 2;
    return 0;
}

void WriteCheckpointVars(const AdvParams* params) {
    int32_t count = LegCount();
    WriteBlankLine();
    // Checkpoints 0 and 1 are declared by the template.
    for (int32_t k = 2; k <= count - 2; ++k) {
        long n = static_cast<long>(k);
        ScriptPrint("\tDECLARE chk%ldLat, chk%ldLon, chk%ldAlt, chk%ldSpeed, chk%ldSid\n", n, n, n, n, n);
    }

    int32_t bottomOfDescent = -1;  // the last bottom-of-descent leg seen so far
    for (int32_t k = 0; k < count; ++k) {
        const PlanLeg* leg = LegAt(k);
        long n = static_cast<long>(k);
        if (k == count - 1) {
            ScriptPrint("\tchkArrLat = %0.4f\n", FiniteOrZero(leg->latitude));
            ScriptPrint("\tchkArrLon = %0.4f\n", FiniteOrZero(leg->longitude));
            break;
        }
        // Once the descent has begun, no checkpoint lies below the arrival minimum.
        int32_t altitude = TruncToInt32(leg->altitude);
        if (bottomOfDescent >= 0 && altitude < params->arrivalMinAlt) altitude = params->arrivalMinAlt;
        if (leg->type == LEG_BOTTOM_OF_DESCENT) {
            bottomOfDescent = k;
            ScriptPrint("\tchk%ldLat = %0.4f\n\tchk%ldLon = %0.4f\n\tchk%ldAlt = %d\n\tchk%ldSid = 0\n"
                        "\tchk%ldSpeed = %0.0f\n",
                        n, FiniteOrZero(leg->latitude), n, FiniteOrZero(leg->longitude), n, altitude / 10, n,
                        n, FiniteOrZero(leg->speed));
        } else if (bottomOfDescent < 0 || leg->type != LEG_HOST_KIND_4) {
            ScriptPrint("\tchk%ldLat = %0.4f\n\tchk%ldLon = %0.4f\n\tchk%ldAlt = %d\n\tchk%ldSid = %d\n"
                        "\tchk%ldSpeed = %0.0f\n",
                        n, FiniteOrZero(leg->latitude), n, FiniteOrZero(leg->longitude), n, altitude / 10,
                        n, ProcedureKind(leg->type), n, FiniteOrZero(leg->speed));
        }
        // A type-4 leg after the descent began gets no lines; later numbers stay put.
    }
}
