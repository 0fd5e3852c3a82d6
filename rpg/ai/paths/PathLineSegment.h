#pragma once
// CPathLineSegment: one link of a map's way-point graph, between way points A and B (indices
// into the graph's way point list), with its length, its direction from A to B and whether it
// can be walked. Passability is found out lazily by the path search the first time it crosses
// the segment and stored here for good: untested, blocked, blocked only in normal tests (a
// door that lets probes through, tested again at every search) or free.
//
// The graph owns its segments. Ends read from files are checked by the graph against its way
// point count; the state against the four states.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CWayPointMap;
struct SIntPair;

class CPathLineSegment : public CObject {
    DECLARE_CLASS_INFO(CPathLineSegment)

public:
    static constexpr std::uint32_t kEndsSet = 1;
    static constexpr std::uint32_t kStateMask = 30;
    enum EState : std::uint32_t { kUntested = 2, kBlocked = 4, kBlockedWhenTested = 8, kFree = 16 };

    ~CPathLineSegment() override { DestroyOwnFields(); }

    bool Touches(std::int32_t index) const { return m_nAIndex == index || m_nBIndex == index; }
    bool Connects(std::int32_t i, std::int32_t j) const
    {
        return (m_nAIndex == i && m_nBIndex == j) || (m_nAIndex == j && m_nBIndex == i);
    }
    // Back to a new segment: untested, no ends, no length.
    void SetUnconnected()
    {
        m_nFlags = kUntested;
        m_fLength = m_fAngleAToB = 0.0f;
        m_nAIndex = m_nBIndex = -1;
    }
    std::uint32_t GetState() const { return m_nFlags & kStateMask; }
    void          SetState(std::uint32_t state) { m_nFlags = (m_nFlags & ~kStateMask) | state; }
    std::int32_t  OtherEnd(std::int32_t index) const { return m_nAIndex != index ? m_nAIndex : m_nBIndex; }
    // Ends at the way points standing exactly at a and b, with the length and direction between
    // the points; nothing when the ends already name a way point standing at a.
    void          SetEnds(const CWayPointMap& map, const SIntPair& a, const SIntPair& b);

    std::uint32_t GetFlags() const { return m_nFlags; }
    float         GetLength() const { return m_fLength; }
    float         GetAngleAToB() const { return m_fAngleAToB; }
    std::int32_t  GetAIndex() const { return m_nAIndex; }
    std::int32_t  GetBIndex() const { return m_nBIndex; }

private:
    std::uint32_t m_nFlags = kUntested;    // "Flags"
    float         m_fMaxPassWidth = 0.0f;  // "MaxPassWidth", never set
    float         m_fLength = 0.0f;        // "Length"
    float         m_fAngleAToB = 0.0f;     // "AngleAToB", radians in [0, 2 pi)
    std::int32_t  m_nAIndex = -1;          // "AIndex"
    std::int32_t  m_nBIndex = -1;          // "BIndex"
};
