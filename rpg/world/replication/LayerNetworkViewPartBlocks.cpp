/*
 * Links every simple-part reader into one list as it is constructed, and serves both ends from it.
 * The sender finds a reader by a part's class to start a block; the reader's Read creates a part
 * of that class, fills it and leaves it in the last-created slot, where the view reading picks it
 * up.
 */
#include "rpg/world/replication/LayerNetworkViewPartBlocks.h"

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/world/parts/LayerPart.h"

#include <memory>

namespace {

CSimplePartBlockReader*& FirstSimplePartReader()
{
    // Made on first use, so readers that are globals in other source files can register in
    // whatever order they are constructed.
    static CSimplePartBlockReader* first = nullptr;
    return first;
}

}  // namespace

void CLayerPartBlockReader::SetPartJustRead(CLayerPart* part) { CLayerPart::SetLastCreatedPart(part); }

CSimplePartBlockReader::CSimplePartBlockReader(const char* name, const CClassInfo& partClass)
    : CLayerPartBlockReader(name), m_PartClass(partClass), m_pNext(FirstSimplePartReader())
{
    FirstSimplePartReader() = this;
}

CSimplePartBlockReader::~CSimplePartBlockReader()
{
    for (CSimplePartBlockReader** link = &FirstSimplePartReader(); *link; link = &(*link)->m_pNext)
        if (*link == this) {
            *link = m_pNext;
            return;
        }
}

void CSimplePartBlockReader::Read(CMessageBlock& block)
{
    // Owned here until the hand-over, so a throw while reading destroys the half-read part and
    // never reaches the slot.
    std::unique_ptr<CLayerPart> part(static_cast<CLayerPart*>(m_PartClass.CreateInstance(0, 0)));
    if (!part) return;
    part->ResetToDefaults();
    part->ReadFromBlock(block);  // throws on a malformed reference in a peer's block
    SetPartJustRead(part.release());
}

CSimplePartBlockReader* CSimplePartBlockReader::FindFor(const CClassInfo* partClass)
{
    for (CSimplePartBlockReader* reader = FirstSimplePartReader(); reader; reader = reader->m_pNext)
        if (&reader->m_PartClass == partClass) return reader;
    return nullptr;
}

std::uint32_t CSimplePartBlockReader::WriteBlockOf(CMessageBlock& message, CLayerPart& part)
{
    const CSimplePartBlockReader* reader = FindFor(part.GetClassInfo());
    if (!reader || !message.BeginBlock(*reader, 2)) return 0;
    part.WriteToBlock(message, false);
    return 1;
}
