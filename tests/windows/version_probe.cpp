// Prints what Windows reads from a file's version resource, as the file's properties
// show it: advtwk2_version_probe FILE NAME... prints "NAME: value" for each string of
// the first translation ("NAME: (none)" when it is missing), then "fixed FILE PRODUCT"
// with the fixed file and product versions. Exit status 1 when the file has none.
#include <windows.h>

#include <cstdio>
#include <vector>

struct Translation {
    WORD language;
    WORD codePage;
};

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: advtwk2_version_probe FILE [NAME...]\n", stderr);
        return 1;
    }
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
    if (size == 0) {
        std::fprintf(stderr, "advtwk2_version_probe: %s has no version resource (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(argv[1], 0, size, block.data())) return 1;
    Translation* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation)) {
        std::fprintf(stderr, "advtwk2_version_probe: %s has no translation\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        char query[128];
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", translations[0].language,
                      translations[0].codePage, argv[i]);
        char* value = nullptr;
        UINT chars = 0;
        if (VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&value), &chars) && value)
            std::printf("%s: %s\n", argv[i], value);
        else
            std::printf("%s: (none)\n", argv[i]);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
        std::printf("fixed %u.%u.%u.%u %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS),
                    LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
                    HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                    HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
    return 0;
}
