/*
 * Tests skeletal animations from loading to playback, using small GLB files built in memory and
 * written to a scratch data folder. Most tests write an animation and perhaps a settings text,
 * load it by name through the global animation list, and check class, rotations, frame rates or
 * root travel. The list, the general objects and the current entity are global state, so the
 * fixture clears them after each test. Several getters also convert the stored speed on first use,
 * which makes the order of calls within a test part of what it checks.
 */
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/granny/animation/QURNGrannyAnimationFile.h"

#include "platform/granny/GlbSamples.h"
#include "platform/granny/GlbWriter.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/bench/StoredZipWriter.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/world/entities/EntityBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A scratch data folder with the animation list on "Resources|Models3D".
class GrannyAnimationFileTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // BuildMoveOffsets reads its sines and cosines from these tables, so they have to exist
        // before any test runs.
        BuildMathTables();
        std::filesystem::create_directories("Data/Resources/Models3D");
        // The default speed expressions are looked up here, so a test supplies one by writing a
        // text file into Resources.
        GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    }
    void TearDown() override
    {
        // The lists let go of their objects while the scratch folder still exists; the base class
        // finishes last.
        GetGrannyAnimationList().UnloadAll();
        GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);
        GetGeneralObjectList().UnloadAll();
        // Keeps a character set by one test from scaling the rates of the next.
        CEntityBase::SetCurrentEntity(nullptr);
        DataFolderTest::TearDown();
    }
    static void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        // Binary mode stops Windows from expanding newline bytes inside the animation data.
        std::ofstream("Data/" + path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void WriteText(const std::string& path, const std::string& text) { std::ofstream("Data/" + path) << text; }

    // Puts an animation file (and settings, when given) in the folder and loads it through the list.
    CGrannyAnimationFile* Load(const char* name, const std::vector<std::uint8_t>& bytes, const std::string& settings = "")
    {
        const std::string base = std::string("Resources/Models3D/") + name;
        WriteBytes(base + ".ANIMATION.GR2", bytes);
        // Without settings no file is written, and the animation then loads as the plain base
        // class whatever its name.
        if (!settings.empty()) WriteText(base + ".ANIMATION.TXT", settings);
        CGrannyAnimationList& list = GetGrannyAnimationList();
        // Set again after the files are written, so the list looks at a folder that already
        // contains the new name.
        list.SetFolder("Granny Animations", "Resources|Models3D", 0);
        // Entry names are relative to Resources, hence the "Models3D/" in front.
        const std::string entry = std::string("Models3D/") + name;
        return list.GetAt(list.FindIndexByName(entry.c_str(), 0));
    }
};

// A root that moves along -Y by `distance` over `seconds`, under the art file `art`.
std::vector<std::uint8_t> RootMotion(const char* name, float seconds, float distance, const char* art = "",
                                     const char* root = "Bip01")
{
    GlbWriter writer;
    const float origin[3] = {0, 0, 0};
    writer.AddNode(root, origin);
    // Two keys, each with x, y and z: the root rests at zero at time 0 and reaches y = -distance
    // at the end. Negative y is forward with the default axis, so `distance` comes out positive.
    writer.AddTranslationAnimation(name, 0, {0.0f, seconds}, {0, 0, 0, 0, -distance, 0});
    writer.SetArtName(art);
    return writer.Write();
}

TEST_F(GrannyAnimationFileTest, Walk01FromAnArchiveTravelsAndConvertsToGroundSpeed)
{
    const std::vector<std::uint8_t> walk = MakeSampleWalkAnimation();
    WriteStoredZip("Data/Resources.zip",
                   {{"Models3D/Walk01.ANIMATION.GR2", std::string(walk.begin(), walk.end())}});
    // Mounting again makes the archive written above visible; the animation exists in the zip and
    // not as a loose file.
    UnmountAll();
    MountArchives("Data", true, false);
    CGrannyAnimationList& list = GetGrannyAnimationList();
    list.SetFolder("Granny Animations", "Resources|Models3D", 0);
    CGrannyAnimationFile* animation = list.GetAt(list.FindIndexByName("Models3D/Walk01", 0));
    ASSERT_NE(animation, nullptr);
    // The name begins with "Walk", yet the class stays plain: the name is consulted for a class
    // while a settings file is being read, and there is none here.
    EXPECT_EQ(animation->GetClassInfo(), CGrannyAnimationFile::GetStaticClassInfo()) << "no settings file";
    // The sample's root travels 10 units, doubled by the scale of 2.
    EXPECT_FLOAT_EQ(animation->GetForwardDistance(2.0f), 20.0f);
    EXPECT_EQ(animation->GetNumRotations(), 15u);
    EXPECT_EQ(animation->GetImageFrameCount(), 15u);
    // Legacy speed 100 % of 15 fps over 20 / 15 units a frame becomes a ground speed of 20, which
    // plays at 2 x 20 x 15 / 20 frames a second.
    EXPECT_FLOAT_EQ(animation->GetPlaybackFramesPerSecond(1.0f), 30.0f);
    // Checked after the rate was asked for, because that call performs the conversion and stores
    // the new type and speed.
    EXPECT_EQ(animation->GetPlaybackSpeedType(), CGrannyAnimationFile::kPixelsTranslationPerSecond);
    EXPECT_FLOAT_EQ(animation->GetPlaybackSpeed(), 20.0f);
    EXPECT_FLOAT_EQ(animation->GetPlaybackFramesPerSecond(0.001f), 1.0f) << "no scale model";
}

TEST_F(GrannyAnimationFileTest, NamesChooseClassesRotationsAndFrameRates)
{
    // Gives walking names a default expression. It does not alter the rates below, since no
    // character is being drawn and the stored frame rate is compared.
    WriteText("Resources/WalkSpeedExpression.txt", "CConstant\n{\nConstant Value=1.5\n}\n");
    // Each row pairs a name, and sometimes an art path, with the defaults it must lead to. The two
    // idle rows differ in their art folder, and that alone moves the playback rate from 3 to 15.
    struct Case {
        const char*  name;
        const char*  art;
        CClassInfo*  classInfo;
        std::uint32_t rotations;
        float         imageRate, playbackFps;
    } cases[] = {
        {"Walk01", "", CQURNGrannyAnimationFile::GetStaticClassInfo(), 15, 15.0f, 15.0f},
        {"run_fast", "", CQURNGrannyAnimationFile::GetStaticClassInfo(), 15, 15.0f, 15.0f},
        {"CrossBowShoot", "", CQURNGrannyAnimationFileAttack::GetStaticClassInfo(), 11, 10.0f, 10.0f},
        {"SpellCastFire", "", CQURNGrannyAnimationFileAttack::GetStaticClassInfo(), 9, 15.0f, 30.0f},
        {"AttackSlash", "", CQURNGrannyAnimationFileAttack::GetStaticClassInfo(), 9, 15.0f, 30.0f},
        {"MyWalk", "", CGrannyAnimationFile::GetStaticClassInfo(), 11, 10.0f, 10.0f},
        {"Idle", "C:\\Art\\WASP\\idle.max", CGrannyAnimationFile::GetStaticClassInfo(), 15, 3.0f, 15.0f},
        {"Idle2", "C:\\Art\\hero\\idle.max", CGrannyAnimationFile::GetStaticClassInfo(), 15, 3.0f, 3.0f},
        {"Fidget01", "", CGrannyAnimationFile::GetStaticClassInfo(), 7, 15.0f, 15.0f},
        {"CreationIdle", "", CGrannyAnimationFile::GetStaticClassInfo(), 15, 10.0f, 10.0f},
    };
    for (const Case& test : cases) {
        // Every row gets the same settings, naming the base class and 30 frames a second, so
        // differences in the results come from the name and the art path.
        CGrannyAnimationFile* animation =
            Load(test.name, RootMotion(test.name, 1.0f, 10.0f, test.art), "CGrannyAnimationFile\n{\nPlayback FPS=30\n}\n");
        ASSERT_NE(animation, nullptr) << test.name;
        EXPECT_EQ(animation->GetClassInfo(), test.classInfo) << test.name;
        // Asked for ahead of the rates, because this call applies the defaults that the name
        // implies.
        EXPECT_EQ(animation->GetNumRotations(), test.rotations) << test.name;
        EXPECT_FLOAT_EQ(animation->GetImageFramesPerSecond(), test.imageRate) << test.name;
        // The spell and slash rows keep the 30 from the settings file; in the other rows the
        // name's own rate replaces it.
        EXPECT_FLOAT_EQ(animation->GetPlaybackFPS(), test.playbackFps) << test.name;
    }
}

TEST_F(GrannyAnimationFileTest, ForcedRotationsAreBounded)
{
    // Zero means not forced, so the walk default of 15 remains. Other values are held between 1
    // and 64: 100000 becomes 64 and -3 becomes 1.
    struct Case {
        const char*   value;
        std::uint32_t rotations;
    } cases[] = {{"0", 15}, {"8", 8}, {"100000", 64}, {"-3", 1}};
    int n = 0;
    for (const Case& test : cases) {
        // A new name for each row, Walk0 to Walk3, so that every value is read from a file of its
        // own and not from an entry loaded earlier.
        const std::string name = "Walk" + std::to_string(n++);
        CGrannyAnimationFile* animation =
            Load(name.c_str(), RootMotion(name.c_str(), 1.0f, 10.0f),
                 std::string("CGrannyAnimationFile\n{\nForce Num Rotations=") + test.value + "\n}\n");
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetNumRotations(), test.rotations) << test.value;
    }
}

TEST_F(GrannyAnimationFileTest, PlaybackSpeedTypesGiveTheirFrameRates)
{
    // Each row sets a speed type by number and gives the rate it must produce, along with the type
    // left afterwards. Types 0 and 4 are converted to 7 on the way; the others keep their number.
    // For type 7 the speed multiplies the frame rate: 2 x 15 = 30.
    struct Case {
        const char*   name;
        std::uint32_t type;
        float         speed, fps, expected;
        std::uint32_t typeAfter;
    } cases[] = {
        {"Stand01", 4, 50.0f, 15.0f, 15.0f, 7},   // becomes a multiplier of 1
        {"Stand02", 0, 100.0f, 15.0f, 15.0f, 7},  // via type 4 with speed 15
        {"Stand03", 7, 2.0f, 15.0f, 30.0f, 7},
        {"Stand04", 3, 0.5f, 12.0f, 12.0f, 3},
        {"Stand05", 2, 1.0f, 10.0f, 10.0f, 2},   // 10 frames a loop, once a second
        {"Stand06", 5, 1.0f, 15.0f, 1.0f, 5},
        {"Stand07", 7, 1.0f, 0.0f, 1.0f, 7},     // a frame rate of 0 plays at 1
    };
    for (const Case& test : cases) {
        CGrannyAnimationFile* animation = Load(test.name, RootMotion(test.name, 1.0f, 10.0f));
        ASSERT_NE(animation, nullptr);
        animation->GetNumRotations();  // the name defaults first, as every caller does
        animation->SetPlaybackSpeedAndType(test.speed, test.type);
        // Written after the name defaults have been applied, which would otherwise replace it.
        animation->m_PlaybackFramesPerSecond = test.fps;
        EXPECT_FLOAT_EQ(animation->GetPlaybackFramesPerSecond(1.0f), test.expected) << test.name;
        // Read after the rate, since the conversion happens in that call.
        EXPECT_EQ(animation->GetPlaybackSpeedType(), test.typeAfter) << test.name;
    }
}

TEST_F(GrannyAnimationFileTest, LoopsPerSecondHoldTheRestOfEachLoop)
{
    CGrannyAnimationFile* animation = Load("Stand01", RootMotion("Stand01", 1.2f, 0.0f));
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->GetImageFrameCount(), 12u);  // 1.2 s at 10 image frames a second
    animation->m_PlaybackFramesPerSecond = 12.0f;
    animation->SetPlaybackSpeedAndType(0.5f, CGrannyAnimationFile::kLoopsPerSecond);
    // Twelve frames at 12 a second play for 1 s. Half a loop a second gives each loop 2 s, which
    // leaves 1 s to hold.
    EXPECT_FLOAT_EQ(animation->GetHoldTime(), 1.0f);
    EXPECT_FLOAT_EQ(animation->GetLoopsPerSecond(), 0.5f);
    animation->SetPlaybackSpeedAndType(2.0f, CGrannyAnimationFile::kLoopsPerSecond);
    // At two loops a second a loop has 0.5 s, less than the 1 s it takes to play, so the hold
    // stops at zero and does not go negative.
    EXPECT_FLOAT_EQ(animation->GetHoldTime(), 0.0f);
    animation->SetPlaybackSpeedAndType(2.0f, CGrannyAnimationFile::kFramesPerSecondMultiplier);
    // A speed of 2 is stored, but under a type that does not count loops, so the answer is zero.
    EXPECT_FLOAT_EQ(animation->GetLoopsPerSecond(), 0.0f);
}

TEST_F(GrannyAnimationFileTest, WalksWithoutTravelStayUnconvertedOrReportTheMissingTranslation)
{
    GlbWriter writer;
    const float origin[3] = {0, 0, 0};
    const std::uint32_t root = writer.AddNode("Bip01", origin);
    const std::uint32_t other = writer.AddNode("Other", origin, static_cast<std::int32_t>(root));
    // The child node moves and the root does not, so the file has a real translation curve on a
    // track that the travel code must not use.
    writer.AddChannel(writer.AddAnimation("Walk"), other, "translation", {0.0f, 1.0f}, {0, 0, 0, 0, 1, 0});
    // "Bip01" has no translation curve here: a knotless curve, no travel.
    writer.AddChannel(0, root, "rotation", {0.0f, 1.0f}, {0, 0, 0, 1, 0, 0, 0, 1});
    CGrannyAnimationFile* walk = Load("WalkInPlace", writer.Write());
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->GetForwardDistance(2.0f), 0.0f);
    // No travel means no ground speed to convert to: the rate falls to 1 and the type stays as it
    // was.
    EXPECT_FLOAT_EQ(walk->GetPlaybackFramesPerSecond(1.0f), 1.0f);
    EXPECT_EQ(walk->GetPlaybackSpeedType(), CGrannyAnimationFile::kAutoSetBasedUponTriggers);

    // Sets a ground speed by hand, which cannot be turned into frames when the root covers no
    // distance. This takes the error path that the unconverted walk above avoids.
    walk->SetPlaybackSpeedAndType(100.0f, CGrannyAnimationFile::kPixelsTranslationPerSecond);
    EXPECT_FLOAT_EQ(walk->GetPlaybackFramesPerSecond(1.0f), 1.0f);
    // The type itself records the failure, in place of the ground speed type set above.
    EXPECT_EQ(walk->GetPlaybackSpeedType(), CGrannyAnimationFile::kNoTranslationError);
    EXPECT_EQ(LastMessageBox().text.rfind("Trying to calculate animation frames per second", 0), 0u);
    EXPECT_NE(LastMessageBox().text.find("Models3D/WalkInPlaceANIMATION.GR2"), std::string::npos);
}

TEST_F(GrannyAnimationFileTest, AttacksWithoutTriggersWarnOnceAndPlayAtOneFrame)
{
    // Loaded without settings, so the object is the plain base class and has no triggers, yet the
    // attack conversion still runs for it.
    CGrannyAnimationFile* attack = Load("AttackSlash", RootMotion("AttackSlash", 1.0f, 0.0f));
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->GetPlaybackFramesPerSecond(1.0f), 1.0f);
    // The rate call above replaced the type with this error marker, so the state of the animation
    // shows that the conversion failed.
    EXPECT_EQ(attack->GetPlaybackSpeedType(), CGrannyAnimationFile::kNoTriggersError);
    EXPECT_EQ(LastMessageBox().text.rfind("Attempting to legacy convert an attack", 0), 0u);
    EXPECT_NE(LastMessageBox().text.find("Models3D/AttackSlashANIMATION.GR2\n\nSPECIAL NOTE"), std::string::npos);
}

TEST_F(GrannyAnimationFileTest, AttackKindsTakeTheDefaultExpressionAndTheirTwoPoints)
{
    WriteText("Resources/MeleeAttackSpeedExpression.txt", "CConstant\n{\nConstant Value=2\n}\n");
    // The cast holds because a name beginning with "Attack" selects the attack class, although the
    // settings name the base class.
    auto* melee = static_cast<CQURNGrannyAnimationFileAttack*>(
        Load("AttackSlash", RootMotion("AttackSlash", 1.0f, 0.0f),
             "CGrannyAnimationFile\n{\nPlayback Speed=100\nTriggers/Triggers=Array\n{\nArray Count=1\n}\n}\n"));
    ASSERT_NE(melee, nullptr);
    // The settings declare an array of one trigger with no contents, which is enough for the
    // conversion to loops per second to go ahead.
    ASSERT_EQ(melee->GetTriggerCount(), 1u);
    // The settings carry no expression, so this one is the copy of the general object written
    // above. With it come the automatic flag and the points 100 and 0.
    ASSERT_NE(melee->GetSpeedMultiplier(), nullptr);
    EXPECT_TRUE(melee->IsSpeedMultiplierAutoSet());
    EXPECT_FLOAT_EQ(melee->GetInterruptPercent(), 100.0f);
    EXPECT_FLOAT_EQ(melee->GetQuickReplayPercent(), 0.0f);
    // Loops per second: 100 % of 15 fps over the 16 frames from 0 % to 100 % of 15.
    EXPECT_FLOAT_EQ(melee->GetPlaybackFramesPerSecond(1.0f), 15.0f);
    EXPECT_FLOAT_EQ(melee->GetPlaybackSpeed(), 15.0f / 16.0f);

    // This one brings its own expression, so no default is applied: the flag stays clear and the
    // points keep their initial 60 and 0.
    auto* held = static_cast<CQURNGrannyAnimationFileAttack*>(
        Load("AttackHeld", RootMotion("AttackHeld", 1.0f, 0.0f),
             "CQURNGrannyAnimationFileAttack\n{\nPlayback Speed Multiplier=CConstant\n{\nConstant Value=1\n}\n}\n"));
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->IsSpeedMultiplierAutoSet());
    EXPECT_FLOAT_EQ(held->GetInterruptPercent(), 60.0f);
    EXPECT_FLOAT_EQ(held->GetQuickReplayPercent(), 0.0f);
    held->SetQuickReplayPercent(20.0f);
    // Read through the field to show that the virtual setter reached the attack class's own
    // member.
    EXPECT_FLOAT_EQ(held->m_fQuickReplayPoint, 20.0f);
}

TEST_F(GrannyAnimationFileTest, TheWalkExpressionScalesTheRateOfTheCharacterDrawn)
{
    WriteText("Resources/WalkSpeedExpression.txt", "CConstant\n{\nConstant Value=1.5\n}\n");
    // The multiplier type with speed 1 makes the base rate equal to the frame rate, so any change
    // seen below comes from the expression.
    CGrannyAnimationFile* walk = Load("Walk01", RootMotion("Walk01", 1.0f, 10.0f),
                                      "CGrannyAnimationFile\n{\nPlayback Speed Type=Frames Per Second Multiplier\n"
                                      "Playback Speed=1\n}\n");
    ASSERT_NE(walk, nullptr);
    // Applies the name's defaults now, so they cannot overwrite the frame rate set on the next
    // line.
    walk->GetNumRotations();
    walk->m_PlaybackFramesPerSecond = 10.0f;
    EXPECT_FLOAT_EQ(walk->GetPlaybackFramesPerSecond(1.0f), 10.0f) << "no character drawn";
    CEntityBase* entity = new CEntityBase;
    // The three rate checks add one condition at a time: no entity, an entity without a profile,
    // then an entity with one. The last evaluates the expression, and 10 x 1.5 gives 15.
    CEntityBase::SetCurrentEntity(entity);
    EXPECT_FLOAT_EQ(walk->GetPlaybackFramesPerSecond(1.0f), 10.0f) << "no character profile";
    entity->AddAI(new CAICharacterProfile);  // the entity's from now on
    EXPECT_FLOAT_EQ(walk->GetPlaybackFramesPerSecond(1.0f), 15.0f);
    EXPECT_FLOAT_EQ(walk->GetPlaybackSpeed(), 1.0f) << "the stored speed stays";
    // Cleared before the delete, so the global does not point to a destroyed entity.
    CEntityBase::SetCurrentEntity(nullptr);
    delete entity;
}

TEST_F(GrannyAnimationFileTest, MoveOffsetsFollowTheRootPerRotationAndFrame)
{
    CGrannyAnimationFile* walk = Load("Walk01", RootMotion("Walk01", 1.0f, 10.0f));
    ASSERT_NE(walk, nullptr);
    constexpr std::uint32_t kRotations = 8, kFrames = 15;
    // One block holds all the entries, and `rows` points to the start of each rotation's 15, the
    // layout BuildMoveOffsets writes through.
    std::vector<SGrannyMoveOffset> table(kRotations * kFrames);
    std::vector<SGrannyMoveOffset*> rows;
    for (std::uint32_t r = 0; r < kRotations; ++r) rows.push_back(&table[r * kFrames]);
    walk->BuildMoveOffsets(rows.data(), kRotations, kFrames, 2.0f, nullptr);
    const float d = 20.0f * 5.0f / 15.0f;  // frame 5 of 15, scale 2
    // The tolerance leaves room for the table-based sine and cosine, which are not exact.
    EXPECT_NEAR(rows[0][5].x, 0.0f, 0.05f);
    EXPECT_NEAR(rows[0][5].y, d, 0.05f);
    EXPECT_NEAR(rows[2][5].x, d, 0.05f);  // a quarter turn
    EXPECT_NEAR(rows[2][5].y, 0.0f, 0.05f);
    // The end of the cycle is stored in slot 0, so it holds the full 10 units at scale 2.
    EXPECT_NEAR(rows[0][0].y, 20.0f, 0.05f) << "frame 0: the whole cycle";

    walk->m_bAccumulateForwardOffsets = 0;
    // Turns every row by a quarter, so the distance that row 0 had in y now shows up in x.
    walk->m_fRotateOffset = 90.0f;
    walk->BuildMoveOffsets(rows.data(), kRotations, kFrames, 2.0f, nullptr);
    // Compared exactly, because without accumulation the entry is assigned zero and not computed.
    EXPECT_EQ(rows[3][0].x, 0.0f);
    EXPECT_EQ(rows[3][0].y, 0.0f);
    EXPECT_NEAR(rows[0][5].x, d, 0.05f);

    // Index 1 is the y axis. Halfway through, the root stands at y = -5, and this unscaled
    // position is what the root offset keeps, even though the table is built at scale 2.
    walk->m_bSetAtOrigin[1] = 1;
    walk->m_fPullBackPercent = 50.0f;
    walk->BuildMoveOffsets(rows.data(), kRotations, kFrames, 2.0f, nullptr);
    EXPECT_FLOAT_EQ(walk->GetRootOffset()[1], -5.0f);
}

// A walk that is valid apart from the mesh it carries. One triangle on three identical vertices is
// enough to count as model data.
std::vector<std::uint8_t> WalkWithAMesh()
{
    GlbWriter writer;
    const float origin[3] = {0, 0, 0};
    writer.AddNode("Bip01", origin);
    writer.AddTranslationAnimation("WalkModel", 0, {0.0f, 1.0f}, {0, 0, 0, 0, -10, 0});
    GlbWriter::Vertex vertex{};
    writer.AddMesh("Rock", {vertex, vertex, vertex}, {{{0, 1, 2}, -1}}, -1);
    return writer.Write();
}

TEST_F(GrannyAnimationFileTest, FaultsEndTheProgramWithTheirTexts)
{
    // The first row has a root named in lower case, which the case-sensitive track search does not
    // find. The second has the right track but also a mesh.
    struct Case {
        const char*               name;
        std::vector<std::uint8_t> bytes;
        const char*               text;
    } cases[] = {
        {"WalkLower", RootMotion("WalkLower", 1.0f, 10.0f, "", "bip01"),
         "Granny wrapper could not find the transformation track"},
        {"WalkModel", WalkWithAMesh(), "Granny animation has model data in it!"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(CatchProcessExit([&] {
                      // Loading happens inside the caught call as well, so an exit counts whether
                      // it comes from the load or from the distance query.
                      CGrannyAnimationFile* animation = Load(test.name, test.bytes);
                      if (animation) animation->GetForwardDistance(2.0f);
                  }),
                  static_cast<UINT>(-1))
            << test.name;
        // A result of 0 from rfind at position 0 means that the message begins with the text. The
        // check after it makes sure the message also tells which animation is at fault.
        EXPECT_EQ(LastMessageBox().text.rfind(test.text, 0), 0u) << LastMessageBox().text;
        EXPECT_NE(LastMessageBox().text.find(std::string("Models3D/") + test.name + "ANIMATION.GR2"), std::string::npos)
            << LastMessageBox().text;
    }
    GlbWriter empty;
    const float origin[3] = {0, 0, 0};
    empty.AddNode("Bip01", origin);
    // An animation with no channels produces no track groups, so the search stops with its own
    // message before it compares any track name.
    empty.AddAnimation("Walk");
    EXPECT_EQ(CatchProcessExit([&] { Load("WalkEmpty", empty.Write())->GetForwardDistance(2.0f); }),
              static_cast<UINT>(-1));
    EXPECT_EQ(LastMessageBox().text.rfind("Granny could not find any animation track groups", 0), 0u);
}

}  // namespace
