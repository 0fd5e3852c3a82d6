#include "rpg/models/Sequence.h"

#include "rpg/graphics2d/Frame.h"

IMPLEMENT_CLASS_INFO(CSequence, CObject, 1.0f)

void CSequence::RegisterProperties(CClassInfo&) {}

CSequence::CSequence() = default;

CSequence::~CSequence() { DestroyOwnFields(); }

bool CSequence::Load(const char*, const char*)
{
    Clear();
    return false;
}

CFrame* CSequence::GetFrame(std::uint32_t i) const { return i < m_frames.size() ? m_frames[i].get() : nullptr; }

void CSequence::AppendFrame(std::unique_ptr<CFrame> frame) { m_frames.push_back(std::move(frame)); }

void CSequence::Clear() { m_frames.clear(); }
