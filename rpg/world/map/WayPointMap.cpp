/*
 * Stores the way-point graph and moves it to and from a binary stream as a point count followed by
 * each point's coordinates, link count and links. The two distances are registered properties,
 * while the points are handled by the custom read and write, which must keep the same field order.
 */
#include "rpg/world/map/WayPointMap.h"

#include "rpg/core/files/FileStream.h"
#include "rpg/core/properties/FloatProperty.h"

#include <algorithm>
#include <bit>
#include <cmath>

IMPLEMENT_CLASS_INFO(CWayPointMap, CObject, 12.0f)

void CWayPointMap::RegisterProperties(CClassInfo& info)
{
    using C = CWayPointMap;
    info.AddProperty(new CFloatProperty("MinDistBetweenWayPoints", MemberOffset(&C::m_fMinDistBetweenWayPoints), 4, 0,
                                        20.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("MaxDistToConnect", MemberOffset(&C::m_fMaxDistToConnect), 4, 0, 39.8f, nullptr,
                                        0.0f, 0.0f));
}

namespace {

// A point takes at least its two coordinates and its link count.
constexpr std::uint32_t kSmallestPoint = 12;

// Clamped at zero, as a negative difference would turn into a huge unsigned count and defeat the
// checks made with it.
std::uint32_t BytesLeft(CFileStream& stream)
{
    return static_cast<std::uint32_t>(std::max(stream.GetSize() - stream.GetPosition(), 0));
}

bool ReadFloat(CFileStream& stream, float& value)
{
    std::uint32_t bits = 0;
    if (!stream.ReadDword(bits)) return false;
    value = std::bit_cast<float>(bits);
    return std::isfinite(value);  // a point at NaN or infinity is a damaged file
}

}  // namespace

CWayPointMap::~CWayPointMap() { DestroyOwnFields(); }

void CWayPointMap::ResetToDefaults()
{
    CObject::ResetToDefaults();
    // The points are not a registered property, so they are cleared here by hand.
    m_Points.clear();
}

void CWayPointMap::Calculate(CLayer&, float spacing, float connectionDistance, CLineCollisionQuery&)
{
    m_fMinDistBetweenWayPoints = spacing;
    m_fMaxDistToConnect = connectionDistance;
    m_Points.clear();
}

void CWayPointMap::WriteCustomBinary(CFileStream& stream) const
{
    stream.WriteDword(static_cast<std::uint32_t>(m_Points.size()));
    for (const SPoint& point : m_Points) {
        stream.WriteDword(std::bit_cast<std::uint32_t>(point.x));
        stream.WriteDword(std::bit_cast<std::uint32_t>(point.y));
        stream.WriteDword(static_cast<std::uint32_t>(point.links.size()));
        for (std::uint32_t link : point.links) stream.WriteDword(link);
    }
}

// Fills a local vector and moves it in only when everything has been read, so a failure leaves the
// graph empty, not half read.
bool CWayPointMap::ReadCustomBinary(CFileStream& stream)
{
    m_Points.clear();
    std::uint32_t count = 0;
    // Checked before the vector is sized, so a bad count cannot force a huge allocation: with 30
    // bytes left, at most 2 points are accepted.
    if (!stream.ReadDword(count) || count > BytesLeft(stream) / kSmallestPoint) return false;
    std::vector<SPoint> points(count);
    for (SPoint& point : points) {
        std::uint32_t links = 0;
        if (!ReadFloat(stream, point.x) || !ReadFloat(stream, point.y) || !stream.ReadDword(links) ||
            links > BytesLeft(stream) / 4)
            return false;
        point.links.resize(links);
        for (std::uint32_t& link : point.links)
            if (!stream.ReadDword(link) || link >= count) return false;
    }
    m_Points = std::move(points);
    return true;
}
