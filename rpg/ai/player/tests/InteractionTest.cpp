#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/tests/InteractionTypesData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CSimpleLayerPart* AddPart(CLayer& map, bool withSpecifier, CAIInteractionSpecifier** specifier = nullptr)
{
    auto* part = new CSimpleLayerPart;
    part->ResetToDefaults();
    map.AddLayerPart(part);
    if (withSpecifier) {
        auto* ai = new CAIInteractionSpecifier;
        ai->ResetToDefaults();
        part->AddAI(ai);
        if (specifier) *specifier = ai;
    }
    return part;
}

// Specifiers need the interaction types of their defaults.
class Interactions : public InteractionTypesTest {};

}  // namespace

TEST_F(Interactions, LetGoOfASlotWhenItsObjectGoesAway)
{
    CLayer                   map;
    CAIInteractionSpecifier* door = nullptr;
    CAIInteractionSpecifier* chest = nullptr;
    CSimpleLayerPart*        primary = AddPart(map, true, &door);
    CSimpleLayerPart*        secondary = AddPart(map, true, &chest);
    CSimpleLayerPart*        plain = AddPart(map, false);

    CInteraction interaction;
    interaction.ResetToDefaults();
    EXPECT_TRUE(interaction.m_bAllowedToMove);
    interaction.SetPrimaryObject(primary);
    interaction.SetSecondaryObject(secondary);
    EXPECT_EQ(interaction.GetPrimarySpecifier(), door);
    EXPECT_EQ(interaction.GetSecondarySpecifier(), chest);

    map.DeleteLayerPart(primary);
    EXPECT_EQ(interaction.GetPrimaryObject(), nullptr);
    EXPECT_EQ(interaction.GetPrimarySpecifier(), nullptr);
    EXPECT_EQ(interaction.GetSecondaryObject(), secondary);
    EXPECT_EQ(interaction.GetSecondarySpecifier(), chest);

    // An object without a specifier leaves the specifier empty; one object may fill both slots.
    interaction.SetPrimaryObject(plain);
    EXPECT_EQ(interaction.GetPrimarySpecifier(), nullptr);
    interaction.SetSecondaryObject(plain);
    interaction.SetPrimaryObject(nullptr);
    map.DeleteLayerPart(plain);
    EXPECT_EQ(interaction.GetSecondaryObject(), nullptr);

    // Other events, and other senders, change nothing.
    interaction.SetPrimaryObject(secondary);
    interaction.Notify(secondary, "Moved");
    interaction.Notify(nullptr, "Delete");
    EXPECT_EQ(interaction.GetPrimaryObject(), secondary);
    interaction.ResetToDefaults();
    EXPECT_EQ(interaction.GetPrimaryObject(), nullptr);
    map.DeleteLayerPart(secondary);  // no longer subscribed: nothing to notify
}

TEST_F(Interactions, TalkMessagesAreKnownByTheirClassNames)
{
    CStopToTalkMessage stop(nullptr, nullptr);
    CDoneTalkingMessage done(nullptr, nullptr);
    CAreYouTryingToInteractWithLayerPartMessage asked(nullptr);
    EXPECT_TRUE(stop.IsType("CStopToTalkMessage"));
    EXPECT_TRUE(done.IsType("CDoneTalkingMessage"));
    EXPECT_TRUE(asked.IsType("CAreYouTryingToInteractWithLayerPartMessage"));
    EXPECT_FALSE(asked.m_bYes);
}

// Each object's saved subscriber list carries the interaction: read back in one saved game, the
// references and the subscriptions come back together, once each.
TEST_F(Interactions, ASavedInteractionRestoresItsReferencesSubscribedOnce)
{
    CLayer                   map;
    CAIInteractionSpecifier* door = nullptr;
    CSimpleLayerPart*        before = AddPart(map, true, &door);
    CSimpleLayerPart*        after = AddPart(map, false);
    CInteraction             saved;
    saved.ResetToDefaults();
    saved.SetPrimaryObject(before);
    saved.SetSecondaryObject(after);
    saved.m_bForceAttack = 1;
    // The primary references meet objects read before the interaction, the secondary one an
    // object read after it (filled in when the stream closes).
    const std::string text = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        before->WriteText(stream, true);
        saved.WriteText(stream, true);
        after->WriteText(stream, true);
    });
    saved.ResetToDefaults();
    for (CSimpleLayerPart* part : {before, after}) map.DeleteLayerPart(part);

    for (const bool interactionGoesFirst : {false, true}) {
        auto* readBefore = new CSimpleLayerPart;
        auto* readAfter = new CSimpleLayerPart;
        auto  read = std::make_unique<CInteraction>();
        ASSERT_TRUE(ReadFromMemory(text, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            return readBefore->LoadFromStream(stream) && read->LoadFromStream(stream) &&
                   readAfter->LoadFromStream(stream);
        }));
        map.AddLayerPart(readBefore);
        map.AddLayerPart(readAfter);
        ASSERT_EQ(read->GetPrimaryObject(), readBefore);
        EXPECT_EQ(read->GetPrimarySpecifier(), readBefore->FindAI(CAIInteractionSpecifier::GetStaticClassInfo(), false));
        ASSERT_NE(read->GetPrimarySpecifier(), nullptr);
        ASSERT_EQ(read->GetSecondaryObject(), readAfter);
        EXPECT_TRUE(read->m_bForceAttack);

        if (interactionGoesFirst) {
            read.reset();  // it unsubscribes everywhere: the parts then notify nobody stale
        } else {
            map.DeleteLayerPart(readAfter);
            EXPECT_EQ(read->GetSecondaryObject(), nullptr);
        }
        if (interactionGoesFirst) map.DeleteLayerPart(readAfter);
        map.DeleteLayerPart(readBefore);
        if (read) {
            EXPECT_EQ(read->GetPrimaryObject(), nullptr);
            EXPECT_EQ(read->GetPrimarySpecifier(), nullptr);
        }
    }
}

// A saved reference names an object by id: it comes back only as an object of its slot's class,
// and an object that was not saved with it (deleted before) leaves the slot empty.
TEST_F(Interactions, SavedReferencesResolveOnlyToObjectsOfTheirClasses)
{
    CLayer            map;
    CSimpleLayerPart* door = AddPart(map, true);
    CInteraction      saved;
    saved.ResetToDefaults();
    saved.SetPrimaryObject(door);
    std::string text = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        door->WriteText(stream, true);
        saved.WriteText(stream, true);
    });
    // The specifier slot names the door part instead of its specifier.
    const auto valueOf = [&text](const char* name) {
        const std::size_t at = text.find(name);
        return at == std::string::npos ? std::string() : text.substr(text.find('=', at) + 1, 10);
    };
    const std::string partId = valueOf("Interaction Object Primary");
    const std::string specifierId = valueOf("Interaction Specifier Primary");
    ASSERT_FALSE(partId.empty());
    ASSERT_NE(partId, specifierId);
    text.replace(text.find(specifierId, text.find("Interaction Specifier Primary")), specifierId.size(), partId);
    saved.ResetToDefaults();
    map.DeleteLayerPart(door);

    auto* readDoor = new CSimpleLayerPart;
    CInteraction read;
    ASSERT_TRUE(ReadFromMemory(text, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        return readDoor->LoadFromStream(stream) && read.LoadFromStream(stream);
    }));
    map.AddLayerPart(readDoor);
    EXPECT_EQ(read.GetPrimaryObject(), readDoor);
    EXPECT_EQ(read.GetPrimarySpecifier(), nullptr);

    // The interaction alone: the door it names was not saved.
    const std::string alone = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        read.WriteText(stream, true);
    });
    CInteraction orphan;
    ASSERT_TRUE(ReadFromMemory(alone, StreamMode::SavedGame,
                               [&](CObjectFileStream& stream) { return orphan.LoadFromStream(stream); }));
    EXPECT_EQ(orphan.GetPrimaryObject(), nullptr);
    EXPECT_EQ(orphan.GetPrimarySpecifier(), nullptr);
    map.DeleteLayerPart(readDoor);
}
