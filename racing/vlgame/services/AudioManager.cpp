#include "racing/vlgame/services/AudioManager.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"

namespace {
vlaudiomgr* g_audio = nullptr;

// The stream archive is always used; the driver memory size is what the console back ends
// reserved and the PC one ignores.
constexpr bool kUseStreamArchive = true;
constexpr int  kDriverMemory = 0x60000;
}  // namespace

vlaudiomgr::vlaudiomgr(bool enabled) : sndSystem(enabled, kUseStreamArchive, kDriverMemory) {}

void vlaudiomgr::Create(bool enabled) { g_audio = new ("vlaudiomgr", 1) vlaudiomgr(enabled); }

void vlaudiomgr::Destroy()
{
    delete g_audio;
    g_audio = nullptr;
}

vlaudiomgr* vlaudiomgr::GetInstance() { return g_audio; }

void vlaudiomgr::Update()
{
    ++m_updates;
    sndSystem::Update();
}

void vlaudiomgr::StartCountdownAudio() { coreDisplayf("vlaudiomgr - countdown"); }
void vlaudiomgr::PlayStartSignal() { coreDisplayf("vlaudiomgr - start signal"); }
void vlaudiomgr::NotifyRaceOver() { coreDisplayf("vlaudiomgr - race over"); }
void vlaudiomgr::PauseSounds(bool allGroups) { coreDisplayf("vlaudiomgr - pause %s", allGroups ? "all sounds" : "race sounds"); }
void vlaudiomgr::StopSounds() { coreDisplayf("vlaudiomgr - stop"); }

void vlaudiomgr::AnnounceRemainingTime(int player, int seconds)
{
    if (seconds == 30 || seconds == 20 || seconds == 10 || seconds == 5)
        coreDisplayf("vlaudiomgr - player %d: %d seconds left", player, seconds);
}
