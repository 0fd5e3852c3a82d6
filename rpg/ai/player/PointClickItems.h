#pragma once
// The items a point-and-click character interacts with: its primary interaction item (the weapon
// in the "Weapon" slot of its selected weapon set) and its selected spell. Null when it has
// none. Main thread only.

class CContainerForPlugInBehaviors;
class CLayerPart;

CContainerForPlugInBehaviors* PrimaryInteractionItem(CLayerPart* character);
CContainerForPlugInBehaviors* SelectedSpell(CLayerPart* character);
