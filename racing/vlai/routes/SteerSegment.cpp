/*
 * Builds a segment from a road index, packing the speed into a signed byte.
 */
#include "racing/vlai/routes/SteerSegment.h"

#include "racing/vlgame/world/roads/RailNetwork.h"

#include <algorithm>
#include <cmath>

aiSteerSegment aiSteerSegment::ForRoad(const aiRailNetwork& network, std::uint16_t road, float speed, std::uint8_t flag)
{
    aiSteerSegment segment;
    segment.kind = kRoad;
    segment.reference = road;
    segment.flag = flag;
    // The negated test also sends NaN to -1. Truncation turns 12.9 into 12, and the cap turns 200
    // into 127.
    segment.speed = !(speed >= 0.0f) ? std::int8_t{-1} : static_cast<std::int8_t>(std::min(std::trunc(speed), 127.0f));
    if (const aiRoad* record = network.GetRoad(road)) {
        segment.shape[0] = record->centreX;
        segment.shape[1] = record->centreZ;
        segment.shape[4] = record->radius;
        segment.shape[5] = record->radius;
    }
    return segment;
}
