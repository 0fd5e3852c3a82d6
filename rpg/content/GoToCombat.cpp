/*
 * Turns a part hostile once: a dynamic value stored with the part marks the change, and later
 * calls stop at that mark.
 */
#include "rpg/content/GoToCombat.h"

#include "rpg/content/DialogTreeDisplay.h"
#include "rpg/content/DialogTreeInProgress.h"
#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/shell/Messages.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstdint>

namespace {

CBoolProperty* g_pReceivedProperty = nullptr;

}  // namespace

void RegisterGoToCombatProperty(CClassInfo& layerPartClass)
{
    g_pReceivedProperty = new CBoolProperty("Debug/Received GoToCombat", 0, 1, 1, false, nullptr);
    g_pReceivedProperty->AddAsDynamicProperty(&layerPartClass, 0);
}

bool GoToCombat(CLayerPart* part)
{
    if (!part || (part->GetFlags() & CLayerHolder::GetPlayerCategoryBit()) != 0) return false;
    CLayerPart::GetStaticClassInfo();  // registers the property
    // The mark is set before the dialogs are cancelled and the message is sent, so a handler that
    // calls GoToCombat again for this part returns here instead of recursing.
    if (g_pReceivedProperty->GetValue(part)) return true;
    *static_cast<std::uint8_t*>(part->GetOrCreateDynamicValue(*g_pReceivedProperty)) = 1;
    part->AddFlags(CLayerHolder::GetEnemyCategoryBit());
    // A speaker that turns on the players ends what it was saying to them.
    if (IsNpcInDialog(part)) CDialogTreeDisplay::CancelDialogsWithNPC(part, true, true, true);
    CMessage message("GoToCombat");
    // The part's answer to the message is ignored and does not affect the result.
    part->HandleMessage(&message);
    return true;
}
