#include "shell/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <cwchar>

namespace {

constexpr size_t kChunk = 4096;
// Fixed digits of a double: 309 before the point, the point, the precision, a sign.
constexpr int kLargestPrecision = 300;
constexpr size_t kRealDigits = 309 + 1 + kLargestPrecision + 1;

// Where the text goes: a stream, gathered into chunks, or a caller's buffer, cut at its
// size. total counts every character produced, as printf's result does.
struct Sink {
    FILE* stream = nullptr;
    char* buffer = nullptr;
    size_t capacity = 0;  // of buffer, the NUL included
    size_t used = 0;      // of chunk (stream) or of buffer
    size_t total = 0;
    char chunk[kChunk];
};

void Flush(Sink* sink) {
    if (sink->used > 0) std::fwrite(sink->chunk, 1, sink->used, sink->stream);
    sink->used = 0;
}

void Put(Sink* sink, const char* text, size_t count) {
    sink->total += count;
    if (sink->stream && count <= kChunk - sink->used) {
        std::memcpy(sink->chunk + sink->used, text, count);
        sink->used += count;
        return;
    }
    if (!sink->stream) {
        const size_t room = sink->capacity > sink->used + 1 ? sink->capacity - 1 - sink->used : 0;
        const size_t copied = count < room ? count : room;
        std::memcpy(sink->buffer + sink->used, text, copied);
        sink->used += copied;
        return;
    }
    while (count > 0) {
        if (sink->used == kChunk) Flush(sink);
        const size_t room = kChunk - sink->used;
        const size_t copied = count < room ? count : room;
        std::memcpy(sink->chunk + sink->used, text, copied);
        sink->used += copied;
        text += copied;
        count -= copied;
    }
}

void PutRepeated(Sink* sink, char c, size_t count) {
    char run[64];
    std::memset(run, c, sizeof run);
    while (count > 0) {
        const size_t piece = count < sizeof run ? count : sizeof run;
        Put(sink, run, piece);
        count -= piece;
    }
}

struct Spec {
    bool left = false, plus = false, space = false, zero = false, alternate = false;
    int width = 0;
    int precision = -1;  // none
    char length[3] = {};  // as written: "", "h", "hh", "l", "ll", "L", "j", "z", "t", "q"
    char conversion = 0;
};

bool HasLength(const Spec& spec, const char* length) {
    return spec.length[0] == length[0] && (!length[0] || spec.length[1] == length[1]);
}

bool IsLengthLetter(char c) {
    switch (c) {
    case 'h': case 'l': case 'L': case 'q': case 'j': case 'z': case 't': return true;
    default: return false;
    }
}

// Reads the conversion after a "%"; returns where the format goes on.
const char* ParseSpec(const char* p, Spec* spec, va_list* args) {
    for (;; ++p) {
        if (*p == '-') spec->left = true;
        else if (*p == '+') spec->plus = true;
        else if (*p == ' ') spec->space = true;
        else if (*p == '0') spec->zero = true;
        else if (*p == '#') spec->alternate = true;
        else break;
    }
    if (*p == '*') {
        int width = va_arg(*args, int);
        if (width < 0) {
            spec->left = true;
            width = width == INT32_MIN ? INT32_MAX : -width;
        }
        spec->width = width;
        ++p;
    } else {
        for (; *p >= '0' && *p <= '9'; ++p)
            spec->width = spec->width > 99999999 ? spec->width : spec->width * 10 + (*p - '0');
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            int precision = va_arg(*args, int);
            spec->precision = precision < 0 ? -1 : precision;
            ++p;
        } else {
            spec->precision = 0;
            for (; *p >= '0' && *p <= '9'; ++p)
                spec->precision =
                    spec->precision > 99999999 ? spec->precision : spec->precision * 10 + (*p - '0');
        }
    }
    size_t n = 0;
    while (n < 2 && IsLengthLetter(*p)) spec->length[n++] = *p++;
    spec->conversion = *p;
    return *p ? p + 1 : p;
}

// Pads to the width around a body of count characters.
void PutPadded(Sink* sink, const Spec& spec, const char* body, size_t count) {
    const size_t width = static_cast<size_t>(spec.width);
    const size_t pad = width > count ? width - count : 0;
    if (!spec.left) PutRepeated(sink, ' ', pad);
    Put(sink, body, count);
    if (spec.left) PutRepeated(sink, ' ', pad);
}

// A number: sign, zeros up to the width when asked for, digits.
void PutNumber(Sink* sink, const Spec& spec, char sign, const char* digits, size_t count,
               bool zeroPad) {
    const size_t signCount = sign ? 1 : 0;
    const size_t width = static_cast<size_t>(spec.width);
    const size_t pad = width > count + signCount ? width - count - signCount : 0;
    if (!spec.left && !zeroPad) PutRepeated(sink, ' ', pad);
    if (sign) Put(sink, &sign, 1);
    if (zeroPad) PutRepeated(sink, '0', pad);
    Put(sink, digits, count);
    if (spec.left) PutRepeated(sink, ' ', pad);
}

char SignOf(const Spec& spec, bool negative) {
    if (negative) return '-';
    if (spec.plus) return '+';
    return spec.space ? ' ' : 0;
}

void PutInteger(Sink* sink, const Spec& spec, bool negative, uintmax_t magnitude) {
    char digits[64];
    char* end = digits + sizeof digits;
    char* p = end;
    for (; magnitude > 0; magnitude /= 10) *--p = static_cast<char>('0' + magnitude % 10);
    // The precision is the least number of digits; none means one, and 0 prints nothing
    // for zero.
    const size_t least = spec.precision < 0 ? 1 : static_cast<size_t>(spec.precision);
    std::string longer;
    size_t count = static_cast<size_t>(end - p);
    if (count < least && least <= sizeof digits) {
        while (static_cast<size_t>(end - p) < least) *--p = '0';
        count = least;
    } else if (count < least) {
        longer.assign(least - count, '0');
        longer.append(p, count);
        p = &longer[0];
        count = longer.size();
    }
    PutNumber(sink, spec, SignOf(spec, negative), p, count,
              spec.zero && !spec.left && spec.precision < 0);
}

intmax_t SignedArgument(const Spec& spec, va_list* args) {
    if (HasLength(spec, "hh")) return static_cast<signed char>(va_arg(*args, int));
    if (HasLength(spec, "h")) return static_cast<short>(va_arg(*args, int));
    if (HasLength(spec, "l")) return va_arg(*args, long);
    if (HasLength(spec, "ll") || HasLength(spec, "q")) return va_arg(*args, long long);
    if (HasLength(spec, "j")) return va_arg(*args, intmax_t);
    if (HasLength(spec, "z") || HasLength(spec, "t")) return va_arg(*args, ptrdiff_t);
    return va_arg(*args, int);
}

uintmax_t UnsignedArgument(const Spec& spec, va_list* args) {
    if (HasLength(spec, "hh")) return static_cast<unsigned char>(va_arg(*args, unsigned));
    if (HasLength(spec, "h")) return static_cast<unsigned short>(va_arg(*args, unsigned));
    if (HasLength(spec, "l")) return va_arg(*args, unsigned long);
    if (HasLength(spec, "ll") || HasLength(spec, "q")) return va_arg(*args, unsigned long long);
    if (HasLength(spec, "j")) return va_arg(*args, uintmax_t);
    if (HasLength(spec, "z") || HasLength(spec, "t")) return va_arg(*args, size_t);
    return va_arg(*args, unsigned);
}

bool IsIntegerLength(const Spec& spec) {
    return !spec.length[0] || HasLength(spec, "hh") || HasLength(spec, "h") ||
           HasLength(spec, "l") || HasLength(spec, "ll") || HasLength(spec, "q") ||
           HasLength(spec, "j") || HasLength(spec, "z") || HasLength(spec, "t");
}

void PutReal(Sink* sink, const Spec& spec, double value) {
    char text[kRealDigits];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                      spec.precision < 0 ? 6 : spec.precision);
    const char* digits = text;
    size_t count = static_cast<size_t>(result.ptr - text);
    const bool negative = std::signbit(value);
    if (*digits == '-') ++digits, --count;
    const bool finite = std::isfinite(value);
    if (spec.conversion == 'F' && !finite)
        for (char* c = text; c < result.ptr; ++c) *c = static_cast<char>(*c & ~0x20);
    // Infinities and NaNs are padded with blanks, never zeros.
    PutNumber(sink, spec, SignOf(spec, negative), digits, count, spec.zero && !spec.left && finite);
}

void PutText(Sink* sink, const Spec& spec, const char* text) {
    size_t count;
    if (spec.precision < 0) {
        count = std::strlen(text);
    } else {
        // At most precision characters are read: the text need not end within them.
        const size_t most = static_cast<size_t>(spec.precision);
        const void* end = std::memchr(text, '\0', most);
        count = end ? static_cast<size_t>(static_cast<const char*>(end) - text) : most;
    }
    PutPadded(sink, spec, text, count);
}

// The conversion as text for the C library, the width and precision written out.
std::string SpecText(const Spec& spec) {
    std::string text = "%";
    if (spec.left) text += '-';
    if (spec.plus) text += '+';
    if (spec.space) text += ' ';
    if (spec.zero) text += '0';
    if (spec.alternate) text += '#';
    if (spec.width > 0) text += std::to_string(spec.width);
    if (spec.precision >= 0) text += "." + std::to_string(spec.precision);
    text += spec.length;
    text += spec.conversion;
    return text;
}

template <typename T>
void PutByLibrary(Sink* sink, const Spec& spec, T value) {
    const std::string format = SpecText(spec);
    char small[256];
    const int length = std::snprintf(small, sizeof small, format.c_str(), value);
    if (length < 0) return;
    if (static_cast<size_t>(length) < sizeof small) {
        Put(sink, small, static_cast<size_t>(length));
        return;
    }
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&large[0], large.size(), format.c_str(), value);
    Put(sink, large.data(), static_cast<size_t>(length));
}

// The integer conversion with the length of intmax_t, which the arguments are read as.
Spec WidestLength(const Spec& spec) {
    Spec widest = spec;
    std::memcpy(widest.length, "j", 2);
    return widest;
}

// Conversions this file does not do itself.
void PutOther(Sink* sink, const Spec& spec, const char* start, const char* end, va_list* args) {
    switch (spec.conversion) {
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        if (HasLength(spec, "L")) return PutByLibrary(sink, spec, va_arg(*args, long double));
        return PutByLibrary(sink, spec, va_arg(*args, double));
    case 'd': case 'i':
        return PutByLibrary(sink, WidestLength(spec), SignedArgument(spec, args));
    case 'u': case 'o': case 'x': case 'X':
        return PutByLibrary(sink, WidestLength(spec), UnsignedArgument(spec, args));
    case 'c':
        // A wint_t comes promoted (MinGW's is 16 bits wide).
        if (HasLength(spec, "l")) return PutByLibrary(sink, spec, va_arg(*args, decltype(+wint_t{})));
        return PutByLibrary(sink, spec, va_arg(*args, int));
    case 's':
        if (HasLength(spec, "l")) return PutByLibrary(sink, spec, va_arg(*args, const wchar_t*));
        return PutByLibrary(sink, spec, va_arg(*args, const char*));
    case 'p':
        return PutByLibrary(sink, spec, va_arg(*args, void*));
    case 'n':
        (void)va_arg(*args, void*);  // the count is not reported
        return;
    default:
        Put(sink, start, static_cast<size_t>(end - start));  // not a conversion: as written
    }
}

void PutConversion(Sink* sink, const Spec& spec, const char* start, const char* end,
                   va_list* args) {
    const bool plain = !spec.alternate && spec.precision <= kLargestPrecision;
    switch (spec.conversion) {
    case 'd': case 'i':
        if (!plain || !IsIntegerLength(spec)) break;
        {
            const intmax_t value = SignedArgument(spec, args);
            const uintmax_t magnitude =
                value < 0 ? static_cast<uintmax_t>(0) - static_cast<uintmax_t>(value)
                          : static_cast<uintmax_t>(value);
            return PutInteger(sink, spec, value < 0, magnitude);
        }
    case 'u':
        if (!plain || !IsIntegerLength(spec)) break;
        {
            Spec unsignedSpec = spec;
            unsignedSpec.plus = unsignedSpec.space = false;  // printf ignores them for %u
            return PutInteger(sink, unsignedSpec, false, UnsignedArgument(spec, args));
        }
    case 'f': case 'F':
        // "l" before f means nothing (C99); "L" is a long double.
        if (!plain || (spec.length[0] && !HasLength(spec, "l"))) break;
        return PutReal(sink, spec, va_arg(*args, double));
    case 'c':
        if (!plain || spec.length[0] || spec.zero) break;
        {
            const char c = static_cast<char>(static_cast<unsigned char>(va_arg(*args, int)));
            return PutPadded(sink, spec, &c, 1);
        }
    case 's':
        if (!plain || spec.length[0] || spec.zero) break;
        {
            va_list peek;
            va_copy(peek, *args);
            const char* text = va_arg(peek, const char*);
            va_end(peek);
            if (!text) break;  // the C library's own words for a null text
            (void)va_arg(*args, const char*);
            return PutText(sink, spec, text);
        }
    default:
        break;
    }
    PutOther(sink, spec, start, end, args);
}

void Format(Sink* sink, const char* format, va_list* args) {
    const char* p = format;
    for (;;) {
        const char* percent = p;
        while (*percent && *percent != '%') ++percent;
        Put(sink, p, static_cast<size_t>(percent - p));
        if (!*percent) return;
        if (percent[1] == '%') {
            Put(sink, "%", 1);
            p = percent + 2;
            continue;
        }
        Spec spec;
        p = ParseSpec(percent + 1, &spec, args);
        PutConversion(sink, spec, percent, p, args);
    }
}

}  // namespace

size_t FormatToStreamV(FILE* stream, const char* format, va_list args) {
    Sink sink;
    sink.stream = stream;
    va_list copy;
    va_copy(copy, args);
    Format(&sink, format, &copy);
    va_end(copy);
    Flush(&sink);
    return sink.total;
}

size_t FormatToStream(FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const size_t total = FormatToStreamV(stream, format, args);
    va_end(args);
    return total;
}

size_t FormatToBufferV(char* buffer, size_t size, const char* format, va_list args) {
    Sink sink;
    sink.buffer = buffer;
    sink.capacity = size;
    va_list copy;
    va_copy(copy, args);
    Format(&sink, format, &copy);
    va_end(copy);
    if (size > 0) buffer[sink.used] = '\0';
    return sink.total;
}

size_t FormatToBuffer(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const size_t total = FormatToBufferV(buffer, size, format, args);
    va_end(args);
    return total;
}
