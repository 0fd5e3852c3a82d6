#pragma once
// vlaudiomgr: the game audio manager, only as far as the game object uses it so far: created
// enabled or not, updated (also among the renderer's per-scene callbacks), told when the
// application is inactive, reset for a race or a replay, and asked for the current stream's
// time (0: no stream plays until the audio subsystem exists).
// A process-wide service: Create, Destroy, GetInstance. Main thread only.

#include "racing/zel/src/dat/Base.h"

class vlaudiomgr : public datBase {
public:
    static void        Create(bool enabled);
    static void        Destroy();
    static vlaudiomgr* GetInstance();

    void  Update() { ++m_updates; }
    void  SetInactive(bool inactive) { m_inactive = inactive; }
    void  ResetForRace(bool replay) { m_replay = replay; }
    float GetStreamTime() const { return 0.0f; }

    bool IsEnabled() const { return m_enabled; }
    bool IsInactive() const { return m_inactive; }
    int  GetUpdateCount() const { return m_updates; }

private:
    bool m_enabled = false;
    bool m_inactive = false;
    bool m_replay = false;
    int  m_updates = 0;
};
