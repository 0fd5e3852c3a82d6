/*
 * Describes the automap's look to the property system, giving each field its file name, default
 * and help text, and limits where a number needs them. GetAutoMapOptions then finds the one listed
 * object by name, remembers its place in the list between calls, and answers with a built-in set
 * of defaults when the list has no usable entry.
 */
#include "rpg/screens/maps/AutoMapOptions.h"

#include "rpg/ai/support/ColorProperty.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/values/FloatProperty.h"

#include <cstring>

IMPLEMENT_CLASS_INFO(CAutoMapOptions, CObject, 2.0f)

void CAutoMapOptions::RegisterProperties(CClassInfo& info)
{
    using C = CAutoMapOptions;
    const auto help = [](CProperty* property, const char* text) {
        property->SetHelpText(text);
        return property;
    };
    // The defaults here and below repeat the header's member initialisers, so change both
    // together.
    info.AddProperty(help(new CIntPairProperty("AutoMap Origin", MemberOffset(&C::m_Origin), sizeof(SIntPair), 1, 13, 17,
                                               nullptr),
                          "This is the position of the upper-left corner of the AutoMap relative to the upper left "
                          "corner of the AutoMap Window Frame."));
    info.AddProperty(help(new CIntPairProperty("AutoMap Size", MemberOffset(&C::m_Size), sizeof(SIntPair), 1, 155, 95,
                                               nullptr),
                          "The size of the AutoMap blitted within the AutoMap Window Frame."));
    info.AddProperty(help(new CFloatProperty("Max Zoom Factor", ":1 Pixels", MemberOffset(&C::m_fMaxZoom), 4, 1, 48.0f,
                                             nullptr, kMinZoom, kMaxZoom),
                          "The Maximum amount the AutoMap will zoom in to fill the AutoMap window. (Making this "
                          "number smaller will make small maps fill more of the AutoMap.)"));
    // Takes a CColor member pointer, so a field of another type does not compile. A null text
    // leaves the property without help, as for "AutoMap Screen Color".
    const auto colour = [&info](const char* name, CColor C::*field, const CColor& byDefault, const char* text) {
        auto* property = new CColorProperty(name, MemberOffset(field), 1, byDefault);
        property->SetHasAlpha(true);
        if (text) property->SetHelpText(text);
        info.AddProperty(property);
    };
    colour("Auto-Map Background Color", &C::m_BackgroundColor, CColor(0, 0, 0, 255), "This is the Fog Of War color.");
    colour("AutoMap Screen Color", &C::m_ScreenColor, CColor(255, 255, 255, 255), nullptr);
    colour("AutoMap Intrest Color", &C::m_InterestColor, CColor(16, 0, 255, 255),
           "This is the color that \"Points Of Intrest\" will be drawn on the AutoMap.");
    // DrawAutoMap applies this once, to the finished work frame, so picture, fog, outline and dots
    // fade together.
    info.AddProperty(help(new CFloatProperty("AutoMap Opacity", "Percent", MemberOffset(&C::m_fOpacity), 4, 1, 0.8f,
                                             nullptr, 0.0f, 1.0f),
                          "How Opaque the AutoMap is.... (doesn't affect \"hidefog\" cheat.)"));
}

CAutoMapOptions& GetAutoMapOptions()
{
    // Past the end of any list, so the first call has to look the name up.
    static std::uint32_t s_nIndex = ~0u;
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // The name is compared on each call, because the remembered index may hold another entry once
    // the list changes. A null name also stands for an index out of range and keeps strcmp from
    // reading it.
    const char* name = s_nIndex < list.GetCount() ? list.GetItemName(s_nIndex) : nullptr;
    if (!name || std::strcmp(name, "AutoMap Options") != 0) s_nIndex = list.FindOrReport("AutoMap Options", 0);
    CObject* object = s_nIndex < list.GetCount() ? list.GetAt(s_nIndex) : nullptr;
    // An entry of this name but of another class is passed over too, since the cast itself checks
    // nothing.
    if (object && object->IsKindOf(CAutoMapOptions::GetStaticClassInfo())) return *static_cast<CAutoMapOptions*>(object);
    static CAutoMapOptions defaults;
    return defaults;
}
