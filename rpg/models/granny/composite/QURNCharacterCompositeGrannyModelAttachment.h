#pragma once
// CQURNCharacterCompositeGrannyModelAttachment
//
// The attachment of composite characters: as CGrannyModelAttachment, with the parent slot read
// from "Parent Model Slot", a character slot type (none: no parent).

#include "rpg/models/granny/plugins/GrannyModelAttachment.h"

class CQURNCharacterCompositeGrannyModelAttachment : public CGrannyModelAttachment {
    DECLARE_CLASS_INFO(CQURNCharacterCompositeGrannyModelAttachment)

public:
    ~CQURNCharacterCompositeGrannyModelAttachment() override { DestroyOwnFields(); }
};
