// CLayerPart: the creation data of network blocks, the tree writer and the created-part hand-off.
#include "rpg/world/parts/LayerPart.h"

#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/messages/MessageBlock.h"

using namespace LayerPartFlags;

namespace {

// One slot shared by SetLastCreatedPart and TakeLastCreatedPart, null until the first part is
// stored.
CLayerPart*& LastCreatedPart()
{
    static CLayerPart* part = nullptr;
    return part;
}

constexpr std::uint32_t kReadFlags = kFullHeight | kActive | kVisible;  // 0x08820000

}  // namespace

void CLayerPart::WriteCreationData(CMessageBlock& block) const
{
    // A part without a parent is its own root, so both tests below then look at the same flags.
    const CLayerPart* root = this;
    while (root->m_pParent) root = root->m_pParent;
    // A stationary child under a moving root is sent as not stationary.
    block.WriteBool((m_nFlags & kStationary) && (root->m_nFlags & kStationary));
    block.WriteBool(m_pSyncedData != nullptr);
    if (m_pSyncedData) block.WriteU16(m_pSyncedData->GetId());
}

bool CLayerPart::ReadCreationData(CMessageBlock& block)
{
    bool stationary = false, hasPackage = false;
    block.ReadBool(stationary);
    block.ReadBool(hasPackage);
    // Replaces the whole flag word: of the old flags nothing survives, and only kStationary
    // depends on the block.
    m_nFlags = stationary ? (kReadFlags | kStationary) : kReadFlags;
    if (!hasPackage) return true;
    std::uint16_t id = 0;
    if (!block.ReadU16(id)) return false;
    // An id that finds no package still succeeds and leaves m_pSyncedData null.
    CSyncedToClientDataPackage* package = CSyncedToClientDataPackage::Find(id);
    // A package that another part holds stays with it: two holders would delete it twice.
    if (package && package->GetOwner() && package->GetOwner() != this) return false;
    if (package) package->SetOwner(this);
    m_pSyncedData = package;
    return true;
}

void CLayerPart::PrepareForWrite()
{
    PrepareSyncedData();
    if (m_pSyncedData) m_pSyncedData->Stamp(0);
}

std::uint32_t CLayerPart::WriteChildrenToBlock(CMessageBlock& block)
{
    if (m_pSyncedData) m_pSyncedData->DiscardPendingItems();
    PrepareForWrite();
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < GetNumChildren(); ++i) {
        CLayerPart* child = GetChild(i);
        if (!child) continue;
        // WriteCreationData climbs m_pParent to find the root, so the link must exist before the
        // child is written.
        if (!child->m_pParent) child->m_pParent = this;
        if (child->HasFlags(kVisible | kActive)) written += child->WriteToBlock(block, true);
    }
    return written;
}

void CLayerPart::SetLastCreatedPart(CLayerPart* part) { LastCreatedPart() = part; }

CLayerPart* CLayerPart::TakeLastCreatedPart()
{
    // Emptying the slot hands each stored part out once; a second call gives null until another
    // part is set.
    CLayerPart* part = LastCreatedPart();
    LastCreatedPart() = nullptr;
    return part;
}
