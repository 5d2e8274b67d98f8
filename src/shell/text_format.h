// The plug-in's formatted output: printf's conventions with the digits of the C locale,
// whatever locale the process is in.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "shell/printf_format.h"

// Conversions done here, without the C library: %d %i %u (lengths hh h l ll z j t),
// %c, %s and %f (also %lf) with the flags "-+ 0", a width and a precision (also given as "*"),
// and "%%". Reals go through std::to_chars, whose fixed-precision digits are printf's
// in the C locale exactly (correctly rounded, ties to even; "inf", "nan" and "-0"
// alike). Anything else (%e %g %a %x %o %p, the flag "#", a precision beyond 300) is
// handed to the C library.

// As vfprintf. A stream that lends room in its buffer (PlatformTextRoom) gets the text
// there, its line ends as CR LF; any other gets it by one fwrite per 4 KB. Returns the
// characters produced, a line end counting one.
size_t FormatToStreamV(FILE* stream, const char* format, va_list args);
size_t FormatToStream(FILE* stream, const char* format, ...) ADV_PRINTF_FORMAT(2, 3);
// As vsnprintf: at most size - 1 characters and a NUL (nothing when size is 0); returns
// the length the whole text has.
size_t FormatToBufferV(char* buffer, size_t size, const char* format, va_list args);
size_t FormatToBuffer(char* buffer, size_t size, const char* format, ...)
    ADV_PRINTF_FORMAT(3, 4);
