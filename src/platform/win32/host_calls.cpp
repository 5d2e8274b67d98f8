// The host operations as the plug-in calls them on Windows: each one calls the import
// from QXDLGS.DLL or QXSUPP.dll through a small thunk that puts the stack pointer back
// after the call. No document gives the host libraries' calling convention; with the
// stack restored at the call site it does not matter whether the callee removes its
// arguments (stdcall) or leaves them to the caller (cdecl). The order of the calls and
// their arguments are the callers' own.
#include <cstdint>
#include <cstring>

#include "host/host_api.h"

// AdvCallHostInt / AdvCallHostDouble (function, arguments, argumentBytes): copies
// argumentBytes bytes from arguments to the stack as the call's arguments, calls
// function, then restores the stack pointer saved before the copy. eax:edx and st(0)
// pass through untouched, so one body serves integer and floating-point results.
asm(".text\n"
    "\t.globl _AdvCallHostInt\n"
    "\t.globl _AdvCallHostDouble\n"
    "\t.p2align 4\n"
    "_AdvCallHostInt:\n"
    "_AdvCallHostDouble:\n"
    "\tpushl %ebp\n"
    "\tmovl %esp, %ebp\n"
    "\tpushl %esi\n"
    "\tpushl %edi\n"
    "\tmovl 16(%ebp), %ecx\n"
    "\tsubl %ecx, %esp\n"
    "\tandl $-16, %esp\n"
    "\tmovl %esp, %edi\n"
    "\tmovl 12(%ebp), %esi\n"
    "\tcld\n"
    "\trep movsb\n"
    "\tcall *8(%ebp)\n"
    "\tleal -8(%ebp), %esp\n"
    "\tpopl %edi\n"
    "\tpopl %esi\n"
    "\tpopl %ebp\n"
    "\tret\n");

extern "C" {
uint64_t AdvCallHostInt(const void* function, const void* arguments, uint32_t argumentBytes);
double AdvCallHostDouble(const void* function, const void* arguments, uint32_t argumentBytes);

// The imports themselves, by ordinal (the import libraries give the names). Only their
// addresses are taken: they are never called directly.
__declspec(dllimport) void HostImportAircraftBegin(void);
__declspec(dllimport) void HostImportAircraftEnd(void);
__declspec(dllimport) void HostImportAircraftRelease(void);
__declspec(dllimport) void HostImportAircraftFetch(void);
__declspec(dllimport) void HostImportAircraftAvailable(void);
__declspec(dllimport) void HostImportCenterCount(void);
__declspec(dllimport) void HostImportGetCenter(void);
__declspec(dllimport) void HostImportGetNavaid(void);
__declspec(dllimport) void HostImportNavaidCount(void);
__declspec(dllimport) void HostImportGetLeg(void);
__declspec(dllimport) void HostImportLegCount(void);
__declspec(dllimport) void HostImportDistance(void);
__declspec(dllimport) void HostImportHeadingCorrection(void);
__declspec(dllimport) void HostImportSegmentInfo(void);
__declspec(dllimport) void HostImportStarEnabled(void);
}

namespace {

// A call's stack arguments as 32-bit words, the first argument first (lowest address).
struct HostArguments {
    uint32_t words[10] = {};
    uint32_t count = 0;

    HostArguments& Int(int32_t value) {
        words[count++] = static_cast<uint32_t>(value);
        return *this;
    }
    HostArguments& Pointer(const void* value) {
        words[count++] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
        return *this;
    }
    HostArguments& Double(double value) {
        std::memcpy(&words[count], &value, sizeof value);
        count += 2;
        return *this;
    }
};

const void* Address(void (*function)(void)) { return reinterpret_cast<const void*>(function); }

uint32_t CallInt(void (*function)(void), const HostArguments& arguments = HostArguments()) {
    return static_cast<uint32_t>(AdvCallHostInt(Address(function), arguments.words, arguments.count * 4));
}

double CallDouble(void (*function)(void), const HostArguments& arguments) {
    return AdvCallHostDouble(Address(function), arguments.words, arguments.count * 4);
}

}  // namespace

extern "C" {

void HostAircraftBegin(void) { CallInt(HostImportAircraftBegin); }
void HostAircraftEnd(void) { CallInt(HostImportAircraftEnd); }
int32_t HostAircraftRelease(uint32_t fetchResult) {
    return static_cast<int32_t>(CallInt(HostImportAircraftRelease, HostArguments().Int(static_cast<int32_t>(fetchResult))));
}
uint32_t HostAircraftFetch(void* buffer) {
    return CallInt(HostImportAircraftFetch, HostArguments().Pointer(buffer));
}
int32_t HostAircraftAvailable(void) { return static_cast<int32_t>(CallInt(HostImportAircraftAvailable)); }
int32_t HostCenterCount(void) { return static_cast<int32_t>(CallInt(HostImportCenterCount)); }
int32_t HostGetCenter(void* buffer, int32_t index) {
    return static_cast<int32_t>(CallInt(HostImportGetCenter, HostArguments().Pointer(buffer).Int(index)));
}
int32_t HostGetNavaid(int32_t kind, int32_t index, void* buffer) {
    return static_cast<int32_t>(
        CallInt(HostImportGetNavaid, HostArguments().Int(kind).Int(index).Pointer(buffer)));
}
int32_t HostNavaidCount(int32_t kind) {
    return static_cast<int32_t>(CallInt(HostImportNavaidCount, HostArguments().Int(kind)));
}
int32_t HostGetLeg(void* buffer, int32_t index) {
    return static_cast<int32_t>(CallInt(HostImportGetLeg, HostArguments().Pointer(buffer).Int(index)));
}
int32_t HostLegCount(void) { return static_cast<int32_t>(CallInt(HostImportLegCount)); }
double HostDistance(double lat1, double lon1, double lat2, double lon2) {
    return CallDouble(HostImportDistance, HostArguments().Double(lat1).Double(lon1).Double(lat2).Double(lon2));
}
double HostHeadingCorrection(double lat, double lon) {
    return CallDouble(HostImportHeadingCorrection, HostArguments().Double(lat).Double(lon));
}
void HostSegmentInfo(double lat1, double lon1, double lat2, double lon2, double* out1, double* out2) {
    CallInt(HostImportSegmentInfo,
            HostArguments().Double(lat1).Double(lon1).Double(lat2).Double(lon2).Pointer(out1).Pointer(out2));
}
int32_t HostStarEnabled(void) { return static_cast<int32_t>(CallInt(HostImportStarEnabled)); }

}  // extern "C"
