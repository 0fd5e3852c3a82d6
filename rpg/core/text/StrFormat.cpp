// CStr: formatting, numbers, durations, path composition and the 16-bit escape.

#include "rpg/core/text/Str.h"

#include "rpg/core/text/LocalizedStrings.h"
#include "rpg/core/text/TextRoutines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kEscapeOpen[] = "UNICODE-HEX<";
// sizeof counts the terminator too, so 13 - 1 gives the 12 characters that are written and later
// skipped.
constexpr int  kEscapeOpenLength = sizeof(kEscapeOpen) - 1;
constexpr int  kShortFormat = 256;

// The printf format of a number placeholder: "%d", or "%" "0" <width> "d".
CStr NumberText(int value, int zeroPad, int width)
{
    // A width without zeroPad pads with spaces: value 5 becomes "05" for zeroPad 1 and width 2
    // ("%02d"), but "  5" for zeroPad 0 and width 3 ("%3d").
    CStr format("%");
    if (zeroPad == 1) format.AppendChar('0');
    if (width != 0) format.AppendFormat("%d", width);
    format.AppendChar('d');
    CStr text;
    text.Format(format.GetCString(), value);
    return text;
}

// Takes both letter cases. Other characters count as 0, so a damaged digit in an escape still
// yields a code: "4G" reads as 0x40.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

} // namespace

// ---- formatting and numbers -----------------------------------------------------------------

void CStr::FormatV(const char* format, va_list arguments)
{
    // Short results, the usual case, are formatted once into the stack and copied; longer ones
    // are measured first and formatted again into a buffer of their size.
    char    shortText[kShortFormat];
    // The first pass consumes a copy, because a va_list can't be read twice and the long case
    // below still needs the original arguments.
    va_list measure;
    va_copy(measure, arguments);
    const int length = std::vsnprintf(shortText, sizeof shortText, format, measure);
    va_end(measure);
    // A negative result is a formatting error; it leaves the string empty, just as an empty result
    // does.
    if (length <= 0) {
        Empty();
        return;
    }
    // The old text isn't needed, so nothing is copied. Adopt gives up the old buffer before the
    // long case formats again, which is one reason the arguments must not point into this string.
    if (IsShared() || IsWide() || GetCapacity() < length) Adopt(AllocBuffer(length, false));
    // vsnprintf returns the full length even when it cuts the text off: 255 characters and the
    // terminator fill the stack buffer, while 256 no longer fit and are formatted again.
    if (length < kShortFormat)
        std::memcpy(m_pchData, shortText, static_cast<size_t>(length) + 1);
    else
        std::vsnprintf(m_pchData, static_cast<size_t>(length) + 1, format, arguments);
}

void CStr::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CStr::AppendFormatV(const char* format, va_list arguments)
{
    if (IsWide()) { // formatted as 8-bit text, then zero-extended behind the 16-bit text
        CStr text;
        text.FormatV(format, arguments);
        Concat(text);
        return;
    }
    va_list measure;
    va_copy(measure, arguments);
    const int added = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // An error or an empty result leaves the text and its sharing as they were.
    if (added <= 0) return;
    const int length = GetLength();
    // Growing replaces the buffer; keep the old one while the arguments may still read it.
    char* keepAlive = nullptr;
    // This test has to come before the count is raised, since the extra reference itself makes the
    // buffer look shared. The Release at the end gives that reference back; without it the old
    // buffer would never be freed.
    if (IsShared() || GetCapacity() < length + added) {
        keepAlive = m_pchData;
        ++GetHeader()->m_nRefs;
    }
    MakeUnique(length + added);
    // The new text starts on the old terminator, and the size passed includes room for a new one.
    std::vsnprintf(m_pchData + length, static_cast<size_t>(added) + 1, format, arguments);
    if (keepAlive) Release(keepAlive);
}

void CStr::AppendFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    AppendFormatV(format, arguments);
    va_end(arguments);
}

void CStr::AppendNumber(int value, int zeroPad, int width)
{
    // Appends a placeholder and has it filled. The search starts at index 0, so the text before
    // must hold no "%%" or "%d" of its own.
    Concat("%d");
    ReplaceNumberPlaceholder(value, zeroPad, width);
}

void CStr::AppendFloat(float value, int zeroPad, int width, int precision)
{
    Concat("%f");
    ReplaceFloatPlaceholder(value, zeroPad, width, precision);
}

void CStr::SetInt(int value, int radix)
{
    if (radix < 2 || radix > 36) radix = 10;
    // As the C runtime converts: signed in radix 10, the 32-bit pattern in any other radix.
    char digits[34];
    // Digits come out lowest first, so they are written backward from the end. The 34 places hold
    // the longest case, 32 binary digits and the terminator.
    char* end = digits + sizeof digits;
    char* p = end;
    *--p = 0;
    const bool negative = radix == 10 && value < 0;
    // Unsigned subtraction also works for the lowest int: -2147483648 gives 2147483648, which an
    // int can't hold. In radix 16, -1 stays 0xFFFFFFFF and becomes "ffffffff".
    std::uint32_t rest = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    // The body runs once even for 0, which gives "0" and not an empty text.
    do {
        const std::uint32_t digit = rest % static_cast<std::uint32_t>(radix);
        *--p = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        rest /= static_cast<std::uint32_t>(radix);
    } while (rest);
    if (negative) *--p = '-';
    const int length = static_cast<int>(end - p) - 1;
    if (IsWide()) {
        AssignChars(p, length);
        return;
    }
    // 11 is the length of "-2147483648", so the buffer has room for any radix 10 value set later.
    MakeUnique(std::max({GetCapacity(), 11, length}));
    std::memcpy(m_pchData, p, static_cast<size_t>(length) + 1);
}

void CStr::SetHex(const void* bytes, int count)
{
    if (count <= 0) {
        Empty();
        return;
    }
    if (IsShared() || IsWide() || GetCapacity() < 2 * count) Adopt(AllocBuffer(2 * count, false));
    BytesToHex(m_pchData, bytes, static_cast<size_t>(count));
}

bool CStr::ReplaceNumberPlaceholder(int value, int zeroPad, int width)
{
    ReplaceFirst("%%", "%");
    const CStr text = NumberText(value, zeroPad, width);
    // The first hit ends the chain, so one call fills one placeholder. "%d" is looked for in the
    // whole text first and wins even over an earlier "%u".
    return ReplaceFirst("%d", text) || ReplaceFirst("%u", text) || ReplaceFirst("%i", text);
}

bool CStr::ReplaceTokenWithNumber(const char* token, int value, int zeroPad, int width)
{
    return ReplaceFirst(token, NumberText(value, zeroPad, width));
}

bool CStr::ReplaceFloatPlaceholder(float value, int zeroPad, int width, int precision)
{
    ReplaceFirst("%%", "%");
    CStr format("%");
    if (zeroPad == 1) format.AppendChar('0');
    if (width != 0) format.AppendFormat("%d", width);
    if (precision != 0) format.AppendFormat(".%d", precision);
    // With "%g" the precision counts significant digits, not decimals: 2 turns 3.14159 into "3.1".
    // A precision of 0 is left out, which means up to six digits: 0.5 gives "0.5", 1234567 gives
    // "1.23457e+06".
    format.AppendChar('g');
    CStr text;
    text.Format(format.GetCString(), static_cast<double>(value));
    return ReplaceFirst("%f", text) || ReplaceFirst("%g", text);
}

// The factors are 1/86400, 1/3600 and 1/60, and the casts cut off the fraction. For 3725 seconds:
// 0 days, 1 hour, 125 left, 2 minutes, 5 seconds, so the hour template is filled with 1, 02 and
// 05.
void CStr::FormatDuration(float seconds)
{
    // Each part is split off in single precision, as the times are kept.
    const int days = static_cast<int>(seconds * 1.1574074e-5f);
    const float afterDays = seconds - 86400.0f * static_cast<float>(days);
    const int hours = static_cast<int>(afterDays * 0.00027777778f);
    const float afterHours = afterDays - 3600.0f * static_cast<float>(hours);
    const int minutes = static_cast<int>(afterHours * 0.016666668f);
    const int secs = static_cast<int>(afterHours - 60.0f * static_cast<float>(minutes));

    // Fills the next "%s". Each replacement takes the first placeholder left, so the calls below
    // must follow their template from left to right.
    auto unit = [this](const CStr& text) {
        ReplaceFirst("%%", "%");
        ReplaceFirst("%s", text);
    };
    // The template follows the parts, so a whole hour or day is never shown as "0:00".
    if (days > 0) {
        Assign("%d%s %d%s%d%s");
        ReplaceNumberPlaceholder(days);
        unit(g_DaysSuffix);
        ReplaceNumberPlaceholder(hours);
        unit(g_HoursMinutesSeparator);
        ReplaceNumberPlaceholder(minutes, 1, 2);
        unit(g_MinutesSuffix);
    } else if (hours > 0) {
        Assign("%d%s%d%s%d%s");
        ReplaceNumberPlaceholder(hours);
        unit(g_HoursMinutesSeparator);
        ReplaceNumberPlaceholder(minutes, 1, 2);
        unit(g_MinutesSecondsSeparator);
        ReplaceNumberPlaceholder(secs, 1, 2);
        unit(g_SecondsSuffix);
    } else {
        Assign("%d%s%d");
        ReplaceNumberPlaceholder(minutes);
        unit(g_MinutesSecondsSeparator);
        ReplaceNumberPlaceholder(secs, 1, 2);
    }
}

// ---- paths ----------------------------------------------------------------------------------

void CStr::AppendPathComponent(const char* text, int length)
{
    // An empty string gets no separator, so a first component doesn't turn into a path from the
    // root. A "/" already at the end isn't doubled.
    const int current = GetLength();
    if (current > 0 && CodeAt(current - 1) != '/') AppendChar('/');
    AppendChars(text, length);
}

void CStr::AppendPathComponent(const char* text)
{
    AppendPathComponent(text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0);
}

void CStr::AppendPathComponent(const CStr& text)
{
    CStr keep(text);            // the component may be this string
    AppendPathComponent("", 0); // the separator
    // Appending the CStr itself, not its bytes, keeps the codes of a 16-bit component.
    Concat(keep);
}

void CStr::AssignConcat(const char* folder, const char* name)
{
    // Built aside and moved in last, so folder and name may point into this string's own text. The
    // other composing methods below do the same.
    CStr result(folder);
    result.AppendPathComponent(name);
    *this = static_cast<CStr&&>(result);
}

void CStr::AssignConcat3(const char* first, const char* second, const char* tail)
{
    CStr result(first);
    result.AppendPathComponent(second);
    // The tail is joined without a separator: "a", "b", ".txt" gives "a/b.txt".
    result.Concat(tail);
    *this = static_cast<CStr&&>(result);
}

void CStr::AssignFromThree(const char* folder, const char* name, const char* extension)
{
    CStr nameFolder, fileName;
    SplitPath(name, &nameFolder, &fileName);
    CStr result(folder);
    result.AppendPathComponent(nameFolder);
    // "data", "units/orc", ".txt" gives "data/units/-orc.txt". A name without a folder adds just
    // the separator, giving "data/-orc.txt". The extension must bring its own dot; null adds none.
    fileName.Insert(0, "-");
    result.AppendPathComponent(fileName);
    result.Append(extension);
    *this = static_cast<CStr&&>(result);
}

void CStr::AssignFromFour(const char* folder, const char* name, const char* third, const char* tail)
{
    CStr result;
    // The null extension leaves the "-name" part bare, so that it serves as a folder: with third
    // "idle" and tail ".txt" the result ends in "/-orc/idle.txt".
    result.AssignFromThree(folder, name, nullptr);
    result.AppendPathComponent(third);
    result.Append(tail);
    *this = static_cast<CStr&&>(result);
}

void CStr::SplitPath(const char* path, CStr* folderOut, CStr* nameOut)
{
    const char* name = GetFileNamePart(path ? path : "");
    CStr folder, file(name);
    // The separator before the name is dropped: in "a/b" the name starts at 2, so the folder has
    // length 1. For "/b" the folder stays empty, and a null path gives two empty outputs.
    if (path && name > path + 1) folder.AssignChars(path, static_cast<int>(name - path - 1));
    if (folderOut) *folderOut = static_cast<CStr&&>(folder);
    if (nameOut) *nameOut = static_cast<CStr&&>(file);
}

void CStr::SplitPath(CStr* folderOut, CStr* nameOut) const
{
    CStr keep(*this); // an output may be this string
    SplitPath(keep.GetCString(), folderOut, nameOut);
}

// ---- the 16-bit escape ----------------------------------------------------------------------

CStr CStr::ToEscapedNarrow() const
{
    // 8-bit text needs no escape; the copy shares its buffer.
    if (!IsWide()) return *this;
    const int length = GetLength();
    bool above255 = false;
    for (int i = 0; i < length && !above255; ++i) above255 = WideData()[i] > 255;
    if (!above255) {
        CStr narrow(*this);
        narrow.Narrow();
        return narrow;
    }
    CStr escaped;
    // 12 characters of opening, four digits for each 16-bit unit and the closing ">". Code 0x0141
    // becomes the bytes 41 01 and is written as "4101".
    char* out = escaped.GetBufferDiscard(kEscapeOpenLength + 4 * length + 1);
    std::memcpy(out, kEscapeOpen, kEscapeOpenLength);
    out += kEscapeOpenLength;
    for (int i = 0; i < length; ++i, out += 4) { // each character low byte first
        const char16_t c = WideData()[i];
        const unsigned char bytes[2] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8)};
        BytesToHex(out, bytes, 2);
    }
    *out++ = '>';
    escaped.ReleaseBuffer(kEscapeOpenLength + 4 * length + 1);
    return escaped;
}

void CStr::DecodeUnicodeHex()
{
    if (IsWide()) return;
    // Each pass replaces one escape with fewer characters than it had, so the loop ends even
    // though the search restarts at 0.
    for (;;) {
        const int open = Find(kEscapeOpen, 0);
        if (open < 0) return;
        const int digitsStart = open + kEscapeOpenLength;
        const int close = FindChar('>', digitsStart, true);
        if (close < 0) return; // an escape without its end stays as it is
        // Digits beyond the last full group of four are dropped with the escape; fewer than four
        // leave nothing in its place.
        const int characters = (close - digitsStart) / 4;
        CStr decoded;
        // 0x100 is the lowest code that forces 16-bit storage, without which the writes through
        // WideData below would overrun an 8-bit buffer.
        decoded.AppendRepeated(0x100, characters); // 16-bit storage of the right size
        for (int i = 0; i < characters; ++i) {
            int digit[4];
            for (int k = 0; k < 4; ++k) digit[k] = HexValue(static_cast<char>(CodeAt(digitsStart + 4 * i + k)));
            // Undoes the low-byte-first order: "4101" gives low 0x41 and high 0x01, hence 0x0141.
            const int low = digit[0] * 16 + digit[1], high = digit[2] * 16 + digit[3];
            decoded.WideData()[i] = static_cast<char16_t>(high << 8 | low);
        }
        ReplaceRange(open, close - open + 1, decoded);
    }
}
