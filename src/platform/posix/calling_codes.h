// International telephone codes of territories, and the territory of a locale name.
#pragma once

// The calling code of an ISO 3166 alpha-2 territory (upper or lower case); 0 when the
// territory is not in the table.
int PosixCallingCode(const char* territory);

// The territory of a locale name such as "ja_JP.UTF-8" or "de_DE@euro": the two letters
// after "_", up to "." or "@" or the end, upper-cased into territory (3 bytes). False
// when the name has no such part ("C", "POSIX", "C.UTF-8").
bool PosixLocaleTerritory(const char* locale, char territory[3]);
