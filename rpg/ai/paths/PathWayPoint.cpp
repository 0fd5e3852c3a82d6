/*
 * Keeps the links between way points and segments: each way point lists segment indices, and a
 * segment made by ConnectTo is entered in the lists of both its ends. The indices refer to the
 * map's segment list, so they mean something only together with that map. Saving writes them as
 * plain numbers after the registered properties' own data is declared separately.
 */
#include "rpg/ai/paths/PathWayPoint.h"

#include "rpg/ai/paths/PathLineSegment.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/IntProperty.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CPathWayPoint, CObject, 1.0f)

void CPathWayPoint::RegisterProperties(CClassInfo& info)
{
    using C = CPathWayPoint;
    info.AddProperty(new CEnumProperty("Flags", MemberOffset(&C::m_nFlags), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Position X", MemberOffset(&C::m_nX), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Position Y", MemberOffset(&C::m_nY), 4, 0, 0, nullptr, 0, 0));
}

void CPathWayPoint::ResetToDefaults()
{
    CObject::ResetToDefaults();
    m_Segments.clear();
}

bool CPathWayPoint::ConnectTo(CWayPointMap& map, std::int32_t i, std::int32_t j)
{
    for (std::uint32_t s : m_Segments)
        if (map.GetSegment(s)->Connects(i, j)) return false;
    CPathWayPoint* other = map.GetWayPoint(j);
    // The two lists can differ, as RemoveSegmentsTouching trims only one way point's list. A
    // segment still known to j is taken up again instead of making a second one for the same pair.
    for (std::uint32_t s : other->m_Segments)
        if (map.GetSegment(s)->Connects(i, j)) {
            // j keeps its one entry: a second would make searches cross the segment twice.
            m_Segments.push_back(s);
            return true;
        }
    CPathLineSegment* created = map.NewSegment();
    // SetEnds finds both indices by position, so the two way points must already stand in the map
    // at their final places.
    created->SetEnds(map, GetPosition(), other->GetPosition());
    const std::uint32_t segment = map.AddSegment(created);
    m_Segments.push_back(segment);
    other->m_Segments.push_back(segment);
    return true;
}

void CPathWayPoint::RemoveSegmentsTouching(const CWayPointMap& map, std::int32_t index)
{
    std::erase_if(m_Segments, [&](std::uint32_t s) { return map.GetSegment(s)->Touches(index); });
}

void CPathWayPoint::WriteCustomBinary(CFileStream& stream) const
{
    stream.WriteDword(static_cast<std::uint32_t>(m_Segments.size()));
    for (std::uint32_t segment : m_Segments) stream.WriteDword(segment);
}

bool CPathWayPoint::ReadCustomBinary(CFileStream& stream)
{
    m_Segments.clear();
    std::uint32_t count = 0;
    if (!stream.ReadDword(count)) return false;
    const int left = stream.GetSize() - stream.GetPosition();
    // With 12 bytes left, a count of 3 passes and 4 is refused before anything is allocated.
    // Dividing the bytes avoids count * 4, which would wrap in 32 bits: 0x40000001 would come out
    // as 4.
    if (left < 0 || count > static_cast<std::uint32_t>(left) / 4) return false;
    m_Segments.resize(count);
    for (std::uint32_t& segment : m_Segments)
        if (!stream.ReadDword(segment)) return false;
    return true;
}
