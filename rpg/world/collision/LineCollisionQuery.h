#pragma once
// CLineCollisionQuery
//
// The options of one collision test of a map: the caller fills it and the test carries it, by
// address, inside the collision messages it sends, so that the parts' handlers can read the
// options and answer through it. The one value handlers write is the pass-through cost (the
// nearest-hit fraction): a part that lets the mover pass through it may raise it above 1.0, and
// the sweep then reports that part as hit without being stopped by it; route planners read it
// afterwards to tell a free line from one that is only passable. The height kind (fourth field)
// selects which heights a sweep hits: 1 parts of some height, 2 full-height parts only.
//
// A query is made for one test or a series of tests with the same options: the flags can be
// set (or, for collision messages, cleared) but not turned back.

#include <cstdint>

class CLineCollisionQuery {
public:
    float TakePassThroughCost()
    {
        const float cost = m_fPassThroughCost;
        m_fPassThroughCost = 1.0f;
        return cost;
    }
    void  ResetPassThroughCost() { m_fPassThroughCost = 1.0f; }
    void  RaiseFraction(float value)
    {
        if (value > m_fPassThroughCost) m_fPassThroughCost = value;
    }
    float GetPassThroughCost() const { return m_fPassThroughCost; }
    float GetSecondValue() const { return m_fSecondValue; }
    float GetThirdValue() const { return m_fThirdValue; }
    // Route searches: the arrival radius and the vertical scale of that radius.
    void  SetSecondValue(float value) { m_fSecondValue = value; }
    void  SetThirdValue(float value) { m_fThirdValue = value; }
    void  SetFourthField(std::int32_t value) { m_nFourthField = value; }
    std::int32_t GetFourthField() const { return m_nFourthField; }
    void  DisableCollisionMessages() { m_bSendCollisionMessages = false; }
    bool  SendsCollisionMessages() const { return m_bSendCollisionMessages; }
    void  SetPathTest() { m_bPathTest = true; }
    bool  IsPathTest() const { return m_bPathTest; }
    void  SetThirdFlag() { m_bThirdFlag = true; }
    void  SetSolidCharacters() { m_bSolidCharacters = true; }
    bool  AreCharactersSolid() const { return m_bSolidCharacters; }

private:
    float        m_fPassThroughCost = 1.0f;
    float        m_fSecondValue = 0.0f;   // read by route searches
    float        m_fThirdValue = 1.0f;    // read by route searches as a divisor
    std::int32_t m_nFourthField = 0;      // height kind
    bool         m_bSendCollisionMessages = true;
    bool         m_bPathTest = false;  // the mover is not asked about candidates
    bool         m_bThirdFlag = false;
    bool         m_bSolidCharacters = false;  // walking characters do not let movers through
};
