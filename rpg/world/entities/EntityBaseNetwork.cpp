// CEntityBase: the network forms.
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/EntityHueRemap.h"

#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/replication/EntityBlockFields.h"

std::uint32_t CEntityBase::WriteToBlock(CMessageBlock& block, bool withHeader)
{
    // The simple form writes only position fields, so whatever it leaves out must be at its plain
    // value: no parent, height, hue remap or synced data, and sequence 0. Without a header no
    // reader is named, so the complete fields are used.
    const bool simple = withHeader && !GetParent() && GetRenderingHeight() == 0 && !GetEntityHueRemap(*this) && !HasSyncedData() &&
                        HasFlags(LayerPartFlags::kStationary) && GetSequenceIndex() == 0;
    std::uint32_t written = 0;
    if (withHeader) {
        written = WriteChildrenToBlock(block);
        // A block that cannot name the reader would leave fields nobody reads.
        if (!block.BeginBlock(GetEntityBlockReader(simple), 2)) return written;
    }
    if (simple)
        WriteEntityPositionFields(block, *this, false);
    else
        WriteEntityCompleteFields(block, *this);
    return written + (withHeader ? 1 : 0);
}
