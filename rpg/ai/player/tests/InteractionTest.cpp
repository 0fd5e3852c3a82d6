#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/AIInteractionKind.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/Layer.h"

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

}  // namespace

TEST(Interactions, LetGoOfASlotWhenItsObjectGoesAway)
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

TEST(Interactions, TalkMessagesAreKnownByTheirClassNames)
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
TEST(Interactions, ASavedInteractionRestoresItsReferencesSubscribedOnce)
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
