#pragma once
// txtDrawBuffer: text quads deferred for drawing later in one go (for example above the 3D
// scene). Each Add copies one batch: its page texture, quads (x, y, width, height in 1/16 pixel)
// and texel rectangles.
//
// Contract: main thread only; the buffer owns its node copies until Clear (or destruction) and
// never owns the textures.

#include <cstdint>

class gfxTexture;

class txtDrawBuffer {
public:
    txtDrawBuffer() = default;
    virtual ~txtDrawBuffer() { Clear(); }
    txtDrawBuffer(const txtDrawBuffer&) = delete;
    txtDrawBuffer& operator=(const txtDrawBuffer&) = delete;

    // A font's layout hands its batches here; a txtGlyphList keeps them in fixed storage instead.
    virtual void Add(gfxTexture* page, const std::int16_t* quads, const std::uint8_t* texels, int count);
    void Flush(float x, float y, std::uint32_t colour);
    void Clear();
    void SetBilinear(bool on) { m_bilinear = on; }
    int  NodeCount() const;

private:
    struct Node {
        Node*          next;  // owned
        gfxTexture*    page;  // borrowed: the font's page
        std::int16_t*  quads;  // owned
        std::uint8_t*  texels;  // owned
        int            count;
    };
    Node* m_head = nullptr;  // owned
    bool  m_bilinear = false;
};
