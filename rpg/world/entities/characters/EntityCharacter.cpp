/*
 * Implements what a character adds to a movable entity: which updates run while a sequence pauses
 * characters, which collisions let it pass, what it sends over the network and where its shots
 * start. The debug and shooting flags and the vertical offset are dynamic properties;
 * RegisterProperties creates them and leaves them in function statics, so their accessors ask for
 * the class info first. The block writer and reader handle the same fields in the same order, and
 * reading a commanded character also updates the program-wide pointer to it.
 */
#include "rpg/world/entities/characters/EntityCharacter.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/plugins/objects/PluginForCEntityBase.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/characters/EntityStationaryCharacter.h"
#include "rpg/world/entities/characters/FacingOffset.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/replication/CharacterBlockReaders.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CEntityCharacter, CEntityMovable, 7.0f)

namespace {

CEntityCharacter* g_pCommandedCharacter = nullptr;

// The dynamic flags every character may carry, registered with the class.
struct SCharacterFlags {
    // Null until RegisterProperties fills them in. GetFlag and SetFlag use them without a check,
    // so registration has to come first.
    CBoolProperty* forceAttack = nullptr;
    CBoolProperty* wantsToContinueShooting = nullptr;
    CBoolProperty* tryingToPickLock = nullptr;
};

SCharacterFlags& Flags()
{
    static SCharacterFlags flags;
    return flags;
}

CBoolProperty* AddFlag(CClassInfo& info, const char* name, std::uint32_t descriptionFlag, std::uint32_t companion)
{
    auto* flag = new CBoolProperty(name, 0, 1, descriptionFlag, false, nullptr);
    flag->AddAsDynamicProperty(&info, companion);
    return flag;
}

// The flag's value on the character; false when it carries none.
bool GetFlag(const CEntityCharacter& character, CBoolProperty* SCharacterFlags::*flag)
{
    CEntityCharacter::GetStaticClassInfo();  // registers the flags
    // The member pointer picks the flag, so one getter and one setter serve all three.
    return (Flags().*flag)->GetValue(&character);
}

void SetFlag(CEntityCharacter& character, CBoolProperty* SCharacterFlags::*flag, bool on)
{
    CEntityCharacter::GetStaticClassInfo();  // registers the flags
    (Flags().*flag)->SetValue(character, on);
}

// Returns a reference to the pointer, so that registration can fill it and later calls read it.
CFloatProperty*& VerticalOffsetProperty()
{
    static CFloatProperty* property = nullptr;
    return property;
}

CFloatProperty* Coordinate(const char* name, std::uint32_t offset)
{
    return new CFloatProperty(name, offset, 4, 1, 0.0f, nullptr, 0.0f, 0.0f);
}

// The models of the four team badges, looked up once.
CModel* TeamBadge(std::int32_t team)
{
    // Filled on the first call and kept. A name without a model stays null, even if such a model
    // is added later.
    static CModel* badges[4] = {};
    static const bool looked = [] {
        const char* const names[4] = {"MPlayer01", "MPlayer02", "MPlayer03", "MPlayer04"};
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t index = GetModelList().FindIndexByName(names[i], kNoIndex);
            badges[i] = index == kNoIndex ? nullptr : GetModelList().GetAt(index);
        }
        return true;
    }();
    (void)looked;
    // The index is not checked here: the caller must pass 0 to 3, as Draw does.
    return badges[team];
}

bool ShowsTeamBadges()
{
    // Without a session, a network session or a status bar the answer is simply false.
    const CLayerHolder* session = CLayerHolder::GetSession();
    const CNetSession*  network = session ? session->GetNetSession() : nullptr;
    const CQurnStatBar* bar = CQurnStatBar::GetInstance();
    return network && network->IsActive() && bar && bar->IsQuickStatusShown();
}

}  // namespace

void CEntityCharacter::RegisterProperties(CClassInfo& info)
{
    using C = CEntityCharacter;
    info.AddProperty(Coordinate("Home Pos X", MemberOffset(&C::m_HomePosition)));
    // The point holds x and then y as 4-byte floats, so y starts 4 bytes after the member does.
    // Another layout of the point would need other offsets here.
    info.AddProperty(Coordinate("Home Pos Y", MemberOffset(&C::m_HomePosition) + 4));
    info.AddProperty(Coordinate("LastDischargePosX", MemberOffset(&C::m_LastDischarge)));
    info.AddProperty(Coordinate("LastDischargePosY", MemberOffset(&C::m_LastDischarge) + 4));
    info.AddProperty(new CStringProperty("LastDischargeSequenceName", MemberOffset(&C::m_LastDischargeSequence),
                                         sizeof(CStr), 1, "", nullptr));
    Flags().forceAttack = AddFlag(info, "Debug/ForceAttack", 3, 0);
    // No member stands behind a dynamic property, so the offset argument is 0.
    auto* offset = new CFloatProperty("Debug/VerticalOffsetFromCenterOfPolygon", 0, 4, 3, 0.0f, nullptr, 0.0f, 0.0f);
    offset->AddAsDynamicProperty(&info, 0);
    VerticalOffsetProperty() = offset;
    // The attack behaviour's flag; only characters given a value carry one.
    Flags().wantsToContinueShooting = AddFlag(info, "WantsToContinueShooting", 1, 1);
    Flags().tryingToPickLock = AddFlag(info, "Debug/TryingToPickLock", 3, 0);
}

CEntityCharacter::~CEntityCharacter()
{
    if (g_pCommandedCharacter == this) g_pCommandedCharacter = nullptr;
    // Players talking to this character lose their speaker: their conversations end here.
    CDialogTreeDisplay::CancelAllDialogsWithNPC(this);
    // Comes last, so that the conversations end while the character still has its fields.
    DestroyOwnFields();
}

CEntityCharacter* CEntityCharacter::GetCommandedCharacter() { return g_pCommandedCharacter; }
void CEntityCharacter::SetCommandedCharacter(CEntityCharacter* character) { g_pCommandedCharacter = character; }

void CEntityCharacter::OnMapChanged(CLayer* map)
{
    // The count is read again on each turn, so a list that an AI shortens in its callback is not
    // read past its end.
    for (std::uint32_t i = 0; i < GetAICount(); ++i)
        if (CAIBase* ai = GetAI(i)) ai->OnMapChanged(this, map);
}

void CEntityCharacter::UpdateAIs(float timeStep)
{
    const bool active = HasFlags(LayerPartFlags::kActive);
    // A paused character that is no actor stops here. If active, it updates just the AIs that run
    // during sequences and skips the movable update, so its pending position is not applied in
    // this call. Actors go on to the normal path below, where an inactive character does nothing
    // either.
    if (CNonInteractiveSequence::AreCharactersPaused() && !(GetFlags() & GetOrRegisterCategoryBit("NonInteractiveSequence Actor"))) {
        if (!active) return;
        for (std::uint32_t i = 0; i < GetAICount(); ++i)
            if (CAIBase* ai = GetAI(i); ai && ai->UpdatesDuringSequence()) ai->Update(this, timeStep);
        return;
    }
    if (active) CEntityMovable::UpdateAIs(timeStep);
}

bool CEntityCharacter::HandleMessage(CMessage* message)
{
    // The type is compared before the cast, which does no check of its own.
    if (message->m_nTypeId == CWasCollision_CheckIfShouldPassThrough_Message::TypeId()) {
        auto*             pass = static_cast<CWasCollision_CheckIfShouldPassThrough_Message*>(message);
        const CLayerPart* other = pass->m_pOther;
        // Stationary characters block on either side: passage is between moving characters.
        const CClassInfo* stationary = CEntityStationaryCharacter::GetStaticClassInfo();
        // Passage needs a query that does not make characters solid, and two characters of which
        // neither is stationary. Two walkers pass each other; a walker and a stationary character
        // collide whichever of them gets the message; a crate is left to the base class.
        if (pass->m_pQuery && !pass->m_pQuery->AreCharactersSolid() && other &&
            other->IsKindOf(CEntityCharacter::GetStaticClassInfo()) && !other->IsKindOf(stationary) &&
            !IsKindOf(stationary)) {
            pass->SetPassThrough();
            // Far beyond the move: the hit no longer counts.
            pass->m_pQuery->RaiseFraction(5.0f);
            // The message is settled, so the movable entity is not asked.
            return true;
        }
    }
    return CEntityMovable::HandleMessage(message);
}

void CEntityCharacter::PrepareSyncedData()
{
    // Clients see the plug-in only through the synced data; the plug-in found there already
    // is the copy itself.
    if (CLayer::IsNetworkGame())
        if (const CPluginForCEntityBase* plugin = CPluginForCEntityBase::GetForLayerPart(this)) {
            GetSyncedDataId();  // makes the package on first use
            CSyncedToClientDataArray& data = GetSyncedToClientDataPackage()->GetDataForWriting();
            if (CObject* copy = data.GetOrCreate(plugin->GetClassInfo()); copy && copy != plugin)
                copy->CopyPropertiesFrom(*plugin);
        }
    // Runs after the copy, so the base hook finds the plug-in's current values in the package.
    CEntityMovable::PrepareSyncedData();
}

void CEntityCharacter::Draw(CRenderList* ground, CRenderList* upright, const RECT* clip, std::uint32_t force,
                            const std::int32_t offset[3])
{
    CEntityMovable::Draw(ground, upright, clip, force, offset);
    const std::int32_t team = GetTeamNumber();
    // The range check also guards the badge array: team -1, for instance, has no badge and must
    // not become an index.
    if (team < 0 || team > 3 || !ShowsTeamBadges()) return;
    // A badge whose model was not found is left out; the character itself is already drawn.
    if (CModel* badge = TeamBadge(team)) CollectRenderObjects(badge, 0, ground, upright, clip, force != 0, offset, 0);
}

// The fields carry no names, so ReadCharacterFields has to take them in exactly this order and
// with the same bit counts. A change to one needs the same change in the other.
void CEntityCharacter::WriteCharacterFields(CMessageBlock& block)
{
    // The qualified name bypasses virtual dispatch, which would lead back through WriteToBlock
    // into this function without end.
    CEntityAnimated::WriteToBlock(block, false);
    block.WriteBits(IsBeingCommanded() ? 1u : 0u, 1);
    WriteTeamField(block, GetTeamNumber());
}

void CEntityCharacter::ReadCharacterFields(CMessageBlock& block)
{
    CEntityAnimated::ReadFromBlock(block);
    const bool commanded = block.ReadBits(1) != 0;
    SetBeingCommanded(commanded);
    // Only a set bit moves the program-wide pointer; reading a character that is not commanded
    // leaves it where it was.
    if (commanded) SetCommandedCharacter(this);
    SetTeamNumber(ReadTeamField(block));
}

std::uint32_t CEntityCharacter::WriteToBlock(CMessageBlock& block, bool withHeader)
{
    std::uint32_t written = 0;
    if (withHeader) {
        // The children's blocks are finished before this one starts, so they do not land among the
        // character's fields. With two children of one block each the result is 3, or 2 if this
        // block cannot be started.
        written = WriteChildrenToBlock(block);
        // A block that cannot name the reader would leave fields nobody reads.
        if (!block.BeginBlock(GetCharacterBlockReader(), 2)) return written;
    }
    WriteCharacterFields(block);
    return written + 1;
}

void CEntityCharacter::ReadFromBlock(CMessageBlock& block) { ReadCharacterFields(block); }

void CEntityCharacter::RememberHomePosition()
{
    SFloatPoint position;
    GetPosition(position);
    m_HomePosition = position;
}

const SFloatPoint* CEntityCharacter::GetDischargeOffset()
{
    float a = GetAimingAngle();
    if (const CModel* model = GetModel()) {
        // The offset should fit the direction the sprite is drawn in, not the exact aim. An
        // unknown name gives a negative index, which must be caught before the cast makes it a
        // huge unsigned number; the plain aiming angle then stays in use.
        const std::int32_t index = model->FindSequenceIndex(m_LastDischargeSequence.GetCString());
        if (const CRotationSequence* sequence = index >= 0 ? model->GetSequence(static_cast<std::uint32_t>(index))
                                                           : nullptr)
            a = sequence->GetRotationAngle(sequence->GetRotationIndex(a));
    }
    // Kept in a member so that the returned pointer stays valid after the call. The next call
    // overwrites it, so a caller that needs the value longer has to copy it.
    m_DischargeOffset = FacingOffset(m_LastDischarge.x, m_LastDischarge.y, a);
    return &m_DischargeOffset;
}

void WriteTeamField(CMessageBlock& block, std::int32_t team)
{
    // Team -1 becomes 0 and is sent as 00 and then 0; team 0 becomes 1 and is sent as 01 alone;
    // team 3 becomes 4, whose low bits are also 00, and is told apart by a final 1. A team of 7 is
    // sent as 3.
    const auto v = static_cast<std::uint32_t>(std::clamp(team, -1, 3) + 1);
    block.WriteBits(v & 3u, 2);
    if (v == 0 || v == 4) block.WriteBits(v == 4 ? 1u : 0u, 1);
}

std::int32_t ReadTeamField(CMessageBlock& block)
{
    std::uint32_t v = block.ReadBits(2);
    // The third bit is read only after low bits of 0, just as it was written. Reading it in other
    // cases would shift all the fields that follow.
    if (v == 0 && block.ReadBits(1) != 0) v = 4;
    return static_cast<std::int32_t>(v) - 1;
}

float GetVerticalOffsetFromCenterOfPolygon(CEntityCharacter& character, float y)
{
    CEntityCharacter::GetStaticClassInfo();  // registers the property
    const CFloatProperty& property = *VerticalOffsetProperty();
    // Zero stands for "not computed yet". Once a value is stored, later calls return it whatever y
    // they pass.
    if (const float stored = property.GetValue(character); stored != 0.0f) return stored;
    RECT upright;
    // Nothing is stored on this path, so the next call tries again.
    if (!character.GetScreenRect(upright, 2, nullptr)) return 0.0f;
    // With the bottom at 120 and y at 100 the offset is 30. With the bottom at 90 it would be 0,
    // which would read as not computed, so 1 is stored instead.
    float value = static_cast<float>(upright.bottom) - y + 10.0f;
    if (value == 0.0f) value = 1.0f;
    property.SetValue(character, value);
    return value;
}

bool IsForceAttack(const CEntityCharacter& character) { return GetFlag(character, &SCharacterFlags::forceAttack); }

void SetForceAttack(CEntityCharacter& character, bool on) { SetFlag(character, &SCharacterFlags::forceAttack, on); }

bool IsTryingToPickLock(const CEntityCharacter& character)
{
    return GetFlag(character, &SCharacterFlags::tryingToPickLock);
}

void SetTryingToPickLock(CEntityCharacter& character, bool on)
{
    SetFlag(character, &SCharacterFlags::tryingToPickLock, on);
}

bool WantsToContinueShooting(const CEntityCharacter& character)
{
    return GetFlag(character, &SCharacterFlags::wantsToContinueShooting);
}

void ClearWantsToContinueShooting(CEntityCharacter& character)
{
    // The test comes first because setting the flag would give a value to a character that carries
    // none.
    if (WantsToContinueShooting(character)) SetFlag(character, &SCharacterFlags::wantsToContinueShooting, false);
}
