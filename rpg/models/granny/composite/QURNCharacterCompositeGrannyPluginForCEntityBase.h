#pragma once
// CQURNCharacterCompositeGrannyPluginForCEntityBase
//
// The Granny entity plug-in of a character put together from one model per character slot type
// (body, head, weapon ...): it behaves exactly as CGrannyPluginForCEntityBase, but entry i of its
// override names belongs to slot type i, so the character profile sets the head model and the
// hue remapper through it, and equipped items replace the model of their slot.

#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"

class CQURNCharacterCompositeGrannyPluginForCEntityBase : public CGrannyPluginForCEntityBase {
    DECLARE_CLASS_INFO(CQURNCharacterCompositeGrannyPluginForCEntityBase)

public:
    ~CQURNCharacterCompositeGrannyPluginForCEntityBase() override { DestroyOwnFields(); }
};
