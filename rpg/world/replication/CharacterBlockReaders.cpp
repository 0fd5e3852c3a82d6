/*
 * Binds two character types to named network block readers, whose shared callback lets the
 * character decode its own fields.
 */
#include "rpg/world/replication/CharacterBlockReaders.h"

#include "rpg/world/entities/characters/EntityOverlayWalking.h"
#include "rpg/world/replication/EntityFormReader.h"

namespace {

template <typename Character>
void ReadCharacter(CMessageBlock& block, Character& character)
{
    character.ReadFromBlock(block);
}

// Both readers have static storage, so the references handed out below stay valid until the
// program ends.
CEntityFormReader<CEntityCharacter> g_Character("CEntityCharacterBlockReaderObject", &ReadCharacter<CEntityCharacter>);
CEntityFormReader<CEntityOverlayWalking> g_OverlayWalking("COverlayWalkingBlockReaderObject",
                                                          &ReadCharacter<CEntityOverlayWalking>);

}  // namespace

CBlockReader& GetCharacterBlockReader() { return g_Character; }
CBlockReader& GetOverlayWalkingBlockReader() { return g_OverlayWalking; }
