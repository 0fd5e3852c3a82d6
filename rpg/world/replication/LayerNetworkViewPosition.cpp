// The compact position code of network blocks: a map position as two 16-bit values spanning the
// map and a margin of 800 pixels left and right and 600 above and below; 65535, 65535 is no
// position.
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>

namespace {

constexpr double        kMarginX = 800.0;
constexpr double        kMarginY = 600.0;
constexpr double        kLargestCode = 65534.0;
constexpr std::uint16_t kNoPosition = 0xFFFF;

std::uint16_t Encode(float value, double margin, std::int32_t size)
{
    const double code = (value + margin) * kLargestCode / (size + 2.0 * margin);
    return static_cast<std::uint16_t>(std::clamp(static_cast<std::int64_t>(code), std::int64_t{0},
                                                 static_cast<std::int64_t>(kLargestCode)));
}

float Decode(std::uint16_t code, double margin, std::int32_t size)
{
    return static_cast<float>((size + 2.0 * margin) * code / kLargestCode - margin);
}

}  // namespace

void CLayer::WritePosition(CMessageBlock& message, const SFloatPoint* position) const
{
    if (!position) {
        message.WriteU16(kNoPosition);
        message.WriteU16(kNoPosition);
        return;
    }
    message.WriteU16(Encode(position->x, kMarginX, m_SaveData.GetWidth()));
    message.WriteU16(Encode(position->y, kMarginY, m_SaveData.GetHeight()));
}

bool CLayer::ReadPosition(CMessageBlock& message, SFloatPoint& position, bool& present) const
{
    std::uint16_t x = 0, y = 0;
    present = false;
    // A message that ends before the position has none: never a made-up one.
    if (!message.ReadU16(x) || !message.ReadU16(y)) return false;
    present = x != kNoPosition && y != kNoPosition;
    if (present) position = SFloatPoint{Decode(x, kMarginX, m_SaveData.GetWidth()), Decode(y, kMarginY, m_SaveData.GetHeight())};
    return true;
}

bool CLayer::ReadPositionOnMap(CMessageBlock& message, const CLayer* map, SFloatPoint& position)
{
    bool present = false;
    if (map)
        map->ReadPosition(message, position, present);
    else
        message.Skip(4);
    return present;
}
