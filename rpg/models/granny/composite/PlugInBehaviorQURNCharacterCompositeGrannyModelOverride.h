#pragma once
// CPlugInBehaviorQURNCharacterCompositeGrannyModelOverride
//
// The model-override item plug-in of composite characters: it behaves exactly as
// CPlugInBehaviorGrannyModelOverride, but entry i of its override arrays belongs to character
// slot type i.

#include "rpg/models/granny/plugins/PlugInBehaviorGrannyModelOverride.h"

class CPlugInBehaviorQURNCharacterCompositeGrannyModelOverride : public CPlugInBehaviorGrannyModelOverride {
    DECLARE_CLASS_INFO(CPlugInBehaviorQURNCharacterCompositeGrannyModelOverride)

public:
    ~CPlugInBehaviorQURNCharacterCompositeGrannyModelOverride() override { DestroyOwnFields(); }
};
