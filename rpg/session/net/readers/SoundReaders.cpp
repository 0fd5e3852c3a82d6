/*
 * Receives the sounds a server wants heard and plays them through the client's map or the
 * voice-over list. Each Read takes its block's fields first, rejects a short block and then acts.
 * Keyed sounds add state: Read puts an instance into the reader's table under its sound and key,
 * and it stays there until it is removed or StopAllKeyedSounds empties the table. The readers are
 * single objects of the process, so the table is not tied to one session's lifetime.
 */
#include "rpg/session/net/readers/SoundReaders.h"

#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/devices/SoundBuffer.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>

namespace {

CClientPlaySimpleSoundBlockReader g_SimpleSound;
CClientPlaySoundBlockReader       g_KeyedSound;
CClientPlayVOBlockReader          g_VoiceOver;

constexpr std::uint32_t kReadOnClients = CFunctionBlockReader::kClientCallKind;

CLayer* CurrentMap()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetCurrentActiveLayer() : nullptr;
}

}  // namespace

// ---- simple sounds ---------------------------------------------------------------------------

CClientPlaySimpleSoundBlockReader::CClientPlaySimpleSoundBlockReader()
    : CBlockReader("CClientPlaySimpleSoundBlockReader", kReadOnClients)
{
}

CClientPlaySimpleSoundBlockReader& CClientPlaySimpleSoundBlockReader::Get() { return g_SimpleSound; }

bool CClientPlaySimpleSoundBlockReader::Send(CMessageBlock& block, std::uint32_t sound, const CLayer* map,
                                             const SFloatPoint* position)
{
    if (!block.BeginBlock(*this, GetDeliveryMode())) return false;
    block.WriteListIndex(sound, GetSoundList());
    if (map)
        map->WritePosition(block, position);
    else
        block.WriteU32(0xFFFFFFFFu);
    return true;
}

void CClientPlaySimpleSoundBlockReader::Read(CMessageBlock& block)
{
    const std::uint32_t sound = block.ReadListIndex(GetSoundList());
    SFloatPoint         position{};
    // The position is decoded with the session's current map, while the active map plays the
    // sound. Without an active map the block is still consumed and nothing is heard.
    const bool          present = CLayer::ReadPositionOnMap(block, CurrentMap(), position);
    if (block.WasShortRead()) block.RejectMessage();
    if (CLayer* active = CLayer::GetActiveMap()) active->PlaySoundAt(sound, present ? &position : nullptr, 0, false, 255);
}

// ---- keyed sounds ----------------------------------------------------------------------------

CClientPlaySoundBlockReader::CClientPlaySoundBlockReader()
    : CBlockReader("CClientPlaySoundBlockReader", kReadOnClients)
{
}

CClientPlaySoundBlockReader::~CClientPlaySoundBlockReader() { StopAllKeyedSounds(); }

CClientPlaySoundBlockReader& CClientPlaySoundBlockReader::Get() { return g_KeyedSound; }

void CClientPlaySoundBlockReader::Read(CMessageBlock& block)
{
    const std::uint32_t sound = block.ReadListIndex(GetSoundList());
    CLayer* map = CurrentMap();
    SFloatPoint position{};
    const bool placed = CLayer::ReadPositionOnMap(block, map, position);
    // The low bit is the loop flag and the rest the mode: 5 is mode 2 with the loop flag, 4 is
    // mode 2 without it.
    std::uint8_t modeAndLoop = 0;
    std::uint8_t key = kNoKey;
    block.ReadU8(modeAndLoop);
    block.ReadU8(key);
    if (block.WasShortRead()) block.RejectMessage();
    // The instance has to be in the table before PlaySoundAt, which is handed the key and not the
    // instance.
    if (key != kNoKey) AddKeyedSound(sound, key, true);
    // The map plays, loops or stops the keyed instance as its own sounds do.
    if (map) map->PlaySoundAt(sound, placed ? &position : nullptr, modeAndLoop >> 1, (modeAndLoop & 1) != 0, key);
}

// Linear search. The pointer leads into m_Entries and goes stale once an entry is added or erased.
CClientPlaySoundBlockReader::SEntry* CClientPlaySoundBlockReader::FindEntry(std::uint32_t sound)
{
    for (SEntry& entry : m_Entries)
        if (entry.m_nSound == sound) return &entry;
    return nullptr;
}

const CClientPlaySoundBlockReader::SEntry* CClientPlaySoundBlockReader::FindEntry(std::uint32_t sound) const
{
    return const_cast<CClientPlaySoundBlockReader*>(this)->FindEntry(sound);
}

// Null means either that the key is unknown or that its entry has no instance.
CSoundBuffer* CClientPlaySoundBlockReader::FindKeyedSound(std::uint32_t sound, std::uint8_t key) const
{
    if (const SEntry* entry = FindEntry(sound))
        for (const SKeyed& keyed : entry->m_Keys)
            if (keyed.m_nKey == key) return keyed.m_pInstance.get();
    return nullptr;
}

CSoundBuffer* CClientPlaySoundBlockReader::AddKeyedSound(std::uint32_t sound, std::uint8_t key, bool create)
{
    SEntry* entry = FindEntry(sound);
    if (!entry) entry = &m_Entries.emplace_back(SEntry{sound, {}});
    auto found = std::find_if(entry->m_Keys.begin(), entry->m_Keys.end(), [key](const SKeyed& k) { return k.m_nKey == key; });
    if (found == entry->m_Keys.end()) found = entry->m_Keys.insert(entry->m_Keys.end(), SKeyed{key, nullptr});
    // An instance already there is kept, so repeated plays of a key share it. If creation yields
    // null the key stays in the table, and a later call with create tries again.
    if (create && !found->m_pInstance) found->m_pInstance.reset(GetSoundList().CreateInstance(sound));
    return found->m_pInstance.get();
}

// Stops the sound before its instance is unloaded and destroyed. A null instance returns first, so
// the list is told of a release just for instances that existed.
void CClientPlaySoundBlockReader::Free(std::uint32_t sound, std::unique_ptr<CSoundBuffer>& instance)
{
    if (!instance) return;
    instance->Stop();
    GetSoundList().ReleaseInstance(sound);
    instance->Unload();
    instance.reset();
}

void CClientPlaySoundBlockReader::RemoveKeyedSound(std::uint32_t sound, std::uint8_t key)
{
    SEntry* entry = FindEntry(sound);
    if (!entry) return;
    for (auto keyed = entry->m_Keys.begin(); keyed != entry->m_Keys.end(); ++keyed) {
        if (keyed->m_nKey != key) continue;
        Free(sound, keyed->m_pInstance);
        // erase invalidates the iterator, hence the break; a key occurs once per sound at most,
        // because AddKeyedSound looks for it before inserting.
        entry->m_Keys.erase(keyed);
        break;
    }
    // The last key takes its sound's entry with it. The subtraction turns the pointer into the
    // index that erase needs.
    if (entry->m_Keys.empty()) m_Entries.erase(m_Entries.begin() + (entry - m_Entries.data()));
}

void CClientPlaySoundBlockReader::StopAllKeyedSounds()
{
    for (SEntry& entry : m_Entries)
        for (SKeyed& keyed : entry.m_Keys) Free(entry.m_nSound, keyed.m_pInstance);
    m_Entries.clear();
}

std::uint32_t CClientPlaySoundBlockReader::GetKeyedSoundCount() const
{
    std::uint32_t count = 0;
    for (const SEntry& entry : m_Entries) count += static_cast<std::uint32_t>(entry.m_Keys.size());
    return count;
}

// ---- voice-overs -----------------------------------------------------------------------------

CClientPlayVOBlockReader::CClientPlayVOBlockReader() : CBlockReader("CClientPlayVOBlockReader", kReadOnClients) {}

CClientPlayVOBlockReader& CClientPlayVOBlockReader::Get() { return g_VoiceOver; }

void CClientPlayVOBlockReader::Read(CMessageBlock& block)
{
    const std::uint32_t voiceOver = block.ReadListIndex(GetVoiceoverList());
    if (block.WasShortRead()) block.RejectMessage();
    // Read for each voice-over, after its list index has been consumed, so a change takes effect
    // with the next one. A missing setting counts as 1, on.
    if (IniGetInt(ConfigFileName, ConfigSection, "Play Voiceovers", 1) != 0) GetVoiceoverList().PlayItem(voiceOver);
}
