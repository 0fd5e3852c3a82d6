// A text line drawn with the work shared by its glyphs done once gives the pixels of the same
// line blitted glyph by glyph, into plain frames and through every plain proxy, clipped anywhere;
// frames of derived classes still get every glyph as a blit of its own.

#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

using GlyphLineDrawer = FontTest;

// A proxy of a derived class: the font cannot see through it, so every glyph is blitted on its
// own into the chain below.
class PerGlyphProxy : public CProxyFrame {};

// A frame of a derived class that counts the blits it receives.
class CountingFrame : public CFrame {
public:
    bool Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) override
    {
        ++blits;
        return CFrame::Blit(source, sourceRect, destRect, blitType);
    }
    int blits = 0;
};

// The destinations: a frame, optionally behind a chain of proxies built by `chain` (which
// returns the frame to draw into; the proxies live in `keep`).
struct Destination {
    const char*  name;
    std::int16_t frameX, frameY;  // the frame's drawing offsets
    std::function<CFrameInterface*(CFrame*, std::vector<std::unique_ptr<CFrameInterface>>&)> chain;
};

template <class Proxy>
Proxy* Keep(std::vector<std::unique_ptr<CFrameInterface>>& keep)
{
    keep.push_back(std::make_unique<Proxy>());
    return static_cast<Proxy*>(keep.back().get());
}

TEST_F(GlyphLineDrawer, DrawsTheLineAsGlyphByGlyphBlits)
{
    const RECT window{7, 3, 61, 19};
    const Destination destinations[] = {
        {"plain frame", 0, 0, [](CFrame* f, auto&) -> CFrameInterface* { return f; }},
        {"frame with offsets", -5, 4, [](CFrame* f, auto&) -> CFrameInterface* { return f; }},
        {"proxy", 0, 0,
         [](CFrame* f, auto& keep) -> CFrameInterface* {
             auto* p = Keep<CProxyFrame>(keep);
             p->SetTargetFrame(f);
             return p;
         }},
        {"clipped", 2, -3,
         [&](CFrame* f, auto& keep) -> CFrameInterface* {
             auto* p = Keep<CClippedProxyFrame>(keep);
             p->SetTargetAndClip(f, &window);
             return p;
         }},
        {"offset", 0, 0,
         [](CFrame* f, auto& keep) -> CFrameInterface* {
             auto* p = Keep<COffsetProxyFrame>(keep);
             p->SetTargetFrame(f);
             p->SetOffset(-9, 5);
             return p;
         }},
        {"offset and clipped", 3, 1,
         [&](CFrame* f, auto& keep) -> CFrameInterface* {
             auto* p = Keep<COffsetClippedProxyFrame>(keep);
             p->SetTargetFrame(f);
             p->SetOffset(11, -2);
             p->SetClipRect(&window);
             return p;
         }},
        {"offset over clipped", -4, 0,
         [&](CFrame* f, auto& keep) -> CFrameInterface* {
             auto* clipped = Keep<CClippedProxyFrame>(keep);
             clipped->SetTargetAndClip(f, &window);
             auto* offset = Keep<COffsetProxyFrame>(keep);
             offset->SetTargetFrame(clipped);
             offset->SetOffset(6, 7);
             return offset;
         }},
        {"clip off the frame", 0, 0,
         [](CFrame* f, auto& keep) -> CFrameInterface* {
             const RECT away{100, 0, 120, 24};
             auto* p = Keep<CClippedProxyFrame>(keep);
             p->SetTargetAndClip(f, &away);
             return p;
         }},
    };
    // A size between whole pixels, so that glyph edges are translucent.
    auto font = MakeFont(13.7f);
    const CStr line("Wig fAj 0x");
    std::mt19937 random(5);
    for (const Destination& d : destinations)
        for (const std::int32_t x : {-13, 0, 9, 40})
            for (const std::int32_t y : {-9, -2, 4, 15}) {
                SCOPED_TRACE(testing::Message() << d.name << " at " << x << ", " << y);
                std::vector<std::unique_ptr<CFrameInterface>> keep;
                auto fast = MakeTarget(64, 24), slow = MakeTarget(64, 24);
                for (CFrame* f : {fast.get(), slow.get()}) f->SetOffset(d.frameX, d.frameY);
                const std::size_t bytes = std::size_t{fast->GetPitch()} * fast->GetHeight() * 2;
                for (std::size_t i = 0; i < bytes; ++i) fast->GetPixels()[i] = static_cast<std::uint8_t>(random());
                std::memcpy(slow->GetPixels(), fast->GetPixels(), bytes);

                font->DrawText(d.chain(fast.get(), keep), x, y, line, 0, 0);
                auto* perGlyph = Keep<PerGlyphProxy>(keep);
                perGlyph->SetTargetFrame(d.chain(slow.get(), keep));
                font->DrawText(perGlyph, x, y, line, 0, 0);
                ASSERT_EQ(0, std::memcmp(fast->GetPixels(), slow->GetPixels(), bytes));
            }
}

TEST_F(GlyphLineDrawer, DerivedFramesGetEveryGlyphAsABlit)
{
    auto          font = MakeFont();
    CountingFrame frame;
    frame.Create(120, 20, 16);
    font->DrawText(&frame, 2, 2, CStr("AB\tCD"), 0, 0);  // the tab is a control code: no glyph
    EXPECT_EQ(frame.blits, 4);

    CountingFrame target;
    target.Create(120, 20, 16);
    CClippedProxyFrame clipped;
    const RECT         all{0, 0, 120, 20};
    clipped.SetTargetAndClip(&target, &all);
    font->DrawText(&clipped, 2, 2, CStr("ABC"), 0, 0);
    EXPECT_EQ(target.blits, 3);
}

}  // namespace
