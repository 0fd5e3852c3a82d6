#include "rpg/content/QuestStatusManager.h"

IMPLEMENT_CLASS_INFO(CQuestStatusManager, CObject, 1.0f)

void CQuestStatusManager::RegisterProperties(CClassInfo&) {}

void CQuestStatusManager::CopyFrom(const CQuestStatusManager& other) { CopyPropertiesFrom(other); }

CQuestStatusManager& GetSessionQuestStatusManager()
{
    // Made once and kept to the end: objects live in the pooled allocator.
    static CQuestStatusManager* manager = new CQuestStatusManager;
    return *manager;
}
