// Reads arbitrary bytes as an interaction specifier or an interaction type with the text object
// reader, over fixed game data (FuzzGameData.h). A type that loads has its switches read. A
// specifier that loads is put on a part of a map beside a character: every accessor of its type
// is read, it is updated (its highlight counted down and mirrored), answers the talk, unlock and
// collision messages, and the character interacts with it, twice (a one-time specifier then asks
// to go). The first byte chooses the update's time step and whether the character is a player.
// Inputs up to 16 KiB: a specifier with a few nested actions.
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/AIInteractionType.h"
#include "rpg/content/interaction/GoToCombat.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void ReadType(const CAIInteractionSpecifierType& type)
{
    if (type.m_InteractionFilter.GetLength() < 0) std::abort();
}

void ExerciseSpecifier(CAIInteractionSpecifier* specifier, std::uint8_t choice)
{
    CLayer map;
    auto*  object = new CEntityBase;
    object->ResetToDefaults();
    map.AddLayerPart(object);
    object->AddAI(specifier);  // the part owns it from here
    auto* hero = new CEntityBase;
    hero->ResetToDefaults();
    map.AddLayerPart(hero);
    if (choice & 1) hero->AddFlags(CLayerHolder::GetPlayerCategoryBit());
    CLayerHolder::SetPlayers(1, {hero});

    ReadType(specifier->GetType());
    specifier->GetFightWhenClose(), specifier->GetFightWhenAttackIsForced(), specifier->GetCancelsSneaking();
    specifier->GetCancelsSearchingForTraps(), specifier->GetNeedExplicitDownclick();
    specifier->GetHoldFocusUntilDownclick(), specifier->GetForgetOnceTriggered();
    specifier->GetNeverTrySecondaryInteract();
    if (specifier->GetCursor() == 0xFFFFFFFFu && specifier->GetUnlockCursor() == 0xFFFFFFFFu) std::abort();
    specifier->CanInteract(object);
    specifier->Update(object, static_cast<float>(choice) * 0.05f);
    specifier->UpdateSyncedData(object);

    CStopToTalkMessage stop(object, hero);
    specifier->HandleMessage(object, &stop);
    CDoneTalkingMessage done(object, hero);
    specifier->HandleMessage(object, &done);
    CMessage unlock("Unlock Door");
    specifier->HandleMessage(object, &unlock);
    CLineCollisionQuery query;
    query.SetPathTest();
    CWasCollision_CheckIfShouldPassThrough_Message pass(hero, &query);
    specifier->HandleMessage(object, &pass);
    CCheckIfShouldCalculateCollision_Message calculate(hero, &query);
    specifier->HandleMessage(object, &calculate);

    // The action may flag parts for deletion or unlink itself; the map deletes what is left.
    for (int attempt = 0; attempt < 2 && !specifier->IsMarkedForDeletion(); ++attempt) specifier->Interact(object, hero);
    GoToCombat(object);
    CLayerHolder::SetPlayers(0, {});
    map.DeleteLayerPart(hero);
    map.DeleteLayerPart(object);
}

void ReadOne(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
    if (!object) return;
    if (object->IsKindOf(CAIInteractionSpecifierType::GetStaticClassInfo()))
        ReadType(static_cast<CAIInteractionSpecifierType&>(*object));
    else if (object->IsKindOf(CAIInteractionSpecifier::GetStaticClassInfo()))
        ExerciseSpecifier(static_cast<CAIInteractionSpecifier*>(object.release()), choice);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("specifiers-from-text");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 14)) return 0;
    CatchProcessExit([&] { ReadOne(data[0], data + 1, size - 1); });
    return 0;
}
