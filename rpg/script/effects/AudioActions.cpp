/*
 * Implements three audio actions and the surface-to-sound entry that one of them searches. The two
 * sound actions resolve a target text to a single part and normally play a sound index through it;
 * the plain one can also play for all players or for one through CLayerHolder. The surface variant
 * first finds the surface at a point derived from the part, then lets ChooseSound pick the index.
 * The voice-over action ignores its arguments and passes a path from the voice-over list to the
 * voice-over player.
 */
#include "rpg/script/effects/AudioActions.h"

#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/textures/SurfaceType.h"

#include <cmath>

// ---- CPlaySoundAction ---------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CPlaySoundAction, CAction, 3.0f)

void CPlaySoundAction::RegisterProperties(CClassInfo& info)
{
    using C = CPlaySoundAction;
    info.SetCategory("Action/Audio");
    info.AddProperty(new CVirtualArrayItemProperty("Sound", MemberOffset(&C::m_nSound), 4, 1, &GetSoundList(), nullptr,
                                                   nullptr));
    auto* position = new CTargetNameProperty("Position", MemberOffset(&C::m_Position), sizeof(CStr), 1, "$Trigger", nullptr);
    position->SetHelpText("OPTIONAL: If not position is specified the sound will be played at full volume no matter "
                          "where the player is on the map");
    info.AddProperty(position);
    auto* multiplayer = new CEnumProperty("Multiplayer", MemberOffset(&C::m_nMultiplayer), 4, 1, kHeardByAll, nullptr,
                                          kHeardByAll, kHeardByOne);
    multiplayer->AddValueName(kHeardByAll, "Heard by all players");
    multiplayer->AddValueName(kHeardByOne, "Heard only by one player");
    multiplayer->SetHelpText("If the \"Heard only by one player\" options is selected, you MUST set \"Position\" to the "
                             "player who should hear the sound.  This would usually be \"$Instigator\"");
    info.AddProperty(multiplayer);
}

void CPlaySoundAction::GetDescription(CStr& out, const char* word) const
{
    // This call fills the text first; the quoted sound name is then appended to it.
    GetClassInfo()->GetShortNameWithout(out, word);
    const char* name = GetSoundList().GetItemName(m_nSound);
    // An index without a name gives empty quotes, so GetFileNamePart is not handed a null.
    out.Append(" '").Append(name ? GetFileNamePart(name) : "").Append("'");
}

bool CPlaySoundAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // An empty position skips the lookup. The result is then null, just as when the lookup finds
    // no part, and the code below treats both cases alike.
    CLayerPart* at = m_Position.IsEmpty() ? nullptr
                                          : FindSingleTarget(map, m_Position, triggerPart, instigator, triggerAI, this,
                                                             true, nullptr, nullptr);
    // Any value other than kHeardByOne counts as heard by all. Without a part, the sound goes to
    // all players instead of being dropped.
    if (m_nMultiplayer != kHeardByOne) {
        if (at)
            at->PlaySound(m_nSound);
        else
            CLayerHolder::PlaySoundForAllPlayers(m_nSound);
        return true;
    }
    // -1 stands for no part, so a missing part and one that yields a negative player index fail
    // the same way. The sign must be tested before the cast below, which would turn -1 into
    // 4294967295.
    const std::int32_t player = at ? GetPlayerIndexOfCharacter(at) : -1;
    if (player < 0) return false;
    CLayerHolder::PlaySoundForPlayer(m_nSound, static_cast<std::uint32_t>(player));
    return true;
}

// ---- SyfaceTypeSoundItem ------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(SyfaceTypeSoundItem, CObject, 2.0f)

void SyfaceTypeSoundItem::RegisterProperties(CClassInfo& info)
{
    using C = SyfaceTypeSoundItem;
    info.AddProperty(new CVirtualArrayItemProperty("Surface Type", MemberOffset(&C::m_nSurfaceType), 4, 1,
                                                   &GetSurfaceTypeList(), "Generic", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Sound", MemberOffset(&C::m_nSound), 4, 1, &GetSoundList(), nullptr,
                                                   nullptr));
}

// ---- CPlaySoundBySurfaceTypeAction --------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CPlaySoundBySurfaceTypeAction, CPositionedAction, 2.0f)

void CPlaySoundBySurfaceTypeAction::RegisterProperties(CClassInfo& info)
{
    using C = CPlaySoundBySurfaceTypeAction;
    info.SetCategory("Action/Audio");
    info.AddProperty(new CVirtualArrayItemProperty("Sound/Default Sound", MemberOffset(&C::m_nDefaultSound), 4, 1,
                                                   &GetSoundList(), nullptr, nullptr));
    info.AddProperty(new CObjectArrayProperty("Sound/Specializations", MemberOffset(&C::m_nItems),
                                              sizeof(SyfaceTypeSoundItem*) + 4, MemberOffset(&C::m_pItems),
                                              SyfaceTypeSoundItem::GetStaticClassInfo(), 1, nullptr));
    auto* relativeTo = new CTargetNameProperty("Position/Position Relative To", MemberOffset(&C::m_RelativeTo),
                                               sizeof(CStr), 1, "$Trigger", nullptr);
    relativeTo->SetDisplayName("Position");
    info.AddProperty(relativeTo);
}

CSurfaceType* CPlaySoundBySurfaceTypeAction::GetSurfaceTypeAt(CMap* map, std::int32_t x, std::int32_t y)
{
    // Without a map there is no surface, and ChooseSound then falls back to the default sound.
    return map ? map->GetSurfaceTypeAt({static_cast<float>(x), static_cast<float>(y)}) : nullptr;
}

std::uint32_t CPlaySoundBySurfaceTypeAction::ChooseSound(const CSurfaceType* surface) const
{
    // The list is searched in order and the first match wins: with two entries for one surface,
    // holding sounds 5 and 9, the answer is 5. Entries are matched by comparing the list's object
    // with the surface pointer. A null surface skips the search, so it cannot match an entry whose
    // own lookup gives null.
    if (surface)
        for (std::uint32_t i = 0; i < m_nItems; ++i)
            if (GetSurfaceTypeList().GetAt(m_pItems[i].m_nSurfaceType) == surface) return m_pItems[i].m_nSound;
    return m_nDefaultSound;
}

bool CPlaySoundBySurfaceTypeAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* part = FindSingleTarget(map, m_RelativeTo, triggerPart, instigator, triggerAI, this, true, nullptr,
                                        nullptr);
    // Finding no part still counts as success here, unlike the single-player case of
    // CPlaySoundAction, which answers false.
    if (!part) return true;
    SFloatPoint point;
    GetPosition(*part, point, true);
    // The height comes off before the conversion to whole numbers, which cuts towards zero: y
    // 120.75 with height 20 becomes 100.75 and then 100.
    point.y -= m_fHeight;
    const auto x = static_cast<std::int32_t>(point.x), y = static_cast<std::int32_t>(point.y);
    // The part's own model must not answer for the ground it stands on.
    const bool wasExcluded = part->HasFlags(LayerPartFlags::kTemporarilyExcluded);
    // The flag is added, and later removed, only if it was not already set; otherwise this action
    // would end an exclusion that someone else began. It must be back to its former state before
    // the function returns.
    if (!wasExcluded) part->AddFlags(LayerPartFlags::kTemporarilyExcluded);
    const CSurfaceType* surface = GetSurfaceTypeAt(map, x, y);
    if (!wasExcluded) part->RemoveFlags(LayerPartFlags::kTemporarilyExcluded);
    // The computed point only selects the surface; the sound itself is played through the part.
    part->PlaySound(ChooseSound(surface));
    return true;
}

// ---- CPlayVOAction ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CPlayVOAction, CAction, 2.0f)

void CPlayVOAction::RegisterProperties(CClassInfo& info)
{
    using C = CPlayVOAction;
    info.SetCategory("Action/Audio");
    info.AddProperty(new CVirtualArrayItemProperty("VO", MemberOffset(&C::m_nVoiceOver), 4, 1, &GetVoiceoverList(),
                                                   nullptr, nullptr));
}

bool CPlayVOAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    CVoiceOverPlayer* player = GetVoiceOverPlayer();
    // The entry's name is its path below the voice-over folder; the player opens game paths.
    CStr path;
    GetVoiceoverList().GetPath(m_nVoiceOver, path);
    // The tests run left to right, so Play is reached only with a player and a path that is not
    // empty. Otherwise the action answers false; when Play is reached, its result is the action's
    // result.
    return player && path.IsNotEmpty() && player->Play(path.GetCString(), 2, nullptr, nullptr);
}
