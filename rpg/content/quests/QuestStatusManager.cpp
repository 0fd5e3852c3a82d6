/*
 * Keeps the quest statuses in order of last change and ties them to the saved-game data. A change
 * to a quest goes through the get-or-add call, which brings the quest and then each of its
 * ancestors to the front, making the statuses that are missing. Appending and the saved-data slot
 * both rely on property pointers that registration fills in, so the class info must be set up
 * before either is used.
 */
#include "rpg/content/quests/QuestStatusManager.h"

#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/content/quests/QuestStatus.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/saves/SaveGameData.h"

#include <string>

namespace {

const CArrayProperty*         g_pQuests = nullptr;
const CObjectPointerProperty* g_pSavedManager = nullptr;  // "Quest Status" of the saved-game data

std::uint32_t QuestCount() { return GetQuestList().GetCount(); }

void ReportParentCycle(std::uint32_t quest)
{
    std::string text = "The \"Sub-Quest of\" links of the quest \"";
    const char* name = GetQuestList().GetItemName(quest);
    text += name ? name : "";
    text += "\" lead back to it.  Its parent quests are not all activated.";
    ShowErrorBox("Quest non-fatal Error", text.c_str());
}

}  // namespace

IMPLEMENT_CLASS_INFO(CQuestStatusManager, CObject, 1.0f)

void CQuestStatusManager::RegisterProperties(CClassInfo& info)
{
    using C = CQuestStatusManager;
    auto* quests = new CArrayProperty(
        "Active States", MemberOffset(&C::m_nQuests), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_Quests),
        MemberOffset(&C::m_Quests), true,
        new CObjectPointerProperty("Quest", 0, sizeof(CObject*), 1, CQuestStatus::GetStaticClassInfo(),
                                   CQuestStatus::GetStaticClassInfo(), nullptr),
        1, nullptr);
    quests->SetSecondaryName("m_Quests");
    // QuestCount reads the list's size whenever it is called, so the limit is not a number fixed
    // at registration.
    quests->SetMessageCountLimit(&QuestCount);
    info.AddProperty(quests);
    g_pQuests = quests;
    // This property is not added to the manager's own class: it is attached to the saved-game data
    // as a dynamic value, which is where GetQuestStatusManager finds the manager.
    auto* saved = new CObjectPointerProperty("Quest Status", 0, sizeof(CObject*), 1, &info, nullptr, nullptr);
    saved->AddAsDynamicProperty(CSaveGameData::GetStaticClassInfo(), 0);
    g_pSavedManager = saved;
}

void CQuestStatusManager::CopyFrom(const CQuestStatusManager& other) { CopyPropertiesFrom(other); }

CQuestStatus* CQuestStatusManager::FindQuestStatus(std::uint32_t quest) const
{
    const std::int32_t position = IndexOfQuest(quest);
    return position < 0 ? nullptr : m_Quests[position];
}

std::int32_t CQuestStatusManager::IndexOfQuest(std::uint32_t quest) const
{
    for (std::uint32_t i = 0; i < m_nQuests; ++i)
        if (m_Quests[i] && m_Quests[i]->GetQuest() == quest) return static_cast<std::int32_t>(i);
    return -1;
}

// Does not look for an existing status, so callers must check first, as Touch does; searches would
// find just the first of two.
std::uint32_t CQuestStatusManager::AddQuestStatus(std::uint32_t quest)
{
    auto* status = new CQuestStatus;
    // The defaults come first, as they would overwrite the quest and code set below.
    status->ResetToDefaults();
    status->SetQuest(quest);
    status->SetStatusCode(CQuestStatus::kActive, false);
    *static_cast<CObject**>(g_pQuests->AppendElement(this)) = status;
    return m_nQuests - 1;
}

CQuestStatus* CQuestStatusManager::Touch(std::uint32_t quest)
{
    std::int32_t found = IndexOfQuest(quest);
    const std::uint32_t position = found < 0 ? AddQuestStatus(quest) : static_cast<std::uint32_t>(found);
    CQuestStatus* status = m_Quests[position];
    // Shifts the statuses before it back by one. With C at position 2, A B C becomes A B B, then A
    // A B, and finally C A B.
    for (std::uint32_t i = position; i > 0; --i) m_Quests[i] = m_Quests[i - 1];
    m_Quests[0] = status;
    return status;
}

CQuestStatus* CQuestStatusManager::GetOrAddQuestStatus(std::uint32_t quest)
{
    // The pointer outlasts the later Touch calls, since these move pointers within the array and
    // not the statuses themselves.
    CQuestStatus* status = Touch(quest);
    // A chain without a cycle visits each quest of the list at most once.
    const std::uint32_t limit = GetQuestList().GetCount();
    std::uint32_t child = quest;
    for (std::uint32_t steps = 0;; ++steps) {
        const CQuestDefinition* definition = GetQuestList().GetAt(child);
        const std::uint32_t parent = definition ? definition->GetParent(child) : 0;
        if (parent == 0) break;
        // The first test catches a cycle through the starting quest. The step limit ends a walk
        // that enters a cycle farther up, such as X to A to B and back to A, which never meets X
        // again.
        if (parent == quest || steps >= limit) {
            ReportParentCycle(quest);
            break;
        }
        Touch(parent);
        child = parent;
    }
    return status;
}

CQuestStatusManager* GetQuestStatusManager()
{
    CSaveGameData* data = CSaveGameData::GetInstance();
    if (!data) return nullptr;
    // Makes sure registration has run, because g_pSavedManager is dereferenced next and is null
    // until then.
    CQuestStatusManager::GetStaticClassInfo();
    // Taken by reference, so that assigning to it below puts the new manager into the saved-game
    // data.
    CObject*& slot = *static_cast<CObject**>(data->GetOrCreateDynamicValue(*g_pSavedManager));
    if (!slot) {
        auto* manager = new CQuestStatusManager;
        manager->ResetToDefaults();
        slot = manager;
    }
    return static_cast<CQuestStatusManager*>(slot);
}

CQuestStatusManager& GetClientQuestStatusManager()
{
    // The sheet's copy reaches a network client; where the game runs, the progress is at hand.
    CQuestStatusManager* session = CLayerHolder::IsNetworkClient() ? nullptr : GetQuestStatusManager();
    return session ? *session : GetLocalCharacterClientData().GetQuestStatusManager();
}
