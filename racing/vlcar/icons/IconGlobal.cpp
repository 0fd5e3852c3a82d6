/*
 * Holds the single set of icon and laser colours and flash rates, and reads it from its tune file.
 * Create constructs the object with its defaults, names it and loads it; the fields registered in
 * AddFields are overwritten by what the file gives, and PostLoad puts defaults back where a value
 * is unusable. The instance lives until Destroy, which leaves pointers from Create or GetInstance
 * dangling.
 */
#include "racing/vlcar/icons/IconGlobal.h"

#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {
std::unique_ptr<vlIconGlobal> g_icons;

constexpr Vector4 kCyan{0.15f, 0.95f, 0.9f, 1.0f};
constexpr Vector4 kRed{0.95f, 0.1f, 0.2f, 1.0f};
constexpr Vector4 kLaserCyan{0.15f, 0.95f, 0.9f, 0.75f};
constexpr Vector4 kLaserRed{1.0f, 0.0f, 0.0f, 0.75f};
constexpr Vector4 kLaserRedEnd{1.0f, 0.0f, 0.0f, 0.0f};
constexpr Vector4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float   kMaxFlashRate = 1000.0f;

// One NaN or infinite part replaces all four, so a colour is never a mix of file and default.
// Finite parts outside 0..1 pass unchanged.
void CheckColour(Vector4& colour, const Vector4& fallback, const char* field)
{
    if (std::isfinite(colour.x) && std::isfinite(colour.y) && std::isfinite(colour.z) && std::isfinite(colour.w))
        return;
    coreWarningf("vlIconGlobal: %s is not a colour, the default used", field);
    colour = fallback;
}
}  // namespace

vlIconGlobal* vlIconGlobal::Create()
{
    if (!g_icons) {
        g_icons = std::make_unique<vlIconGlobal>();
        // The name must be set before Load: with the directory and class name it makes up the path
        // of the tune file.
        g_icons->SetName("globalIconParams");
        g_icons->Load();
    }
    return g_icons.get();
}

void vlIconGlobal::Destroy() { g_icons.reset(); }

vlIconGlobal* vlIconGlobal::GetInstance() { return g_icons.get(); }

// Sets the per-index defaults before any file is read, which is why a field missing from the file
// keeps its value.
vlIconGlobal::vlIconGlobal()
{
    for (int i = 0; i < kColours; ++i) {
        laserStart[i] = i == 1 ? kLaserRed : kLaserCyan;
        laserEnd[i] = i == 1 ? kLaserRedEnd : kClear;
        icon[i] = i == 1 ? kRed : kCyan;
    }
}

// The index is part of the field name, so the file sets the third icon colour with "m_iconColor2".
void vlIconGlobal::AddFields(datParser& parser)
{
    for (int i = 0; i < kColours; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "m_laserStartColor%d", i);
        parser.AddField(parVector4, name, &laserStart[i]);
        std::snprintf(name, sizeof name, "m_laserEndColor%d", i);
        parser.AddField(parVector4, name, &laserEnd[i]);
        std::snprintf(name, sizeof name, "m_iconColor%d", i);
        parser.AddField(parVector4, name, &icon[i]);
    }
    parser.AddField(parFloat, "m_flagFlashRate", &m_flagFlashRate);
    parser.AddField(parFloat, "m_flagImmuneFlashRate", &m_flagImmuneFlashRate);
    parser.AddField(parVector4, "m_flagFlashColor", &m_flagFlashColor);
}

void vlIconGlobal::PostLoad()
{
    // A second object that is constructed but never loaded, so it still holds the defaults to fall
    // back on.
    const vlIconGlobal defaults;
    for (int i = 0; i < kColours; ++i) {
        CheckColour(laserStart[i], defaults.laserStart[i], "m_laserStartColor");
        CheckColour(laserEnd[i], defaults.laserEnd[i], "m_laserEndColor");
        CheckColour(icon[i], defaults.icon[i], "m_iconColor");
    }
    CheckColour(m_flagFlashColor, defaults.m_flagFlashColor, "m_flagFlashColor");
    coreCheckFloat(m_flagFlashRate, defaults.m_flagFlashRate, 0.0f, kMaxFlashRate, "vlIconGlobal", "m_flagFlashRate");
    coreCheckFloat(m_flagImmuneFlashRate, defaults.m_flagImmuneFlashRate, 0.0f, kMaxFlashRate, "vlIconGlobal",
                 "m_flagImmuneFlashRate");
}
