/*
 * Formats text by the rules of the Windows wsprintf family into a buffer whose size is not passed,
 * so the caller must provide kOutputBytes bytes. wvsprintfA walks the format once, parses flags,
 * width, precision and size into a FieldSpec, and hands each value to PutPadded or PutNumber.
 * These write through CBoundedOutput, which drops what does not fit, so overlong output is cut off
 * rather than reported.
 */
#include "platform/win32/system/output/WindowsFormat.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kOutputBytes = 1024;

// Appends characters while room is left for the terminating zero; the rest is dropped.
class CBoundedOutput {
public:
    explicit CBoundedOutput(char* output) : m_pOutput(output) {}

    void Put(char c) {
        // m_count stops at 1023, which leaves index 1023 free for the zero that Finish writes.
        if (m_count < kOutputBytes - 1)
            m_pOutput[m_count++] = c;
    }
    void Put(const char* text, int length) {
        for (int i = 0; i < length; ++i)
            Put(text[i]);
    }
    void Repeat(char c, int count) {
        for (int i = 0; i < count; ++i)
            Put(c);
    }
    int Finish() {
        m_pOutput[m_count] = '\0';
        return m_count;
    }

private:
    char* m_pOutput;
    int   m_count = 0;
};

struct FieldSpec {
    bool leftAlign = false;
    bool zeroPad   = false;
    bool prefix    = false;  // '#'
    int  width     = 0;
    int  precision = -1;     // -1: none given
};

// Widths beyond the output are clamped so that no count overflows.
int ReadNumber(const char*& p) {
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        // Further digits are consumed but ignored once the value reaches 1024. "99999" therefore
        // yields 9999, and the largest possible result is 10239.
        if (value < kOutputBytes)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

void PutPadded(CBoundedOutput& out, const FieldSpec& spec, const char* text, int length) {
    const int pad = spec.width > length ? spec.width - length : 0;
    if (!spec.leftAlign)
        out.Repeat(' ', pad);
    out.Put(text, length);
    if (spec.leftAlign)
        out.Repeat(' ', pad);
}

// Takes the magnitude apart from the sign, so signed, unsigned and pointer values share one path.
void PutNumber(CBoundedOutput& out, const FieldSpec& spec, std::uint64_t magnitude, bool negative, unsigned base,
               bool upper) {
    // The longest case is a 64-bit value in base 10, which needs 20 digits. They are stored lowest
    // first.
    char        digits[24];
    int         count  = 0;
    const char* letter = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Runs at least once, so that zero produces the digit 0.
    do {
        digits[count++] = letter[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);

    char       head[2];
    int        headLength = 0;
    // A zero value gets no 0x prefix, even when '#' is given.
    const bool hasValue   = !(count == 1 && digits[0] == '0');
    if (negative)
        head[headLength++] = '-';
    else if (spec.prefix && base == 16 && hasValue) {
        head[headLength++] = '0';
        head[headLength++] = upper ? 'X' : 'x';
    }
    // A precision is the minimum number of digits: "%8.4d" with 42 gives two zeros, then four
    // spaces of padding in front, "    0042".
    const int zeros = spec.precision > count ? spec.precision - count : 0;
    int       body  = headLength + zeros + count;
    // Zero padding fills the width between the sign or prefix and the digits.
    int widthZeros = 0;
    // Left alignment or an explicit precision switches zero padding off. For "%08d" with -42 the
    // body is 3 characters, so 5 zeros follow the sign: "-0000042".
    if (spec.zeroPad && !spec.leftAlign && spec.precision < 0 && spec.width > body)
        widthZeros = spec.width - body;
    body += widthZeros;
    const int pad = spec.width > body ? spec.width - body : 0;

    if (!spec.leftAlign)
        out.Repeat(' ', pad);
    out.Put(head, headLength);
    out.Repeat('0', zeros + widthZeros);
    while (count > 0)
        out.Put(digits[--count]);
    if (spec.leftAlign)
        out.Repeat(' ', pad);
}

} // namespace

int wvsprintfA(char* output, const char* format, std::va_list arguments) {
    CBoundedOutput out(output);
    std::va_list   args;
    // Works on a copy, so the caller's argument list is not advanced.
    va_copy(args, arguments);
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        ++p;
        FieldSpec spec;
        for (;; ++p) {
            if (*p == '-')
                spec.leftAlign = true;
            else if (*p == '0')
                spec.zeroPad = true;
            else if (*p == '#')
                spec.prefix = true;
            else
                break;
        }
        spec.width = ReadNumber(p);
        if (*p == '.') {
            ++p;
            spec.precision = ReadNumber(p);
        }
        enum class Size { Int, Short, Long64 } size = Size::Int;
        if (*p == 'h') {
            size = Size::Short;
            ++p;
        } else if (*p == 'l') {
            ++p;  // LONG is 32 bits, the size of int
        } else if (std::strncmp(p, "I64", 3) == 0) {
            size = Size::Long64;
            p += 3;
        }
        // The format ended inside a specification. Leaving the loop here matters, because its
        // increment would step past the terminating zero.
        if (*p == '\0')
            break;

        switch (*p) {
        case '%': out.Put('%'); break;
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            PutPadded(out, spec, &c, 1);
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            if (text == nullptr)
                text = "(null)";
            int length = 0;
            // A precision caps the length: "%.3s" with "abcdef" prints "abc".
            while (text[length] != '\0' && (spec.precision < 0 || length < spec.precision))
                ++length;
            PutPadded(out, spec, text, length);
            break;
        }
        case 'd':
        case 'i': {
            std::int64_t value;
            if (size == Size::Long64)
                value = va_arg(args, std::int64_t);
            else if (size == Size::Short)
                value = static_cast<std::int16_t>(va_arg(args, int));
            else
                value = va_arg(args, int);
            const bool          negative  = value < 0;
            // Negated as an unsigned number, because the most negative 64-bit value has no
            // positive signed counterpart; this way it yields 9223372036854775808.
            const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value)
                                                     : static_cast<std::uint64_t>(value);
            PutNumber(out, spec, magnitude, negative, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            std::uint64_t value;
            if (size == Size::Long64)
                value = va_arg(args, std::uint64_t);
            else if (size == Size::Short)
                value = static_cast<std::uint16_t>(va_arg(args, unsigned));
            else
                value = va_arg(args, unsigned);
            PutNumber(out, spec, value, false, *p == 'u' ? 10 : 16, *p == 'X');
            break;
        }
        case 'p': {
            FieldSpec pointer = spec;
            // Two hexadecimal digits per byte, so a pointer is printed at full length with leading
            // zeros; the prefix flag is ignored.
            pointer.precision = static_cast<int>(2 * sizeof(void*));
            pointer.prefix    = false;
            PutNumber(out, pointer, reinterpret_cast<std::uintptr_t>(va_arg(args, void*)), false, 16, true);
            break;
        }
        default: out.Put(*p); break;  // not a type of this formatter: copied, no argument taken
        }
    }
    va_end(args);
    return out.Finish();
}
