#pragma once
// CQURNCharacterCompositeGrannyPluginForCModel
//
// The Granny model plug-in of a character put together from one model per character slot type:
// it behaves exactly as CGrannyPluginForCModel, but entry i of its render list and of its
// attachments belongs to slot type i.

#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"

class CQURNCharacterCompositeGrannyPluginForCModel : public CGrannyPluginForCModel {
    DECLARE_CLASS_INFO(CQURNCharacterCompositeGrannyPluginForCModel)

public:
    ~CQURNCharacterCompositeGrannyPluginForCModel() override { DestroyOwnFields(); }
};
