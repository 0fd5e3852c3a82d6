// The race editor's screen: its 640 x 480 layout drawn into one off-screen target that is then
// shown as one rectangle centred on the screen, the largest 4:3 area (four fifths of it on
// screens of 800 x 600 and more).

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/uikit/TargetScope.h"
#include "racing/zel/src/gfx/Clear.h"
#include "racing/zel/src/gfx/DisplayOptions.h"
#include "racing/zel/src/gfx/Pipeline.h"
#include "racing/zel/src/gfx/RenderState.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/texture/Texture.h"

#include <cstdint>

namespace {

constexpr const char* kImages[] = {"ui_re_mapla", "ui_re_checkpoint", "ui_re_select", "ui_re_dot"};
enum Image { kMapImage, kCheckpointImage, kSelectImage, kDotImage };

constexpr std::uint32_t Colour(int r, int g, int b, int a = 255)
{
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// A square of side `size` centred on (x, y) with the texture in use (a flat colour without one).
void Square(float x, float y, float size, std::uint32_t colour)
{
    const float h = size * 0.5f;
    gfxDrawRect2D(x - h, y - h, x + h, y + h, 0.0f, 0.0f, 1.0f, 1.0f, colour, 0.0f);
}

} // namespace

vlRaceEditor::Layout vlRaceEditor::ComputeLayout(int screenWidth, int screenHeight)
{
    Layout layout;
    if (3 * screenWidth >= 4 * screenHeight) {
        layout.width = 4 * screenHeight / 3;
        layout.height = screenHeight;
    } else {
        layout.width = screenWidth;
        layout.height = 3 * screenWidth / 4;
    }
    const bool scaled = screenWidth >= 800 && screenHeight >= 600;
    if (scaled) {
        layout.width = static_cast<int>(static_cast<float>(layout.width) * 0.8f);
        layout.height = static_cast<int>(static_cast<float>(layout.height) * 0.8f);
    }
    layout.x = (screenWidth - layout.width) / 2;
    layout.y = (screenHeight - layout.height) / 2 + (scaled ? 32 : 0);
    return layout;
}

bool vlRaceEditor::CreateRenderTargets()
{
    const int width = NextPowerOfTwo(kVirtualWidth), height = NextPowerOfTwo(kVirtualHeight);
    m_target = gfxCreateTexture(width, height, 5);
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    if (m_target && (width > screen.width || height > screen.height))
        m_depth = gfxCreateTexture(width, height, 20);
    return m_target != nullptr;
}

void vlRaceEditor::LoadImages()
{
    for (const char* name : kImages)
        m_images.push_back(gfxGetTexture(name, false, true));
}

void vlRaceEditor::Draw()
{
    if (vlRaceEditor* editor = GetInstance())
        editor->DrawEditor();
}

void vlRaceEditor::DrawEditor()
{
    if (!m_target)
        return;
    {
        vlUiTargetScope scope(PIPE.DefaultViewport(), m_target, m_depth);
        PIPE.DefaultViewport()->SetWindow(0, 0, kVirtualWidth, kVirtualHeight, 0.0f, 1.0f);
        gfxSetZFunc(D3DCMP_ALWAYS);
        gfxSetZWrite(false);
        gfxClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        const int blend = gfxState().blendMode;
        gfxSetBlendMode(gfxBlendAlpha, 0);
        DrawMap();
        DrawPanels();
        gfxSetTexture(nullptr);
        gfxSetBlendMode(blend, 0);
    }
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    PIPE.DefaultViewport()->SetWindow(0, 0, screen.width, screen.height, 0.0f, 1.0f);
    const int blend = gfxState().blendMode;
    gfxSetBlendMode(gfxBlendOpaque, 0);
    gfxSetTexture(m_target);
    const float x = static_cast<float>(m_layout.x), y = static_cast<float>(m_layout.y);
    gfxDrawRect2D(x, y, x + static_cast<float>(m_layout.width), y + static_cast<float>(m_layout.height), 0.0f, 0.0f,
                  static_cast<float>(kVirtualWidth), static_cast<float>(kVirtualHeight), 0xFFFFFFFFu, 0.0f);
    gfxSetTexture(nullptr);
    gfxSetBlendMode(blend, 0);
}

// The map image, then every free node as a dot and every checkpoint as a larger mark, the
// start green, the finish red, the selection yellow.
void vlRaceEditor::DrawMap()
{
    gfxTexture* map = m_images.empty() ? nullptr : m_images[kMapImage];
    if (map) {
        gfxSetTexture(map);
        gfxDrawRect2D(m_mapOffset.x, m_mapOffset.y, m_mapOffset.x + kMapSize, m_mapOffset.y + kMapSize, 0.0f, 0.0f,
                      static_cast<float>(map->width), static_cast<float>(map->height),
                      Colour(255, 255, 255), 0.0f);
    }
    gfxSetTexture(nullptr);
    const int count = GetNumCheckpoints();
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const vlRaceEditorNode& node = m_nodes[i];
        if (node.order >= 0 || Skipped(node))
            continue;
        const bool          selected = static_cast<int>(i) == m_selected;
        const std::uint32_t colour = selected ? Colour(255, 252, 0, 191)
                                     : node.shortcut ? Colour(145, 225, 165, 191)
                                                     : Colour(140, 162, 220, 191);
        Square(node.mapX, node.mapY, 6.0f, colour);
    }
    for (int order = 0; order < count; ++order) {
        vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(m_order[order])];
        std::uint32_t     colour = Colour(140, 162, 220, 255);
        if (order == 0)
            colour = m_settings.laps > 1 ? Colour(226, 221, 40) : Colour(50, 250, 3);
        else if (order == count - 1 && m_settings.laps <= 1)
            colour = Colour(220, 0, 133);
        const float scale = node.highlightTimer >= 1.0f ? node.highlightTimer : 1.0f;
        Square(node.mapX, node.mapY, 12.0f * scale, m_order[order] == m_selected ? Colour(0, 0, 0) : colour);
        Square(node.mapX, node.mapY, 6.0f * scale, colour);
        if (node.highlightTimer > 0.7f)
            node.highlightTimer -= 0.07f;
    }
    Square(m_cursorX, m_cursorY, 16.0f, Colour(255, 252, 0, 96));
}

// The zoom window's frame and the command menu's place while it is open.
void vlRaceEditor::DrawPanels()
{
    Square(365.0f + 62.5f, 70.0f + 62.5f, 129.0f, Colour(60, 80, 100, 160));
    if (m_mode == kModeCommand)
        for (int i = 0; i < 6; ++i)
            gfxDrawRect2D(355.0f, 75.0f + 30.0f * static_cast<float>(i), 505.0f, 95.0f + 30.0f * static_cast<float>(i), 0, 0,
                          1, 1, i == m_menuIndex ? Colour(189, 189, 204) : Colour(56, 112, 125), 0.0f);
}
