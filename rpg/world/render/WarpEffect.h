#pragma once
// CWarpEffect, CSimpleWarpEffect: render effects that repaint an entity's sprite for one blit.
//
// A warp effect has a strength (0 no effect .. 1 full) set by its owner and a rate. Before the
// sprite is blitted (Apply) it copies the sprite's buffers into scratch memory (the render
// effects' shared scratch, or its own while another effect holds that) and paints the opaque
// pixels in place; after the blit (Undo) it copies them back, so the sprite, which other
// entities may share, is unchanged between draws. The simple warp keeps the sprite's outline and
// paints its pixels with an animated texture (anchored to the sprite's hot spot, repeating),
// mixed into the sprite's colours by the strength: 5-6-5 arithmetic at 16 bits, the palette's
// mix tables in five strength bands at 8 bits. A plain (not run-length) 8-bit sprite is darkened
// through the palette's 40/60 table instead.
//
// Bad input: runs of length 0 or past the row's width or the buffer end the row; textures that
// have no frames, are not uncompressed, not of the sprite's depth or not a power of two in size
// paint nothing; sprites of other depths are drawn as they are. Main thread only.

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/models/effects/RenderEffect.h"

#include <cstdint>
#include <vector>

class CFrame;

class CWarpEffect : public CRenderEffect {
    DECLARE_CLASS_INFO(CWarpEffect)

public:
    ~CWarpEffect() override { DestroyOwnFields(); }

    // Strength as a byte of 255ths and the rate in eighths of a frame per second; the base
    // begins no block of its own.
    void WriteToBlock(CMessageBlock& block, bool ownBlock) const override;
    void ReadFromBlock(CMessageBlock& block) override;
    void BeginRender(const SEntityDrawContext& context) override;
    void EndRender(const SEntityDrawContext& context) override;

    virtual void  PrepareFrame(CFrame* frame) = 0;
    virtual void  ApplyToFrame(CFrame* frame) = 0;
    virtual void  RestoreFrame(CFrame* frame) = 0;
    virtual float GetFramesPerSecond() const { return m_fRate; }

    float GetStrength() const { return m_fStrength; }
    void  SetStrength(float strength) { m_fStrength = strength; }

protected:
    float m_fStrength = 0.0f;
    float m_fRate = 0.0f;
};

class CSimpleWarpEffect : public CWarpEffect {
    DECLARE_CLASS_INFO(CSimpleWarpEffect)

public:
    ~CSimpleWarpEffect() override { DestroyOwnFields(); }

    // The warp's texture byte follows the base's fields; its own block is read back by
    // "CSimpleWarpEffectBlockReaderObject".
    void WriteToBlock(CMessageBlock& block, bool ownBlock) const override;
    void ReadFromBlock(CMessageBlock& block) override;

    void  PrepareFrame(CFrame* frame) override;
    void  ApplyToFrame(CFrame* frame) override;
    void  RestoreFrame(CFrame* frame) override;
    // The animated texture's frames per second; 0 without a texture.
    float GetFramesPerSecond() const override;

    void SetTexture(std::uint32_t index) { m_nWarpEffect = index; }

    // One run-length buffer to paint: its saved copy (source), the frame's buffer (destination)
    // with its row table, the frame's size, and the texture frame anchored at (x0, y0).
    struct SPaintSpan {
        const std::uint8_t*  source;
        std::uint8_t*        destination;
        const std::uint32_t* rowTable;
        std::uint32_t        width, height;
        std::int32_t         x0, y0;
        const CFrame&        texture;
    };
    // Paints the buffer at the screen depth with the routine of the strength's band; nothing at
    // other depths.
    static void PaintBuffer(const SPaintSpan& span, std::uint32_t bitsPerPixel, float strength);
    // The routines of the bands, which differ only in the new pixel (s: sprite, t: texture).
    // 16-bit 5-6-5: t blended in by level / 255 (level below 255), or t itself.
    static void PaintSpan16Blend(const SPaintSpan& span, std::uint32_t level);
    static void PaintSpan16Replace(const SPaintSpan& span);
    // 8-bit through the palette's mix tables, strongest band first: t; 20/80[s][t]; 40/60[s][t];
    // 40/60[t][s]; 20/80[t][s]; 20/80[0][s].
    static void PaintSpan8Replace(const SPaintSpan& span);
    static void PaintSpan8Band70(const SPaintSpan& span);
    static void PaintSpan8Band50(const SPaintSpan& span);
    static void PaintSpan8Band30(const SPaintSpan& span);
    static void PaintSpan8Band10(const SPaintSpan& span);
    static void PaintSpan8Band0(const SPaintSpan& span);

private:
    struct SSaved {
        std::uint8_t*  buffer = nullptr;   // borrowed: the frame's buffer
        const std::uint32_t* rowTable = nullptr;
        std::uint32_t  offset = 0;         // where its copy starts in the scratch memory
        std::uint32_t  length = 0;
    };
    // The texture frame for this draw; null when none can be painted.
    const CFrame* TextureFrame(std::uint32_t bitsPerPixel) const;

    std::vector<std::uint8_t> m_Scratch;  // the saved buffers when another effect holds the shared scratch
    std::uint8_t*             m_pCopy = nullptr;  // borrowed: where the saved buffers are, back to back
    bool                      m_bSharedScratch = false;
    SSaved                    m_Saved[5];
    std::uint32_t             m_nSaved = 0;
    bool                      m_bApplied = false;
    std::uint32_t             m_nWarpEffect = 0;  // "Warp Effect": index into the animated textures
};
