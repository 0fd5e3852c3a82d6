#include "platform/win32/registry/Profile.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/files/writing/ReplacingFile.h"
#include "platform/win32/system/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// Values lose one pair of matching quotes when they are read as strings.
std::string_view StripQuotes(std::string_view s)
{
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

std::string PrivateProfilePath(const char* fileName)
{
    const std::string_view name(fileName);
    if (name.find_first_of("\\/") != std::string_view::npos) return ResolveWindowsPath(fileName);
    char folder[4096];
    const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return ResolveWindowsPath(fileName);
    return ResolveWindowsPath((std::string(folder, length) + "/" + fileName).c_str());
}

namespace {

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char chunk[8192];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

// Loads the document of a file name; a missing file is an empty document.
ProfileDocument LoadProfile(const std::string& path)
{
    const std::optional<std::string> text = ReadWholeFile(path);
    return text ? ProfileDocument(*text) : ProfileDocument();
}

bool IsReadOnlyFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

BOOL SaveProfile(const std::string& path, const ProfileDocument& document)
{
    if (IsReadOnlyFile(path)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A new file renamed over the old: a write that fails part-way leaves the old settings whole,
    // and a link at the name is replaced, never written through.
    const std::string text = document.Text();
    ReplacingFile file(path);
    if (!file.IsOpen()) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
        return FALSE;
    }
    if (!file.Write(text.data(), text.size()) || !file.Commit()) {
        SetLastError(errno == ENOSPC || errno == EFBIG || errno == EDQUOT ? ERROR_DISK_FULL : Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

// Copies one string, cut to fit; answers the characters copied.
DWORD CopyString(std::string_view s, char* out, DWORD size)
{
    if (!out || size == 0) return 0;
    const size_t n = std::min<size_t>(s.size(), size - 1);
    std::memmove(out, s.data(), n);  // the default may be the caller's own buffer
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

// Copies a list of strings, each terminated, with a final terminator. A list that does not fit
// is cut inside the string that overflows and ends with two terminators; the answer is then
// size - 2, otherwise the characters copied without the final terminator.
DWORD CopyList(const std::vector<std::string>& items, char* out, DWORD size)
{
    if (!out || size == 0) return 0;
    if (size == 1) {
        out[0] = '\0';
        return 0;
    }
    size_t pos = 0;
    for (const std::string& item : items) {
        if (pos + item.size() + 1 > size - 1) {
            const size_t room = pos < size - 2 ? size - 2 - pos : 0;
            std::memcpy(out + pos, item.data(), std::min(item.size(), room));
            out[size - 2] = '\0';
            out[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(out + pos, item.data(), item.size());
        pos += item.size();
        out[pos++] = '\0';
    }
    out[pos] = '\0';
    if (pos == 0) out[1] = '\0';  // an empty list still reads as a double terminator
    return static_cast<DWORD>(pos);
}

// The value of an integer text as RtlCharToInteger reads it with base 0.
UINT ParseProfileInt(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    unsigned base = 10;
    if (i + 1 < s.size() && s[i] == '0') {
        switch (FoldAscii(s[i + 1])) {
        case 'x': base = 16; i += 2; break;
        case 'o': base = 8;  i += 2; break;
        case 'b': base = 2;  i += 2; break;
        default: break;
        }
    }
    UINT value = 0;
    for (; i < s.size(); ++i) {
        const char c = FoldAscii(s[i]);
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else break;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ProfileDocument

ProfileDocument::ProfileDocument(std::string_view text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        m_lines.push_back(ParseLine(std::string(text.substr(start, end - start))));
        if (end < text.size() && text[end] == '\r') ++end;
        if (end < text.size() && text[end] == '\n') ++end;
        start = end;
    }
}

ProfileDocument::Line ProfileDocument::ParseLine(std::string text)
{
    Line line;
    const std::string_view body = Trim(text);
    if (body.empty()) {
        line.kind = Kind::Blank;
    } else if (body.front() == ';') {
        line.kind = Kind::Comment;
    } else if (body.front() == '[') {
        line.kind = Kind::Section;
        std::string_view name = body.substr(1);
        name = name.substr(0, name.find(']'));
        line.name = Trim(name);
    } else if (const size_t equals = body.find('='); equals != std::string_view::npos) {
        line.kind  = Kind::Entry;
        line.name  = Trim(body.substr(0, equals));
        line.value = Trim(body.substr(equals + 1));
    } else {
        line.kind = Kind::Other;
        line.name = body;
    }
    line.text = std::move(text);
    return line;
}

std::string ProfileDocument::Text() const
{
    std::string text;
    for (const Line& line : m_lines) {
        text += line.text;
        text += "\r\n";
    }
    return text;
}

std::optional<ProfileDocument::Range> ProfileDocument::FindSection(std::string_view section) const
{
    section = Trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Kind::Section || !EqualsNoCase(m_lines[i].name, section)) continue;
        size_t end = i + 1;
        while (end < m_lines.size() && m_lines[end].kind != Kind::Section) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> ProfileDocument::FindKey(const Range& range, std::string_view key) const
{
    key = Trim(key);
    for (size_t i = range.header + 1; i < range.end; ++i)
        if (m_lines[i].kind == Kind::Entry && EqualsNoCase(m_lines[i].name, key)) return i;
    return std::nullopt;
}

size_t ProfileDocument::EndOfContent(const Range& range) const
{
    size_t end = range.end;
    while (end > range.header + 1 && m_lines[end - 1].kind == Kind::Blank) --end;
    return end;
}

ProfileDocument::Range ProfileDocument::AppendSection(std::string_view section)
{
    // A blank line sets a new section apart from the text before it.
    if (!m_lines.empty() && m_lines.back().kind != Kind::Blank) m_lines.push_back(ParseLine(""));
    std::string header(1, '[');
    header.append(Trim(section)).push_back(']');
    m_lines.push_back(ParseLine(header));
    m_changed = true;
    return Range{m_lines.size() - 1, m_lines.size()};
}

std::vector<std::string> ProfileDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Section) continue;
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return EqualsNoCase(n, line.name); });
        if (!known) names.push_back(line.name);
    }
    return names;
}

std::vector<std::string> ProfileDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    if (const std::optional<Range> range = FindSection(section)) {
        for (size_t i = range->header + 1; i < range->end; ++i)
            if (m_lines[i].kind == Kind::Entry && !m_lines[i].name.empty()) names.push_back(m_lines[i].name);
    }
    return names;
}

std::vector<std::string> ProfileDocument::SectionLines(std::string_view section) const
{
    std::vector<std::string> lines;
    if (const std::optional<Range> range = FindSection(section)) {
        for (size_t i = range->header + 1; i < range->end; ++i) {
            const Line& line = m_lines[i];
            if (line.kind == Kind::Entry) lines.push_back(line.name + "=" + line.value);
            else if (line.kind == Kind::Other) lines.push_back(line.name);
        }
    }
    return lines;
}

std::optional<std::string> ProfileDocument::Value(std::string_view section, std::string_view key) const
{
    const std::optional<Range> range = FindSection(section);
    if (!range) return std::nullopt;
    const std::optional<size_t> at = FindKey(*range, key);
    if (!at) return std::nullopt;
    return m_lines[*at].value;
}

void ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::optional<Range> range = FindSection(section);
    if (!range) range = AppendSection(section);
    if (const std::optional<size_t> at = FindKey(*range, key)) {
        Line& line = m_lines[*at];
        if (line.value == Trim(value)) return;
        line = ParseLine(line.name + "=" + std::string(value));
    } else {
        const size_t end = EndOfContent(*range);
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(end),
                       ParseLine(std::string(Trim(key)) + "=" + std::string(value)));
    }
    m_changed = true;
}

void ProfileDocument::DeleteKey(std::string_view section, std::string_view key)
{
    const std::optional<Range> range = FindSection(section);
    if (!range) return;
    if (const std::optional<size_t> at = FindKey(*range, key)) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*at));
        m_changed = true;
    }
}

void ProfileDocument::DeleteSection(std::string_view section)
{
    while (const std::optional<Range> range = FindSection(section)) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
        m_changed = true;
    }
}

void ProfileDocument::ReplaceSection(std::string_view section, const std::vector<std::string>& lines)
{
    std::optional<Range> range = FindSection(section);
    if (!range) range = AppendSection(section);
    // The blank lines that end the section stay, to keep it apart from the next one.
    const auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(range->header + 1);
    const auto last  = m_lines.begin() + static_cast<std::ptrdiff_t>(EndOfContent(*range));
    const auto at    = m_lines.erase(first, last);
    std::vector<Line> parsed;
    parsed.reserve(lines.size());
    for (const std::string& text : lines) parsed.push_back(ParseLine(text));
    m_lines.insert(at, std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    m_changed = true;
}

// ---------------------------------------------------------------------------------------------
// The Win32 calls

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* out, DWORD size, const char* fileName)
{
    if (!out || size == 0) return 0;
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        out[0] = '\0';
        return 0;
    }
    const std::string_view fallback = [&] {
        std::string_view d = defaultValue ? defaultValue : "";
        while (!d.empty() && IsBlank(d.back())) d.remove_suffix(1);
        return d;
    }();

    const ProfileDocument document = LoadProfile(PrivateProfilePath(fileName));

    if (!section) return CopyList(document.SectionNames(), out, size);
    if (!key) {
        const std::vector<std::string> keys = document.KeyNames(section);
        return keys.empty() ? CopyString(fallback, out, size) : CopyList(keys, out, size);
    }
    const std::optional<std::string> value = document.Value(section, key);
    if (!value || Trim(key).empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return CopyString(fallback, out, size);
    }
    return CopyString(StripQuotes(*value), out, size);
}

UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName)
{
    char text[64];
    if (GetPrivateProfileStringA(section, key, "", text, sizeof text, fileName) == 0)
        return static_cast<UINT>(defaultValue);
    return ParseProfileInt(text);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName)
{
    if (!section || !fileName) {
        // All null asks to flush a cache, which this engine does not keep.
        if (section || key || value || fileName) SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = PrivateProfilePath(fileName);
    ProfileDocument document = LoadProfile(path);
    if (!key) document.DeleteSection(section);
    else if (!value) document.DeleteKey(section, key);
    else document.SetValue(section, key, value);
    if (!document.IsChanged()) return TRUE;
    return SaveProfile(path, document);
}

DWORD GetPrivateProfileSectionA(const char* section, char* out, DWORD size, const char* fileName)
{
    if (!out || size == 0) return 0;
    if (!section || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return CopyList({}, out, size);
    }
    return CopyList(LoadProfile(PrivateProfilePath(fileName)).SectionLines(section), out, size);
}

BOOL WritePrivateProfileSectionA(const char* section, const char* lines, const char* fileName)
{
    if (!section || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = PrivateProfilePath(fileName);
    ProfileDocument document = LoadProfile(path);
    if (!lines) {
        document.DeleteSection(section);
    } else {
        std::vector<std::string> parsed;
        for (const char* p = lines; *p; p += std::strlen(p) + 1) parsed.emplace_back(p);
        document.ReplaceSection(section, parsed);
    }
    if (!document.IsChanged()) return TRUE;
    return SaveProfile(path, document);
}

namespace {

std::string& WindowsFolderOverride()
{
    static std::string folder;
    return folder;
}

}  // namespace

void SetWindowsFolder(const char* folder) { WindowsFolderOverride() = folder ? folder : ""; }

UINT GetWindowsDirectoryA(char* out, UINT size)
{
    std::string folder = WindowsFolderOverride();
    if (folder.empty()) {
        if (const char* set = std::getenv("PLATFORM_WINDOWS_DIR"); set && *set) {
            folder = set;
        } else {
            folder = UserConfigFolder("win32-windows");
            std::error_code ignored;
            if (!folder.empty())
                std::filesystem::create_directories(folder, ignored);
        }
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!out || size <= folder.size()) return static_cast<UINT>(folder.size() + 1);
    std::memcpy(out, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}
