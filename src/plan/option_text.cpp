// Option texts as single bytes.
#include "plan/option_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "text/single_byte_text.h"

namespace {

// Whether the environment's locale (LC_ALL, LC_CTYPE, LANG) encodes text in single bytes
// of Latin-1 or a close relative. The program's own locale stays "C".
bool LocaleIsSingleByteLatin() {
    locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (environment == static_cast<locale_t>(0)) return false;
    const char* codeset = nl_langinfo_l(CODESET, environment);
    bool latin = codeset && (std::strcmp(codeset, "ISO-8859-1") == 0 || std::strcmp(codeset, "ISO-8859-15") == 0 ||
                             std::strcmp(codeset, "CP1252") == 0);
    freelocale(environment);
    return latin;
}

}  // namespace

std::string OptionText(const std::string& arg) {
    if (!LocaleIsSingleByteLatin()) return NavDataTextToSingleByte(arg, arg.size());
    std::string out;
    for (char c : arg) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) out += c;
    }
    return out;
}
