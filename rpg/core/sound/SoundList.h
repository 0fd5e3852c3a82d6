#pragma once
// CSoundList
//
// The sound files found under one folder, each with one sound object of the device that is
// created deferred: scanning stores only the file's path, and the file is read when the sound is
// first played (or preloaded). Game code plays sounds by name or by index, borrows independent
// instances of a sound, and preloads or unloads a sound's data. Entries are named by their path
// below the folder ("Effects/Door.wav") and kept in case-insensitive name order.
//
// Look-up by name: the exact name; then, for a ".wav" name, the same name ending in ".ogg" (and
// the other way round), so data may name either form of a sound; then any entry whose file-name
// part matches ("Door.wav" finds "Effects/Door.wav").
//
// Two lists live for the whole process: the game's sounds (GetSoundList, scanned from
// "Sounds" by ScanGameSounds) and the voice-overs (GetVoiceoverList, scanned from "Levels" by
// ScanVoiceovers). Each is registered in the resource-list index under its index name.
//
// Contract: main thread only. Indices at or past the count are answered with null, false or
// nothing. The list owns its sound objects; instances from CreateInstance belong to the caller,
// who gives them back with ReleaseInstance and then destroys them (Unload, then delete). A
// rescan discards every sound object.

#include "rpg/core/arrays/NameTree.h"
#include "rpg/core/arrays/TypedVirtualArray.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <memory>

class CSoundBuffer;

class CSoundList : public CTypedVirtualArray {
public:
    struct SEntry {
        CStr               m_name;
        CSoundBuffer*      m_pSound = nullptr;  // owned
        CResourceUsageInfo m_Usage{};
        std::int32_t       m_nInstances = 0;    // handed out by CreateInstance and not given back
        std::uint8_t       m_bPreloaded = 0;    // the file was read into memory ahead of use
    };

    CSoundList() = default;
    ~CSoundList() override;

    // Registers the list in the resource-list index as `indexName`, then replaces the entries
    // with the files of `folder` (and its subfolders) ending in `extension` or
    // `secondExtension` (may be null). Answers the number of entries.
    int Scan(const char* indexName, const char* folder, const char* extension, const char* secondExtension);

    // The folder with its trailing "/" and the entry's name; empty past the end.
    void          GetPath(std::uint32_t index, CStr& path) const;
    // The entry's sound object, noting a use; null past the end.
    CSoundBuffer* GetSound(std::uint32_t index);
    // Start the sound (another instance when it plays already). False when there is no such
    // entry; true otherwise, also when the device does not let the sound play now.
    bool          PlayByName(const char* name);
    bool          PlayByIndex(std::uint32_t index);
    // A new sound object duplicating the entry's sound, owned by the caller; null past the end.
    CSoundBuffer* CreateInstance(std::uint32_t index);
    void          ReleaseInstance(std::uint32_t index);
    bool          Contains(const char* name) const;

    // Start the sound with overlap allowed; nothing past the end.
    void PlayItem(std::uint32_t index);
    // Reads the entry's file into memory for its first play and flags it as preloaded; the
    // first only notes a use.
    void PreloadAndFlagItem(std::uint32_t index);
    void PreloadItem(std::uint32_t index);
    // Bytes of the entry's loaded data; 0 when not loaded or past the end.
    int  GetItemDataSize(std::uint32_t index) const;
    bool IsItemPreloaded(std::uint32_t index) const;
    int  GetInstanceCount(std::uint32_t index) const;

    // ---- virtual array ----
    const char*   GetItemName(std::uint32_t index) const override;
    std::uint32_t GetCount() const override { return m_Entries.GetCount(); }
    std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const override;
    void          GetListName(CStr& name) const override;  // "Sound List"
    bool          IsItemLoaded(std::uint32_t index) const override;
    CNameTree*    GetNameTree() override;

    // ---- resource-list layer ----
    CResourceUsageInfo& GetUsageInfo(std::uint32_t index) override;  // index below the count
    // A loaded sound is dropped and replaced by a deferred one of the same file.
    void                UnloadItem(std::uint32_t index) override;
    bool                IsLoadedOnDemand() const override { return true; }

private:
    class CScanSink;

    // Notes a use of the entry and tells its sound its index; null past the end.
    CSoundBuffer* Use(std::uint32_t index);
    // A new sound object that will read the entry's file on first use.
    CSoundBuffer* MakeDeferredSound(const SEntry& entry) const;
    void          DeleteEntries();

    CStr                       m_folderWithSeparator;
    CPooledArray<SEntry*>      m_Entries;
    std::unique_ptr<CNameTree> m_pNameTree;
    CStr                       m_folder;
};

// The game's sounds, found under "Sounds".
CSoundList& GetSoundList();
// The voice-overs, found under "Levels".
CSoundList& GetVoiceoverList();
// Scan the two lists for their ".wav" and ".ogg" files, registered as "Sounds" and "Voiceovers".
int ScanGameSounds();
int ScanVoiceovers();
