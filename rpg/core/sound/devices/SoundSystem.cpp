/*
 * Keeps the list of started sounds and what depends on it: voice counts, ducking and stopping
 * everything, besides load statistics and shutdown callbacks. The list runs through the sounds'
 * own next pointers, so a sound may be on it only once and must leave it before it is destroyed. A
 * sound that ends by itself stays listed until CountPlaying meets it or something else removes it.
 */
#include "rpg/core/sound/devices/SoundSystem.h"

#include "rpg/core/sound/devices/SoundBuffer.h"

#include <algorithm>

namespace {

CSoundSystem* g_pSoundSystem = nullptr;

} // namespace

CSoundSystem* GetSoundSystem() { return g_pSoundSystem; }

CSoundSystem::CSoundSystem() { g_pSoundSystem = this; }

CSoundSystem::~CSoundSystem()
{
    // A device that has since been replaced must not clear its successor's registration.
    if (g_pSoundSystem == this) g_pSoundSystem = nullptr;
}

void CSoundSystem::Shutdown()
{
    for (ShutdownCallback callback : m_ShutdownCallbacks) callback();
    m_ShutdownCallbacks.Clear();
}

void CSoundSystem::RegisterShutdownCallback(ShutdownCallback callback) { m_ShutdownCallbacks.Append(callback); }

int CSoundSystem::CountPlaying(int group)
{
    for (;;) {
        int count = 0;
        CSoundBuffer* finished = nullptr;
        for (CSoundBuffer* sound = m_pFirstActive; sound && !finished; sound = sound->GetNextActive()) {
            if (group != -1 && sound->GetGroup() != group) continue;
            if (sound->IsPlaying())
                ++count;
            else
                finished = sound;
        }
        if (!finished) return count;
        // Removal relinks the list and may change the ducking, so the count starts over from the
        // head. Each round shortens the list by one, which ends the loop.
        RemoveActive(finished);
    }
}

void CSoundSystem::PushActive(CSoundBuffer* sound)
{
    sound->SetNextActive(m_pFirstActive);
    m_pFirstActive = sound;
}

bool CSoundSystem::RemoveActive(CSoundBuffer* sound)
{
    CSoundBuffer* previous = nullptr;
    for (CSoundBuffer* at = m_pFirstActive; at; previous = at, at = at->GetNextActive()) {
        if (at != sound) continue;
        if (previous)
            previous->SetNextActive(sound->GetNextActive());
        else
            m_pFirstActive = sound->GetNextActive();
        sound->SetNextActive(nullptr);
        // Done after unlinking, so the walk in SetDuckOffset no longer meets this sound.
        if (sound->GetFlags() & CSoundBuffer::kExempt) SetDuckOffset(0);
        return true;
    }
    return false;
}

bool CSoundSystem::IsActive(const CSoundBuffer* sound) const
{
    for (const CSoundBuffer* at = m_pFirstActive; at; at = at->GetNextActive())
        if (at == sound) return true;
    return false;
}

void CSoundSystem::SetDuck(bool on) { SetDuckOffset(on ? kDuckOffset : 0); }

void CSoundSystem::SetDuckOffset(LONG offset)
{
    m_nDuckOffset = offset;
    for (CSoundBuffer* sound = m_pFirstActive; sound; sound = sound->GetNextActive()) {
        // The sound's own volume is not changed, so ducking never accumulates: at scale 1, -100
        // becomes -500 and later -100 again.
        if (!(sound->GetFlags() & CSoundBuffer::kExempt)) sound->SetVolume(sound->VolumeFor(sound->GetVolume()));
    }
}

void CSoundSystem::StopAll()
{
    // Reads the head afresh each time, because stopping a sound clears its next pointer.
    while (CSoundBuffer* sound = m_pFirstActive) {
        sound->Stop();
        RemoveActive(sound);   // Stop takes it off already; this only guards the loop
    }
}

void CSoundSystem::AddLoaded(int bytes)
{
    ++m_nLoadedCount;
    m_nLoadedBytes += bytes;
    m_nPeakLoadedCount = std::max(m_nPeakLoadedCount, m_nLoadedCount);
    m_nPeakLoadedBytes = std::max(m_nPeakLoadedBytes, m_nLoadedBytes);
}

void CSoundSystem::RemoveLoaded(int bytes)
{
    // The peaks stay as they are. The bytes must be the figure given to AddLoaded, or the total
    // drifts.
    --m_nLoadedCount;
    m_nLoadedBytes -= bytes;
}
