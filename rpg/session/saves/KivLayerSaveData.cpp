/*
 * Registers the compass target as a text property; the name given here is the key its saved text
 * uses.
 */
#include "rpg/session/saves/KivLayerSaveData.h"

#include "rpg/core/properties/values/StringProperty.h"

IMPLEMENT_CLASS_INFO(CKivLayerSaveData, CLayerCustomSaveData, 1.0f)

void CKivLayerSaveData::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CStringProperty("Compass Target", MemberOffset(&CKivLayerSaveData::m_CompassTarget),
                                         sizeof(CStr), 1, "", nullptr));
}
