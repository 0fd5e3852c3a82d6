#pragma once
// CGrannyModelAttachment
//
// How the model of one render slot hangs on another slot's model: the parent slot (0: no parent;
// this class has no property for it, the composite attachment reads it from data) and the
// parent's bone ("Attachment Bone", an index into the program-wide bone-name list, 0: none).
// Owned by the attachments array of a Granny model plug-in.
//
// Contract: both values are stored as read; a bone name the list does not hold reads as -1.
// The render path checks them against the slot count and the bone list before use.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CGrannyModelAttachment : public CObject {
    DECLARE_CLASS_INFO(CGrannyModelAttachment)

public:
    ~CGrannyModelAttachment() override { DestroyOwnFields(); }

    std::int32_t GetParentSlot() const { return m_nParentSlot; }
    std::int32_t GetAttachmentBone() const { return static_cast<std::int32_t>(m_nAttachmentBone); }

    std::uint32_t m_nParentSlot     = 0;
    std::uint32_t m_nAttachmentBone = 0;
};
