/*
 * Keeps a table of large pictures, each tied to a display type that holds its position, scale,
 * tint and blend mode, and draws them as 2D rectangles. Display types are added first, because
 * icons refer to them by index and tune fields are registered only for those present. Textures are
 * registered with the asynchronous loader by name and looked up again by that name whenever
 * readiness is asked or an icon is drawn, so a picture may arrive late without the table holding a
 * pointer to it.
 */
#include "racing/uikit/icons/BigIcons.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "racing/uikit/Group.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/vleffects/PackColor.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control.h"

namespace {

// The display's horizontal pixel-aspect factor: square pixels.
constexpr float kPixelAspect = 1.0f;

// Null means either that there is no loader or that it has no texture to give; callers treat both
// as not ready.
gfxTexture* Picture(const char* name)
{
    vlUiAsyncIo* loader = vlUiAsyncIo::GetInstance();
    return loader ? loader->GetTexture(name) : nullptr;
}

} // namespace

vlUiBigIcons::vlUiBigIcons(const char* name, int priority, uiMaster* parent) : vlUiIconTable(name, priority, parent) {}

// The sound made in Build is owned here; deleting it is harmless if Build never ran and the
// pointer is null.
vlUiBigIcons::~vlUiBigIcons() { delete m_dissolve; }

bool vlUiBigIcons::IsA(const char* name) const
{
    return std::strcmp(name, "vlUiBigIcons") == 0 || vlUiIconBase::IsA(name);
}

// Returns the new type's index, for use with AddIcon and SetBlendColor, or -1 on refusal. Both of
// those turn -1 away, so a failed result can be passed on.
int vlUiBigIcons::AddDisplayType(const char* name, int renderType)
{
    if (m_typeCount >= kMaxDisplayTypes || (renderType != kAlphaBlended && renderType != kAdditive)) {
        coreErrorf("vlUiBigIcons::AddDisplayType: '%s' (render type %d) refused: %d types at most, render type 0 or 1",
                   name ? name : "", renderType, kMaxDisplayTypes);
        return -1;
    }
    DisplayType& type = m_types[m_typeCount];
    type.SetName(name);
    type.renderType = renderType;
    return m_typeCount++;
}

// Returns the number of icons, not an index: the first icon gives 1 and sits at index 0. A refusal
// returns the count unchanged, which is how a caller can tell.
int vlUiBigIcons::AddIcon(int groupId, const char* textureName, int displayType, int key)
{
    if (m_iconCount >= kMaxIcons || displayType < 0 || displayType >= m_typeCount) {
        coreErrorf("vlUiBigIcons::AddIcon: '%s' refused: %d icons at most, display type %d of %d", textureName ? textureName : "",
                   kMaxIcons, displayType, m_typeCount);
        return m_iconCount;
    }
    if (vlUiAsyncIo* loader = vlUiAsyncIo::GetInstance())
        loader->RegisterTexture(textureName ? textureName : "");
    IconRecord& icon = m_icons[m_iconCount];
    icon.groupId = groupId;
    icon.key = key;
    icon.displayType = displayType;
    std::snprintf(icon.name, vlUiAsyncIo::kNameLength + 1, "%s", textureName ? textureName : "");
    return ++m_iconCount;
}

void vlUiBigIcons::SetBlendColor(const float colour[4], int displayType)
{
    // An unknown type is ignored without a message. The colour must hold four floats.
    if (displayType >= 0 && displayType < m_typeCount)
        std::copy_n(colour, 4, m_types[displayType].BlendColor);
}

void vlUiBigIcons::Build()
{
    // A repeated Build keeps the sound it already has instead of leaking it.
    if (!m_dissolve)
        m_dissolve = vlUiPauseSound("ui:screen_dissolve");
}

void vlUiBigIcons::RegisterTuneFields(datParser& parser)
{
    // The parser is given addresses inside m_types, so types added after this call get no tune
    // values.
    for (int i = 0; i < m_typeCount; ++i) {
        RegisterDisplayType(parser, m_types[i]);
        AddRecordField(parser, "dt", m_types[i].name, parFloat, "Scale", &m_types[i].Scale);
    }
}

void vlUiBigIcons::PrepareForUsage()
{
    coreDisplayf("vlUiBigIcons::PrepareForUsage: number of big icons: %d", m_iconCount);
    SortIcons();
}

bool vlUiBigIcons::IsIconReady(int index, bool) { return Picture(m_icons[index].name) != nullptr; }

void vlUiBigIcons::RenderIcon(int index, float opacity, bool)
{
    gfxTexture* texture = Picture(m_icons[index].name);
    // Leaves before any render state is touched, so an icon still loading has no effect on later
    // drawing.
    if (!texture)
        return;
    const DisplayType& type = m_types[m_icons[index].displayType];
    float colour[4];
    // Opacity scales all four channels, so at 0.5 a white opaque tint becomes 0.5 in colour and
    // alpha alike.
    for (int c = 0; c < 4; ++c)
        colour[c] = type.BlendColor[c] * opacity;
    // Sizes are cut to whole pixels: a texture 85 wide at scale 0.5 gives 42, not 42.5.
    const float w = static_cast<float>(static_cast<int>(static_cast<float>(texture->width) * type.Scale));
    const float h = static_cast<float>(static_cast<int>(static_cast<float>(texture->height) * type.Scale));

    // Blend mode and value are saved because they are put back at the end, as is the alpha write;
    // the depth and alpha-test settings made below stay in force afterwards.
    const int before = gfxState().blendMode, beforeValue = gfxState().blendValue;
    gfxSetZWrite(false);
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetAlphaFunc(D3DCMP_ALWAYS);
    gfxSetAlphaBlend(true);
    gfxSetColorWrite(true, false);   // the picture's alpha blends but is never written
    gfxSetTexture(texture);
    gfxSetBlendMode(type.renderType == kAdditive ? gfxBlendAdditive : gfxBlendAlpha, 0);
    const float x0 = static_cast<float>(type.PosX), y0 = static_cast<float>(type.PosY);
    // The vertical texture coordinates run from height to 0, so the texture's last row lands at
    // the top of the rectangle. The far corner is cut to whole pixels as well.
    gfxDrawRect2D(x0, y0, static_cast<float>(static_cast<int>(x0 + w / kPixelAspect)), static_cast<float>(static_cast<int>(y0 + h)),
                  0.0f, static_cast<float>(texture->height), static_cast<float>(texture->width), 0.0f,
                  PackColorARGB(colour), 0.0f);
    gfxSetColorWrite(true, true);
    gfxSetBlendMode(before, beforeValue);
}

void vlUiBigIcons::OnIconShown() { vlUiReplay(m_dissolve); }
