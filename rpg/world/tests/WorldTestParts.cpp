/*
 * Gives tests layer parts with exact, known geometry and an AI that logs what it is told. A box
 * part derives its rectangles from its whole-pixel position and its size, and its hit test reuses
 * them. The AI logs a message before it decides on an answer, so refused messages show in the log
 * too.
 */
#include "rpg/world/tests/WorldTestParts.h"

#include "rpg/core/properties/values/IntProperty.h"

IMPLEMENT_CLASS_INFO(CTestBoxPart, CSimpleLayerPart, 1.0f)

void CTestBoxPart::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Size/Width", MemberOffset(&CTestBoxPart::m_nWidth), 4, 1, 10, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Size/Height", MemberOffset(&CTestBoxPart::m_nHeight), 4, 1, 10, nullptr, 0, 0));
}

bool CTestBoxPart::GetScreenRect(RECT& out, int kind, const POINT* offset) const
{
    const LONG x = GetXInt(), y = GetYInt();
    // At (5, 7) with the default size of 10 the position rectangle is (5, 7, 6, 8) and any other
    // kind gives (5, 7, 15, 17).
    out = kind == RectKind::kPosition ? RECT{x, y, x + 1, y + 1} : RECT{x, y, x + m_nWidth, y + m_nHeight};
    if (offset) out = {out.left + offset->x, out.top + offset->y, out.right + offset->x, out.bottom + offset->y};
    return true;
}

bool CTestBoxPart::HitTest(std::int32_t x, std::int32_t y, int kind) const
{
    RECT r;
    GetScreenRect(r, kind, nullptr);
    // Right and bottom edges are outside: a box at x = 5 with width 10 is hit from 5 to 14.
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

IMPLEMENT_CLASS_INFO(CTestSolidPart, CTestBoxPart, 1.0f)

void CTestSolidPart::RegisterProperties(CClassInfo&) {}

const CPoly2D* CTestSolidPart::GetBoundsPolygon() const
{
    // Rebuilt on each call so that a changed size counts. It starts at (0, 0), not at the part's
    // position, and the next call overwrites what an earlier pointer shows.
    m_polygon = MakeBoxPolygon(0.0f, 0.0f, static_cast<float>(m_nWidth), static_cast<float>(m_nHeight));
    return &m_polygon;
}

CPoly2D MakeBoxPolygon(float left, float top, float right, float bottom)
{
    CPoly2D polygon;
    polygon.AddPoint(left, top);
    polygon.AddPoint(right, top);
    polygon.AddPoint(right, bottom);
    polygon.AddPoint(left, bottom);
    polygon.Close();
    return polygon;
}

IMPLEMENT_CLASS_INFO(CTestMarkerPart, CTestBoxPart, 1.0f)

void CTestMarkerPart::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CTestEntity, CEntityBase, 1.0f)

void CTestEntity::RegisterProperties(CClassInfo&) {}

bool CTestEntity::GetScreenRect(RECT& out, int, const POINT*) const
{
    out = {GetXInt(), GetYInt(), GetXInt() + 1, GetYInt() + 1};
    return true;
}

IMPLEMENT_CLASS_INFO(CTestAI, CLayerPartAI, 1.0f)

void CTestAI::RegisterProperties(CClassInfo&) {}

bool CTestAI::HandleMessage(CLayerPart*, CMessage* message)
{
    const char* name = GetMessageTypeName(message->m_nTypeId);
    Log(std::string("Message:") + (name ? name : "?"));
    if (message->m_nTypeId == CQueryAITypeMessage::TypeId()) {
        auto* query = static_cast<CQueryAITypeMessage*>(message);
        // A class query ignores m_bAnswer: an AI of another class refuses it even when m_bAnswer
        // is true.
        if (!IsKindOf(query->m_pClass)) return false;
        query->m_pResult = this;
        query->m_nPayload = 1;
        return true;
    }
    return m_bAnswer;
}
