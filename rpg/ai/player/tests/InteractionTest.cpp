#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/AIInteractionKind.h"
#include "rpg/world/Layer.h"

#include <gtest/gtest.h>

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
