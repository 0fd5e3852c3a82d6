#include "racing/vleffects/SwPtxManager.h"

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/particles/PtxSystem.h"

namespace {
vlSwPtxManager* g_manager = nullptr;
std::int32_t    g_frames = 0;
}

void vlSwPtxManager::Create()
{
    if (!g_manager)
        g_manager = new vlSwPtxManager;
    g_frames = 0;
}

void vlSwPtxManager::Destroy()
{
    delete g_manager;
    g_manager = nullptr;
}

vlSwPtxManager* vlSwPtxManager::GetInstance()
{
    return g_manager;
}

vlSwPtxManager::~vlSwPtxManager()
{
    for (int i = 0; i < m_emitters.Count(); ++i)
        delete m_emitters[i];
}

void vlSwPtxManager::Update()
{
    ++g_frames;
    const float step = datFrameTimer::Seconds();
    const float rate = step > 0.0f ? 1.0f / step : 60.0f;
    const int period = rate > 45.0f ? 2 : 1;
    m_updateFrame = g_frames % period == 0;
    for (int i = 0; i < m_emitters.Count(); ++i)
        m_emitters[i]->Update();
}

void vlSwPtxManager::DrawAll()
{
    for (int i = 0; i < m_emitters.Count(); ++i)
        m_emitters[i]->Draw();
}

bool vlSwPtxManager::Add(swPtxEmitter* emitter)
{
    if (!emitter)
        return false;
    if (m_emitters.Add(emitter))
        return true;
    coreErrorf("vlSwPtxManager: more than %d emitters, one refused", kMaxEmitters);
    delete emitter;
    return false;
}

swPtxSystem* vlSwPtxManager::CreateSystem(const char* ruleName, int capacity)
{
    auto* system = new swPtxSystem;
    if (!Add(system))
        return nullptr;
    system->Init(ruleName, capacity);
    return system;
}

void vlSwPtxManager::Remove(swPtxEmitter* emitter)
{
    if (m_emitters.Remove(emitter))
        delete emitter;
}
