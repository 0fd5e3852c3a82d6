#pragma once
// vlSwPtxManager: the game's one list of software-particle emitters. It updates every emitter
// once a game frame and draws every emitter once a race frame, so an effect only creates its
// emitter and feeds it positions. The city layer creates it while loading and destroys it when
// it unloads; emitters live at most that long.
//
// Ownership: the manager owns what it lists; Remove and Destroy delete it. The list holds
// kMaxEmitters: Add and CreateSystem refuse more with a report (Add deletes what it refuses,
// CreateSystem answers null). Removing an emitter that is not listed changes nothing. The
// update-frame flag tells throttled effects whether to emit this frame: every frame below 45
// frames a second, every second frame above. Main thread only; Update and DrawAll allocate
// nothing.
//
// Whoever keeps a system or another emitter from frame to frame keeps its checked id
// (AddSystem, AddEmitter) instead of its address: the id resolves to null once the emitter was
// removed or its manager destroyed, also when a later manager lists a new one in the same place.

#include "racing/zel/src/particles/List.h"

#include <cstdint>

class swPtxEmitter;
class swPtxSystem;

class vlSwPtxManager {
public:
    static constexpr int kMaxEmitters = 256;

    static void Create();
    static void Destroy();
    static vlSwPtxManager* GetInstance();

    void Update();
    void DrawAll();
    // Takes ownership; false (and the emitter deleted) when the list is full.
    bool Add(swPtxEmitter* emitter);
    swPtxSystem* CreateSystem(const char* ruleName, int capacity);
    void Remove(swPtxEmitter* emitter);

    // A checked id: 0 is none.
    using SystemId = std::uint32_t;
    // A new system as CreateSystem makes it, by its checked id; 0 when the list is full.
    SystemId AddSystem(const char* ruleName, int capacity);
    // Takes ownership of the emitter and lists it by a checked id; 0 (and the emitter deleted)
    // when the list is full.
    SystemId AddEmitter(swPtxEmitter* emitter);
    // The system of `id` in the current manager; null once it is gone, without a manager, or
    // when the id names an emitter that is no system.
    static swPtxSystem* Resolve(SystemId id);
    // The emitter of `id` in the current manager; null once it is gone, or without a manager.
    static swPtxEmitter* ResolveEmitter(SystemId id);
    // Removes and deletes the emitter of `id` when it is still listed.
    static void RemoveSystem(SystemId id);

    bool UpdateFrame() const { return m_updateFrame; }
    int  Count() const { return m_emitters.Count(); }
    swPtxEmitter* Emitter(int i) const { return m_emitters[i]; }

private:
    vlSwPtxManager() = default;
    ~vlSwPtxManager();

    bool                                m_updateFrame = true;
    fxList<swPtxEmitter, kMaxEmitters> m_emitters;   // owned
    // The emitters handed out by id, by the slot the id names.
    swPtxEmitter*                       m_byId[kMaxEmitters] = {};
};
