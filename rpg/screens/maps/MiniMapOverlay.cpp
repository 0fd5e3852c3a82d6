/*
 * Publishes the overlay's three fields to the class system as named properties, so that object
 * data can set each by its text name.
 */
#include "rpg/screens/maps/MiniMapOverlay.h"

#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"

IMPLEMENT_CLASS_INFO(CMiniMapOverlay, CObject, 1.0f)

void CMiniMapOverlay::RegisterProperties(CClassInfo& info)
{
    using C = CMiniMapOverlay;
    info.AddProperty(new CStringProperty("MiniMap Overlay Frame Name", MemberOffset(&C::m_FrameName), sizeof(CStr), 1,
                                         "MiniMapOverlayFrame", nullptr));
    // The 70 repeats the field's initialiser in the header, so the two must change together.
    info.AddProperty(new CIntProperty("Travel Distance", "Pixels", MemberOffset(&C::m_nTravelDistance), 4, 1, 70,
                                      nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Height Offset", "Pixels", MemberOffset(&C::m_nHeightOffset), 4, 1, 0, nullptr,
                                      0, 0));
}
