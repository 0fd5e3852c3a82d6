/*
 * Times and plays short remarks. TryTrigger and Retrigger set the countdowns, Update runs them
 * down and calls Say when the delay ends, and the list fills a category's sounds as it loads. A
 * delay of exactly 0 means that no remark is pending; Restart, Update and IsPending share this
 * rule.
 */
#include "rpg/content/dialog/QuipCategory.h"

#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/script/Action.h"

#include <string>

namespace {

constexpr float kLongestTime = 1000000000.0f;
constexpr int   kQuipPriority = 1;
// A remark with no delay is said at the next update: the delay timer must still read pending.
constexpr float kShortestDelay = 0.01f;

}  // namespace

IMPLEMENT_CLASS_INFO(CQuipCategory, CObject, 1.0f)

void CQuipCategory::RegisterProperties(CClassInfo& info)
{
    using C = CQuipCategory;
    auto* delay = new CFloatProperty("Delay Before Saying", MemberOffset(&C::m_fDelayBeforeSaying), 4, 1, 1.5f,
                                     nullptr, 0.0f, kLongestTime);
    delay->SetHelpText("After the Quip triggering event occurs, wait this long before saying the Quip.  Each time the "
                       "event occurs again while the Quip waits, the wait starts over.");
    info.AddProperty(delay);
    auto* between = new CFloatProperty("Minimum Time Between Saying", MemberOffset(&C::m_fMinimumTimeBetween), 4, 1,
                                       30.0f, nullptr, 0.0f, kLongestTime);
    between->SetHelpText("After a quip from this category is said, wait at least this long before saying another "
                         "quip from the same category");
    info.AddProperty(between);
    auto* condition = new CObjectPointerProperty("Condition", MemberOffset(&C::m_pCondition), sizeof(CObject*), 1,
                                                 CAction::GetStaticClassInfo(), nullptr, nullptr);
    condition->SetHelpText("Quip will only be said if this condition is true (the action return success)  The Quip "
                           "will always be said if no condition is specified.");
    info.AddProperty(condition);
}

CQuipCategory::CQuipCategory() : m_Sounds(std::make_unique<CFileList>()) {}

CQuipCategory::~CQuipCategory() { DestroyOwnFields(); }

void CQuipCategory::Restart()
{
    m_fDelay = m_fDelayBeforeSaying > 0.0f ? m_fDelayBeforeSaying : kShortestDelay;
    m_fCoolDown = m_fMinimumTimeBetween;
}

bool CQuipCategory::TryTrigger()
{
    if (m_fCoolDown <= 0.0f) {
        Restart();
        return true;
    }
    // A trigger during the cool-down is refused, yet it still pushes a waiting remark back. Once
    // the remark has been said or dropped, it changes nothing.
    if (IsPending()) Restart();
    return false;
}

void CQuipCategory::Retrigger()
{
    // On an idle category only the cool-down starts and the delay stays 0, so a failed roll costs
    // the whole waiting time without a remark.
    if (m_fCoolDown <= 0.0f) m_fCoolDown = m_fMinimumTimeBetween;
    if (IsPending()) Restart();
}

void CQuipCategory::Update(float seconds)
{
    if (m_fCoolDown != 0.0f) {
        m_fCoolDown -= seconds;
        if (m_fCoolDown < 0.0f) m_fCoolDown = 0.0f;
    }
    if (m_fDelay == 0.0f) return;
    m_fDelay -= seconds;
    if (m_fDelay > 0.0f) return;
    // Cleared before the player is asked, so a remark that finds the player at priority 1 or
    // higher is not tried again at the next update, while its cool-down goes on.
    m_fDelay = 0.0f;
    const CVoiceOverPlayer* player = GetVoiceOverPlayer();
    if (player && player->GetPriority() >= kQuipPriority) return;  // the remark is lost
    Say();
}

bool CQuipCategory::Say()
{
    CVoiceOverPlayer* player = GetVoiceOverPlayer();
    // Taken before the player is tested, so a call without a player still asks the list for its
    // next sound.
    const char*       path = m_Sounds->NextFullPath(nullptr);
    return player && path && player->Play(path, kQuipPriority, nullptr, nullptr);
}

void CQuipCategory::ScanSounds(const char* folder)
{
    const std::string path = std::string(folder) + "/";
    CFileSearchSpec spec;
    spec.SetFolderAndExtension(path.c_str(), "wav");
    spec.AddExtension("ogg");
    spec.SetMode(CFileSearchSpec::kModeFolderOnly);
    m_Sounds->Scan(spec, CFileList::kShuffled, nullptr, 0);
}

CObject* CQuipCategoryList::LoadItem(const char* folder, const char* name, CObject** slot)
{
    CObject* object = CNamedResourceList<CQuipCategory>::LoadItem(folder, name, slot);
    // The kind is checked because the cast relies on it, and a null object skips the scan. For
    // folder "Resources/A" and name "B", the sounds come from "Resources/A/B/".
    if (object && object->IsKindOf(CQuipCategory::GetStaticClassInfo()))
        static_cast<CQuipCategory*>(object)->ScanSounds((std::string(folder) + "/" + name).c_str());
    return object;
}

CQuipCategoryList& GetQuipCategoryList()
{
    static CQuipCategoryList list;
    // The comma expression runs once, on the first call and after the list is constructed; the
    // folder is set before the list joins the index.
    static const bool registered = (list.SetFolder("Quip Categories", "Resources", 0),
                                    list.RegisterInIndex("Quips", "Resources"), true);
    (void)registered;
    return list;
}

bool PlayQuipCategory(CQuipCategory& category) { return category.Say(); }

void UpdateQuipCategories(CQuipCategoryList& list, float seconds)
{
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
        // The timers live in the category object, so an entry that is not loaded has none to run
        // and GetAt is not asked for it.
        if (!list.IsItemLoaded(i)) continue;
        if (CQuipCategory* category = list.GetAt(i)) category->Update(seconds);
    }
}

void TouchQuipCategories()
{
    CQuipCategoryList& list = GetQuipCategoryList();
    for (std::uint32_t i = 0; i < list.GetCount(); ++i)
        if (list.IsItemLoaded(i)) list.GetUsageInfo(i).Touch();
}
