/*
 * Registers the attachment bone as a name in data that is held in memory as an index into the
 * bone-name list.
 */
#include "rpg/models/granny/plugins/GrannyModelAttachment.h"

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/models/granny/GrannyModelFile.h"

IMPLEMENT_CLASS_INFO(CGrannyModelAttachment, CObject, 1.0f)

void CGrannyModelAttachment::RegisterProperties(CClassInfo& info)
{
    // The field is unsigned, so the -1 of an unknown name is stored as 4294967295, and
    // GetAttachmentBone casts it back to -1.
    auto* bone = new CVirtualArrayItemProperty("Attachment Bone", MemberOffset(&CGrannyModelAttachment::m_nAttachmentBone),
                                               4, 1, &GetGrannyBoneNameList(), nullptr, nullptr);
    bone->SetHelpText("The name of a bone in the parent model which the child model will be attached to.");
    bone->SetZeroMeansNone(true);
    bone->SetTolerant(true);
    info.AddProperty(bone);
}
