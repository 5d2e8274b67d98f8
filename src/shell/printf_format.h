// The attribute that lets the compiler check a printf-style function's arguments.
#pragma once

#if defined(__MINGW32__)
#define ADV_PRINTF_FORMAT(fmt, args) __attribute__((format(gnu_printf, fmt, args)))
#elif defined(__GNUC__)
#define ADV_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ADV_PRINTF_FORMAT(fmt, args)
#endif
