// The session's data-file answers and the game's per-map values.
#include "rpg/core/objects/classes/Describer.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/session/saves/KivLayerSaveData.h"
#include "rpg/session/saves/SessionDataFiles.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/rules/Rules.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionDataFilesTest, MapStatesAndRulesHaveTheirFilesAndMapStatesAreNeverWrittenBack)
{
    CLayerSaveData mapState;
    CRules         rules;
    CKivLayerSaveData other;
    // Starts non-empty, so the empty path expected next proves that the call cleared it.
    CStr           path("untouched");
    EXPECT_TRUE(GetSessionDataFileName(&mapState, path));
    EXPECT_TRUE(path.IsEmpty()) << "no session, no current map";
    EXPECT_TRUE(GetSessionDataFileName(&rules, path));
    EXPECT_STREQ(path.GetCString(), "Rules.txt");
    // The game's own per-map values are not a CLayerSaveData, so no type test in the function
    // takes them.
    EXPECT_FALSE(GetSessionDataFileName(&other, path));
    // Models, sequences and fonts that no list holds have no data file.
    CModel            model;
    CRotationSequence sequence;
    CFont             font;
    // The casts give the list one element type, which the three different classes need.
    for (CObject* unlisted : {static_cast<CObject*>(&model), static_cast<CObject*>(&sequence), static_cast<CObject*>(&font)})
        EXPECT_FALSE(GetSessionDataFileName(unlisted, path));

    bool flag = false;
    EXPECT_TRUE(IsMapSavedData(&mapState, flag));
    EXPECT_TRUE(flag);
    // Cleared again, so the check below shows that a refused object leaves the flag alone.
    flag = false;
    EXPECT_FALSE(IsMapSavedData(&rules, flag));
    EXPECT_FALSE(flag);
    // Registered at start-up: the object model asks the session.
    EXPECT_TRUE(GetObjectSourceFileName(&rules, path));
    // The sequence question emptied the path after the rules were first asked, so this name is no
    // leftover of that answer.
    EXPECT_STREQ(path.GetCString(), "Rules.txt");
}

TEST(SessionDataFilesTest, TheCompassTargetIsKeptWithTheMap)
{
    CKivLayerSaveData values;
    // The key inside the braces has to match the registered property name.
    ASSERT_TRUE(LoadText(values, "CKivLayerSaveData\r\n{\r\nCompass Target=Old Well\r\n}\r\n"));
    EXPECT_STREQ(values.m_CompassTarget.GetCString(), "Old Well");
    CKivLayerSaveData copy;
    // Writes the loaded values and reads them into a fresh object, so a fault in either direction
    // loses the name.
    ASSERT_TRUE(LoadText(copy, WriteText(values)));
    EXPECT_STREQ(copy.m_CompassTarget.GetCString(), "Old Well");
}

}  // namespace
