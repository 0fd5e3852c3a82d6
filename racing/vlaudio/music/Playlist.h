#pragma once
// vlPlaylist: a list of stream track names, played one at a time on a caller's sound control.
// Music, race speech, the crowd ambience and sound areas all pick their streams from one.
//
// Playlist files live in "tune/audio/playlist". A playlist N is looked up in its folder's index
// file "everything.plist" (the tokens after the word "<last part of N>.play"), or, with the
// option "tuneplaylists" or without an index file, in the single file "N.play". Either holds
//   num_songs: <n>
// then n track lines: leading blanks skipped, the track is the text up to the first blank,
// control character or "#", cut at 128 characters; empty lines do not count. A malformed count
// stops the game through the tokenizer's fatal report.
//
// A name with ":" is bound as it stands; a plain name N plays as "Stream:N" and, like a
// "Stream:" name, only when the stream file "N.mp3" exists. Each play attempt uses one of
// `playsLeft` (100000 at first). Shuffling draws from the sound effects' random stream.
// The playlist does not own the controls it plays on. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class sndBank;
class sndControl;

class vlPlaylist {
public:
    static constexpr int kEntrySize = 128;   // an entry's characters, its zero excluded
    static constexpr int kMaxEntries = 65535;

    vlPlaylist() = default;
    virtual ~vlPlaylist() = default;
    vlPlaylist(const vlPlaylist&) = delete;
    vlPlaylist& operator=(const vlPlaylist&) = delete;

    virtual void Clear();
    // Appends the tracks of the playlist `name`; true when it was found (also when empty).
    virtual bool Load(const char* name);
    // False when the index is outside the entries.
    virtual bool GetEntryName(int index, char* buffer, int size) const;
    virtual int  Count() const { return static_cast<int>(m_entries.size()); }
    virtual bool GetTitle(wchar_t* buffer, int size) const;

    // Binds the control to entry `index` and, unless `keepStopped`, starts it; false when the
    // entry is outside the list or its stream file is missing.
    bool PlayEntry(sndControl* control, int index, bool keepStopped);
    // Plays the next entry by the shuffle rules (two attempts); returns the index tried last.
    int  PlayNext(sndControl* control, bool keepStopped);
    // Registers each entry as a stream of the bank.
    void RegisterStreams(sndBank* bank, bool loop) const;
    // Appends each entry of `other` not held yet (names compared without regard to case).
    void Merge(const vlPlaylist& other);
    void Add(const char* entry);

    const std::string& GetEntry(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    int                GetCurrent() const { return m_current; }

    int playsLeft = 100000;

protected:
    std::vector<std::string> m_entries;
    int                      m_current = 0;
    std::uint32_t            m_playedMask = 0;
};

// Whether the stream file "<name>.mp3" exists where the sound library plays streams from.
bool vlStreamFileExists(const char* name);
