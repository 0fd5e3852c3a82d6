#include "racing/vlgame/services/AudioManager.h"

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
