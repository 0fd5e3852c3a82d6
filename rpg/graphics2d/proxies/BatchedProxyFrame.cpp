/*
 * Turns drawing calls into Command entries and later issues them again on m_pTarget. The overrides
 * copy their arguments into a Command and pass it to Record, which appends it to m_commands;
 * Finish sets m_end to the number held, and Replay hands the entries below m_end to Run in
 * recorded order. The target is not touched while recording, only during Replay, so its clipping
 * may change between two replays.
 */
#include "rpg/graphics2d/proxies/BatchedProxyFrame.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/BlitType.h"

#include <cstring>

IMPLEMENT_CLASS_INFO(CBatchedProxyFrame, CProxyFrame, 1.0f)

void CBatchedProxyFrame::RegisterProperties(CClassInfo&) {}

namespace {

std::uint32_t ColorWord(const CColor* color)
{
    std::uint32_t word = 0;
    std::memcpy(&word, color->GetPixel32(), 4);
    return word;
}

// The colour of a recorded word, its alpha included, so translucent fills replay translucent.
// Consecutive commands of one colour share the conversion.
const CColor* ReplayColor(std::uint32_t word)
{
    // The static colour is shared, so a pointer returned earlier shows the new colour after a call
    // with another word. The set flag is needed because last starts at 0: without it a first word
    // of 0 would count as already converted.
    static CColor        color;
    static std::uint32_t last = 0;
    static bool          set  = false;
    if (!set || word != last) {
        // A word of 0x80FF4000 gives red 255, green 64, blue 0 and alpha 128.
        color.SetRGBA(static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                      static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 24));
        last = word;
        set = true;
    }
    return &color;
}

}  // namespace

void CBatchedProxyFrame::Reset()
{
    m_commands.clear();
    // Without this, Replay would index past the emptied vector until the next Finish.
    m_end = 0;
}

void CBatchedProxyFrame::Finish()
{
    // Commands recorded after this are held and counted, but not replayed until the next call.
    m_end = m_commands.size();
}

void CBatchedProxyFrame::Record(const Command& command)
{
    m_commands.push_back(command);
}

void CBatchedProxyFrame::Replay()
{
    if (m_pTarget == nullptr)
        return;
    for (std::size_t i = 0; i < m_end; ++i)
        Run(m_commands[i]);
}

void CBatchedProxyFrame::Run(const Command& c)
{
    switch (c.op) {
    case Op::Blit: {
        const float saved = c.blitType->GetOpacity();
        c.blitType->SetOpacity(c.opacity);
        // Copies, because the target takes mutable pointers and may clip through them; the next
        // replay needs the recorded values.
        RECT sourceRect = c.first, destRect = c.second;
        m_pTarget->Blit(c.source, &sourceRect, &destRect, c.blitType);
        c.blitType->SetOpacity(saved);
        break;
    }
    case Op::ClearRect: {
        RECT rect = c.first;
        m_pTarget->ClearRect(&rect);
        break;
    }
    case Op::FillRect: {
        RECT rect = c.first;
        m_pTarget->FillRect(&rect, ReplayColor(c.colorWord));
        break;
    }
    case Op::DrawLine:
        m_pTarget->DrawLine(c.first.left, c.first.top, c.first.right, c.first.bottom, ReplayColor(c.colorWord));
        break;
    case Op::DrawLineFloat:
        m_pTarget->DrawLineFloat(c.line[0], c.line[1], c.line[2], c.line[3], ReplayColor(c.colorWord));
        break;
    case Op::SetPixel:
        m_pTarget->SetPixel(c.first.left, c.first.top, ReplayColor(c.colorWord));
        break;
    case Op::RemapRect: {
        RECT rect = c.first;
        m_pTarget->RemapRect(&rect, c.remap);
        break;
    }
    }
}

bool CBatchedProxyFrame::Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType)
{
    Command c{Op::Blit};
    c.first = *sourceRect;
    c.second = *destRect;
    c.source = source;
    c.blitType = blitType;
    c.opacity = blitType->GetOpacity();
    Record(c);
    // The target's own answer is not known yet, and Run ignores it.
    return true;
}

void CBatchedProxyFrame::ClearRect(RECT* rect)
{
    Command c{Op::ClearRect};
    c.first = *rect;
    Record(c);
}

void CBatchedProxyFrame::FillRect(RECT* rect, const CColor* color)
{
    Command c{Op::FillRect};
    c.first = *rect;
    c.colorWord = ColorWord(color);
    Record(c);
}

void CBatchedProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  const CColor* color)
{
    Command c{Op::DrawLine};
    c.first = {x1, y1, x2, y2};
    c.colorWord = ColorWord(color);
    Record(c);
}

void CBatchedProxyFrame::DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color)
{
    Command c{Op::DrawLineFloat};
    c.line[0] = x1;
    c.line[1] = y1;
    c.line[2] = x2;
    c.line[3] = y2;
    c.colorWord = ColorWord(color);
    Record(c);
}

void CBatchedProxyFrame::SetPixel(std::int32_t x, std::int32_t y, const CColor* color)
{
    Command c{Op::SetPixel};
    // Run reads back only left and top.
    c.first = {x, y, x, y};
    c.colorWord = ColorWord(color);
    Record(c);
}

void CBatchedProxyFrame::RemapRect(RECT* rect, const CPalette* remap)
{
    Command c{Op::RemapRect};
    c.first = *rect;
    c.remap = remap;
    Record(c);
}
