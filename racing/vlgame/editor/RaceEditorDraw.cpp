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

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// In the order of vlRaceEditor::Image.
constexpr const char* kImages[] = {"ui_re_mapla", "ui_re_checkpoint", "ui_re_select", "ui_re_dot", "ui_re_border"};

constexpr std::uint32_t Colour(int r, int g, int b, int a = 255) { return vlRaceEditorColour(r, g, b, a); }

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
    m_text = std::make_unique<vlRaceEditorText>();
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
        UpdateFades();
        DrawMap();
        DrawInformationPanel();
        DrawHelp();
        DrawCommandMenu();
        DrawButtonBar();
        DrawOptions();
        DrawMessageBoxes();
        DrawCardWait();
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

// The map image, then every free node as a dot and every checkpoint as a larger mark with its
// label, the start green, the finish red, the selection yellow.
void vlRaceEditor::DrawMap()
{
    gfxTexture* map = m_images.empty() ? nullptr : m_images[kMapImage];
    if (map) {
        gfxSetTexture(map);
        gfxDrawRect2D(m_mapOffset.x, m_mapOffset.y, m_mapOffset.x + kMapSize, m_mapOffset.y + kMapSize, 0.0f, 0.0f,
                      static_cast<float>(map->width), static_cast<float>(map->height),
                      Colour(255, 255, 255, std::max(45, m_fades.mapImage * 2 / 3)), 0.0f);
    }
    gfxSetTexture(nullptr);
    const int dotAlpha = m_fades.mapA * 3 / 4;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const vlRaceEditorNode& node = m_nodes[i];
        if (node.order >= 0 || Skipped(node))
            continue;
        const bool          selected = static_cast<int>(i) == m_selected;
        const std::uint32_t colour = selected ? Colour(255, 252, 0, dotAlpha)
                                     : node.shortcut ? Colour(145, 225, 165, dotAlpha)
                                                     : Colour(140, 162, 220, dotAlpha);
        if (node.type == 1)
            Square(node.mapX, node.mapY, 14.0f, Colour(155, 155, 155, dotAlpha));
        Square(node.mapX, node.mapY, 6.0f, colour);
    }
    DrawCheckpoints();
    Square(m_cursorX, m_cursorY, 16.0f, Colour(255, 252, 0, m_fades.mapB * 96 / 255));
    DrawInfoOverlay();
}

// Each checkpoint in order: its mark tinted by its kind, and its label ("S" the start of a
// one-lap race, "L" the start of a longer one, "F" the finish, else its place) at the scale its
// highlight gives, which shrinks back to rest after a move.
void vlRaceEditor::DrawCheckpoints()
{
    const int count = GetNumCheckpoints();
    const int alpha = std::min(m_fades.mapA, static_cast<int>(m_parameters.checkpointColour[3] * 255.0f));
    const float(&tint)[4] = m_parameters.checkpointColour;
    for (int order = 0; order < count; ++order) {
        vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(m_order[order])];
        std::uint32_t     colour = vlRaceEditorColour(tint, alpha);
        char              label[8];
        std::snprintf(label, sizeof label, "%d", order);
        if (order == 0) {
            std::snprintf(label, sizeof label, "%s", m_settings.laps > 1 ? "L" : "S");
            colour = m_settings.laps > 1 ? Colour(226, 221, 40, alpha) : Colour(50, 250, 3, alpha);
        } else if (order == count - 1 && m_settings.laps <= 1) {
            std::snprintf(label, sizeof label, "F");
            colour = Colour(220, 0, 133, alpha);
        }
        const bool  selected = m_order[order] == m_selected;
        const float scale = node.highlightTimer >= 1.0f ? node.highlightTimer : 1.0f;
        const float side = 12.0f * scale;
        Square(node.mapX, node.mapY, side, selected ? Colour(0, 0, 0, alpha) : colour);
        const float left = node.mapX - side * 0.5f + (order >= 10 && label[0] != 'F' ? 1.0f : 4.0f);
        m_text->Draw(vlRaceEditorText::kSmall, left, node.mapY - side * 0.5f + 2.0f, vlRaceEditorText::Widen(label),
                     node.highlightTimer, selected ? Colour(255, 252, 0, alpha) : Colour(0, 0, 0, alpha));
        if (node.highlightTimer > 0.7f)
            node.highlightTimer -= 0.07f;
    }
}
