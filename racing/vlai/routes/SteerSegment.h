#pragma once
// aiSteerSegment: one entry of a steer source's near route: an intersection or road of the road
// network (held by its road index, looked up in the network each time), or a shortcut of the
// race. A value type.

#include <cstdint>

class aiRailNetwork;

struct aiSteerSegment {
    enum Kind : std::uint8_t { kEmpty = 0, kRoad = 1, kShortcut = 2 };
    static constexpr std::uint16_t kNone = 0xFFFF;

    std::uint8_t  flag = 0;
    std::uint8_t  kind = kEmpty;
    std::int8_t   speed = -1;   // metres per second; -1 = none
    std::uint16_t firstSphere = 0xFFFF;
    std::int8_t   sphereCount = 0;
    std::int8_t   cursor = -1;
    std::uint16_t reference = kNone;   // road index (kind 1) or shortcut index (kind 2)
    float         shape[6] = {0, 0, 1, 0, 0, 0};   // centre x, z, axis x, z, radius along, across

    // A segment for road index road of network with the given speed limit (negative = none,
    // otherwise truncated and capped at 127) and flag; the shape comes from the road record.
    static aiSteerSegment ForRoad(const aiRailNetwork& network, std::uint16_t road, float speed = -1.0f, std::uint8_t flag = 0);

    std::uint16_t Road() const { return kind == kRoad ? reference : kNone; }
};
