#include "shell/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <cwchar>

#include "platform/platform.h"

namespace {

constexpr size_t kChunk = 4096;
// The least room asked of a stream at a time: most calls write less and ask once.
constexpr size_t kLeastRoom = 1024;
// Fixed digits of a double: 309 before the point, the point, the precision, a sign.
constexpr int kLargestPrecision = 300;
constexpr size_t kRealDigits = 309 + 1 + kLargestPrecision + 1;

// Where the text goes: a stream, or a caller's buffer, cut at its size. A stream that
// lends room in its own buffer gets the text there with every line end as CR LF, as
// the file holds it; any other stream gets it gathered into chunks, each handed on by
// one fwrite. total counts every character produced, as printf's result does.
struct Sink {
    FILE* stream = nullptr;
    char* buffer = nullptr;
    size_t capacity = 0;  // of buffer, the NUL included
    char* room = nullptr;
    size_t roomSize = 0;
    size_t used = 0;      // of room, chunk (stream) or buffer
    size_t total = 0;
    char chunk[kChunk];
};

// Copies count bytes with every "\n" as CR LF; returns the bytes written (at most
// twice count).
size_t CopyWithCrLf(const char* from, size_t count, char* to) {
    char* out = to;
    const char* end = from + count;
    // A short text (most are) costs less looked at byte by byte than searched.
    if (count <= 32) {
        for (; from < end; ++from) {
            if (*from == '\n') *out++ = '\r';
            *out++ = *from;
        }
        return static_cast<size_t>(out - to);
    }
    while (from < end) {
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', end - from));
        const char* runEnd = newline ? newline : end;
        std::memcpy(out, from, runEnd - from);
        out += runEnd - from;
        if (!newline) break;
        *out++ = '\r';
        *out++ = '\n';
        from = newline + 1;
    }
    return static_cast<size_t>(out - to);
}

void Flush(Sink* sink) {
    if (sink->room) {
        PlatformTextWritten(sink->stream, sink->used);
    } else if (sink->used > 0) {
        std::fwrite(sink->chunk, 1, sink->used, sink->stream);
    }
    sink->used = 0;
}

// Hands on what the room holds and asks for more; without more (never expected) the
// rest goes by chunks.
void RenewRoom(Sink* sink) {
    Flush(sink);
    sink->room = PlatformTextRoom(sink->stream, kLeastRoom, &sink->roomSize);
}

void Put(Sink* sink, const char* text, size_t count);

void PutInRoom(Sink* sink, const char* text, size_t count) {
    while (count > 0 && sink->room) {
        size_t piece = (sink->roomSize - sink->used) / 2;
        if (piece == 0) {
            RenewRoom(sink);
            continue;
        }
        if (piece > count) piece = count;
        sink->used += CopyWithCrLf(text, piece, sink->room + sink->used);
        text += piece;
        count -= piece;
    }
    if (count == 0) return;
    sink->total -= count;  // counted again below
    Put(sink, text, count);
}

void Put(Sink* sink, const char* text, size_t count) {
    sink->total += count;
    if (sink->room) {
        if (count <= (sink->roomSize - sink->used) / 2) {
            sink->used += CopyWithCrLf(text, count, sink->room + sink->used);
            return;
        }
        return PutInRoom(sink, text, count);
    }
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

// Text that holds no line feed (digits, signs, padding): nothing to translate.
void PutPlain(Sink* sink, const char* text, size_t count) {
    if (sink->room && count <= sink->roomSize - sink->used) {
        sink->total += count;
        std::memcpy(sink->room + sink->used, text, count);
        sink->used += count;
        return;
    }
    Put(sink, text, count);
}

// One "\n", as CR LF where the text goes into a stream's room.
void PutLineEnd(Sink* sink) {
    if (sink->room && sink->roomSize - sink->used >= 2) {
        sink->total += 1;
        sink->room[sink->used++] = '\r';
        sink->room[sink->used++] = '\n';
        return;
    }
    Put(sink, "\n", 1);
}

void PutRepeated(Sink* sink, char c, size_t count) {
    char run[64];
    std::memset(run, c, sizeof run);
    while (count > 0) {
        const size_t piece = count < sizeof run ? count : sizeof run;
        PutPlain(sink, run, piece);
        count -= piece;
    }
}

// One printf directive as written: flags, width, precision, length and conversion letter.
struct Directive {
    bool left = false, plus = false, space = false, zero = false, alternate = false;
    int width = 0;
    int precision = -1;  // none
    char length[3] = {};  // as written: "", "h", "hh", "l", "ll", "L", "j", "z", "t", "q"
    char conversion = 0;
};

bool HasLength(const Directive& directive, const char* length) {
    return directive.length[0] == length[0] && (!length[0] || directive.length[1] == length[1]);
}

bool IsLengthLetter(char c) {
    switch (c) {
    case 'h': case 'l': case 'L': case 'q': case 'j': case 'z': case 't': return true;
    default: return false;
    }
}

// A width or precision grows by one decimal digit; past eight digits it stays as it is,
// which is already wider than any buffer.
int AppendDigit(int value, char digit) {
    return value > 99999999 ? value : value * 10 + (digit - '0');
}

// Reads the conversion after a "%"; returns where the format goes on.
const char* ParseDirective(const char* p, Directive* directive, va_list* args) {
    for (;; ++p) {
        if (*p == '-') directive->left = true;
        else if (*p == '+') directive->plus = true;
        else if (*p == ' ') directive->space = true;
        else if (*p == '0') directive->zero = true;
        else if (*p == '#') directive->alternate = true;
        else break;
    }
    if (*p == '*') {
        int width = va_arg(*args, int);
        if (width < 0) {
            directive->left = true;
            width = width == INT32_MIN ? INT32_MAX : -width;
        }
        directive->width = width;
        ++p;
    } else {
        for (; *p >= '0' && *p <= '9'; ++p)
            directive->width = AppendDigit(directive->width, *p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            int precision = va_arg(*args, int);
            directive->precision = precision < 0 ? -1 : precision;
            ++p;
        } else {
            directive->precision = 0;
            for (; *p >= '0' && *p <= '9'; ++p)
                directive->precision = AppendDigit(directive->precision, *p);
        }
    }
    size_t n = 0;
    while (n < 2 && IsLengthLetter(*p)) directive->length[n++] = *p++;
    directive->conversion = *p;
    return *p ? p + 1 : p;
}

// Pads to the width around a body of count characters.
void PutPadded(Sink* sink, const Directive& directive, const char* body, size_t count) {
    const size_t width = static_cast<size_t>(directive.width);
    const size_t pad = width > count ? width - count : 0;
    if (!directive.left) PutRepeated(sink, ' ', pad);
    Put(sink, body, count);
    if (directive.left) PutRepeated(sink, ' ', pad);
}

// A number: sign, zeros up to the width when asked for, digits.
void PutNumber(Sink* sink, const Directive& directive, char sign, const char* digits, size_t count,
               bool zeroPad) {
    const size_t signCount = sign ? 1 : 0;
    const size_t width = static_cast<size_t>(directive.width);
    const size_t pad = width > count + signCount ? width - count - signCount : 0;
    if (!directive.left && !zeroPad) PutRepeated(sink, ' ', pad);
    if (sign) PutPlain(sink, &sign, 1);
    if (zeroPad) PutRepeated(sink, '0', pad);
    PutPlain(sink, digits, count);
    if (directive.left) PutRepeated(sink, ' ', pad);
}

char SignOf(const Directive& directive, bool negative) {
    if (negative) return '-';
    if (directive.plus) return '+';
    return directive.space ? ' ' : 0;
}

void PutInteger(Sink* sink, const Directive& directive, bool negative, uintmax_t magnitude) {
    char digits[64];
    char* end = digits + sizeof digits;
    char* p = end;
    for (; magnitude > 0; magnitude /= 10) *--p = static_cast<char>('0' + magnitude % 10);
    // The precision is the least number of digits; none means one, and 0 prints nothing
    // for zero.
    const size_t least = directive.precision < 0 ? 1 : static_cast<size_t>(directive.precision);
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
    PutNumber(sink, directive, SignOf(directive, negative), p, count,
              directive.zero && !directive.left && directive.precision < 0);
}

intmax_t SignedArgument(const Directive& directive, va_list* args) {
    if (HasLength(directive, "hh")) return static_cast<signed char>(va_arg(*args, int));
    if (HasLength(directive, "h")) return static_cast<short>(va_arg(*args, int));
    if (HasLength(directive, "l")) return va_arg(*args, long);
    if (HasLength(directive, "ll") || HasLength(directive, "q")) return va_arg(*args, long long);
    if (HasLength(directive, "j")) return va_arg(*args, intmax_t);
    if (HasLength(directive, "z") || HasLength(directive, "t")) return va_arg(*args, ptrdiff_t);
    return va_arg(*args, int);
}

uintmax_t UnsignedArgument(const Directive& directive, va_list* args) {
    if (HasLength(directive, "hh")) return static_cast<unsigned char>(va_arg(*args, unsigned));
    if (HasLength(directive, "h")) return static_cast<unsigned short>(va_arg(*args, unsigned));
    if (HasLength(directive, "l")) return va_arg(*args, unsigned long);
    if (HasLength(directive, "ll") || HasLength(directive, "q"))
        return va_arg(*args, unsigned long long);
    if (HasLength(directive, "j")) return va_arg(*args, uintmax_t);
    if (HasLength(directive, "z") || HasLength(directive, "t")) return va_arg(*args, size_t);
    return va_arg(*args, unsigned);
}

bool IsIntegerLength(const Directive& directive) {
    return !directive.length[0] || HasLength(directive, "hh") || HasLength(directive, "h") ||
           HasLength(directive, "l") || HasLength(directive, "ll") || HasLength(directive, "q") ||
           HasLength(directive, "j") || HasLength(directive, "z") || HasLength(directive, "t");
}

void PutReal(Sink* sink, const Directive& directive, double value) {
    char text[kRealDigits];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                      directive.precision < 0 ? 6 : directive.precision);
    const char* digits = text;
    size_t count = static_cast<size_t>(result.ptr - text);
    const bool negative = std::signbit(value);
    if (*digits == '-') ++digits, --count;
    const bool finite = std::isfinite(value);
    if (directive.conversion == 'F' && !finite)
        for (char* c = text; c < result.ptr; ++c) *c = static_cast<char>(*c & ~0x20);
    // Infinities and NaNs are padded with blanks, never zeros.
    PutNumber(sink, directive, SignOf(directive, negative), digits, count,
              directive.zero && !directive.left && finite);
}

void PutText(Sink* sink, const Directive& directive, const char* text) {
    size_t count;
    if (directive.precision < 0) {
        count = std::strlen(text);
    } else {
        // At most precision characters are read: the text need not end within them.
        const size_t most = static_cast<size_t>(directive.precision);
        const void* end = std::memchr(text, '\0', most);
        count = end ? static_cast<size_t>(static_cast<const char*>(end) - text) : most;
    }
    PutPadded(sink, directive, text, count);
}

// The conversion as text for the C library, the width and precision written out.
std::string DirectiveText(const Directive& directive) {
    std::string text = "%";
    if (directive.left) text += '-';
    if (directive.plus) text += '+';
    if (directive.space) text += ' ';
    if (directive.zero) text += '0';
    if (directive.alternate) text += '#';
    if (directive.width > 0) text += std::to_string(directive.width);
    if (directive.precision >= 0) text += "." + std::to_string(directive.precision);
    text += directive.length;
    text += directive.conversion;
    return text;
}

template <typename T>
void PutByLibrary(Sink* sink, const Directive& directive, T value) {
    const std::string format = DirectiveText(directive);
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
Directive WidestLength(const Directive& directive) {
    Directive widest = directive;
    std::memcpy(widest.length, "j", 2);
    return widest;
}

// Conversions this file does not do itself.
void PutOther(Sink* sink, const Directive& directive, const char* start, const char* end,
              va_list* args) {
    switch (directive.conversion) {
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        if (HasLength(directive, "L"))
            return PutByLibrary(sink, directive, va_arg(*args, long double));
        return PutByLibrary(sink, directive, va_arg(*args, double));
    case 'd': case 'i':
        return PutByLibrary(sink, WidestLength(directive), SignedArgument(directive, args));
    case 'u': case 'o': case 'x': case 'X':
        return PutByLibrary(sink, WidestLength(directive), UnsignedArgument(directive, args));
    case 'c':
        // A wint_t comes promoted (MinGW's is 16 bits wide).
        if (HasLength(directive, "l"))
            return PutByLibrary(sink, directive, va_arg(*args, decltype(+wint_t{})));
        return PutByLibrary(sink, directive, va_arg(*args, int));
    case 's':
        if (HasLength(directive, "l"))
            return PutByLibrary(sink, directive, va_arg(*args, const wchar_t*));
        return PutByLibrary(sink, directive, va_arg(*args, const char*));
    case 'p':
        return PutByLibrary(sink, directive, va_arg(*args, void*));
    case 'n':
        (void)va_arg(*args, void*);  // the count is not reported
        return;
    default:
        Put(sink, start, static_cast<size_t>(end - start));  // not a conversion: as written
    }
}

void PutConversion(Sink* sink, const Directive& directive, const char* start, const char* end,
                   va_list* args) {
    const bool plain = !directive.alternate && directive.precision <= kLargestPrecision;
    switch (directive.conversion) {
    case 'd': case 'i':
        if (!plain || !IsIntegerLength(directive)) break;
        {
            const intmax_t value = SignedArgument(directive, args);
            const uintmax_t magnitude =
                value < 0 ? static_cast<uintmax_t>(0) - static_cast<uintmax_t>(value)
                          : static_cast<uintmax_t>(value);
            return PutInteger(sink, directive, value < 0, magnitude);
        }
    case 'u':
        if (!plain || !IsIntegerLength(directive)) break;
        {
            Directive unsignedDirective = directive;
            unsignedDirective.plus = unsignedDirective.space = false;  // printf ignores them for %u
            return PutInteger(sink, unsignedDirective, false, UnsignedArgument(directive, args));
        }
    case 'f': case 'F':
        // "l" before f means nothing (C99); "L" is a long double.
        if (!plain || (directive.length[0] && !HasLength(directive, "l"))) break;
        return PutReal(sink, directive, va_arg(*args, double));
    case 'c':
        if (!plain || directive.length[0] || directive.zero) break;
        {
            const char c = static_cast<char>(static_cast<unsigned char>(va_arg(*args, int)));
            return PutPadded(sink, directive, &c, 1);
        }
    case 's':
        if (!plain || directive.length[0] || directive.zero) break;
        {
            va_list peek;
            va_copy(peek, *args);
            const char* text = va_arg(peek, const char*);
            va_end(peek);
            if (!text) break;  // the C library's own words for a null text
            (void)va_arg(*args, const char*);
            return PutText(sink, directive, text);
        }
    default:
        break;
    }
    PutOther(sink, directive, start, end, args);
}

// The format's own text up to its next directive or its end, copied into the stream's
// room as it is scanned, line ends as CR LF; returns where the copying stopped (early
// when the room runs short).
const char* CopyLiteralToRoom(Sink* sink, const char* p) {
    char* out = sink->room + sink->used;
    char* const last = sink->room + sink->roomSize - 1;  // a line end takes two bytes
    const char* const start = p;
    for (; out < last; ++p) {
        const char c = *p;
        if (c == '%' || c == '\0') break;
        if (c == '\n') *out++ = '\r';
        *out++ = c;
    }
    sink->used = static_cast<size_t>(out - sink->room);
    sink->total += static_cast<size_t>(p - start);
    return p;
}

// The decimal digits of magnitude.
size_t DigitCount(unsigned long long magnitude) {
    size_t count = 1;
    for (unsigned long long power = 10; magnitude >= power; power *= 10) {
        ++count;
        if (count == 20) break;  // 10^20 is past the type
    }
    return count;
}

// An integer with no flag, width or precision.
void PutDecimal(Sink* sink, long long value) {
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    char digits[24];
    char* out = digits;
    // Straight into the stream's room when it holds the widest: no copy.
    const bool inRoom = sink->room && sink->roomSize - sink->used >= sizeof digits;
    if (inRoom) out = sink->room + sink->used;
    char* const start = out;
    if (value < 0) *out++ = '-';
    char* const end = out + DigitCount(magnitude);
    for (char* p = end; p > out; magnitude /= 10) *--p = static_cast<char>('0' + magnitude % 10);
    const size_t count = static_cast<size_t>(end - start);
    if (!inRoom) return PutPlain(sink, digits, count);
    sink->used += count;
    sink->total += count;
}

// The bare "%d", "%ld" and "%s" that most lines use, without parsing a directive;
// returns where the format goes on, nullptr for any other conversion.
const char* PutCommonConversion(Sink* sink, const char* percent, va_list* args) {
    switch (percent[1]) {
    case 'd':
        PutDecimal(sink, va_arg(*args, int));
        return percent + 2;
    case 'l':
        if (percent[2] != 'd') return nullptr;
        PutDecimal(sink, va_arg(*args, long));
        return percent + 3;
    case 's': {
        const char* text = va_arg(*args, const char*);
        if (text) {
            Put(sink, text, std::strlen(text));
        } else {
            Directive directive;  // the C library's own words for a null text
            directive.conversion = 's';
            PutByLibrary(sink, directive, text);
        }
        return percent + 2;
    }
    default:
        return nullptr;
    }
}

void Format(Sink* sink, const char* format, va_list* args) {
    const char* p = format;
    for (;;) {
        if (sink->room) p = CopyLiteralToRoom(sink, p);
        // The line ends are found in the same pass as the directives.
        const char* percent = p;
        while (*percent && *percent != '%' && *percent != '\n') ++percent;
        if (percent != p) PutPlain(sink, p, static_cast<size_t>(percent - p));
        if (*percent == '\n') {
            PutLineEnd(sink);
            p = percent + 1;
            continue;
        }
        if (!*percent) return;
        if (const char* after = PutCommonConversion(sink, percent, args)) {
            p = after;
            continue;
        }
        if (percent[1] == '%') {
            PutPlain(sink, "%", 1);
            p = percent + 2;
            continue;
        }
        Directive directive;
        p = ParseDirective(percent + 1, &directive, args);
        PutConversion(sink, directive, percent, p, args);
    }
}

}  // namespace

size_t FormatToStreamV(FILE* stream, const char* format, va_list args) {
    Sink sink;
    sink.stream = stream;
    sink.room = PlatformTextRoom(stream, kLeastRoom, &sink.roomSize);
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
