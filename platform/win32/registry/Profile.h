#pragma once
// Private-profile (INI) files: the Win32 calls that read and write them, and the parsed form
// of one file behind those calls.
//
// The calls keep the Windows semantics that callers rely on: section and key names compare
// case-insensitively (ASCII folding) after trimming blanks; a missing file, section or key
// gives the default; values lose their surrounding blanks and one pair of matching quotes;
// a null section or key enumerates names into a list of strings ended by an empty one; a
// null value deletes the key and a null key the whole section. Results never overrun the
// caller's buffer: truncation follows the Windows rules (see each call).
//
// A file name without a folder part lives in the Windows folder (`GetWindowsDirectoryA`);
// any other name is a path relative to the current folder. A write keeps every line it does
// not change (comments, blank lines, unknown lines) and ends lines with CR LF; a file whose
// read-only attribute is set is not written (ERROR_ACCESS_DENIED).
//
// Every call reads the file anew (there is no cache), so another writer's changes are seen
// at once. The calls may be used from any thread, but two threads writing one file race as
// they would on Windows without its cache lock.

#include "platform/win32/Win32Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Copies the value of `key` in `section` into `out` (at most `size` - 1 characters and a
// terminator) and answers the characters copied; `size` - 1 when the value was cut.
// A missing value gives `defaultValue` less its trailing blanks (null: empty).
// With `section` null: every section name; with `key` null: every key name of the section
// (the default when it has none). Each name is terminated and the list ends with a second
// terminator; a list that does not fit is cut, ends with two terminators and answers
// `size` - 2.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* out, DWORD size, const char* fileName);

// The value read as an integer: blanks, an optional sign, then decimal digits or a "0x",
// "0o" or "0b" prefix with its digits, up to the first other character. A missing or empty
// value gives `defaultValue`. Negative values come back in two's complement.
UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                           const char* fileName);

// Sets `key` in `section` to `value`, creating the file, the section (at the end of the file)
// or the key (after the section's last line) as needed. A null `value` deletes the key, a
// null `key` deletes every section of that name. All three null: nothing to flush, FALSE.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName);

// Every line of the section with a key ("key=value", blanks around "=" removed, quotes kept)
// or without one (the bare text), comments and blank lines left out, in the list form of
// `GetPrivateProfileStringA` (same truncation rule). Duplicate keys are all listed.
DWORD GetPrivateProfileSectionA(const char* section, char* out, DWORD size, const char* fileName);

// Replaces the section's lines by `lines`: strings of "key=value" ended by an empty one.
// Duplicate keys are kept, in order. A null `lines` deletes the section.
BOOL WritePrivateProfileSectionA(const char* section, const char* lines, const char* fileName);

// The Windows folder: the one given to `SetWindowsFolder`, else $PLATFORM_WINDOWS_DIR, else
// $XDG_CONFIG_HOME/win32-windows (~/.config/win32-windows), created when missing. Answers the
// length copied, or the size needed (terminator included) when `size` is too small.
UINT GetWindowsDirectoryA(char* out, UINT size);
// Tests: use `folder` as the Windows folder (null or empty goes back to the default).
void SetWindowsFolder(const char* folder);

// The Linux path of the file that the calls above read and write for `fileName`.
std::string PrivateProfilePath(const char* fileName);

// The parsed text of one INI file. Lines are kept as read, so a rewrite changes only the lines
// that an edit touched. Any byte sequence parses: a line is a section header ("[name]", the
// closing bracket optional), a comment (";" first), an entry (text with "="), blank, or other
// text (kept, but not a key). Entries before the first header belong to no section.
class ProfileDocument {
public:
    ProfileDocument() = default;
    explicit ProfileDocument(std::string_view text);

    // The file's text: every line followed by CR LF.
    std::string Text() const;

    // Distinct section names, in file order (the first spelling of each).
    std::vector<std::string> SectionNames() const;
    // Key names of the first section of that name, in order; empty names left out.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The section's key lines as "key=value" and its other text lines, in order.
    std::vector<std::string> SectionLines(std::string_view section) const;
    // The raw value (blanks trimmed, quotes kept) of the first matching key.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);
    void ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

    // True once an edit has changed the text.
    bool IsChanged() const { return m_changed; }

private:
    enum class Kind : std::uint8_t { Other, Blank, Comment, Section, Entry };
    struct Line {
        std::string text;   // as read or written, without its line end
        Kind        kind = Kind::Blank;
        std::string name;   // section name or key, trimmed
        std::string value;  // entry value, trimmed
    };
    struct Range {
        size_t header;  // index of the "[name]" line
        size_t end;     // one past the section's last line
    };

    static Line ParseLine(std::string text);
    std::optional<Range> FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(const Range& range, std::string_view key) const;
    size_t EndOfContent(const Range& range) const;  // one past the last non-blank line
    Range AppendSection(std::string_view section);

    std::vector<Line> m_lines;
    bool              m_changed = false;
};
