/*
 * Goes over the cell twice with the same stamp test, since the count of unwritten parts has to
 * precede them in the stream; stamping in the second loop makes later cells of the pass skip them.
 */
#include "rpg/screens/common/SortGridCellWriter.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/sorting/SortCell.h"

void WriteSortGridCell(const CSortCell& cell, CFileStream& stream, std::uint32_t passStamp)
{
    std::uint32_t fresh = 0;
    for (const CLayerPart* part : cell) fresh += part->m_nListStamp < passStamp;
    stream.WriteDword(fresh);
    for (CLayerPart* part : cell) {
        if (part->m_nListStamp >= passStamp) continue;
        part->m_nListStamp = passStamp;
        stream.WriteCountedString(part->GetClassInfo()->GetName());
        part->WriteBinary(stream);
    }
}
