// The race editor's screen: its 640 x 480 layout drawn into one off-screen target that is then
// shown as one rectangle centred on the screen, the largest 4:3 area (four fifths of it on
// screens of 800 x 600 and more).

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/uikit/TargetScope.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"

#include <algorithm>

namespace {

// In the order of vlRaceEditor::Image.
constexpr const char* kImages[] = {"ui_re_mapla", "ui_re_checkpoint", "ui_re_select", "ui_re_dot", "ui_re_border",
                                   "ui_pc_cursor"};

// Smallest power of two not below the value: 640 gives 1024, 480 gives 512, an exact power gives
// itself, and anything below 1 gives 1.
int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

} // namespace

// Fits the 4:3 area, shrinks it if the screen is large enough, then centres it, all in whole
// pixels. On 1024 x 768 the full area becomes 819 x 614, placed at x = 102 and y = 77 + 32 = 109.
vlRaceEditor::Layout vlRaceEditor::ComputeLayout(int screenWidth, int screenHeight)
{
    Layout layout;
    // Cross-multiplied 4:3 test: a screen at least that wide is limited by its height, a narrower
    // one by its width.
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
    // A depth target of its own is needed only when the colour target outgrows the screen in
    // either direction, since a smaller depth buffer cannot serve it. A failure here is not
    // reported: the result depends on the colour target alone.
    if (m_target && (width > screen.width || height > screen.height))
        m_depth = gfxCreateTexture(width, height, 20);
    return m_target != nullptr;
}

void vlRaceEditor::LoadImages()
{
    // Appended in table order, because an image's position has to equal its vlRaceEditor::Image
    // value.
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
        // The inner block ends this scope before m_target is bound as a texture below; a target
        // cannot be drawn into and sampled at once.
        vlUiTargetScope scope(PIPE.DefaultViewport(), m_target, m_depth);
        PIPE.DefaultViewport()->SetWindow(0, 0, kVirtualWidth, kVirtualHeight, 0.0f, 1.0f);
        // With depth out of play, the call order below is the layering: each later part covers the
        // earlier ones, and the mouse cursor comes last.
        gfxSetZFunc(D3DCMP_ALWAYS);
        gfxSetZWrite(false);
        gfxClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        const int blend = gfxState().blendMode;
        gfxSetBlendMode(gfxBlendAlpha, 0);
        UpdateFades();
        DrawMap();
        DrawZoomWindow();
        DrawInformationPanel();
        DrawHelp();
        DrawCommandMenu();
        DrawButtonBar();
        DrawOptions();
        if (m_widgets)
            m_widgets->Draw();
        DrawMessageBoxes();
        DrawCardWait();
        DrawMouseCursor();
        gfxSetTexture(nullptr);
        gfxSetBlendMode(blend, 0);
    }
    const gfxDisplayOptions& screen = gfxGetDisplayOptions();
    PIPE.DefaultViewport()->SetWindow(0, 0, screen.width, screen.height, 0.0f, 1.0f);
    const int blend = gfxState().blendMode;
    gfxSetBlendMode(gfxBlendOpaque, 0);
    gfxSetTexture(m_target);
    const float x = static_cast<float>(m_layout.x), y = static_cast<float>(m_layout.y);
    // Only the layout's corner of the power-of-two target is sampled, so its unused margin never
    // reaches the screen.
    gfxDrawRect2D(x, y, x + static_cast<float>(m_layout.width), y + static_cast<float>(m_layout.height), 0.0f, 0.0f,
                  static_cast<float>(kVirtualWidth), static_cast<float>(kVirtualHeight), 0xFFFFFFFFu, 0.0f);
    gfxSetTexture(nullptr);
    gfxSetBlendMode(blend, 0);
}

