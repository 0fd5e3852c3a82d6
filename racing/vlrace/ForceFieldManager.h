#pragma once
// vlForceFieldManager, in its least form: the breakable props are not pushed yet, so a force
// field asked for (an explosion's) is only recorded, the latest kRecorded kept in a ring, for
// the props to take once they exist. One global instance; main thread only; nothing allocates.

#include "racing/zel/src/math/Vector.h"

class vlForceFieldManager {
public:
    static constexpr int kRecorded = 8;

    struct Field {
        Vector3 position{0, 0, 0};
        float   strength = 0.0f;
    };

    static vlForceFieldManager* GetInstance();

    // Adds an active field at the position with this strength (the other parameters -1: their
    // defaults).
    void GetActiveForceField(const Vector3& position, int active, float strength, float radius, float duration,
                             float falloff);
    void Reset() { m_count = 0; }

    int          Count() const { return m_count; }
    // The i-th latest field (0 the newest).
    const Field& Latest(int i) const { return m_fields[(m_next - 1 - i + 2 * kRecorded) % kRecorded]; }

private:
    Field m_fields[kRecorded];
    int   m_next = 0;
    int   m_count = 0;
};
