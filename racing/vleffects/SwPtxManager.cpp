/*
 * One global manager owns the particle emitters: it updates, draws and deletes them, and hands out
 * ids to hold in place of pointers. An id joins a slot of m_byId with that slot's hand-out count,
 * and resolving it checks the count against g_handOuts, so an id whose slot was handed out again
 * gives null.
 */
#include "racing/vleffects/SwPtxManager.h"

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/particles/PtxSystem.h"

#include <algorithm>
#include <iterator>

namespace {
vlSwPtxManager* g_manager = nullptr;
std::int32_t    g_frames = 0;
// Hand-outs of each id slot, over every manager, so that an id outlives no manager's system.
std::uint32_t   g_handOuts[vlSwPtxManager::kMaxEmitters] = {};
constexpr int   kSlotBits = 8;
static_assert(vlSwPtxManager::kMaxEmitters <= 1 << kSlotBits, "a slot fits its bits of an id");
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1u;
}

void vlSwPtxManager::Create()
{
    if (!g_manager)
        g_manager = new vlSwPtxManager;
    // The frame count restarts even when the manager already exists.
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
    // A step of zero counts as 60 frames a second. Above 45 the flag is set on every second frame,
    // at 30 on each one; the emitters' Update is called every frame either way.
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

// Takes ownership even when it refuses: with the list full the emitter is deleted, so a caller
// must not touch it after false.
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
    // Init comes after Add, because a refused system is already deleted.
    system->Init(ruleName, capacity);
    return system;
}

void vlSwPtxManager::Remove(swPtxEmitter* emitter)
{
    // An emitter that is not listed is left alone and not deleted.
    if (!m_emitters.Remove(emitter))
        return;
    // Its id slot is emptied before the delete, or ResolveEmitter would hand out a dangling
    // pointer.
    for (swPtxEmitter*& listed : m_byId)
        if (listed == emitter)
            listed = nullptr;
    delete emitter;
}

vlSwPtxManager::SystemId vlSwPtxManager::AddSystem(const char* ruleName, int capacity)
{
    auto* system = new swPtxSystem;
    const SystemId id = AddEmitter(system);
    if (id)
        system->Init(ruleName, capacity);
    return id;
}

vlSwPtxManager::SystemId vlSwPtxManager::AddEmitter(swPtxEmitter* emitter)
{
    if (!emitter)
        return 0;
    swPtxEmitter* const* free = std::find(std::begin(m_byId), std::end(m_byId), nullptr);
    if (free == std::end(m_byId)) {
        coreErrorf("vlSwPtxManager: more than %d emitters, one refused", kMaxEmitters);
        delete emitter;
        return 0;
    }
    // Emitters added without an id fill the list too, so this can fail with a slot free; Add has
    // then deleted the emitter.
    if (!Add(emitter))
        return 0;
    const auto slot = static_cast<std::uint32_t>(free - std::begin(m_byId));
    m_byId[slot] = emitter;
    // The count part never makes the id 0, and wraps within its bits.
    std::uint32_t& count = g_handOuts[slot];
    count = (count + 1u) & (~0u >> kSlotBits);
    if (count == 0)
        count = 1;
    // The first hand-out of slot 3 gives 1 x 256 + 3 = 259, the next one 515, and from then on 259
    // no longer resolves.
    return count << kSlotBits | slot;
}

swPtxEmitter* vlSwPtxManager::ResolveEmitter(SystemId id)
{
    const std::uint32_t slot = id & kSlotMask;
    if (!g_manager || id == 0 || g_handOuts[slot] != id >> kSlotBits)
        return nullptr;
    return g_manager->m_byId[slot];
}

// Null also when the id belongs to an emitter that is not a swPtxSystem.
swPtxSystem* vlSwPtxManager::Resolve(SystemId id) { return dynamic_cast<swPtxSystem*>(ResolveEmitter(id)); }

void vlSwPtxManager::RemoveSystem(SystemId id)
{
    // A resolved emitter implies that the manager exists; a stale id does nothing.
    if (swPtxEmitter* emitter = ResolveEmitter(id))
        g_manager->Remove(emitter);
}
