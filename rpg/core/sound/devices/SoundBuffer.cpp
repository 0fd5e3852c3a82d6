/*
 * Implements the device-independent half of a sound effect: deferred loading, duplicates for
 * overlapping play, and the decision whether a start is allowed. A sound waits on a file name or a
 * prototype until EnsureLoaded resolves it, which starting it or setting its pan or frequency
 * brings about. Starts pass through AdmitPlay, which works against the sound system's active list,
 * voice limit and tick. The sound system is used without a null check, so it must exist before a
 * sound is reset, stopped or unloaded.
 */
#include "rpg/core/sound/devices/SoundBuffer.h"

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/MemoryDevicePath.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/text/Str.h"

#include <cstring>

namespace {

char* CopyName(const char* name)
{
    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}

} // namespace

// Only the name is freed here: DropData would reach the pure virtual IsPlaying through Stop, so
// the data must be dropped before the derived part is gone.
CSoundBuffer::~CSoundBuffer() { DropPendingName(); }

bool CSoundBuffer::Reset()
{
    // Holding data, duplicates or a place in the active list would leak them or cut the list.
    DropData();
    m_nFrequency = m_nInitialFrequency = kDefaultFrequency;
    // kStereo and kSixteenBit survive, and so do the pending name and prototype, which Load still
    // needs after its Reset.
    m_nFlags &= ~(kLoop | kPaused | kLoaded | kExempt);
    m_nVolume = 0;
    m_nGroup = 0;
    m_nLastUseTick = 0;
    m_nPan = 0;
    return true;
}

bool CSoundBuffer::CopyFrom(CSoundBuffer& other)
{
    // Copying from itself would unload the very data to be shared.
    if (&other == this) return false;
    if (other.IsPending()) {
        m_pPendingPrototype = &other;
        return false;
    }
    Unload();
    Reset();
    m_nGroup = other.m_nGroup;
    // kLoaded comes along, but m_nDataSize stays 0 here, so unloading a duplicate takes nothing
    // off the device's statistics.
    m_nFlags = other.m_nFlags & ~(kPaused | kLoop);
    m_nFrequency = other.m_nFrequency;
    m_nInitialFrequency = other.m_nInitialFrequency;
    m_nPan = other.m_nPan;
    m_nListIndex = other.m_nListIndex;
    m_nVolume = other.m_nVolume;
    return true;
}

bool CSoundBuffer::SetFrequency(DWORD)
{
    EnsureLoaded();
    return false;
}

bool CSoundBuffer::SetPan(LONG pan)
{
    // Loading comes first because Load sets the pan back to 0 and would wipe one stored earlier.
    EnsureLoaded();
    if (pan == m_nPan) return false;
    m_nPan = pan;
    return true;
}

bool CSoundBuffer::Stop()
{
    const bool playing = IsPlaying();
    GetSoundSystem()->RemoveActive(this);
    return playing;
}

bool CSoundBuffer::Unload()
{
    DropData();
    DropPendingName();
    m_pPendingPrototype = nullptr;
    return true;
}

void CSoundBuffer::DropData()
{
    Stop();
    // A size of 0 means nothing was counted, so dropping twice subtracts once.
    if (m_nDataSize != 0) GetSoundSystem()->RemoveLoaded(m_nDataSize);
    m_nDataSize = 0;
    m_nFlags &= ~kLoaded;
    DeleteDuplicates();
}

void CSoundBuffer::DeleteDuplicates()
{
    CSoundBuffer* duplicate = m_pNextDuplicate;
    m_pNextDuplicate = nullptr;
    if (!duplicate) return;
    // Unloading the duplicate deletes its own successor in turn, so the chain goes from the tail
    // up.
    duplicate->Unload();
    delete duplicate;
}

void CSoundBuffer::DropPendingName()
{
    if (!m_pPendingName) return;
    ReleaseDevicePath(m_pPendingName);   // nothing unless it names memory not yet read
    delete[] m_pPendingName;
    m_pPendingName = nullptr;
}

void CSoundBuffer::SetPendingName(const char* path)
{
    char* copy = CopyName(path);
    DropPendingName();
    m_pPendingName = copy;
}

bool CSoundBuffer::Load(const char* path, bool loop, bool deferred, UINT streamFlags)
{
    if (deferred) {
        Reset();
        SetPendingName(path);
        m_pPendingPrototype = nullptr;
        SetLoop(loop);
        return true;
    }
    Reset();
    SetLoop(loop);   // kept for another try when a pending file fails to load
    if (!LoadData(path, streamFlags)) return false;
    m_nFlags |= kLoaded;
    GetSoundSystem()->AddLoaded(m_nDataSize);
    // Freed only after LoadData, because path is this very name when EnsureLoaded calls.
    DropPendingName();
    m_pPendingPrototype = nullptr;
    SetVolumeLevel(0);
    m_nPan = 0;
    m_nInitialFrequency = m_nFrequency;
    return true;
}

void CSoundBuffer::EnsureLoaded()
{
    // The loop flag travels as an argument because the Reset inside Load clears it.
    if (m_pPendingName) Load(m_pPendingName, m_nFlags & kLoop, false, 0);
    if (m_pPendingPrototype) LoadPendingPrototype();
}

void CSoundBuffer::LoadPendingPrototype()
{
    CSoundBuffer* prototype = m_pPendingPrototype;
    prototype->EnsureLoaded();
    // Settings made while waiting win over the prototype's, so they are saved before CopyFrom
    // overwrites them.
    const DWORD kept = m_nFlags & (kLoop | kPaused | kExempt);
    const LONG volume = m_nVolume;
    const LONG pan = m_nPan;
    // Cleared before the copy; CopyFrom sets it again if the prototype is still pending, which the
    // IsPending test below detects.
    m_pPendingPrototype = nullptr;
    CopyFrom(*prototype);
    if (IsPending()) return;   // the prototype's data could not be loaded: nothing changed
    SetLoop(kept & kLoop);
    SetVolumeLevel(volume);
    if (kept & kPaused)
        SetPaused(true);
    else
        m_nFlags &= ~kPaused;
    SetExempt(kept & kExempt);
    SetPan(pan);
}

void CSoundBuffer::Preload(bool now)
{
    if (now) {
        EnsureLoaded();
        return;
    }
    if (!m_pPendingName || ParseDevicePath(m_pPendingName)) return;
    CFileBuf* memory = LoadFileIntoMemoryStream(m_pPendingName, kOpenRead);
    // The plain name stays, so a later load can still try the file.
    if (!memory) return;
    CStr path;
    MakeDevicePath(memory, path, m_pPendingName);
    SetPendingName(path.GetCString());
}

void CSoundBuffer::SetPaused(bool paused)
{
    if (paused) {
        // Clearing the pause later does not restart the sound; it only lets DecidePlay accept it
        // again.
        Stop();
        m_nFlags |= kPaused;
    } else {
        m_nFlags &= ~kPaused;
    }
}

void CSoundBuffer::SetLoop(bool loop) { m_nFlags = loop ? m_nFlags | kLoop : m_nFlags & ~kLoop; }

void CSoundBuffer::SetExempt(bool exempt) { m_nFlags = exempt ? m_nFlags | kExempt : m_nFlags & ~kExempt; }

void CSoundBuffer::SetVolumeLevel(LONG volume)
{
    m_nVolume = volume;
    SetVolume(VolumeFor(volume));
}

LONG CSoundBuffer::VolumeFor(LONG volume) const
{
    const CSoundSystem& system = *GetSoundSystem();
    const LONG duck = (m_nFlags & kExempt) ? 0 : system.GetDuckOffset();
    // Volume 0 ducked by -400 at scale 0.5 gives (-400 + 3333) * 0.5 - 3333 = -1866.5, cut to
    // -1866. Scale 0 gives -3333, which is silence.
    const double raised = static_cast<double>(volume + duck - kQuietestVolume);
    return static_cast<LONG>(raised * system.GetEffectsScale() + kQuietestVolume);
}

bool CSoundBuffer::AdmitPlay(UINT flags)
{
    CSoundSystem& system = *GetSoundSystem();
    // Taken off first so that a restarted sound does not count itself against its group's limit.
    system.RemoveActive(this);
    const bool admitted = DecidePlay(flags);
    // A sound refused while it still plays stays listed, so that voice counts, ducking and
    // StopAll keep reaching it.
    if (!admitted && IsPlaying() && !system.IsActive(this)) system.PushActive(this);
    return admitted;
}

bool CSoundBuffer::DecidePlay(UINT flags)
{
    CSoundSystem& system = *GetSoundSystem();
    if ((m_nFlags & kPaused) || system.IsMuted() || system.GetMasterVolume() < CSoundSystem::kAudibleMasterVolume)
        return false;
    if (!(m_nFlags & kExempt) && system.CountPlaying(m_nGroup) >= system.GetMaxVoices()) return false;
    // Loading waits until the refusals above have passed, so they cost no file read here.
    EnsureLoaded();
    if ((flags & kPlayOverlap) && IsPlaying()) {
        // The instance can be this object itself. Its Play then comes back here, where the tick
        // stamp makes the second search answer null and ends the recursion.
        if (CSoundBuffer* instance = GetFreeInstance()) instance->Play(flags);
        return false;
    }
    if ((m_nFlags & kLoop) && IsPlaying()) return false;
    // PushActive does not look for an earlier entry, and pushing the head again would link it to
    // itself.
    system.RemoveActive(this);
    // Recomputed at each start, since duck changes reach only sounds on the active list.
    SetVolume(VolumeFor(m_nVolume));
    system.PushActive(this);
    return true;
}

CSoundBuffer* CSoundBuffer::GetFreeInstance()
{
    CSoundSystem& system = *GetSoundSystem();
    for (CSoundBuffer* instance = this;; instance = instance->m_pNextDuplicate) {
        // Stamps start at 0 and ticks at 1, so a new object passes. One stamped in tick 7 is
        // refused until tick 8.
        if (instance->m_nLastUseTick >= system.GetTick()) return nullptr;
        instance->m_nLastUseTick = system.GetTick();
        // At the limit no duplicate is made; an instance that is not exempt is then refused by
        // DecidePlay.
        if (system.CountPlaying(instance->m_nGroup) >= system.GetMaxVoices()) return instance;
        if (!(instance->m_nFlags & kPaused) && !instance->IsPlaying()) {
            system.RemoveActive(instance);
            return instance;
        }
        if (!instance->m_pNextDuplicate) {
            CSoundBuffer* duplicate = system.CreateBuffer();
            if (!duplicate->CopyFrom(*instance)) {
                duplicate->Unload();
                delete duplicate;
                return instance;
            }
            // The next round steps to the new duplicate, whose stamp is still 0.
            instance->m_pNextDuplicate = duplicate;
        }
    }
}
