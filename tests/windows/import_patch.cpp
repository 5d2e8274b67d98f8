/*
 * Walks a loaded module's import tables in memory to swap one function pointer. FindImportedDll
 * picks the DLL's descriptor, then PatchImport steps through the name table and the address table
 * side by side and rewrites the matching slot.
 */
#include "import_patch.h"

#include <cstring>

// The module's import descriptor for dllName, or nullptr.
static IMAGE_IMPORT_DESCRIPTOR* FindImportedDll(BYTE* base, const char* dllName) {
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return nullptr;
    auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
    for (; descriptor->Name != 0; ++descriptor)
        if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), dllName) == 0)
            return descriptor;
    return nullptr;
}

void* PatchImport(HMODULE module, const char* dllName, const char* functionName, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(module);
    IMAGE_IMPORT_DESCRIPTOR* descriptor = FindImportedDll(base, dllName);
    // The loader overwrites FirstThunk with addresses, so names can only be read from
    // OriginalFirstThunk; without it nothing can be matched.
    if (!descriptor || descriptor->OriginalFirstThunk == 0) return nullptr;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        // An import by ordinal carries no name to compare.
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (_stricmp(reinterpret_cast<const char*>(byName->Name), functionName) != 0) continue;
        DWORD oldProtection;
        // The address table may lie in read-only memory, so the slot is made writable for the
        // store and its old protection is put back.
        if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &oldProtection))
            return nullptr;
        void* previous = reinterpret_cast<void*>(slots->u1.Function);
        slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, oldProtection, &oldProtection);
        return previous;
    }
    return nullptr;
}
