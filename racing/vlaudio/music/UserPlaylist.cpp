/*
 * Turns the lines of an ".m3u" file into paths and titles that `vlPlaylist` can play. `LoadM3u`
 * carries a title from its info line to the next path, and `AddFile` stores both under the same
 * index, the path in `m_entries` and the title in `m_titles`. `GetEntryName` and `GetTitle` read
 * from these two lists, so they must grow and be cleared together.
 */
#include "racing/vlaudio/music/UserPlaylist.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char kExtended[] = "#EXTM3U";
constexpr const char kInfo[] = "#EXTINF:";
constexpr int        kLineSize = 256;

std::wstring Widen(const std::string& text)
{
    std::wstring wide;
    // One byte becomes one character of the same value, so a two-byte UTF-8 sequence gives two
    // characters. Without the unsigned cast, bytes above 127 could be sign-extended.
    for (const char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

// Whether a path from a playlist stays inside the user's music folder.
bool StaysInside(const std::string& path)
{
    if (path.empty() || path[0] == '\\' || path[0] == '/' || (path.size() > 1 && path[1] == ':'))
        return false;
    std::size_t start = 0;
    // Only a whole part counts: "a..b" passes, "a\..\b" does not. After a trailing separator
    // `start` equals the size, and one last empty part is looked at.
    while (start <= path.size()) {
        const std::size_t end = path.find_first_of("\\/", start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}
}  // namespace

void vlUserPlaylist::Clear()
{
    vlPlaylist::Clear();
    m_titles.clear();
}

void vlUserPlaylist::AddFile(const char* path, const char* title)
{
    // `Add` drops an entry silently when the list is full; without this test the title would still
    // be pushed and the two lists would no longer match.
    if (Count() >= kMaxEntries)
        return;
    Add(path);
    std::string text;
    if (title) {
        text = title;
    } else {
        const char* slash = std::max(std::strrchr(path, '\\'), std::strrchr(path, '/'));
        text = slash ? slash + 1 : path;
        const std::size_t mp3 = text.find(".mp3");
        if (mp3 != std::string::npos)
            text.resize(mp3);
    }
    if (text.size() > static_cast<std::size_t>(kTitleSize))
        text.resize(kTitleSize);
    m_titles.push_back(Widen(text));
}

bool vlUserPlaylist::LoadM3u(const char* path)
{
    StreamHolder stream{Stream::Open(path, true)};
    if (!stream)
        return false;
    datAsciiTokenizer tokens("m3u", stream.get());
    char line[kLineSize + 1];
    bool first = true;
    bool extended = false;
    bool hasTitle = false;
    std::string title;
    int length;
    bool cut = false;
    while ((length = tokens.GetLine(line, kLineSize, '\n', &cut)) >= 0) {
        if (cut) {
            // Read on, its rest would make tracks of its own.
            coreErrorf("vlUserPlaylist::LoadM3u - a line of '%s' is longer than %d characters, skipped", path, kLineSize);
            // The skipped line may be the path a held title belongs to, so the title is dropped
            // with it rather than given to the next path.
            first = false;
            hasTitle = false;
            continue;
        }
        if (length == 0)
            continue;
        if (first) {
            first = false;
            if (std::strcmp(line, kExtended) == 0) {
                extended = true;
                continue;
            }
        }
        if (extended && std::strncmp(line, kInfo, sizeof kInfo - 1) == 0) {
            if (!hasTitle) {
                const char* comma = std::strchr(line, ',');
                title = comma ? comma + 1 : line + sizeof kInfo - 1;
                hasTitle = true;
            }
            continue;
        }
        std::string entry = line;
        // Values below 33 are blanks and control characters, among them the "\r" of a CR LF line
        // end.
        while (!entry.empty() && static_cast<unsigned char>(entry.back()) < 33)
            entry.pop_back();
        if (entry.size() < 2)
            continue;
        // Checked as it is kept: cut to the entry size with the folder in front.
        const std::size_t room = kEntrySize - std::strlen(kFolder) - 1;
        // The room is 128 - 14 - 1 = 113 characters. The cut must come before `StaysInside`, as it
        // can itself shorten a last part such as "..name" to "..".
        if (entry.size() > room)
            entry.resize(room);
        if (!StaysInside(entry)) {
            coreErrorf("vlUserPlaylist::LoadM3u - '%s' in '%s' leaves %s, skipped", entry.c_str(), path, kFolder);
            hasTitle = false;
            continue;
        }
        AddFile((std::string(kFolder) + "\\" + entry).c_str(), hasTitle ? title.c_str() : nullptr);
        hasTitle = false;
    }
    return true;
}

bool vlUserPlaylist::GetEntryName(int index, char* buffer, int size) const
{
    if (index < 0 || index >= Count() || size <= 0)
        return false;
    std::snprintf(buffer, static_cast<std::size_t>(size), "Direct:%s", GetEntry(index).c_str());
    return true;
}

bool vlUserPlaylist::GetTitle(wchar_t* buffer, int size) const
{
    // `PlayEntry` sets `m_current`, so this is the title of the entry tried last; an empty list
    // fails the test.
    if (m_current < 0 || m_current >= static_cast<int>(m_titles.size()) || size <= 0)
        return false;
    const std::wstring& title = m_titles[static_cast<std::size_t>(m_current)];
    const std::size_t n = std::min(title.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(title.c_str(), n, buffer);
    buffer[n] = L'\0';
    return true;
}
