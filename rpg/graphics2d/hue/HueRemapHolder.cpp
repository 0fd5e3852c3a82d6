/*
 * Publishes the fourteen remap numbers as named properties and turns their current values into a
 * blit type. RegisterProperties describes one range in a table and walks it twice, with another
 * base offset and name suffix each time. GetRemapBlitType compares the settings with those it last
 * built for, so a change to m_settings takes effect at the next call without any notification.
 */
#include "rpg/graphics2d/hue/HueRemapHolder.h"

#include "rpg/core/properties/values/FloatProperty.h"

#include <cstddef>

IMPLEMENT_CLASS_INFO(CHueRemapHolder, CObject, 3.0f)

void CHueRemapHolder::RegisterProperties(CClassInfo& info)
{
    struct Field {
        const char* name;
        std::size_t offset;
        float       defaultValue, minimum, maximum, displayScale;
    };
    // The defaults repeat the initialisers of HueRemapRange, so a change to one belongs in the
    // other too.
    static constexpr Field kFields[] = {
        {"Source Hue", offsetof(HueRemapRange, sourceHue), 0, 0, 360, 0.5f},
        {"Source Hue Error", offsetof(HueRemapRange, sourceHueError), 5, 0, 100, 0.5f},
        {"Source Saturation", offsetof(HueRemapRange, sourceSaturation), 1, 0, 1, 0.05f},
        {"Source Saturation Error", offsetof(HueRemapRange, sourceSaturationError), 0.2f, 0, 1, 0.05f},
        {"Dest Hue", offsetof(HueRemapRange, destHue), 0, 0, 360, 0.5f},
        {"Dest SaturationMultiplyer", offsetof(HueRemapRange, saturationMultiplier), 1, 0, 2, 0.05f},
        {"Dest LightnessMultiplyer", offsetof(HueRemapRange, lightnessMultiplier), 1, 0, 2, 0.05f},
    };
    const std::uint32_t settings = MemberOffset(&CHueRemapHolder::m_settings);
    for (const std::uint32_t range : {1u, 2u}) {
        const std::size_t rangeOffset = range == 1 ? offsetof(HueRemapSettings, first) : offsetof(HueRemapSettings, second);
        for (const Field& field : kFields) {
            CStr name(field.name);
            name.Append(range == 1 ? " 1" : " 2");
            // The offset adds up m_settings in the holder, the range in the settings and the field
            // in the range: "Dest Hue 2" lands on m_settings.second.destHue.
            info.AddProperty(new CFloatProperty(name.GetCString(),
                                                settings + static_cast<std::uint32_t>(rangeOffset + field.offset), 4, 0,
                                                field.defaultValue, nullptr, field.minimum, field.maximum,
                                                field.displayScale));
        }
    }
}

CHueRemapBlitType* CHueRemapHolder::GetRemapBlitType()
{
    if (m_pBlitType == nullptr || !HasSameSettings(m_builtFor, m_settings)) {
        m_pBlitType = GetCachedHueRemapBlitType(m_settings);
        m_builtFor = m_settings;
    }
    // The caller borrows this pointer. A later call after a settings change drops the holder's
    // reference to it.
    return m_pBlitType.get();
}
