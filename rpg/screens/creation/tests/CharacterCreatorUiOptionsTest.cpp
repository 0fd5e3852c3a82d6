/*
 * Checks where the creator's options get their values: from an object text, from the class
 * defaults for what the text leaves out, or from the defaults alone when there is no options
 * object.
 */
#include "rpg/screens/creation/CharacterCreatorUiOptions.h"

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(CharacterCreatorUiOptions, AFileSettingOnlyTheTraitLimitKeepsTheOtherDefaults)
{
    std::string text = "CCharacterCreatorUiOptions\r\n{\r\n\tRules/Maximum Traits=3\r\n}\r\n";
    // The buffer reads the string's own memory, so `text` has to stay alive and unchanged while
    // the object is read.
    CFileBuf bytes(text.data(), static_cast<int>(text.size()), false);
    std::unique_ptr<CObject> object(LoadPeerObjectFromBuffer(bytes, *CCharacterCreatorUiOptions::GetStaticClassInfo()));
    ASSERT_NE(object, nullptr);
    const auto& options = static_cast<const CCharacterCreatorUiOptions&>(*object);
    EXPECT_EQ(options.GetMaximumTraits(), 3);
    // Neither hover text is in the file: one default is a phrase, the other is empty.
    EXPECT_STREQ(options.GetColorHoverText().GetCString(), "Select a color");
    EXPECT_TRUE(options.GetHeadHoverText().IsEmpty());
}

TEST(CharacterCreatorUiOptions, WithoutTheNamedObjectTheCreatorGetsTheDefaults)
{
    const CCharacterCreatorUiOptions& options = GetCharacterCreatorUiOptions();
    // The limit is 2 by default, so the 3 in the test above can only have come from its text.
    EXPECT_EQ(options.GetMaximumTraits(), 2);
    EXPECT_STREQ(options.GetSpiritHoverText().GetCString(), "Blah blah spirit blah");
    EXPECT_STREQ(options.GetRacialTraitHoverText().GetCString(), "Blah blah Racial trait blah");
}
