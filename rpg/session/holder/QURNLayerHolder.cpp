#include "rpg/session/holder/QURNLayerHolder.h"

#include "rpg/ai/script/AIListToAddToPlayer.h"
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/QuipCategory.h"
#include "rpg/content/interaction/AIInteractionType.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/MeleeTypeLists.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/profile/LevelOfDifficulty.h"
#include "rpg/content/profile/PreexistingCharacter.h"
#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/render/GrannyRenderPath.h"
#include "rpg/models/movies/BinkVideoManager.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/character/GameType.h"
#include "rpg/rules/character/Race.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/rules/critical/CriticalHitEffect.h"
#include "rpg/rules/damage/DamageHitOrMiss.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/rules/items/InventoryAdditionGroup.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"
#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/screens/common/AnimatedCursorManager.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/screens/maps/AutoMapOptions.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/connections/NetPlayerInfoQURN.h"
#include "rpg/session/net/connections/QURNSessionCallbacks.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/themes/SkinTheme.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/saves/SavedCharacter.h"

#include <memory>
#include <string>
#include <vector>

CQURNLayerHolder::CQURNLayerHolder(CPictureShow* pictureShow, const char* const* introMovies)
    : CKivLayerHolder(pictureShow, introMovies)
{
    RegisterResourceFolders();
    SetGrannyRenderScale(1.0f);
}

CQURNLayerHolder::CQURNLayerHolder(std::uint32_t screenWidth, std::uint32_t screenHeight)
    : CKivLayerHolder(screenWidth, screenHeight)
{
    RegisterResourceFolders();
    SetGrannyRenderScale(1.0f);
    OpenNetSession();
}

CQURNLayerHolder::~CQURNLayerHolder()
{
    // The maps' parts and the network session ask the session callbacks for the players until
    // they go, so they go while this class still answers for the callbacks.
    DeletePlayersAndMaps();
}

CGameSessionCallbacks& CQURNLayerHolder::GetSessionCallbacks() const
{
    if (!m_pSessionCallbacks) m_pSessionCallbacks = std::make_unique<CQURNSessionCallbacks>();
    return *m_pSessionCallbacks;
}

float CQURNLayerHolder::SwitchGrannyRenderScale()
{
    constexpr float kCharacterScreenScale = 2.25f;
    SetGrannyRenderScale(GetGrannyRenderScale() == 1.0f ? kCharacterScreenScale : 1.0f);
    return GetGrannyRenderScale();
}

void CQURNLayerHolder::RegisterResourceFolders()
{
    RegisterExperiencePointsProperty();
    RegisterSpellCastTimeTrackerProperty();
    RegisterTargetingProperties();
    RegisterSneakSkillTimeUnit();
    GetCharacterAttributeList().SetFolder("Character Attributes", "Resources|Character Attributes", 0);
    GetCharacterPerkList().SetFolder("Character Perks", "Resources|Perks", 0);
    GetCriticalHitEffectList().SetFolder("Critical Hits", "Resources|Critical Hits", 0);
    GetQURNDamageTypeList().SetFolder("Damage Types QURN", "Resources|Damage Types", 0);
    GetDamageHitOrMissList().SetFolder("Damage Hit Or Miss", "Resources|Damage Types/Damage Hit Or Miss", 0);
    GetTargetBodyPartList().SetFolder("Target Body Parts", "Resources|Target Body Parts", 0);
    RegisterDerivedCharacterAttributeFolder();
    GetSkillDescriptionList().SetFolder("Skills", "Resources|Skills", 0);
    GetRaceList().SetFolder("Races", "Resources", 0);
    GetGameTypeList().SetFolder("Game Types", "Resources/Game Types", 0);
    GetInventoryItemList().SetFolder("Inventory Items", "Resources", 0);
    GetMeleeSkillList().SetFolder("Melee Skill Types", "Resources|Melee Skills", 0);
    GetMeleeDualWieldList().SetFolder("Melee Dual Wield Types", "Resources|Melee Dual Weild", 0);
    GetSkinThemeList().SetFolder("Skin Themes", "Resources", 0);
    GetPreexistingCharacterList().SetFolder("Preexisting Characters", "Resources|Preexisting Characters", 0);
    GetQuestList().SetFolder("Quests", "Resources", 0);
    GetDialogTreeList().SetFolder("Dialog Trees", "Resources", 0);
    GetQuipCategoryList().SetFolder("Quip Categories", "Resources", 0);
    SetUpInteractionSpecifierTypeList();
    GetLevelOfDifficultyList().SetFolder("Dificulty Types", "Resources|Dificulty Types", 0);
    LinkSkillHierarchy();
    BuildInventoryAdditionGroups();
}

void CQURNLayerHolder::OnResourcesLoaded()
{
    CSkinTheme* primary = FindSkinTheme("QURN Primary Skin Theme");
    if (CScreenWindow* screen = GetScreenWindow()) screen->SetTheme(primary);
    // Names that saved games, the overlay caption, the automap and the player's point-and-click
    // cursor (over ground it can walk to) look up later must be there from the start.
    GetGameTypeList().FindOrReport("QuestMode", 0);
    GetFontList()->FindOrReport("Loading Font", 0);
    GetAutoMapOptions();
    GetAnimatedCursorList().FindOrReport("Walk Here", 0);
}

void CQURNLayerHolder::ShowMainMenu()
{
    if (IsMainMenuShown()) return;
    if (CScreenWindow* screen = GetScreenWindow()) AddWindow(CreateMainMenu(screen), true);
}

bool CQURNLayerHolder::IsMainMenuShown() const
{
    const CMainMenuBase* menu = CMainMenuBase::GetCurrent();
    return menu && menu->IsShown();
}

bool CQURNLayerHolder::IsMenuBackgroundHidden() const { return IsMainMenuShown(); }

bool CQURNLayerHolder::ShowsPointerInPlay() const
{
    return GetCurrentActiveLayer() && GetMouseAnimatedCursorManager().IsPlaying();
}

namespace {

// The profile in the character file that the player's machine sent, or null when it sent none
// or the file is refused.
CAICharacterProfile* ProfileFromCharacterFile(std::uint32_t player)
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    const auto* record =
        callbacks ? dynamic_cast<const CNetPlayerInfoQURN*>(callbacks->GetConnection(player)) : nullptr;
    if (!record || record->GetCharacterText().empty()) return nullptr;
    const std::vector<std::uint8_t>& bytes = record->GetCharacterText();
    std::unique_ptr<CSavedCharacter> file = ReadCharacterFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return file ? file->TakeProfile() : nullptr;
}

}  // namespace

void CQURNLayerHolder::SetPendingCharacterProfile(CAICharacterProfile* profile)
{
    m_pPendingCharacterProfile.reset(profile);
}

bool CQURNLayerHolder::NewGame(bool playIntro)
{
    if (playIntro && !HasCommandLineSwitch("/SkipMovies")) PlayMovie("Intro", nullptr);
    return StartNewGame(1, nullptr, nullptr, 0);
}

CLayerPart* CQURNLayerHolder::CreatePlayerCharacter(std::uint32_t player)
{
    CAICharacterProfile* profile = ProfileFromCharacterFile(player);
    if (!profile) profile = m_pPendingCharacterProfile.release();
    if (!profile) profile = MakeReadyMadeProfile(player);
    // The number the player keeps on this server recognises its character in a saved game.
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    const CGameConnection* connection = callbacks ? callbacks->GetConnectionAt(player) : nullptr;
    profile->SetClientPlayerID(static_cast<std::int32_t>(connection ? connection->m_nClientPlayerNumber : 0u));
    // The model list makes the entity of the race's model for the character's gender (the model
    // list's first without a race): the model's default entity gives its settings (the player
    // category among them), and the entity shows the model's default sequence: without a
    // sequence it has no screen rectangle, and the map would neither draw nor update it. A
    // default entity that cannot walk does not make a player character; a plain walker does.
    const CRace*  race = profile->GetRace();
    const std::uint32_t model = race ? race->GetCharacterModelIndex(profile->GetGender()) : 0;
    CEntityBase*  made = CModel::CreateEntity(model, CEntityWalking::GetStaticClassInfo(), nullptr);
    if (made && !made->IsKindOf(CEntityWalking::GetStaticClassInfo())) {
        delete made;
        made = nullptr;
    }
    auto* character = static_cast<CEntityWalking*>(made);
    if (!character) {
        character = new CEntityWalking;
        character->ResetToDefaults();
        character->SetModel(model);
    }
    character->SetOwningPlayer(static_cast<std::int32_t>(player));
    // The game type chose the player's team when the player joined.
    if (connection) character->SetTeamNumber(static_cast<std::int32_t>(connection->m_nGameType));
    character->AddAI(profile);  // the character's from now on
    AddPlayerAIs(*character);
    auto* inventory = new CAIInventory;  // the character's from now on
    inventory->ResetToDefaults();
    character->AddAI(inventory);
    profile->NotifyPerksOfNewActor(character);
    return character;
}

void CQURNLayerHolder::ShowBigOverlayMessage(const CStr& text, float seconds)
{
    ShowOverlayText(false, text.GetCString(), seconds, false);
}
