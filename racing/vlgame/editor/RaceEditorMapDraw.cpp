// The race editor's map on screen: the map image with every free node as a dot and every
// checkpoint as a larger mark with its label (the start green, the finish red, the selection
// yellow), the zoom window showing the part of the map around the cursor magnified, and the
// mouse cursor where the map does not show the selection in its place.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kDotSide = 6.0f, kTypeFrame = 4.0f, kCheckpointSide = 12.0f, kSelectSide = 16.0f;
constexpr float kImageTexels = 512.0f;   // the map image's side; it shows kMapSize units
constexpr float kCursorSide = 16.0f;

constexpr std::uint32_t Colour(int r, int g, int b, int a = 255) { return vlRaceEditorColour(r, g, b, a); }

// A square of side `size` centred on (x, y) with the texture in use (a flat colour without one).
void Square(float x, float y, float size, std::uint32_t colour)
{
    const float h = size * 0.5f;
    gfxDrawRect2D(x - h, y - h, x + h, y + h, 0.0f, 0.0f, 1.0f, 1.0f, colour, 0.0f);
}

} // namespace

bool vlRaceEditorZoomView::Shows(float imageX, float imageY, float& windowX, float& windowY) const
{
    const float rx = imageX - left, ry = imageY - top;
    if (!(rx > 0.0f && rx < span && ry > 0.0f && ry < span))
        return false;
    windowX = windowLeft + std::trunc(rx * zoom);
    windowY = windowTop + std::trunc(ry * zoom);
    return true;
}

// The square of T = side / zoom texels around the cursor, its left edge held at 0 or more and
// its bottom at the image's last row or less. The magnified points follow the held square, so
// that they stay on their places in the image near its edges too.
vlRaceEditorZoomView vlRaceEditor::ZoomView() const
{
    vlRaceEditorZoomView view;
    view.zoom = m_zoom;
    view.span = static_cast<float>(m_parameters.zoomSide) / m_zoom;
    view.windowLeft = static_cast<float>(m_parameters.zoomLeft);
    view.windowTop = static_cast<float>(m_parameters.zoomTop);
    const Vector2 cursor = ImagePoint(m_cursorX, m_cursorY);
    view.left = std::max(0.0f, std::trunc(cursor.x - view.span * 0.5f));
    view.top = std::min(std::trunc(cursor.y - view.span * 0.5f), kImageTexels - view.span);
    return view;
}

Vector2 vlRaceEditor::ImagePoint(float mapX, float mapY) const
{
    return Vector2{(mapX - m_mapOffset.x) * kImageTexels / kMapSize, (mapY - m_mapOffset.y) * kImageTexels / kMapSize};
}

std::uint32_t vlRaceEditor::NodeColour(int index, int alpha) const
{
    const vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(index)];
    return index == m_selected ? Colour(255, 252, 0, alpha)
           : node.shortcut     ? Colour(145, 225, 165, alpha)
                               : Colour(140, 162, 220, alpha);
}

// "S" starts a one-lap race, "L" a longer one, "F" ends a one-lap race; the others show their
// place in the colour of checkpoints.
std::uint32_t vlRaceEditor::CheckpointLabel(int order, int alpha, char (&label)[8]) const
{
    std::snprintf(label, sizeof label, "%d", order);
    if (order == 0) {
        std::snprintf(label, sizeof label, "%s", m_settings.laps > 1 ? "L" : "S");
        return m_settings.laps > 1 ? Colour(226, 221, 40, alpha) : Colour(50, 250, 3, alpha);
    }
    if (order == GetNumCheckpoints() - 1 && m_settings.laps <= 1) {
        std::snprintf(label, sizeof label, "F");
        return Colour(220, 0, 133, alpha);
    }
    return vlRaceEditorColour(m_parameters.checkpointColour, alpha);
}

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
        if (node.type == 1)
            Square(node.mapX, node.mapY, kDotSide + 2.0f * kTypeFrame, Colour(155, 155, 155, dotAlpha));
        Square(node.mapX, node.mapY, kDotSide, NodeColour(static_cast<int>(i), dotAlpha));
    }
    DrawCheckpoints();
    Square(m_cursorX, m_cursorY, kSelectSide, Colour(255, 252, 0, m_fades.mapB * 96 / 255));
    DrawInfoOverlay();
}

// Each checkpoint in order: its mark tinted by its kind, and its label at the scale its
// highlight gives, which shrinks back to rest after a move.
void vlRaceEditor::DrawCheckpoints()
{
    const int count = GetNumCheckpoints();
    const int alpha = std::min(m_fades.mapA, static_cast<int>(m_parameters.checkpointColour[3] * 255.0f));
    for (int order = 0; order < count; ++order) {
        vlRaceEditorNode&   node = m_nodes[static_cast<std::size_t>(m_order[order])];
        char                label[8];
        const std::uint32_t colour = CheckpointLabel(order, alpha, label);
        const bool          selected = m_order[order] == m_selected;
        const float         scale = node.highlightTimer >= 1.0f ? node.highlightTimer : 1.0f;
        const float         side = kCheckpointSide * scale;
        Square(node.mapX, node.mapY, side, selected ? Colour(0, 0, 0, alpha) : colour);
        const float left = node.mapX - side * 0.5f + (order >= 10 && label[0] != 'F' ? 1.0f : 4.0f);
        m_text->Draw(vlRaceEditorText::kSmall, left, node.mapY - side * 0.5f + 2.0f, vlRaceEditorText::Widen(label),
                     node.highlightTimer, selected ? Colour(255, 252, 0, alpha) : Colour(0, 0, 0, alpha));
        if (node.highlightTimer > 0.7f)
            node.highlightTimer -= 0.07f;
    }
}

// The part of the map image around the cursor, magnified, with the nodes, the selection and the
// checkpoints that fall in it drawn again at the magnified size, clipped to the window, and
// framed.
void vlRaceEditor::DrawZoomWindow()
{
    const vlRaceEditorZoomView view = ZoomView();
    const float                side = static_cast<float>(m_parameters.zoomSide) + 4.0f;
    const int                  alpha = m_fades.mapA;
    const float                grow = m_zoom / 3.0f + 1.0f;
    gfxTexture*                map = m_images.empty() ? nullptr : m_images[kMapImage];
    if (map) {
        // The image's texels run over its own size; the view is in texels of a 512 side.
        const float tx = static_cast<float>(map->width) / kImageTexels, ty = static_cast<float>(map->height) / kImageTexels;
        gfxSetTexture(map);
        gfxDrawRect2D(view.windowLeft, view.windowTop, view.windowLeft + side, view.windowTop + side, view.left * tx,
                      view.top * ty, (view.left + view.span) * tx, (view.top + view.span) * ty,
                      Colour(255, 255, 255, alpha), 0.0f);
        gfxSetTexture(nullptr);
    }
    gfxSetScissor(static_cast<int>(view.windowLeft), static_cast<int>(view.windowTop), static_cast<int>(side),
                  static_cast<int>(side));
    float x = 0.0f, y = 0.0f;
    const int dotAlpha = alpha * 3 / 4;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const vlRaceEditorNode& node = m_nodes[i];
        const Vector2           at = ImagePoint(node.mapX, node.mapY);
        if (node.order >= 0 || Skipped(node) || !view.Shows(at.x, at.y, x, y))
            continue;
        const float dot = std::trunc(grow * kDotSide);
        if (node.type == 1)
            Square(x, y, dot + 2.0f * kTypeFrame, Colour(155, 155, 155, dotAlpha));
        Square(x, y, dot, NodeColour(static_cast<int>(i), dotAlpha));
    }
    const Vector2 cursor = ImagePoint(m_cursorX, m_cursorY);
    if (view.Shows(cursor.x, cursor.y, x, y)) {
        const float reach = static_cast<float>(static_cast<int>(m_parameters.zoomSelectScale * 100.0f) *
                                               static_cast<int>(kSelectSide) / 100);
        Square(x, y, 2.0f * reach, Colour(255, 252, 0, m_fades.mapB * 96 / 255));
    }
    const float iconSide = grow * kCheckpointSide;
    for (int order = 0; order < GetNumCheckpoints(); ++order) {
        const vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(m_order[order])];
        const Vector2           at = ImagePoint(node.mapX, node.mapY);
        if (!view.Shows(at.x, at.y, x, y))
            continue;
        char                label[8];
        const std::uint32_t colour = CheckpointLabel(order, alpha, label);
        const bool          selected = m_order[order] == m_selected;
        Square(x, y, std::trunc(iconSide), selected ? Colour(0, 0, 0, alpha) : colour);
        const std::u16string text = vlRaceEditorText::Widen(label);
        const float          unit = m_text->Measure(vlRaceEditorText::kSmall, text, 1.0f).height;
        float                scale = unit > 0.0f ? (iconSide - 4.0f) / unit : 1.0f;
        const float          width = m_text->Measure(vlRaceEditorText::kSmall, text, scale).width;
        if (width >= iconSide * 0.5f && width > 0.0f)
            scale = iconSide * 0.5f * 1.4f * scale / width;
        const vlRaceEditorRect size = m_text->Measure(vlRaceEditorText::kSmall, text, scale);
        m_text->Draw(vlRaceEditorText::kSmall, x - size.width * 0.5f, y - size.height * 0.5f, text, scale,
                     selected ? Colour(255, 252, 0, alpha) : Colour(0, 0, 0, alpha));
    }
    gfxSetScissor(0, 0, kVirtualWidth, kVirtualHeight);
    DrawFrame(view.windowLeft - 6.0f, view.windowTop - 6.0f, side + 16.0f, side + 16.0f, alpha);
}

// The pointer in the second text colour, except over the map in the map mode, where the
// selection shows where it is.
void vlRaceEditor::DrawMouseCursor()
{
    gfxTexture* cursor = m_images.size() > kCursorImage ? m_images[kCursorImage] : nullptr;
    if (!cursor || (m_mode == kModeMap && InsideMap(m_lastMouseX, m_lastMouseY)))
        return;
    gfxSetTexture(cursor);
    gfxDrawRect2D(m_lastMouseX, m_lastMouseY, m_lastMouseX + kCursorSide, m_lastMouseY + kCursorSide, 0.0f, 0.0f,
                  static_cast<float>(cursor->width), static_cast<float>(cursor->height),
                  vlRaceEditorColour(m_parameters.secondText, 255), 0.0f);
    gfxSetTexture(nullptr);
}
