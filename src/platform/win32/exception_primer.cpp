// Exception delivery in the library, made sure of when it loads.
//
// The library carries its own copy of the compiler's unwinder. The start-up code
// registers the library's frame tables with a MinGW runtime DLL (libgcc_s_dw2-1.dll)
// instead whenever the host process already has one loaded; the library's own unwinder
// then knows no frame of the library and every throw ends in abort(). So when the own
// unwinder cannot find a frame of ours, the frame tables are registered with it here.
//
// The runtime's first throw also allocates what every later one reuses (the thread's
// exception state, the unwinder's sorted frame table); made when memory has run out,
// that allocation fails and the runtime aborts the host instead of delivering
// bad_alloc. One throw made at load, while memory is there, takes that cost early.
#include "platform/win32/exception_primer.h"

#include <windows.h>

#include <cstdint>

extern "C" {
// The unwinder's interface to its table of registered frames (libgcc, linked in).
struct dwarf_eh_bases {
    void* tbase;
    void* dbase;
    void* func;
};
const void* _Unwind_Find_FDE(void* pc, dwarf_eh_bases* bases);
void __register_frame_info(const void* begin, void* object);
void* __deregister_frame_info(const void* begin);
}

// An empty marker inside the library's frame-table section (the linker gathers every
// ".eh_frame*" input section into it): the section holding it is the table to register.
asm(".section .eh_frame$advmark,\"dr\"\n"
    "\t.globl _AdvFrameTableMarker\n"
    "_AdvFrameTableMarker:\n"
    "\t.text\n");
extern "C" const char AdvFrameTableMarker[];

namespace {

struct PrimerException {};

// The unwinder's bookkeeping record for one registered table; its layout is the
// unwinder's own, a few pointers long.
alignas(16) unsigned char frameObject[128];
const void* registeredTable = nullptr;

// Start of the image section that holds address, or nullptr.
const void* SectionStartOf(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char*>(address), &module))
        return nullptr;
    auto* base = reinterpret_cast<const unsigned char*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    uintptr_t rva = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(base);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        DWORD size = section->Misc.VirtualSize ? section->Misc.VirtualSize : section->SizeOfRawData;
        if (rva >= section->VirtualAddress && rva < section->VirtualAddress + size)
            return base + section->VirtualAddress;
    }
    return nullptr;
}

void RegisterOwnFramesIfForeign() {
    dwarf_eh_bases bases;
    if (_Unwind_Find_FDE(reinterpret_cast<void*>(&RegisterOwnFramesIfForeign), &bases)) return;
    const void* table = SectionStartOf(AdvFrameTableMarker);
    if (!table) return;
    __register_frame_info(table, frameObject);
    registeredTable = table;
}

}  // namespace

bool PrimeExceptionHandling() {
    RegisterOwnFramesIfForeign();
    try {
        throw PrimerException{};
    } catch (const PrimerException&) {
        return true;
    }
    return false;
}

void ReleaseExceptionHandling() {
    if (!registeredTable) return;
    __deregister_frame_info(registeredTable);
    registeredTable = nullptr;
}
