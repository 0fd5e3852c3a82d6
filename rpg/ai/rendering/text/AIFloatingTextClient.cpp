/*
 * Connects a part on the host with the text stack that each machine draws for it. The server AI
 * writes just the player index into the synced client object; the lines themselves come by remote
 * call into the stack that this object owns.
 */
#include "rpg/ai/rendering/text/AIFloatingTextClient.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CAIFloatingTextServer, CAIBase, 1.0f)

void CAIFloatingTextServer::RegisterProperties(CClassInfo&) {}

void CAIFloatingTextServer::UpdateSyncedData(CLayerPart* part)
{
    part->GetSyncedDataId();  // makes the package on first use
    CSyncedToClientDataArray& data = part->GetSyncedToClientDataPackage()->GetDataForWriting();
    auto* client = static_cast<CAIFloatingTextClient*>(data.GetOrCreate(CAIFloatingTextClient::GetStaticClassInfo()));
    if (!client) return;
    const std::uint32_t player = GetCategoryBit("Player");
    // Worked out afresh at each sync, with -1 for a part that is no player's character.
    client->m_nPlayerIndex = player != 0 && (part->GetFlags() & player) != 0 ? GetPlayerIndexOfCharacter(part) : -1;
}

IMPLEMENT_CLASS_INFO(CAIFloatingTextClient, CClientRenderAI, 1.0f)

void CAIFloatingTextClient::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Player Index", MemberOffset(&CAIFloatingTextClient::m_nPlayerIndex), 4, 1, -1,
                                      nullptr, -1, 3));
}

CAIFloatingTextClient::CAIFloatingTextClient() : m_pStack(CloneFloatingTextOptions()) {}

CAIFloatingTextClient::~CAIFloatingTextClient()
{
    // The stack is not a registered property, so it is deleted by hand.
    delete m_pStack;
    DestroyOwnFields();
}

void CAIFloatingTextClient::Render(const SClientRenderContext& context)
{
    // The index must be set before drawing, which picks the colour from it. Updating comes last,
    // so a new line is first drawn unfaded. The step is fixed, so 30 draws age the text by one
    // second, however long they take.
    m_pStack->m_nPlayerIndex = m_nPlayerIndex;
    m_pStack->DrawOnMap(context.part, static_cast<CFrameInterface*>(context.argument));
    m_pStack->Update(context.part, CAIFloatingText::kClientTimeStep);
}
