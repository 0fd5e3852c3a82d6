/*
 * Attaches an optional hue remap object to entities as a dynamic property and converts its
 * settings to and from six network bytes. The property is created while the entity class registers
 * its properties, and the accessors reach it through a helper that triggers that registration
 * first. A remap of a class other than CHueRemapHolder is accepted, but draws and is sent with
 * default settings.
 */
#include "rpg/world/entities/EntityHueRemap.h"

#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/graphics2d/hue/HueRemapHolder.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/EntityBase.h"

#include <algorithm>
#include <cmath>

namespace {

CObjectPointerProperty* g_pHueRemapProperty = nullptr;

const CObjectPointerProperty& HueRemapProperty()
{
    CEntityBase::GetStaticClassInfo();  // registers the property
    return *g_pHueRemapProperty;
}

// Round down to a byte of `scale`, clamped; NaN sends 0.
std::uint8_t ToByte(float value, float scale)
{
    // A hue of 120 of 360 degrees gives 85 and reads back as 120, while 100 gives 70 and reads
    // back as about 98.8. One step is about 1.41 degrees.
    const float steps = std::floor(value * 255.0f / scale);
    // NaN is caught before the cast because std::clamp would pass it through, and converting it to
    // an integer is undefined.
    return static_cast<std::uint8_t>(std::isnan(steps) ? 0.0f : std::clamp(steps, 0.0f, 255.0f));
}

float FromByte(std::uint8_t value, float scale) { return static_cast<float>(value) / 255.0f * scale; }

constexpr float kDegrees = 360.0f;
constexpr float kPercent = 100.0f;

}  // namespace

void RegisterEntityHueRemapProperty(CClassInfo& entityClass)
{
    // Any object: a value of another class still tints, with the remap made for none.
    auto* property = new CObjectPointerProperty("Hue Remap", 0, sizeof(CObject*), 1, CObject::GetStaticClassInfo(),
                                                CHueRemapHolder::GetStaticClassInfo(), nullptr);
    property->AddAsDynamicProperty(&entityClass, 0);
    g_pHueRemapProperty = property;
}

CObject* GetEntityHueRemap(const CEntityBase& entity) { return HueRemapProperty().GetDynamicValue(entity); }

void SetEntityHueRemap(CEntityBase& entity, CObject* remap)
{
    // A null remap removes the dynamic value instead of storing a null one.
    if (remap)
        HueRemapProperty().SetDynamicValue(entity, remap);
    else
        entity.RemoveDynamicValue(HueRemapProperty());
}

bool SetEntityRemapHues(CEntityBase& entity, float first, float second)
{
    CObject* remap = GetEntityHueRemap(entity);
    if (!remap || !remap->IsKindOf(CHueRemapHolder::GetStaticClassInfo())) return false;
    HueRemapSettings& settings = static_cast<CHueRemapHolder*>(remap)->m_settings;
    // Hues are stored as given, without a range check; clamping happens only when they are turned
    // into bytes.
    settings.first.destHue = first;
    settings.second.destHue = second;
    return true;
}

CBlitType* GetEntityHueRemapBlitType(const CEntityBase& entity)
{
    CObject* remap = GetEntityHueRemap(entity);
    if (!remap) return nullptr;
    if (remap->IsKindOf(CHueRemapHolder::GetStaticClassInfo()))
        return static_cast<CHueRemapHolder*>(remap)->GetRemapBlitType();
    // One static instance serves all such entities, so callers must not delete the result.
    static CHueRemapBlitType none;
    return &none;
}

void WriteHueRemapBytes(CMessageBlock& block, const CObject& remap)
{
    static const HueRemapSettings defaults{};
    const HueRemapSettings& s = remap.IsKindOf(CHueRemapHolder::GetStaticClassInfo())
                                    ? static_cast<const CHueRemapHolder&>(remap).m_settings
                                    : defaults;
    // Both destination hues come first, then each source hue with its error. ReadHueRemapBytes
    // relies on this exact order.
    block.WriteU8(ToByte(s.first.destHue, kDegrees));
    block.WriteU8(ToByte(s.second.destHue, kDegrees));
    block.WriteU8(ToByte(s.first.sourceHue, kDegrees));
    block.WriteU8(ToByte(s.first.sourceHueError, kPercent));
    block.WriteU8(ToByte(s.second.sourceHue, kDegrees));
    block.WriteU8(ToByte(s.second.sourceHueError, kPercent));
}

CHueRemapHolder* ReadHueRemapBytes(CMessageBlock& block)
{
    std::uint8_t bytes[6] = {};
    for (std::uint8_t& byte : bytes) block.ReadU8(byte);
    // The caller receives ownership of the new holder. Defaults are set first, so settings that
    // the six bytes do not carry have known values.
    auto* remap = new CHueRemapHolder;
    remap->ResetToDefaults();
    HueRemapSettings& s = remap->m_settings;
    s.first.destHue = FromByte(bytes[0], kDegrees);
    s.second.destHue = FromByte(bytes[1], kDegrees);
    s.first.sourceHue = FromByte(bytes[2], kDegrees);
    s.first.sourceHueError = FromByte(bytes[3], kPercent);
    s.second.sourceHue = FromByte(bytes[4], kDegrees);
    s.second.sourceHueError = FromByte(bytes[5], kPercent);
    return remap;
}
