/*
 * Sends each player only what changed in a package's data, and rebuilds that data on the receiving
 * side. On the server, data is written into the current array, SendChanges compares it with the
 * player's baseline, writes the difference and empties the array for the next player. On a client,
 * ReceiveDataChanges applies the difference to the record of the same id. This works only while a
 * baseline equals what its player holds, so baselines must follow the player indices.
 */
#include "rpg/session/multiplayer/SyncedDataPackage.h"

#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <algorithm>
#include <unordered_map>

namespace {

std::unordered_map<std::uint16_t, CSyncedToClientDataPackage*>& PackageList()
{
    // Built on first use, so a package constructed during static initialisation finds a ready
    // list.
    static std::unordered_map<std::uint16_t, CSyncedToClientDataPackage*> list;
    return list;
}

// Ids run 1 ... 65535, 0, 1 ...; an id that a live package holds is skipped.
std::uint16_t NextId()
{
    static std::uint16_t last = 0;
    // The 65,536 tries visit each 16-bit id once, so the search ends even when every id is held.
    for (std::uint32_t tries = 0; tries <= 0xFFFF; ++tries)
        if (!PackageList().count(++last)) break;
    return last;
}

const CFunctionBlockReader g_ReceiveDataChanges("CSyncedToClientDataPackage::Client_ReciveDataChanges",
                                                &CSyncedToClientDataPackage::ReceiveDataChanges);

}  // namespace

CSyncedToClientDataPackage::CSyncedToClientDataPackage() : CSyncedToClientDataPackage(NextId()) {}

CSyncedToClientDataPackage::CSyncedToClientDataPackage(std::uint16_t id)
    : m_nId(id), m_pCurrent(std::make_unique<CSyncedToClientDataArray>())
{
    // An entry already under this id stays, which is why the destructor checks that the entry is
    // its own before erasing it.
    PackageList().emplace(id, this);
}

CSyncedToClientDataPackage::CSyncedToClientDataPackage(std::uint16_t id, SClientSide)
    : m_nId(id), m_pCurrent(std::make_unique<CSyncedToClientDataArray>()), m_bClientSide(true)
{
}

CSyncedToClientDataPackage::~CSyncedToClientDataPackage()
{
    // A client record never entered the list, and a server package may be listed there under the
    // same id.
    if (m_bClientSide) return;
    auto found = PackageList().find(m_nId);
    if (found != PackageList().end() && found->second == this) PackageList().erase(found);
}

CSyncedToClientDataArray& CSyncedToClientDataPackage::GetDataForWriting()
{
    if (IsNetworkGame()) return *m_pCurrent;
    if (m_Baselines.empty()) m_Baselines.push_back(std::make_unique<CSyncedToClientDataArray>());
    return *m_Baselines[0];
}

const CSyncedToClientDataArray* CSyncedToClientDataPackage::GetBaseline(std::uint32_t player) const
{
    return player < m_Baselines.size() ? m_Baselines[player].get() : nullptr;
}

// Missing baselines are made empty, so a first send carries the whole data: for player 3 and no
// baselines yet, slots 0 to 3 are made.
bool CSyncedToClientDataPackage::SendChanges(std::uint32_t player)
{
    while (m_Baselines.size() <= player) m_Baselines.push_back(std::make_unique<CSyncedToClientDataArray>());
    CSyncedToClientDataArray& baseline = *m_Baselines[player];
    bool sent = false;
    if (!m_pCurrent->IsEqualTo(baseline)) {
        CMessageBlock* block = IsNetworkGame() ? g_ReceiveDataChanges.BeginBlockToClient(player) : nullptr;
        if (block) {
            block->WriteU32(m_nId);
            m_pCurrent->WriteToMessage(*block, &baseline);
            sent = true;
        }
        // Only after the write, which needs the old baseline to find the differences.
        baseline.CopyPropertiesFrom(*m_pCurrent);
    }
    // Also emptied when nothing differed, since the data must be written afresh for the next
    // player.
    m_pCurrent->Clear();
    return sent;
}

void CSyncedToClientDataPackage::DropBaselinesOfPlayer(std::uint32_t player)
{
    // Erasing shifts the later slots: when player 1 of 0 to 3 leaves, the baselines of 2 and 3
    // become those of 1 and 2. Packages with no slot for the player are left alone.
    for (auto& [id, package] : PackageList())
        if (player < package->m_Baselines.size()) package->m_Baselines.erase(package->m_Baselines.begin() + player);
}

CSyncedToClientDataPackage* CSyncedToClientDataPackage::Find(std::uint16_t id)
{
    if (CSyncedToClientDataPackage* record = FindClientPackage(id)) return record;
    auto found = PackageList().find(id);
    return found == PackageList().end() ? nullptr : found->second;
}

std::vector<std::unique_ptr<CSyncedToClientDataPackage>>& CSyncedToClientDataPackage::GetClientPackageMap()
{
    static std::vector<std::unique_ptr<CSyncedToClientDataPackage>> map;
    return map;
}

CSyncedToClientDataPackage* CSyncedToClientDataPackage::FindClientPackage(std::uint32_t id)
{
    for (const auto& record : GetClientPackageMap())
        if (record->m_nId == id) return record.get();
    return nullptr;
}

// Destroys the records, so pointers from Find or GetDataArray of a client record must not be used
// afterwards.
void CSyncedToClientDataPackage::ClearClientPackages() { GetClientPackageMap().clear(); }

void CSyncedToClientDataPackage::ReceiveDataChanges(CMessageBlock& block)
{
    std::uint32_t id = 0;
    block.ReadU32(id);
    // The range is checked on the full 32 bits, because the later cast would turn 65537 into id 1.
    if (block.WasShortRead() || id > 0xFFFF) block.RejectMessage();
    CSyncedToClientDataPackage* record = FindClientPackage(id);
    // The changes apply to a copy, which replaces the data once the whole block was read.
    CSyncedToClientDataArray incoming;
    // The message holds differences only, so they need the present data beneath them; a new id
    // starts empty, as the sender's new baseline does.
    if (record) incoming.CopyPropertiesFrom(*record->m_pCurrent);
    incoming.ReadFromMessage(block);
    if (block.WasShortRead()) block.RejectMessage();
    if (!record) {
        GetClientPackageMap().push_back(
            std::unique_ptr<CSyncedToClientDataPackage>(new CSyncedToClientDataPackage(static_cast<std::uint16_t>(id), SClientSide{})));
        record = GetClientPackageMap().back().get();
    }
    record->m_pCurrent->CopyPropertiesFrom(incoming);
    // The list borrows pointers to objects that m_pCurrent owns and the copy may have replaced, so
    // it is rebuilt after each change.
    record->m_Data.clear();
    for (std::uint32_t i = 0; i < record->m_pCurrent->GetCount(); ++i) record->m_Data.push_back(record->m_pCurrent->GetAt(i));
}
