/*
 * Tests the plug-ins that act on use, selection, strike and launch by loading each from property
 * text and calling its events directly, without an item around it. Actions named in that text are
 * created by the loader, so they report through static fields, which the fixture clears before a
 * test. The contexts and launch requests carry the user, target and profile in, and some plug-ins
 * write a new target back into them. The later tests cover the launcher's defaults and debug
 * drawing, the interaction filter, target switching and the path test, the last on a small map
 * with walls.
 */
#include "rpg/ai/paths/tests/PathTestMap.h"
#include "rpg/ai/plugins/launch/PlugInBehaviorLaunchAction.h"
#include "rpg/ai/plugins/launch/PlugInBehaviorLauncher.h"
#include "rpg/ai/plugins/use/PlugInBehaviorInteractionFilter.h"
#include "rpg/ai/plugins/use/PlugInBehaviorOnlyUseIfPathExists.h"
#include "rpg/ai/plugins/use/PlugInBehaviorStrikeAction.h"
#include "rpg/ai/plugins/use/PlugInBehaviorSwitchTarget.h"
#include "rpg/ai/plugins/use/PlugInBehaviorUseAction.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/tests/InteractionTypesData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/map/PathPointListListCache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keeps the subjects of its last run and the plug-in user current at that time.
class CSubjectsAction : public CAction {
    DECLARE_CLASS_INFO(CSubjectsAction)

public:
    ~CSubjectsAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI*, CLayerPart* instigator) override
    {
        ++s_nRuns;
        s_pMap = map, s_pTrigger = triggerPart, s_pInstigator = instigator;
        // Read during the run because the current user is set only for that time; afterwards it is
        // null again, as the first test checks.
        s_pUser = GetCurrentPlugInUser();
        return true;
    }
    static void Clear() { s_nRuns = 0, s_pMap = nullptr, s_pTrigger = s_pInstigator = nullptr, s_pUser = nullptr; }

    // Static because the plug-in owns the action it read from text and the tests hold no pointer
    // to that object.
    static int                  s_nRuns;
    static CMap*                s_pMap;
    static CLayerPart*          s_pTrigger;
    static CLayerPart*          s_pInstigator;
    static CAICharacterProfile* s_pUser;
};
IMPLEMENT_CLASS_INFO(CSubjectsAction, CAction, 1.0f)
void CSubjectsAction::RegisterProperties(CClassInfo&) {}
int                  CSubjectsAction::s_nRuns = 0;
CMap*                CSubjectsAction::s_pMap = nullptr;
CLayerPart*          CSubjectsAction::s_pTrigger = nullptr;
CLayerPart*          CSubjectsAction::s_pInstigator = nullptr;
CAICharacterProfile* CSubjectsAction::s_pUser = nullptr;

// Loads a plug-in of the class with the given property lines.
template <typename T>
void Load(T& plugIn, const std::string& lines)
{
    // Gives every property that the lines leave out its default, which is what several tests then
    // check.
    plugIn.ResetToDefaults();
    const std::string text = std::string(T::GetStaticClassInfo()->GetName()) + "\r\n{\r\n" + lines + "}\r\n";
    // A failed assertion here returns from Load only; the calling test goes on with the plug-in as
    // it stands.
    ASSERT_TRUE(LoadText(plugIn, text)) << text;
}

// Builds one nested object property: "Use Action" gives the line "Use Action=CSubjectsAction"
// followed by an empty pair of braces, so the action keeps its defaults.
std::string ActionLine(const char* name) { return std::string("\t") + name + "=CSubjectsAction\r\n\t{\r\n\t}\r\n"; }

// A stand-in for a character profile: the plug-ins only pass it on.
CAICharacterProfile* const kProfile = reinterpret_cast<CAICharacterProfile*>(0x1000);

struct ActionPlugIns : ::testing::Test {
    // The static record outlives each test, so the run counts below would otherwise start from the
    // previous test's total.
    ActionPlugIns() { CSubjectsAction::Clear(); }
    std::unique_ptr<CSimpleLayerPart> user = MakeTestPart();
    std::unique_ptr<CSimpleLayerPart> target = MakeTestPart();
};

}  // namespace

TEST_F(ActionPlugIns, UseSelectStrikeAndLaunchRunTheirActionsWithTheRightSubjects)
{
    CPlugInBehaviorUseAction use;
    Load(use, ActionLine("Use Action") + ActionLine("Selected Action") + ActionLine("Deselected Action"));
    CPlugInUseContext context;
    context.user = user.get(), context.target = target.get(), context.profile = kProfile;
    // For a use the trigger part is the user and the instigator is the target; a strike, further
    // down, has them the other way round.
    use.Use(context);
    EXPECT_EQ(CSubjectsAction::s_nRuns, 1);
    EXPECT_EQ(CSubjectsAction::s_pMap, user->GetMap());
    EXPECT_EQ(CSubjectsAction::s_pTrigger, user.get());
    EXPECT_EQ(CSubjectsAction::s_pInstigator, target.get());
    EXPECT_EQ(CSubjectsAction::s_pUser, kProfile);
    EXPECT_EQ(GetCurrentPlugInUser(), nullptr);  // only while the action runs

    PlugInSelectionRecord selection{kProfile, user.get()};
    use.OnSelected(selection);
    // A selection has no target, so the user's part fills the instigator's place as well.
    EXPECT_EQ(CSubjectsAction::s_pInstigator, user.get());
    EXPECT_EQ(CSubjectsAction::s_pUser, kProfile);
    use.OnDeselected(selection);
    EXPECT_EQ(CSubjectsAction::s_nRuns, 3);
    // Without a character the selection still runs (on no map); deselection needs a character.
    PlugInSelectionRecord nobody{kProfile, nullptr};
    use.OnSelected(nobody);
    EXPECT_EQ(CSubjectsAction::s_pMap, nullptr);
    use.OnDeselected(nobody);
    // Still 4: one use, two selections and one deselection have run, and the deselection without a
    // character added nothing.
    EXPECT_EQ(CSubjectsAction::s_nRuns, 4);
    // A user off any map does not use.
    user->SetMapRecursive(nullptr);
    use.Use(context);
    EXPECT_EQ(CSubjectsAction::s_nRuns, 4);
    user = MakeTestPart();

    CPlugInBehaviorStrikeAction strike;
    Load(strike, ActionLine("Strike Action"));
    // Assigning a new part destroyed the old one, so the context has to be pointed at its
    // replacement before the strike.
    context.user = user.get();
    strike.Strike(context);
    EXPECT_EQ(CSubjectsAction::s_pTrigger, target.get());
    EXPECT_EQ(CSubjectsAction::s_pInstigator, user.get());

    CPlugInBehaviorLaunchAction launchAction;
    Load(launchAction, ActionLine("Launch Action"));
    CPlugInBehaviorLauncher launcher;
    Load(launcher, ActionLine("After Launch Action"));
    CLaunchRequest launch;
    // The test fills in the projectile itself, using the target part, so that the instigator
    // checks below can tell the user from the projectile.
    launch.user = user.get(), launch.projectile = target.get();
    launchAction.Launch(launch);
    EXPECT_EQ(CSubjectsAction::s_pTrigger, user.get());
    EXPECT_EQ(CSubjectsAction::s_pInstigator, user.get());
    launcher.Launch(launch);
    EXPECT_EQ(CSubjectsAction::s_pInstigator, target.get());  // the projectile it made
    // The strike, the launch action and the after-launch action each ran once, which takes the
    // count from 4 to 7.
    EXPECT_EQ(CSubjectsAction::s_nRuns, 7);

    // Plug-ins without actions skip them.
    CPlugInBehaviorUseAction empty;
    empty.ResetToDefaults();
    empty.Use(context);
    empty.OnSelected(selection);
    EXPECT_EQ(CSubjectsAction::s_nRuns, 7);
}

TEST(LauncherPlugIn, DefaultsAndTheLaunchPointDrawing)
{
    CPlugInBehaviorLauncher launcher;
    // Only the offset is given, so the count of 1, the angle of 180 and the aiming flag checked
    // next are the defaults.
    Load(launcher, "\tLaunch Offset=10,20\r\n");
    EXPECT_EQ(launcher.GetNumToLaunch(), 1u);
    EXPECT_EQ(launcher.GetDispersionAngle(), 180.0f);
    EXPECT_TRUE(launcher.AimsAtParentsTarget());

    BuildMathTables();
    auto part = MakeTestPart();  // at the origin, facing angle 0
    CLineRecordingFrame frame;
    launcher.DrawDebug(part.get(), &frame);
    ASSERT_EQ(frame.m_Lines.size(), 4u);
    // The launch point lies 10 px along the facing; its height bar 20 px above it.
    EXPECT_NEAR(frame.m_Lines[1].x1, 2.0f, 0.01f);
    EXPECT_NEAR(frame.m_Lines[1].x2, 18.0f, 0.01f);
    EXPECT_NEAR(frame.m_Lines[2].y2, -20.0f, 0.01f);
    EXPECT_NEAR(frame.m_Lines[3].y1, -20.0f, 0.01f);
}

// The filter text is the specifier's interaction type's.
class InteractionFilterPlugIn : public InteractionTypesTest {};

TEST_F(InteractionFilterPlugIn, RefusesOnlyWhenItHasTextThatDiffersFromTheSpecifiers)
{
    // The lower-case text gets the type name "Lower door", so the two door types differ by more
    // than case while their filter texts differ by case alone.
    const auto typeFor = [](const std::string& filter) { return filter == "door" ? std::string("Lower door") : filter; };
    for (const char* text : {"Door", "door", "Chest"}) PutType(typeFor(text), std::string("Interaction Filter=") + text + "\n");
    struct {
        const char* plugIn;
        bool        hasSpecifier;
        const char* specifier;
        bool        allowed;
    } const cases[] = {
        {"", true, "", true},          {"", true, "Door", true},   // empty text never refuses
        {"Door", true, "door", true},  {"Door", true, "Chest", false},
        {"Door", true, "", false},     {"Door", false, "", true},  // no specifier: allowed
    };
    for (const auto& c : cases) {
        // Filter and target are made anew for each case, so no specifier from an earlier case is
        // left on the target.
        CPlugInBehaviorInteractionFilter filter;
        Load(filter, std::string("\tInteraction Filter=") + c.plugIn + "\r\n");
        auto target = MakeTestPart();
        if (c.hasSpecifier) {
            auto* specifier = new CAIInteractionSpecifier;
            specifier->ResetToDefaults();
            // A case with empty specifier text still needs a type to load, so it uses one for
            // which this test has put no filter text. That makes "Door" against an empty text a
            // refusal, unlike the case with no specifier at all.
            const std::string type = *c.specifier ? typeFor(c.specifier) : "GetCloseThenTrigger";
            ASSERT_TRUE(LoadText(*specifier, "CAIInteractionSpecifier\r\n{\r\n\tInteraction Type=" + type + "\r\n}\r\n"));
            target->AddAI(specifier);
        }
        CPlugInUseContext context;
        context.target = target.get();
        EXPECT_EQ(filter.CanUseNow(context), c.allowed) << c.plugIn << " / " << c.specifier;
    }
    CPlugInBehaviorInteractionFilter filter;
    Load(filter, "\tInteraction Filter=Door\r\n");
    CPlugInUseContext noTarget;
    EXPECT_TRUE(filter.CanUseNow(noTarget));
    SPlugInFilter record;
    // Differs from the loaded "Door" in case only, so it must match, and the record must say so as
    // well as the return value.
    record.text = "DOOR";
    EXPECT_TRUE(filter.MatchesInteractionFilter(record));
    EXPECT_EQ(record.found, 1);
}

TEST_F(ActionPlugIns, SwitchingToTheUsersTargetOnlyWhenItHasOneAndTheFlagIsSet)
{
    CPlugInBehaviorSwitchTarget on, off;
    // Loaded without any lines, so this plug-in shows that switching is on by default.
    Load(on, "");
    Load(off, "\tUsers Current Target=0\r\n");
    auto other = MakeTestPart();
    CPlugInUseContext context;
    context.user = user.get(), context.target = other.get();
    CLaunchRequest launch;
    launch.user = user.get(), launch.target = other.get();

    EXPECT_TRUE(on.CanUseNow(context));  // no current target: the event keeps its own
    EXPECT_EQ(context.target, other.get());
    user->SetTarget(target.get());
    EXPECT_TRUE(off.CanUseNow(context));
    off.Launch(launch);
    EXPECT_EQ(context.target, other.get());
    EXPECT_EQ(launch.target, other.get());
    EXPECT_TRUE(on.CanUseNow(context));
    EXPECT_EQ(context.target, target.get());
    on.Launch(launch);
    EXPECT_EQ(launch.target, target.get());
    // CanUseNow has already switched this context, so the old target is put back to prove that
    // Strike switches by itself.
    context.target = other.get();
    on.Strike(context);
    EXPECT_EQ(context.target, target.get());
    // Fixture members are destroyed in reverse order, the target before the user, so the user
    // drops its target while both still exist.
    user->SetTarget(nullptr);
}

TEST_F(ActionPlugIns, UseNeedsAWalkablePathToTheTargetAndRunsTheActionForTheAnswer)
{
    CPathTestMap scene;
    // A closed box around (500, 240); the target inside it would block its own path if the
    // search did not leave it out.
    scene.AddWall(440, 180, 560, 190);
    // The four walls overlap at the corners and leave no gap. The nearest point outside them is 60
    // from the centre, well beyond the "Close Enough" of 10, so the walker cannot pass by stopping
    // at the wall.
    scene.AddWall(440, 290, 560, 300);
    scene.AddWall(440, 180, 450, 300);
    scene.AddWall(550, 180, 560, 300);
    scene.Build();
    CTestMoverPart* walker = scene.AddMover(100, 240);
    CTestMoverPart* open = scene.AddMover(300, 240);
    CTestMoverPart* boxed = scene.AddMover(500, 240);

    CPlugInBehaviorOnlyUseIfPathExists plugIn;
    // The good and bad actions are of different classes with separate counters, so the test can
    // tell which one ran.
    Load(plugIn, "\tClose Enough=10\r\n\tClose Enough Aspect Ratio=1\r\n" + ActionLine("Path Good Action") +
                     "\tPath Bad Action=CCountingAction\r\n\t{\r\n\t}\r\n");
    // The fixture clears only CSubjectsAction, so this counter has to be reset here.
    CCountingAction::s_nRuns = 0;
    CPlugInUseContext context;
    context.user = walker, context.target = open;
    EXPECT_TRUE(plugIn.CanUseNow(context));
    EXPECT_EQ(CSubjectsAction::s_nRuns, 1);
    EXPECT_EQ(CSubjectsAction::s_pTrigger, walker);
    EXPECT_EQ(CSubjectsAction::s_pInstigator, open);
    // The exclusion must not outlast the question, whichever way it is answered; the boxed target
    // is checked for the same after its refusal.
    EXPECT_FALSE(open->HasFlags(LayerPartFlags::kTemporarilyExcluded));

    context.target = boxed;
    EXPECT_FALSE(plugIn.CanUseNow(context));
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    // Still 1 from the open target: a refusal runs the bad action alone.
    EXPECT_EQ(CSubjectsAction::s_nRuns, 1);
    EXPECT_FALSE(boxed->HasFlags(LayerPartFlags::kTemporarilyExcluded));
    // The lists went back to the map's cache: asking again takes no new one.
    const std::uint32_t lists = scene.map.GetSaveData().GetActivePaths()->GetCount();
    context.target = open;
    EXPECT_TRUE(plugIn.CanUseNow(context));
    EXPECT_EQ(scene.map.GetSaveData().GetActivePaths()->GetCount(), lists);
}
