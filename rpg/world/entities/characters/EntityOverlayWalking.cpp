/*
 * Draws a walking character with a second model laid over it and carries that model's index across
 * the network. Draw looks the overlay's sequence up by name only when the character's sequence
 * index changes, and WriteToBlock and ReadFromBlock handle the same fields in the same order.
 */
#include "rpg/world/entities/characters/EntityOverlayWalking.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/replication/CharacterBlockReaders.h"

IMPLEMENT_CLASS_INFO(CEntityOverlayWalking, CEntityWalking, 1.0f)

void CEntityOverlayWalking::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CVirtualArrayItemProperty("Overlay Model", MemberOffset(&CEntityOverlayWalking::m_nOverlayModel),
                                                   4, 1, &GetModelList(), nullptr, nullptr));
}

void CEntityOverlayWalking::Draw(CRenderList* ground, CRenderList* upright, const RECT* clip, std::uint32_t force,
                                 const std::int32_t offset[3])
{
    CEntityWalking::Draw(ground, upright, clip, force, offset);
    // Index 0 means no overlay, and an index past the list's end draws nothing.
    if (m_nOverlayModel == 0 || m_nOverlayModel >= GetModelList().GetCount()) return;
    CModel* overlay = GetModelList().GetAt(m_nOverlayModel);
    if (!overlay) return;
    if (GetSequenceIndex() != m_nLookedUpSequence) {
        m_nLookedUpSequence = GetSequenceIndex();
        m_nOverlaySequence = overlay->FindSequenceIndex(GetCurrentSequenceName());
    }
    if (m_nOverlaySequence >= 0)
        CollectRenderObjects(overlay, m_nOverlaySequence, ground, upright, clip, force != 0, offset, GetSortingY() + 1);
}

std::uint32_t CEntityOverlayWalking::WriteToBlock(CMessageBlock& block, bool withHeader)
{
    std::uint32_t written = 0;
    if (withHeader) {
        written = WriteChildrenToBlock(block);
        // When the block can't be begun, only the children's result goes back; otherwise this
        // character adds one to it.
        if (!block.BeginBlock(GetOverlayWalkingBlockReader(), 2)) return written;
    }
    WriteCharacterFields(block);
    block.WriteListIndex(m_nOverlayModel, GetModelList());
    return written + 1;
}

void CEntityOverlayWalking::ReadFromBlock(CMessageBlock& block)
{
    // The order must match WriteToBlock, or the index would be read from the character's bits.
    ReadCharacterFields(block);
    m_nOverlayModel = block.ReadListIndex(GetModelList());
}
