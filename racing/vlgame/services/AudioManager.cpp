#include "racing/vlgame/services/AudioManager.h"

#include "racing/zel/src/memory/New.h"

namespace {
vlaudiomgr* g_audio = nullptr;
}

void vlaudiomgr::Create(bool enabled)
{
    g_audio = new ("vlaudiomgr", 1) vlaudiomgr;
    if (g_audio)
        g_audio->m_enabled = enabled;
}

void vlaudiomgr::Destroy()
{
    delete g_audio;
    g_audio = nullptr;
}

vlaudiomgr* vlaudiomgr::GetInstance() { return g_audio; }
