/*
 * Fills a list with track names from playlist files and plays them one at a time on a control the
 * caller passes in. `Load` finds the right text and hands it to `ReadTracks`, which appends
 * through `Add`. `PlayNext` chooses an index, and `PlayEntry` turns it into a bindable name,
 * checks the stream file and starts the control. The two share `m_current` and `m_playedMask`: the
 * first reads them to choose, the second updates them, even when the file turns out to be missing.
 */
#include "racing/vlaudio/music/Playlist.h"

#include "racing/vlaudio/AudioRandom.h"
#include "racing/vleffects/Random.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/snd_control/DriverRecords.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char kFolder[] = "tune\\audio\\playlist";
constexpr const char kStream[] = "Stream:";

// The cast keeps characters above 127 from comparing as negative, and so as blanks, where char is
// signed.
bool IsTrackEnd(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '#'; }

// Reads `count` track lines into the playlist. Lines are read whole up to kLineSize characters
// (the rest of a longer line is dropped) and their track cut at kEntrySize.
void ReadTracks(datAsciiTokenizer& tokens, int count, vlPlaylist& playlist)
{
    constexpr int kLineSize = 4096;
    static char line[kLineSize + 1];
    bool        cut = false;
    // Only a line that gives a track lowers the count. With fewer tracks than announced, the end
    // of the data stops the loop and what was read stays in the list.
    while (count > 0) {
        if (tokens.GetLine(line, kLineSize, '\n', &cut) < 0)
            return;
        const char* start = line;
        while (*start && static_cast<unsigned char>(*start) <= ' ')
            ++start;
        const char* end = start;
        while (*end && !IsTrackEnd(*end))
            ++end;
        if (end == start)
            continue;
        playlist.Add(std::string(start, end).c_str());
        --count;
    }
}

// Positions the tokenizer after "<leaf>.play" in the folder's index file; false without it.
bool FindInIndex(datAsciiTokenizer& tokens, const char* leaf)
{
    char word[vlPlaylist::kEntrySize + 1];
    char wanted[vlPlaylist::kEntrySize + 8];
    std::snprintf(wanted, sizeof wanted, "%s.play", leaf);
    while (tokens.GetToken(word, sizeof word) > 0)
        if (::strcasecmp(word, wanted) == 0)
            return true;
    return false;
}
}  // namespace

void vlPlaylist::Clear()
{
    m_entries.clear();
    m_current = 0;
    m_playedMask = 0;
}

void vlPlaylist::Add(const char* entry)
{
    if (Count() < kMaxEntries)
        m_entries.emplace_back(entry, std::min<std::size_t>(std::strlen(entry), kEntrySize));
}

bool vlPlaylist::Load(const char* name)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    if (!assets || !name)
        return false;
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.rfind('/');
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    // "city/race" gives the leaf "race" and the folder "tune\audio\playlist\city", so a subfolder
    // is searched for an index file of its own.
    std::string folder = kFolder;
    if (slash != std::string::npos)
        folder.append("\\").append(path, 0, slash);

    if (!argIsSet("tuneplaylists")) {
        if (StreamHolder index{assets->Open(folder.c_str(), "everything", "plist")}) {
            datAsciiTokenizer tokens("playlist", index.get());
            // An index file that lacks the playlist ends the search here; the single file below is
            // not tried then.
            if (!FindInIndex(tokens, leaf.c_str()))
                return false;
            tokens.MatchToken("num_songs:");
            ReadTracks(tokens, tokens.GetInt(), *this);
            return true;
        }
    }
    StreamHolder file{assets->Open(folder.c_str(), leaf.c_str(), "play")};
    if (!file)
        return false;
    datAsciiTokenizer tokens("playlist", file.get());
    tokens.MatchToken("num_songs:");
    ReadTracks(tokens, tokens.GetInt(), *this);
    return true;
}

bool vlPlaylist::GetEntryName(int index, char* buffer, int size) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()) || size <= 0)
        return false;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", m_entries[static_cast<std::size_t>(index)].c_str());
    return true;
}

bool vlPlaylist::GetTitle(wchar_t*, int) const { return false; }

bool vlPlaylist::PlayEntry(sndControl* control, int index, bool keepStopped)
{
    if (!control || index < 0 || index >= Count())
        return false;
    m_current = index;
    // A set bit marks an entry still to come in this round, so the flip clears the bit `PlayNext`
    // just drew. As it happens before the file check, a missing track uses up its turn too.
    if (Count() < 32)
        m_playedMask ^= 1u << index;
    control->Stop();
    char name[1024];
    if (!GetEntryName(index, name, sizeof name))
        return false;
    std::string bound = name;
    // "foo" is checked as "foo.mp3" and bound as "Stream:foo"; "Stream:foo" has its prefix skipped
    // for the check. A name with another prefix, such as the "Direct:" of a user playlist, is
    // bound without a file check.
    if (std::strchr(name, ':') == nullptr) {
        if (!vlStreamFileExists(name))
            return false;
        bound = std::string(kStream) + name;
    } else if (std::strncmp(name, kStream, sizeof kStream - 1) == 0 && !vlStreamFileExists(name + sizeof kStream - 1)) {
        return false;
    }
    control->AttachByName(bound.c_str());
    if (!keepStopped)
        control->Play();
    return true;
}

int vlPlaylist::PlayNext(sndControl* control, bool keepStopped)
{
    const int count = Count();
    int index = m_current;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (playsLeft <= 0)
            return index;
        --playsLeft;
        if (count < 2) {
            index = 0;
        } else if (count == 2) {
            // After a failed try `m_current` is already the missing entry, so the second attempt
            // takes the other one: from 0 it tries 1, then 0.
            index = m_current == 0 ? 1 : 0;
        } else if (count < 32) {
            // With three entries an empty mask becomes 7, drawing index 1 leaves 5, and the round
            // ends at 0. The refill admits the last track again, so it can also open the next
            // round. From 32 entries on the mask is not used and only a direct repeat is avoided.
            const std::uint32_t all = (1u << count) - 1u;
            if ((m_playedMask & all) == 0)
                m_playedMask = all;
            do
                index = vlAudioRandom().Next() % count;
            while ((m_playedMask & (1u << index)) == 0);
        } else {
            do
                index = vlAudioRandom().Next() % count;
            while (index == m_current);
        }
        if (PlayEntry(control, index, keepStopped))
            break;
    }
    return index;
}

void vlPlaylist::RegisterStreams(sndBank* bank, bool loop) const
{
    if (!bank)
        return;
    char name[1024];
    for (int i = 0; i < Count(); ++i)
        if (GetEntryName(i, name, sizeof name) && *name)
            bank->RegisterStream(name, loop);
}

void vlPlaylist::Merge(const vlPlaylist& other)
{
    for (const std::string& entry : other.m_entries) {
        const bool held = std::any_of(m_entries.begin(), m_entries.end(), [&](const std::string& mine) {
            return ::strncasecmp(mine.c_str(), entry.c_str(), kEntrySize) == 0;
        });
        // Entries just added are searched as well, so duplicates within `other` collapse into one.
        if (!held)
            Add(entry.c_str());
    }
}

bool vlStreamFileExists(const char* name)
{
    const std::string file = std::string(name) + ".mp3";
    std::int32_t offset = 0;
    std::int32_t size = 0;
    if (sndStream::GetStreamFileExtent(file.c_str(), offset, size))
        return true;
    const sndSystem* system = sndSystem::GetInstance();
    if (!system || system->StreamFolder().empty())
        return false;
    StreamHolder stream{Stream::Open((system->StreamFolder() + file).c_str(), true)};
    return stream != nullptr;
}
