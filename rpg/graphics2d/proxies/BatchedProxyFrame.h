#pragma once
// CBatchedProxyFrame: a proxy frame that records what is drawn into it instead of drawing, and
// replays the recording into its target as often as its owner wants: a window draws its
// children once through it, then replays them for the area it left and for the area it now
// covers, changing the target's clipping in between.
//
// Recorded: Blit (with the blit type's opacity at recording time; the replay draws at that
// opacity and restores the blit type's own afterwards), ClearRect, FillRect, DrawLine,
// DrawLineFloat, SetPixel and RemapRect. Colours are replayed from their red, green, blue and
// alpha bytes. Every other operation forwards to the target as in CProxyFrame. Source frames,
// blit types and remap tables are recorded by address: they must outlive the replays.
//
// Use: Reset, draw, Finish, then Replay any number of times; a replay draws the commands recorded
// up to the last Finish. Main thread only.

#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CBatchedProxyFrame : public CProxyFrame {
    DECLARE_CLASS_INFO(CBatchedProxyFrame)
public:
    void Reset();
    void Finish();
    void Replay();
    std::uint32_t GetCommandCount() const { return static_cast<std::uint32_t>(m_commands.size()); }

    bool Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) override;
    void ClearRect(RECT* rect) override;
    void FillRect(RECT* rect, const CColor* color) override;
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const CColor* color) override;
    void DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color) override;
    void SetPixel(std::int32_t x, std::int32_t y, const CColor* color) override;
    void RemapRect(RECT* rect, const CPalette* remap) override;

private:
    enum class Op : std::uint8_t { Blit, ClearRect, FillRect, DrawLine, DrawLineFloat, SetPixel, RemapRect };

    struct Command {
        Op                     op;
        RECT                   first  = {0, 0, 0, 0};  // source or only rectangle; line ends as left..bottom
        RECT                   second = {0, 0, 0, 0};  // destination rectangle
        float                  line[4] = {};           // DrawLineFloat's ends
        std::uint32_t          colorWord = 0;          // blue, green, red, alpha bytes
        float                  opacity = 1.0f;
        const CFrameInterface* source = nullptr;  // borrowed: must outlive the replays
        CBlitType*             blitType = nullptr;  // borrowed: blit types live for the run
        const CPalette*        remap = nullptr;  // borrowed: must outlive the replays
    };

    void Record(const Command& command);
    void Run(const Command& command);

    std::vector<Command> m_commands;
    std::size_t          m_end = 0;  // the commands recorded up to the last Finish
};
