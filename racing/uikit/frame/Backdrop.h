#pragma once
// vlUiBackground: the PC front end's backdrop group: a background picture at 4:3 covering the
// screen, a framed window rectangle and, on screens 600 pixels high or more, a title bar with
// its outline and logo above the window, all tinted by six colours from the tune file. The
// window is drawn over the backdrop, so a window that covers the screen leaves the picture out.
// The frame-drawing functions draw an outline or a textured rectangle with a colour per corner in
// the 2-D screen view.
//
// Contract: main thread only. The group owns one reference to each of its four textures while
// its contents are built; a texture that cannot be found leaves its piece out.

#include <cstdint>

#include "racing/zel/src/ui/Group.h"

class gfxTexture;

// Without a texture a closed outline through the four corners; with one a filled rectangle of
// the texture, its top row at the bottom (texture coordinates (0, 1) at the top left). Colours
// are red, green, blue, alpha; corners (x, y) to (x + width - 1, y + height - 1).
void DrawFrame(int x, int y, int width, int height, const gfxTexture* texture, const float topLeft[4],
               const float topRight[4], const float bottomLeft[4], const float bottomRight[4]);
// DrawFrame with one colour at every corner.
void DrawSolidFrame(int x, int y, int width, int height, float red, float green, float blue, float alpha,
                    const gfxTexture* texture);

class vlUiBackground : public uiGroup {
public:
    enum Colour : int {
        kBackground, kWindowBorder, kTitleUpperLeft, kTitleUpperRight, kTitleLowerLeft, kTitleLowerRight, kColours
    };

    vlUiBackground(const char* name, int priority, uiMaster* parent = nullptr);
    ~vlUiBackground() override;

    void        DoRendering() override;
    void        RegisterTuneFields(datParser& parser) override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    const char* GetClassName() const override { return "vlUiBackground"; }
    bool        IsA(const char* name) const override;
    // Index 0 to 5 (Colour); others are ignored.
    virtual void SetColor(int index, const float colour[4]);
    // Where the framed window lies on the screen, in pixels.
    void SetWindowRect(int x, int y, int width, int height);

    // The 4:3 size that covers a screen of that size.
    static void CoverSize(int screenWidth, int screenHeight, int* width, int* height);

    const float* GetColor(int index) const { return m_colours[index]; }

private:
    void ReleaseTextures();
    // The window, drawn opaque over the backdrop, covers the part of the picture (`width` x
    // `height` from the corner) that the screen shows.
    bool WindowHidesPicture(int width, int height) const;

    std::int32_t m_windowX = 0, m_windowY = 100;
    std::int32_t m_windowWidth = 512, m_windowHeight = 512;
    float        m_colours[kColours][4];
    std::uint8_t m_colourFieldsEnabled = 1;
    gfxTexture*  m_titleBar = nullptr;          // owned: one reference each
    gfxTexture*  m_titleBarOutline = nullptr;
    gfxTexture*  m_titleBarLogo = nullptr;
    gfxTexture*  m_image = nullptr;
};
