/*
 * Answers the colour, icon name and icon model of a power-up type from tables indexed by type, and
 * draws the icon. Each lookup goes through IsType, so an out-of-range type gets white or null
 * instead of reading past a table. LoadIcons has to run before Icon or DrawIcon has anything to
 * give.
 */
#include "racing/vlrace/powerups/PickUpTypes.h"

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"

namespace {

// In type order: a hue each, so that a car's power-up can be told from its sparkles.
constexpr Vector4 kColours[vlPickUpTypes::kTypes] = {
    {0.2f, 0.6f, 1.0f, 1.0f},   // +1 Nitro
    {0.7f, 0.9f, 1.0f, 1.0f},   // Ice
    {1.0f, 0.5f, 0.0f, 1.0f},   // Reverse Steering
    {0.6f, 0.2f, 1.0f, 1.0f},   // Swap Position
    {0.5f, 0.5f, 0.5f, 1.0f},   // Stealth
    {1.0f, 0.2f, 0.8f, 1.0f},   // Disruptor
    {0.2f, 1.0f, 0.4f, 1.0f},   // Shield
    {1.0f, 0.1f, 0.1f, 1.0f},   // Quad Damage
    {1.0f, 1.0f, 0.2f, 1.0f},   // Bouncy
    {0.1f, 0.8f, 0.1f, 1.0f},   // Go
    {0.8f, 0.0f, 0.0f, 1.0f},   // Stop
    {0.3f, 0.3f, 1.0f, 1.0f},   // Pulse
    {1.0f, 0.8f, 0.6f, 1.0f},   // Decoy
    {0.9f, 0.7f, 0.2f, 1.0f},   // Guns
    {1.0f, 0.4f, 0.2f, 1.0f},   // Missile
};
constexpr Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

constexpr const char* kIconNames[vlPickUpTypes::kTypes] = {
    "pickup0", "pickup1", "pickup2",  "pickup3",  "pickup4",  "pickup5",  "pickup6", "pickup7",
    "pickup8", "pickup9", "pickup10", "pickup11", "pickup12", "pickup13", "pickup14",
};

gfxModel* g_icons[vlPickUpTypes::kTypes] = {};

} // namespace

const Vector4& vlPickUpTypes::Colour(std::int32_t type) { return IsType(type) ? kColours[type] : kWhite; }

const char* vlPickUpTypes::IconName(std::int32_t type) { return IsType(type) ? kIconNames[type] : nullptr; }

void vlPickUpTypes::LoadIcons()
{
    // Filled slots are skipped, so a second call takes no second reference and only retries icons
    // that are still null.
    for (int type = 0; type < kTypes; ++type)
        if (!g_icons[type])
            g_icons[type] = gfxModel::Get(kIconNames[type]);
}

void vlPickUpTypes::ReleaseIcons()
{
    // Iterates by reference so that each slot itself becomes null, which lets LoadIcons fill it
    // again.
    for (gfxModel*& icon : g_icons) {
        if (icon)
            gfxModel::Release(icon);
        icon = nullptr;
    }
}

gfxModel* vlPickUpTypes::Icon(std::int32_t type) { return IsType(type) ? g_icons[type] : nullptr; }

void vlPickUpTypes::DrawIcon(std::int32_t type, const Matrix34& matrix, float scale, float offset)
{
    const gfxModel* icon = Icon(type);
    if (!icon)
        return;
    Matrix34 world = matrix;
    // Raised along the caller's unscaled up axis: with a unit axis, scale 0.5 and offset 2 still
    // lift the icon by 2.
    world.d.AddScaled(matrix.b, offset);
    world.a.Scale(scale);
    world.b.Scale(scale);
    world.c.Scale(scale);
    gfxSetWorldMatrix(world);
    icon->Draw(icon->shaders);
}
