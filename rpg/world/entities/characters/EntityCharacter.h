#pragma once
// CEntityCharacter
//
// The movable entity that acts in the world: the player's party, monsters and people. Adds a
// home position, a weapon discharge point that turns with the aim, a team badge per
// multiplayer team, the cut-scene rule (while a non-interactive sequence runs only actors and
// the AIs that run during sequences go on), free passage between walking characters (stationary
// characters still block), and its network creation block (the animated entity's complete
// fields, the being-commanded bit and the team in two or three bits). Its concrete kinds walk,
// stand or fly (EntityWalking.h, EntityStationaryCharacter.h, EntityFlying.h).
//
// The commanded character is the one program-wide character the local player commands: set by
// the session, or on a client by the block that carries the being-commanded bit; a character's
// destructor clears it when it points at that character. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/world/entities/animated/EntityMovable.h"

class CEntityCharacter : public CEntityMovable {
    DECLARE_CLASS_INFO(CEntityCharacter)

public:
    ~CEntityCharacter() override;

    // Each attached AI in list order gets the character and the map (null when it leaves).
    void OnMapChanged(CLayer* map) override;
    // The cut-scene rule, else the movable update while "Active".
    void UpdateAIs(float timeStep) override;
    // A moving character other than a stationary one passes through this one (unless the
    // query makes characters solid); the rest goes to the movable entity.
    bool HandleMessage(CMessage* message) override;
    // In a network game the plug-in's values go into the object of its class in the synced
    // data (made when missing), then the part's own hook.
    void PrepareSyncedData() override;
    // The entity's drawing, then the team badge while a network game shows the quick status.
    void Draw(CRenderList* ground, CRenderList* upright, const RECT* clip, std::uint32_t force,
              const std::int32_t offset[3]) override;
    // The character block: with a header the children's blocks and a block start for
    // "CEntityCharacterBlockReaderObject"; the count of blocks started.
    std::uint32_t WriteToBlock(CMessageBlock& block, bool withHeader) override;
    void          ReadFromBlock(CMessageBlock& block) override;
    // A generated character takes the place it was put as its home.
    void OnSpawned() override { RememberHomePosition(); }

    void        RememberHomePosition();
    SFloatPoint GetHomePosition() const { return m_HomePosition; }
    void        SetHomePosition(const SFloatPoint& point) { m_HomePosition = point; }
    // The discharge point ("LastDischargePosX/Y", x along the facing) turned to the aiming
    // angle (snapped to the nearest direction of "LastDischargeSequenceName" when the model
    // has it), y squashed by the map's vertical scale; recomputed on each call.
    const SFloatPoint* GetDischargeOffset();
    const SFloatPoint* GetWeaponOffset() override { return GetDischargeOffset(); }

    static CEntityCharacter* GetCommandedCharacter();
    static void              SetCommandedCharacter(CEntityCharacter* character);

protected:
    // The character block's own fields after the animated entity's complete ones.
    void WriteCharacterFields(CMessageBlock& block);
    void ReadCharacterFields(CMessageBlock& block);

private:
    SFloatPoint m_HomePosition;       // "Home Pos X", "Home Pos Y"
    SFloatPoint m_LastDischarge;      // "LastDischargePosX", "LastDischargePosY"
    SFloatPoint m_DischargeOffset;
    CStr        m_LastDischargeSequence;  // "LastDischargeSequenceName"
};

// The part as a character; null for any other part or none.
inline CEntityCharacter* AsCharacter(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityCharacter::GetStaticClassInfo()) ? static_cast<CEntityCharacter*>(part)
                                                                           : nullptr;
}

// The team field of the character block: the team clamped to -1 .. 3 and raised by one, in two
// bits, then a third bit only for 0 and 4 (which share their low bits).
void         WriteTeamField(CMessageBlock& block, std::int32_t team);
std::int32_t ReadTeamField(CMessageBlock& block);

// The character statistics' vertical offset of the character at map y: its stored
// "Debug/VerticalOffsetFromCenterOfPolygon", else computed once from its upright screen
// rectangle (bottom - y + 10, 0 stored as 1.0) and stored; 0 (nothing stored) without one.
float GetVerticalOffsetFromCenterOfPolygon(CEntityCharacter& character, float y);
// "Debug/ForceAttack", which the point-and-click control sets on the characters it commands.
bool  IsForceAttack(const CEntityCharacter& character);
void  SetForceAttack(CEntityCharacter& character, bool on);
// "Debug/TryingToPickLock": the character is in lock-picking mode (the HUD's lock-pick command).
bool  IsTryingToPickLock(const CEntityCharacter& character);
void  SetTryingToPickLock(CEntityCharacter& character, bool on);
// "WantsToContinueShooting", which scripts set and the normal attack AI clears; a character
// without a value does not want to, and clearing gives none a value.
bool  WantsToContinueShooting(const CEntityCharacter& character);
void  ClearWantsToContinueShooting(CEntityCharacter& character);
