#pragma once
// fxTrack: the least form of a tyre-track strip: it keeps its width, its room in points and
// how many points it was given since its last reset, and draws nothing yet. Its owner (a car)
// keeps one per wheel. Main thread only; nothing allocates.

#include "racing/zel/src/math/Vector.h"

class fxTrack {
public:
    void Init(const Vector3& /*start*/, float width, int points)
    {
        m_width = width;
        m_capacity = points;
        Reset();
    }
    void Reset() { m_added = 0; }
    void SetWidth(float width) { m_width = width; }
    // The next point of the strip; `draw` says whether the strip shows up to it.
    void AddPoint(const Vector3& /*point*/, const Vector3& /*normal*/, bool draw) { m_added += draw ? 1 : 0; }

    float GetWidth() const { return m_width; }
    int   GetCapacity() const { return m_capacity; }
    int   DrawnPoints() const { return m_added; }

private:
    float m_width = 0.0f;
    int   m_capacity = 0;
    int   m_added = 0;
};
