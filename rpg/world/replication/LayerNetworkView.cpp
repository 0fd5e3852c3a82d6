#include "rpg/world/replication/LayerNetworkView.h"

#include "rpg/core/memory/PooledArray.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/replication/LayerNetworkViewPartBlocks.h"

namespace {

CPooledArray<CLayerPart*>& ViewParts()
{
    static CPooledArray<CLayerPart*> parts;
    return parts;
}

// Reads one nested block, which must be a part block that ends within the view; the part it
// made, if any, joins the temporary parts.
bool ReadPartBlock(CMessageBlock& message, std::uint32_t viewEnd)
{
    const std::uint32_t start = message.GetReadPosition();
    if (start >= viewEnd) return false;
    message.Skip(0);  // a block starts on a byte boundary, as the writer's block start does
    std::uint32_t index = 0;
    message.ReadListIndex(message.GetReaderList(), index);
    auto* reader = dynamic_cast<CLayerPartBlockReader*>(message.GetReader(index));
    if (!reader) return false;
    reader->Read(message);
    if (CLayerPart* part = CLayerPart::TakeLastCreatedPart()) ViewParts().Append(part);
    return message.GetReadPosition() > start && message.GetReadPosition() <= viewEnd;
}

}  // namespace

namespace {

CLayerBlockReader g_ViewReader;

}  // namespace

CLayerBlockReader& CLayerBlockReader::Get() { return g_ViewReader; }

void CLayerBlockReader::Read(CMessageBlock& block)
{
    // The view's character blocks name the commanded character again.
    CEntityCharacter::SetCommandedCharacter(nullptr);
    std::uint32_t length = 0;
    if (!block.ReadU32(length) || length > block.GetSize() - block.GetReadPosition()) {
        block.SkipToEnd();
        return;
    }
    const std::uint32_t end = block.GetReadPosition() + length;
    const CLayerHolder* session = CLayerHolder::GetSession();
    CLayer* map = session ? session->GetCurrentActiveLayer() : nullptr;
    if (!map) {
        block.Skip(length);
        return;
    }
    if (!map->Draw(block, end) || block.GetReadPosition() > end) {
        block.SkipToEnd();
        return;
    }
    block.Skip(end - block.GetReadPosition());
}

void DeleteViewParts()
{
    CPooledArray<CLayerPart*>& parts = ViewParts();
    for (CLayerPart* part : parts) delete part;
    parts.Clear();
}

std::uint32_t GetViewPartCount() { return ViewParts().GetCount(); }

CLayerPart* GetViewPart(std::uint32_t index) { return index < ViewParts().GetCount() ? ViewParts()[index] : nullptr; }

bool ReadViewParts(CMessageBlock& message, std::uint32_t viewEnd)
{
    std::uint16_t count = 0;
    if (viewEnd < message.GetReadPosition() + 2 || !message.ReadU16(count)) return false;
    // Every block takes at least one byte: a larger count cannot be the view's.
    bool sound = count <= viewEnd - message.GetReadPosition();
    for (std::uint32_t i = 0; sound && i < count; ++i) sound = ReadPartBlock(message, viewEnd);
    if (!sound) DeleteViewParts();
    return sound;
}
