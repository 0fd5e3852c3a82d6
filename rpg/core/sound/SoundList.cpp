/*
 * Builds a sorted list of sound entries from a folder and plays, loads and lends out their sounds.
 * Scan does the groundwork: a sink collects file names, each entry then gets a sound object that
 * has yet to read its file, and sorting and the name tree follow. Names are turned into indices,
 * and playing or borrowing by index passes through Use, which checks the range and notes the use.
 * The entries own their sounds, so a rescan, an unload or the list's end makes pointers from
 * GetSound invalid.
 */
#include "rpg/core/sound/SoundList.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/shell/GameServices.h"
#include "rpg/core/sound/devices/SoundBuffer.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/text/TextRoutines.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The folder with "/" appended, unless it is empty or already ends with a separator.
CStr WithTrailingSeparator(const CStr& folder)
{
    // Works on a copy with room for one more character; appending an empty text adds just the
    // separator.
    CStr text(folder);
    const int length = text.GetLength();
    char* buffer = text.GetBuffer(length + 1);
    AppendPathText(buffer, "");
    text.ReleaseBuffer();
    return text;
}

// The name with ".wav" turned into ".ogg" and the other way round; empty for other extensions.
std::string OtherFormatName(const char* name)
{
    // The extension pointer aims at the dot inside the name, so the difference of the two pointers
    // is the length of the stem: "Effects/Door.wav" keeps 12 characters and becomes
    // "Effects/Door.ogg".
    const char* extension = GetExtensionPointer(name);
    const char* other = CompareItemNames(extension, ".wav") == 0   ? ".ogg"
                        : CompareItemNames(extension, ".ogg") == 0 ? ".wav"
                                                                   : nullptr;
    if (!other) return {};
    std::string swapped(name, static_cast<std::size_t>(extension - name));
    return swapped + other;
}

void DestroySound(CSoundBuffer* sound)
{
    if (!sound) return;
    sound->Unload();
    delete sound;
}

} // namespace

// What a folder scan delivers its names to: each new name becomes an entry.
class CSoundList::CScanSink : public CFileListSink {
public:
    explicit CScanSink(CSoundList& list) : m_list(list) {}

    int  GetCount() const override { return static_cast<int>(m_list.m_Entries.GetCount()); }
    bool Contains(const char* name) const override { return m_list.Contains(name); }
    // Leaves the entry half done: its name still carries the folder and it has no sound yet. Scan
    // completes both once the whole folder has been read.
    void Add(const char* name, const CFileListInfo&) override
    {
        SEntry* entry = new SEntry;
        entry->m_name = name;
        entry->m_Usage.Clear();
        m_list.m_Entries.Append(entry);
    }

private:
    CSoundList& m_list;
};

CSoundList::~CSoundList() { DeleteEntries(); }

void CSoundList::DeleteEntries()
{
    // The array holds plain pointers, so sound and entry are destroyed one by one before the array
    // is emptied.
    for (SEntry* entry : m_Entries) {
        DestroySound(entry->m_pSound);
        delete entry;
    }
    m_Entries.Clear();
}

// ---- scanning ---------------------------------------------------------------------------------

int CSoundList::Scan(const char* indexName, const char* folder, const char* extension, const char* secondExtension)
{
    m_folder = folder;
    GetResourceListIndex().Add(indexName, nullptr, this, 0, false);
    m_folderWithSeparator = WithTrailingSeparator(m_folder);
    // The old entries go before the folder is read, so the list ends up with only the files found
    // now.
    DeleteEntries();

    CFileSearchSpec spec;
    spec.SetFolderAndExtension(m_folderWithSeparator.GetCString(), extension);
    if (secondExtension) spec.AddExtension(secondExtension);
    CScanSink sink(*this);
    ScanFolderForFiles(sink, spec, 0);

    // The prefix must be gone before the sound is made, because MakeDeferredSound joins the folder
    // and the name again: "Sounds/Effects/Door.wav" is cut to "Effects/Door.wav" and then rebuilt
    // as a path. Unshortened names would get the folder twice.
    for (SEntry* entry : m_Entries) {
        entry->m_name.RemovePrefixNoCase(m_folderWithSeparator);
        entry->m_pSound = MakeDeferredSound(*entry);
    }
    if (m_Entries.GetCount() > 1) {
        // Only the pointers move; the entries stay where they are. Names that compare equal keep
        // the order in which they were found.
        std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const SEntry* a, const SEntry* b) {
            return CompareItemNames(a->m_name.GetCString(), b->m_name.GetCString()) < 0;
        });
    }
    // Set only after the sort, since the binary search in FindIndexByName depends on the order.
    // The tree is built last for the same reason: it has to see the final indices.
    SetSorted(true);
    // An existing tree is refilled, not replaced, so a pointer obtained from GetNameTree survives
    // a rescan.
    if (m_pNameTree)
        m_pNameTree->Rebuild(*this);
    else
        m_pNameTree = std::make_unique<CNameTree>(*this);
    return static_cast<int>(m_Entries.GetCount());
}

CSoundBuffer* CSoundList::MakeDeferredSound(const SEntry& entry) const
{
    CStr path(m_folder);
    path.AppendPathComponent(entry.m_name);
    // The device makes the object, so the sound system must exist before a scan that finds files.
    CSoundBuffer* sound = GetSoundSystem()->CreateBuffer();
    sound->Load(path.GetCString(), false, true, 0);
    return sound;
}

bool CSoundList::Contains(const char* name) const
{
    // A plain walk, so it also works during a scan, when the entries are not sorted yet. It
    // compares whole names only and tries neither the other extension nor the bare file name.
    for (const SEntry* entry : m_Entries)
        if (CompareItemNames(entry->m_name.GetCString(), name) == 0) return true;
    return false;
}

void CSoundList::GetPath(std::uint32_t index, CStr& path) const
{
    if (index >= m_Entries.GetCount()) {
        path.Empty();
        return;
    }
    path = m_folderWithSeparator;
    path.Append(m_Entries[index]->m_name);
}

// ---- look-up ----------------------------------------------------------------------------------

std::uint32_t CSoundList::FindIndexByName(const char* name, std::uint32_t hint) const
{
    if (!name) return kNoIndex;
    std::uint32_t index = BinarySearch(name, hint);
    if (index != kNoIndex) return index;
    const std::string other = OtherFormatName(name);
    // The base class's look-up is named explicitly. Calling this override instead would swap
    // ".ogg" back to ".wav" and never end for a name that is in neither form.
    if (!other.empty()) index = CTypedVirtualArray::FindIndexByName(other.c_str(), hint);
    // The last attempt goes back to the name as it was given, not the swapped one.
    return index != kNoIndex ? index : FindByFileName(name);
}

// ---- use --------------------------------------------------------------------------------------

CSoundBuffer* CSoundList::Use(std::uint32_t index)
{
    if (index >= m_Entries.GetCount()) return nullptr;
    SEntry& entry = *m_Entries[index];
    entry.m_Usage.Touch();
    // The index is passed on at each use because it is not known when the sound is made: Scan
    // sorts the entries afterwards, and UnloadItem puts in a fresh object.
    if (entry.m_pSound) entry.m_pSound->SetListIndex(static_cast<int>(index));
    return entry.m_pSound;
}

CSoundBuffer* CSoundList::GetSound(std::uint32_t index) { return Use(index); }

bool CSoundList::PlayByName(const char* name)
{
    if (m_Entries.GetCount() == 0) return false;
    // kNoIndex serves twice: as a hint it means there is none, and as the answer for an unknown
    // name it lies past the count, so PlayByIndex returns false.
    return PlayByIndex(FindIndexByName(name, kNoIndex));
}

bool CSoundList::PlayByIndex(std::uint32_t index)
{
    CSoundBuffer* sound = Use(index);
    if (!sound) return false;
    sound->Play(CSoundBuffer::kPlayOverlap);
    return true;
}

void CSoundList::PlayItem(std::uint32_t index) { PlayByIndex(index); }

CSoundBuffer* CSoundList::CreateInstance(std::uint32_t index)
{
    CSoundBuffer* sound = Use(index);
    if (!sound) return nullptr;
    // The instance must not refer to the entry's object, which a rescan or an unload destroys
    // while the caller still holds the instance: it duplicates loaded data, or holds none.
    sound->EnsureLoaded();
    CSoundBuffer* instance = GetSoundSystem()->CreateBuffer();
    // A failed copy may have taken over part of the state, so it is emptied; the caller still gets
    // an object, just without data.
    if (!instance->CopyFrom(*sound)) instance->Unload();
    // Counted after a failed copy too, so each non-null result is matched by one ReleaseInstance.
    ++m_Entries[index]->m_nInstances;
    return instance;
}

void CSoundList::ReleaseInstance(std::uint32_t index)
{
    // Changes the count alone; the instance itself is not touched.
    if (index < m_Entries.GetCount()) --m_Entries[index]->m_nInstances;
}

int CSoundList::GetInstanceCount(std::uint32_t index) const
{
    return index < m_Entries.GetCount() ? m_Entries[index]->m_nInstances : 0;
}

// ---- loading ----------------------------------------------------------------------------------

void CSoundList::PreloadAndFlagItem(std::uint32_t index)
{
    CSoundBuffer* sound = Use(index);
    if (!sound) return;
    sound->Preload(false);
    // Use has returned a sound, so the index is known to be in range here.
    m_Entries[index]->m_bPreloaded = 1;
}

void CSoundList::PreloadItem(std::uint32_t index)
{
    if (index < m_Entries.GetCount() && m_Entries[index]->m_pSound) m_Entries[index]->m_pSound->Preload(false);
}

bool CSoundList::IsItemPreloaded(std::uint32_t index) const
{
    return index < m_Entries.GetCount() && m_Entries[index]->m_bPreloaded;
}

void CSoundList::UnloadItem(std::uint32_t index)
{
    // A sound that has not been read yet is left as it is, which also covers indices past the end.
    if (!IsItemLoaded(index)) return;
    SEntry& entry = *m_Entries[index];
    entry.m_Usage.NoteUnloaded();
    // Anyone still holding this entry's pointer from GetSound loses it here; instances are objects
    // of their own and stay.
    DestroySound(entry.m_pSound);
    entry.m_pSound = MakeDeferredSound(entry);
}

bool CSoundList::IsItemLoaded(std::uint32_t index) const
{
    return index < m_Entries.GetCount() && m_Entries[index]->m_pSound && m_Entries[index]->m_pSound->IsLoaded();
}

int CSoundList::GetItemDataSize(std::uint32_t index) const
{
    return index < m_Entries.GetCount() && m_Entries[index]->m_pSound ? m_Entries[index]->m_pSound->GetDataSize() : 0;
}

// ---- virtual array ----------------------------------------------------------------------------

const char* CSoundList::GetItemName(std::uint32_t index) const
{
    return index < m_Entries.GetCount() ? m_Entries[index]->m_name.GetCString() : nullptr;
}

void CSoundList::GetListName(CStr& name) const { name = "Sound List"; }

CNameTree* CSoundList::GetNameTree()
{
    // Before the first scan this gives a tree over an empty list, which Scan later rebuilds.
    if (!m_pNameTree) m_pNameTree = std::make_unique<CNameTree>(*this);
    return m_pNameTree.get();
}

CResourceUsageInfo& CSoundList::GetUsageInfo(std::uint32_t index) { return m_Entries[index]->m_Usage; }

// ---- the process's lists ----------------------------------------------------------------------

CSoundList& GetSoundList()
{
    static CSoundList list;
    return list;
}

CSoundList& GetVoiceoverList()
{
    static CSoundList list;
    return list;
}

int ScanGameSounds() { return GetSoundList().Scan("Sounds", "Sounds", ".wav", ".ogg"); }

int ScanVoiceovers() { return GetVoiceoverList().Scan("Voiceovers", "Levels", ".wav", ".ogg"); }

namespace {

// The game object's data loading scans the game's sounds through this.
const bool g_soundListService = [] {
    // The constant exists for its initializer, which installs the service during static
    // initialization without anyone calling it.
    GetGameServices().setUpSoundList = [](const char* folder, const char* const* extensions) {
        const char* first = extensions ? extensions[0] : nullptr;
        // The second extension is read only when the first is not null, so a list that ends at
        // once is not read past its end; {".wav", nullptr} scans for one extension.
        GetSoundList().Scan("Sounds", folder, first, first ? extensions[1] : nullptr);
    };
    return true;
}();

} // namespace
