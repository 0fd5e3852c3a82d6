#pragma once
// vlTrafficLightProps: where the city's traffic lights and stop signs stand, as the breakable
// props place them. A prop whose type name, from its second character, begins with
// "_prop_trafficlight" or "_prop_sign_stop" registers its position when it joins the level; the
// banger manager clears the record when it unloads its props. The record is kept for the city's
// traffic control, which is still to come. One record serves the program. Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <vector>

class vlTrafficLightProps {
public:
    static vlTrafficLightProps& Instance();

    // Whether props of that type name stand for a traffic light or a stop sign.
    static bool Controls(const char* typeName);

    void Register(const Vector3& position) { m_positions.push_back(position); }
    void Clear() { m_positions.clear(); }

    int            Count() const { return static_cast<int>(m_positions.size()); }
    const Vector3& Position(int i) const { return m_positions[static_cast<std::size_t>(i)]; }

private:
    std::vector<Vector3> m_positions;
};
