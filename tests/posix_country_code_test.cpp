/*
 * Checks how PlatformCountryCodeText turns the locale variables into a telephone country code.
 * Each test builds a LocaleScope, which sets the environment and a run configuration, then mostly
 * reads the code through the CountryCode helper. The tables cover the form of the locale name and
 * the order of the variables; later tests cover buffer size, the configured code that overrides
 * the locale, and the C library locale staying untouched.
 */
#include <clocale>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/posix/posix_config.h"
#include "tests/support/posix_scopes.h"

namespace {

// The three locale variables for a scope (nullptr: unset), without --country-code.
struct LocaleScope {
    // In the initialiser list the outer name is the member and the inner one the parameter, so
    // all("LC_ALL", all) passes the argument on.
    LocaleScope(const char* all, const char* ctype, const char* lang)
        : all("LC_ALL", all), ctype("LC_CTYPE", ctype), lang("LANG", lang) {
        run.config.haveCountryCode = false;
    }
    PosixContextScope run;
    EnvScope all, ctype, lang;
};

// The code as text, or "" when the call fails (after checking the count it returns).
std::string CountryCode(int size = 16) {
    // The size passed on is separate from this array, so callers must not ask for more than 16.
    char buffer[16];
    std::memset(buffer, '?', sizeof buffer);
    int written = PlatformCountryCodeText(buffer, size);
    if (written == 0) return "";
    // The count includes the NUL: "886" gives 4. Zero means failure and is handled above.
    EXPECT_EQ(written, static_cast<int>(std::strlen(buffer)) + 1);
    return buffer;
}

}  // namespace

TEST(PosixCountryCode, TelephoneCodeOfTheLocaleTerritory) {
    struct LocaleCase {
        const char* lang;
        const char* code;  // "" when there is none
    };
    // The territory decides, not the language: en_CA and fr_CA both give 1, while de_DE and de_AT
    // give 49 and 43. Encoding and @modifier are ignored, and a lower-case territory works. A
    // territory that is missing, unknown or not two letters long gives no code.
    const LocaleCase cases[] = {
        {"ja_JP.UTF-8", "81"},     {"ko_KR.eucKR", "82"},     {"zh_CN.GB18030", "86"},
        {"zh_TW", "886"},          {"zh_HK.UTF-8", "852"},    {"en_US", "1"},
        {"en_CA.UTF-8", "1"},      {"fr_CA", "1"},            {"es_MX.UTF-8", "52"},
        {"pt_BR", "55"},           {"es_AR", "54"},           {"de_DE@euro", "49"},
        {"de_AT.UTF-8@euro", "43"}, {"fr_FR.ISO-8859-1", "33"}, {"en_GB.UTF-8", "44"},
        {"it_IT", "39"},           {"es_ES", "34"},           {"nl_NL", "31"},
        {"sv_SE", "46"},           {"fi_FI", "358"},          {"pl_PL", "48"},
        {"ru_RU.KOI8-R", "7"},     {"uk_UA", "380"},          {"sr_RS@latin", "381"},
        {"tr_TR", "90"},           {"he_IL", "972"},          {"ar_SA", "966"},
        {"ar_EG", "20"},           {"hi_IN", "91"},           {"ne_NP", "977"},
        {"th_TH", "66"},           {"vi_VN", "84"},           {"id_ID", "62"},
        {"en_AU", "61"},           {"en_NZ", "64"},           {"en_ZA", "27"},
        {"en_NG", "234"},          {"sw_KE", "254"},          {"en_us.utf8", "1"},
        {"C", ""},                 {"POSIX", ""},             {"C.UTF-8", ""},
        {"en", ""},                {"en_", ""},               {"en_USA", ""},
        {"en_U", ""},              {"xx_QQ", ""},             {"en_1", ""},
    };
    for (const LocaleCase& c : cases) {
        LocaleScope locale(nullptr, nullptr, c.lang);
        EXPECT_EQ(CountryCode(), c.code) << c.lang;
    }
}

TEST(PosixCountryCode, LcAllThenLcCtypeThenLang) {
    struct OrderCase {
        const char* all;
        const char* ctype;
        const char* lang;
        const char* code;
    };
    // An empty variable is skipped like an unset one, but "C" or "POSIX" counts as set and ends
    // the search: LC_ALL=C gives no code although LANG names Japan.
    const OrderCase cases[] = {
        {"fr_FR.UTF-8", "de_DE", "ja_JP", "33"},
        {nullptr, "de_DE", "ja_JP", "49"},
        {"", "de_DE", "ja_JP", "49"},
        {"", "", "ja_JP", "81"},
        {"C", nullptr, "ja_JP", ""},
        {nullptr, "POSIX", "ja_JP", ""},
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
    };
    for (const OrderCase& c : cases) {
        LocaleScope locale(c.all, c.ctype, c.lang);
        EXPECT_EQ(CountryCode(), c.code) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-")
                                         << " " << (c.lang ? c.lang : "-");
    }
}

TEST(PosixCountryCode, BufferMustHoldTheCodeAndItsNul) {
    LocaleScope locale(nullptr, nullptr, "zh_TW.UTF-8");
    EXPECT_EQ(CountryCode(4), "886");
    // Three bytes hold the digits of "886" but not the NUL, and the code is refused rather than
    // cut short.
    EXPECT_EQ(CountryCode(3), "");
    EXPECT_EQ(CountryCode(1), "");
    EXPECT_EQ(CountryCode(0), "");
    EXPECT_EQ(CountryCode(-1), "");
    EXPECT_EQ(PlatformCountryCodeText(nullptr, 8), 0);
}

TEST(PosixCountryCode, CommandLineCodeWins) {
    LocaleScope locale(nullptr, nullptr, "ja_JP.UTF-8");
    locale.run.config.haveCountryCode = true;
    locale.run.config.countryCode = 49;
    EXPECT_EQ(CountryCode(), "49");
    EXPECT_EQ(CountryCode(2), "");
    // Zero is a valid configured code, because haveCountryCode and not the value tells whether one
    // was given.
    locale.run.config.countryCode = 0;
    EXPECT_EQ(CountryCode(), "0");
    LocaleScope noLocale("C", nullptr, nullptr);
    noLocale.run.config.haveCountryCode = true;
    noLocale.run.config.countryCode = 358;
    EXPECT_EQ(CountryCode(), "358");
}

// Reading the locale variables must not switch the program's locale: a locale with a
// decimal comma would change every number of the script.
TEST(PosixCountryCode, ProgramLocaleStaysC) {
    LocaleScope locale("C.UTF-8", nullptr, "de_DE.UTF-8");
    CountryCode();
    LocaleScope german(nullptr, nullptr, "de_DE.UTF-8");
    CountryCode();
    // With a null second argument setlocale just reports the current locale, so the check itself
    // changes nothing.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    char number[16];
    std::snprintf(number, sizeof number, "%0.2f", 1.5);
    EXPECT_STREQ(number, "1.50");
}
