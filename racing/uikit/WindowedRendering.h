#pragma once
// uiWindowedRendering: a master that draws its children into a texture of a chosen resolution
// and shows that texture in a rectangle of the screen, so that a UI laid out for a fixed
// resolution runs inside a window of another size; a window that is the whole screen at its
// render size has its children draw straight into the screen. While its children update and draw, the UI
// mouse reads in render coordinates: its origin is the rectangle's corner and its scale the
// render size over the rectangle's size.
//
// Contract: main thread only. Build makes the render texture (each side the next power of two
// of the render size) and, when that is larger than the screen, a depth texture of the same
// size; both are owned and released on destruction. A render size outside 1..kMaxRenderSize
// makes no texture, with an error, and the renderer then draws nothing; a rectangle of no size
// leaves the mouse unmapped.

#include <cstdint>

#include "racing/zel/src/ui/Master.h"

class gfxTexture;

class uiWindowedRendering : public uiMaster {
public:
    static constexpr int kMaxRenderSize = 4096;

    uiWindowedRendering(const char* name, int priority, uiMaster* parent = nullptr);
    ~uiWindowedRendering() override;

    void        Update() override;
    void        DoRendering() override;
    void        Build() override;
    const char* GetClassName() const override { return "uiWindowedRendering"; }
    bool        IsA(const char* name) const override;

    void SetScreenPosition(int x, int y);
    void SetScreenSize(int width, int height);
    void SetRenderSize(int width, int height);

    gfxTexture* GetRenderTexture() const { return m_texture; }
    gfxTexture* GetDepthTexture() const { return m_depth; }

private:
    // Maps the UI mouse into render coordinates for the length of a scope.
    class MouseMapping;
    void ReleaseTextures();
    // The window is the whole screen at its render size: its children draw into the screen
    // itself, which looks the same as the texture's copy and saves it.
    bool DrawsStraightToTheScreen() const;
    // Clears the current target to black and draws the children at the render size.
    void DrawChildren();

    std::int32_t m_screenX = 0, m_screenY = 0;
    std::int32_t m_screenWidth = 512, m_screenHeight = 512;
    std::int32_t m_renderWidth = -1, m_renderHeight = -1;
    gfxTexture*  m_texture = nullptr;   // owned: one reference
    gfxTexture*  m_depth = nullptr;     // owned: one reference; only when the texture outgrows the screen
};
