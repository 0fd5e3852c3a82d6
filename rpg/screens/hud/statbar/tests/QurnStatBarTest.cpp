// The HUD's stat bar in process: its place and children, the vitals it shows from the local
// character sheet, the gauges' fill rule and the rows they draw, the Sneak toggle following the
// server's sheet, the crest's states, the flash action, the side windows and the server's halves
// of the mode calls on a party's characters.
#include "rpg/ai/search/SearchForTrapsAndSecrets.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/properties/Property.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/screens/hud/statbar/FlashHudIconAction.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarCrestWindow.h"
#include "rpg/screens/hud/statbar/StatBarGauge.h"
#include "rpg/script/Action.h"
#include "rpg/session/behaviors/CameraTrakerAI.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/themes/tests/SkinTestSupport.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

// Counts how often the canned "Start Sneaking" ran.
class CStartSneakingCounter : public CAction {
    DECLARE_CLASS_INFO(CStartSneakingCounter)
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_nRuns;
        return true;
    }
    // Static because the action object is made from the canned file's text, so the test holds no
    // instance to ask. SetUp puts it back to 0 for each test.
    static int s_nRuns;
};
int CStartSneakingCounter::s_nRuns = 0;
IMPLEMENT_CLASS_INFO(CStartSneakingCounter, CAction, 1.0f)
void CStartSneakingCounter::RegisterProperties(CClassInfo&) {}

namespace {

// Gives each test a hero as the only player, a local sheet filled from that hero and a stat bar
// without a parent. The sheet is a snapshot: later changes to the hero reach it only through
// another FillFromCharacter.
class QurnStatBarTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // These capacities are what the gauges divide by: 20 for mana, 10 for hit points. SetSheet
        // can replace them later in the sheet alone.
        PutDerived("Mana Capacity", 20.0f);
        PutDerived("(HP) Hit Points", 10.0f);
        PutDerived("Sneak Enabled", 0.0f, "Display Some Other Place=1\n");  // so the sheet carries it
        Put("Resources/Canned/Start Sneaking.can", Object("CCannedObject", "Object=CStartSneakingCounter\n{\n}\n"));
        // The files have to be in place before the rescan, and the rescan has to come before the
        // hero's stats and the sheet are built from the derived attributes.
        Rescan();
        CStartSneakingCounter::s_nRuns = 0;
        m_pHero = new CEntityWalking;
        m_pHero->ResetToDefaults();
        m_pProfile = new CAICharacterProfile;
        m_pProfile->ResetToDefaults();
        m_pHero->AddAI(m_pProfile);
        m_pProfile->InitializeStats(false);
        // Makes the hero player 0, the character the server handlers act on when a test calls them
        // directly.
        CLayerHolder::SetPlayers(1, {m_pHero});
        GetLocalCharacterClientData().FillFromCharacter(*m_pProfile, m_pHero);
        m_bar = std::make_unique<CQurnStatBar>(nullptr);
    }
    void TearDown() override
    {
        // The bar goes first, while the sheet and the player it works with still exist. Tests that
        // have already reset it leave an empty pointer, for which this does nothing.
        m_bar.reset();
        // The player list is emptied before the hero is deleted, so it never holds a dangling
        // pointer. The profile has no delete of its own because AddAI handed it to the hero.
        CLayerHolder::SetPlayers(0, {});
        GetLocalCharacterClientData().Reset();
        delete m_pHero;
        RolePlayingDataTest::TearDown();
    }
    // The local sheet's mana, hit points and the capacities the gauges divide by.
    static void SetSheet(const char* mana, const char* hitPoints, std::int32_t manaCapacity, std::int32_t hitPointCapacity)
    {
        CCharacterClientData& sheet = GetLocalCharacterClientData();
        CClassInfo*           info = sheet.GetClassInfo();
        // The values go in as text through the properties, which lets a test set fractions such as
        // "7.5" without a setter on the sheet.
        info->FindProperty("Mana")->ReadValueText(&sheet, mana, nullptr);
        info->FindProperty("Hit Points")->ReadValueText(&sheet, hitPoints, nullptr);
        CDerivedCharacterAttributeList& derived = GetDerivedCharacterAttributeList();
        sheet.SetDerivedAttributeModified(derived.FindIndexByName("Mana Capacity", 0), manaCapacity);
        sheet.SetDerivedAttributeModified(derived.FindIndexByName("(HP) Hit Points", 0), hitPointCapacity);
    }
    static std::string Caption(const CJWindow* window) { return window->GetCaptionText(); }

    CEntityWalking*               m_pHero = nullptr;
    CAICharacterProfile*          m_pProfile = nullptr;  // the hero's
    std::unique_ptr<CQurnStatBar> m_bar;
};

TEST_F(QurnStatBarTest, StandsAtTheScreensLowerLeftWithItsCrestAndNumbersInPlace)
{
    EXPECT_EQ(CQurnStatBar::GetInstance(), m_bar.get());
    const RECT bar = m_bar->GetRect();
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.top, 402);
    EXPECT_EQ(bar.right - bar.left, 400);
    EXPECT_EQ(bar.bottom - bar.top, 198);
    // The crest's place is relative to the bar: 402 + 71 puts its top at 473 on the screen, which
    // with left 154 is where the body part window stands.
    const RECT crest = m_bar->GetCrestWindow()->GetRect();
    EXPECT_EQ(crest.left, 154);
    EXPECT_EQ(crest.top, 71);
    EXPECT_EQ(crest.right - crest.left, 89);
    EXPECT_EQ(crest.bottom - crest.top, 109);
    EXPECT_EQ(m_bar->GetHitPointNumber()->GetRect().left, 68);
    EXPECT_EQ(m_bar->GetManaNumber()->GetRect().left, 301);
    EXPECT_EQ(m_bar->GetManaNumber()->GetRect().top, 84);
    // Destroying the bar must also clear the instance pointer, since other code finds the HUD
    // through GetInstance.
    m_bar.reset();
    EXPECT_EQ(CQurnStatBar::GetInstance(), nullptr);
}

// Mana is truncated and never below 0; hit points round to the nearest, halves to even; the
// overcharged text starts above 1.05 of the maximum; a maximum of 0 shows an empty gauge.
TEST_F(QurnStatBarTest, ShowsTheVitalsOfTheLocalSheet)
{
    // The gauge divides the untruncated mana: 7.9 of 20 shows "7" but fills 0.395. 22 of 20 gives
    // 1.1, so a fraction may pass 1, while -5 gives 0 for both the number and the gauge.
    const struct {
        const char*  mana;
        const char*  hitPoints;
        std::int32_t manaCapacity;
        std::int32_t hitPointCapacity;
        const char*  manaShown;
        const char*  hitPointsShown;
        float        manaFraction;
        bool         manaOvercharged;
    } cases[] = {
        {"22", "7.5", 20, 10, "22", "8", 1.1f, true},  {"-5", "6.5", 20, 10, "0", "6", 0.0f, false},
        {"21", "10", 20, 10, "21", "10", 1.05f, false}, {"7.9", "11", 20, 10, "7", "11", 0.395f, false},
        {"5", "4", 0, 0, "5", "4", 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mana) + " mana of " + std::to_string(c.manaCapacity));
        SetSheet(c.mana, c.hitPoints, c.manaCapacity, c.hitPointCapacity);
        m_bar->Update(0.0f);
        EXPECT_EQ(Caption(m_bar->GetManaNumber()), c.manaShown);
        EXPECT_EQ(Caption(m_bar->GetHitPointNumber()), c.hitPointsShown);
        // Compared with a tolerance because quotients such as 22 / 20 have no exact float value.
        EXPECT_NEAR(m_bar->GetManaGauge()->GetFraction(), c.manaFraction, 1e-5f);
        // The number keeps its width of 30 whatever its caption, from "0" to "22".
        EXPECT_EQ(m_bar->GetManaNumber()->GetWidth(), 30);
        // 4 hit points of 0 must give an empty gauge. A plain division would give infinity, which
        // SetFraction keeps as 2, a gauge glowing all over.
        if (c.hitPointCapacity == 0) {
            EXPECT_EQ(m_bar->GetHitPointGauge()->GetFraction(), 0.0f);
        }
    }
}

TEST(StatBarGauge, FillsToTheNearestRowAndCountsNonNumbersAsEmptyOrTwiceFull)
{
    // Over 100 rows, 0.004 is 0.4 of a row and rounds to 0, while 0.006 is 0.6 of a row and rounds
    // to 1.
    EXPECT_EQ(CStatBarGauge::FilledRows(100, 0.004f), 0);
    EXPECT_EQ(CStatBarGauge::FilledRows(100, 0.006f), 1);
    // The count may exceed the height: 150 means all 100 rows are filled and 50 of them glow as
    // well.
    EXPECT_EQ(CStatBarGauge::FilledRows(100, 1.5f), 150);
    EXPECT_EQ(CStatBarGauge::FilledRows(100, 7.0f), 200) << "twice full glows all over; more adds nothing";
    CStatBarGauge gauge(nullptr, "none", "none", 0);
    const struct {
        // Kept values lie in [0, 2]: the two infinities land on the ends, and NaN, which compares
        // false with everything, must come out as 0.
        float given, kept;
    } fractions[] = {{std::nanf(""), 0.0f},
                     {std::numeric_limits<float>::infinity(), 2.0f},
                     {-std::numeric_limits<float>::infinity(), 0.0f},
                     {0.5f, 0.5f}};
    for (const auto& f : fractions) {
        gauge.SetFraction(f.given);
        EXPECT_EQ(gauge.GetFraction(), f.kept) << f.given;
    }
    // The glow's level swings between 20 and 240 once a second.
    EXPECT_EQ(CStatBarGauge::GlowLevel(0), 240);
    EXPECT_EQ(CStatBarGauge::GlowLevel(500), 20);
    EXPECT_EQ(CStatBarGauge::GlowLevel(1000), 240);
}

// A gauge 100 rows high whose effect picture is plain red and whose empty picture is one pixel in
// its corner, drawn on black.
class StatBarGaugeDrawing : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // The screen depth and the sequence list's folder are shared by the whole process, so
        // TearDown puts both back for the tests that follow.
        m_savedDepth = GetScreenBitsPerPixel();
        SetScreenBitsPerPixel(16);
        PutSequence("Gauge Effect", 10, 100);
        PutSequence("Gauge Empty", 1, 1);
        // Set only after both sequence files are written, so that the gauge can find its pictures
        // by name.
        GetSequenceList().SetFolder("Sequences", "Resources", 0);
    }
    void TearDown() override
    {
        GetSequenceList().SetFolder("Sequences", "", 0);
        SetScreenBitsPerPixel(m_savedDepth);
        RolePlayingDataTest::TearDown();
    }
    static void PutSequence(const char* name, std::uint32_t width, std::uint32_t height)
    {
        CSequence sequence;
        sequence.ResetToDefaults();
        auto* frame = new CFrame;
        frame->Create(width, height, 16);
        // Green is 0 on purpose: Rows takes any green in a filled row as the sign of added light.
        const CColor red(160, 0, 0, 255);
        frame->Fill(&red);
        sequence.AppendFrame(frame);
        CMemoryStream stream;
        // The sequence is written to memory in its binary form and stored under the name the game
        // itself would build, so the gauge loads it by the ordinary route.
        sequence.WriteBinary(stream);
        CStr path;
        ASSERT_TRUE(MakeSequenceFileName(path, "Resources", name));
        Put(path.GetCString(), stream.GetText());
    }
    // The gauge's rows at the fraction, top first, as drawn in its middle column: '.' nothing,
    // 'f' the plain fill, 'g' the fill with light added.
    static std::string Rows(float fraction)
    {
        CStatBarGauge gauge(nullptr, "Gauge Effect", "Gauge Empty", 0);
        gauge.SetFraction(fraction);
        CFrame screen;
        screen.Create(10, 100, 16);
        // A black ground gives undrawn rows a red of 0, which is how Rows recognises them.
        const CColor black(0, 0, 0, 255);
        screen.Fill(&black);
        COffsetClippedProxyFrame proxy(&screen);
        gauge.Draw(proxy);
        std::string rows;
        for (std::int32_t y = 0; y < 100; ++y) {
            CColor colour;
            // Column 5 lies clear of the empty picture, which covers a single corner pixel, so
            // only the fill and its glow are sampled.
            screen.GetPixelColor(5, y, &colour);
            // The order of the tests matters: black has no green either, so red is checked first,
            // and only a row with red in it is then split into 'f' and 'g'.
            rows += colour.GetRed() == 0 ? '.' : colour.GetGreen() == 0 ? 'f' : 'g';
        }
        return rows;
    }

    std::uint32_t m_savedDepth = 16;
};

TEST_F(StatBarGaugeDrawing, FillsFromTheBottomAndGlowsInTheRowsPastFull)
{
    // Strings read from the top row down. At 1.5 the gauge is full and the 50 rows of surplus glow
    // from the bottom, hence 50 'f' and then 50 'g'; at 2.0 the glow has reached the top.
    const struct {
        float       fraction;
        std::string rows;
    } cases[] = {
        {0.004f, std::string(100, '.')},
        {0.006f, std::string(99, '.') + "f"},
        {0.5f, std::string(50, '.') + std::string(50, 'f')},
        {1.5f, std::string(50, 'f') + std::string(50, 'g')},
        {2.0f, std::string(100, 'g')},
    };
    for (const auto& c : cases) EXPECT_EQ(Rows(c.fraction), c.rows) << c.fraction;
}

// The server's sheet decides the Sneak button: a click leaves it as the last sheet said until the
// next sheet arrives, and the server runs "Start Sneaking" once however often the call comes.
TEST_F(QurnStatBarTest, SneakRunsStartSneakingOnceAndShowsDownAfterTheNextSheet)
{
    CFlashingButton* sneak = m_bar->GetSneakButton();
    sneak->Click();
    EXPECT_EQ(sneak->GetChecked(), 1) << "the toggle flips at once";
    // Update copies the sheet's state over the button, undoing the flip made by the click.
    m_bar->Update(0.0f);
    EXPECT_EQ(sneak->GetChecked(), 0) << "the sheet does not say so yet";
    // The second call finds the hero already sneaking, so the counter must stay at 1. Each call
    // gets a fresh block, because reading uses up the bit.
    for (int call = 0; call < 2; ++call) {
        CMessageBlock block;
        block.WriteBool(true);
        block.SetPeerInput(true);
        CQurnStatBar::Server_HandleSneakStateChangeMessageFromClient(block);
    }
    EXPECT_EQ(CStartSneakingCounter::s_nRuns, 1);
    EXPECT_TRUE(m_pProfile->IsSneaking());
    m_bar->Update(0.0f);
    EXPECT_EQ(sneak->GetChecked(), 0) << "still the old sheet";
    // Stands for the arrival of the next sheet: the hero has been sneaking since the calls above,
    // but the button can learn of it only from here.
    GetLocalCharacterClientData().FillFromCharacter(*m_pProfile, m_pHero);
    m_bar->Update(0.0f);
    EXPECT_EQ(sneak->GetChecked(), 1);
}

TEST_F(QurnStatBarTest, TheCrestGoesStraightToThePortraitWhenAskedDuringTheSpinBack)
{
    m_bar->ShowPortrait(7);
    EXPECT_EQ(m_bar->GetCrestWindow()->GetState(), CStatBarCrestWindow::kSpinningToPortrait);
    m_bar->HidePortrait();
    EXPECT_EQ(m_bar->GetCrestWindow()->GetState(), CStatBarCrestWindow::kSpinningFromPortrait);
    EXPECT_EQ(m_bar->GetCrestWindow()->GetPosition(), 1.0f) << "the spin back starts at its end";
    // Asked for again in the middle of the spin back, the crest skips kSpinningToPortrait, the
    // state that the first request went through.
    m_bar->ShowPortrait(7);
    EXPECT_EQ(m_bar->GetCrestWindow()->GetState(), CStatBarCrestWindow::kPortrait);
    EXPECT_EQ(m_bar->GetPortrait(), 7u);
    m_bar->ShowPortrait(0);
    EXPECT_EQ(m_bar->GetPortrait(), 7u) << "frame 0 is no portrait";
}

TEST_F(QurnStatBarTest, TheFlashActionPulsesTheChosenButtonForItsTime)
{
    // A duration of -1 selects the action's built-in time, which the steps below bracket: 10.4 s
    // still flashes, and 10.6 s in all does not.
    auto action = ReadSkinObject<CFlashHudIconAction>(
        "CFlashHudIconAction\n{\nIcon To Flash=inventory button\nDuration=-1\n}\n");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->m_nIconToFlash, 5u) << "names match without regard to case";
    EXPECT_TRUE(action->Execute(nullptr, nullptr, nullptr, nullptr));
    CFlashingButton* inventory = m_bar->GetInventoryButton();
    EXPECT_TRUE(inventory->IsFlashingNow());
    inventory->Update(10.4f);
    EXPECT_TRUE(inventory->IsFlashingNow());
    inventory->Update(0.2f);
    EXPECT_FALSE(inventory->IsFlashingNow()) << "the default is 10.5 s";

    // Two 20 s runs 5 s apart: one pulse, 25 s in all.
    CFlashHudIconAction twenty;
    // Defaults set here give 20 s, unlike the 10.5 s that a negative duration stands for.
    twenty.ResetToDefaults();
    twenty.m_nIconToFlash = 0;
    EXPECT_EQ(twenty.m_fDuration, 20.0f);
    twenty.Execute(nullptr, nullptr, nullptr, nullptr);
    CFlashingButton* lock = m_bar->GetPickLockButton();
    lock->Update(5.0f);
    // The second run restarts the time instead of adding to it. After 5 s, 15 s are left; the run
    // sets this back to 20, so 19.9 s later the button still flashes and 0.2 s more ends it.
    // Adding would have left 35 s.
    twenty.Execute(nullptr, nullptr, nullptr, nullptr);
    lock->Update(19.9f);
    EXPECT_TRUE(lock->IsFlashingNow());
    lock->Update(0.2f);
    EXPECT_FALSE(lock->IsFlashingNow());

    // The table's last index is 5, the inventory button seen above, so 6 is the first one past it.
    twenty.m_nIconToFlash = 6;
    EXPECT_TRUE(twenty.Execute(nullptr, nullptr, nullptr, nullptr)) << "past the table: nothing, and true";
    // The button pointers taken above die with the bar and must not be used from here on.
    m_bar.reset();
    EXPECT_TRUE(twenty.Execute(nullptr, nullptr, nullptr, nullptr)) << "without a HUD: nothing, and true";
}

TEST_F(QurnStatBarTest, SideWindowsReleaseTheirButtonsAndNarrowTheMapArea)
{
    CFlashingButton* inventory = m_bar->GetInventoryButton();
    inventory->Click();
    ASSERT_NE(m_bar->GetLeftWindow(), nullptr);
    // Opened beside the left window, so that both sides are taken when the area is measured.
    m_bar->OpenCharacterWindow(1);
    ASSERT_NE(m_bar->GetRightWindow(), nullptr);
    RECT area{0, 0, 800, 600};
    // The rectangle is narrowed in place: the bar takes 164 from the bottom and each side window
    // 390, which leaves a strip 20 wide, from 390 to 410.
    m_bar->AdjustVisibleArea(area);
    EXPECT_EQ(area.bottom, 600 - 164);
    EXPECT_EQ(area.left, 390);
    EXPECT_EQ(area.right, 800 - 390);
    // The same call opens, switches or closes, depending on the page shown: 2 over page 1
    // switches, and 2 over page 2 closes.
    m_bar->OpenCharacterWindow(2);
    EXPECT_NE(m_bar->GetRightWindow(), nullptr) << "another page switches";
    m_bar->OpenCharacterWindow(2);
    EXPECT_EQ(m_bar->GetRightWindow(), nullptr) << "the page shown closes";
    m_bar->CloseLeftWindow();
    EXPECT_EQ(m_bar->GetLeftWindow(), nullptr);
    EXPECT_EQ(inventory->GetChecked(), 0) << "the window's end releases its button";
    m_bar->ToggleVisibility();
    // Set afresh because the earlier call has already narrowed it. Both side windows are closed by
    // now, so only the bar itself could still take rows from the map.
    area = {0, 0, 800, 600};
    m_bar->AdjustVisibleArea(area);
    EXPECT_EQ(area.bottom, 600) << "a hidden bar leaves the map whole";
}

// Each server half reads its bit from a block as a peer's message; a block without the bit
// changes nothing.
TEST_F(QurnStatBarTest, TheServerSwitchesTheSendersModesAndIgnoresCallsCutShort)
{
    using Handler = void (*)(CMessageBlock&);
    // Writes one bit for each character, '1' as true and any other as false; an empty string makes
    // a block with no payload, the call cut short.
    const auto send = [](Handler handler, const char* bits) {
        CMessageBlock block;
        for (const char* bit = bits; *bit; ++bit) block.WriteBool(*bit == '1');
        block.SetPeerInput(true);
        handler(block);
    };
    // Pairs each handler with the query that shows its effect on the hero. The lambdas capture
    // nothing, so they convert to plain function pointers.
    const struct {
        Handler handler;
        bool (*state)(CEntityWalking&);
    } modes[] = {
        {&CQurnStatBar::Server_HandlePickLockStateChangeMessageFromClient,
         [](CEntityWalking& hero) { return IsTryingToPickLock(hero); }},
        {&CQurnStatBar::Server_HandleAttackOverrideStateChangeMessageFromClient,
         [](CEntityWalking& hero) { return IsForceAttack(hero); }},
        {&CQurnStatBar::Server_HandleSearchStateChangeMessageFromClient,
         [](CEntityWalking& hero) { return CAISearchForTrapsAndSecrets::IsSearching(&hero); }},
    };
    for (const auto& mode : modes) {
        // The empty call comes while the mode is still off, so a failed read taken as true would
        // show up here.
        send(mode.handler, "");
        EXPECT_FALSE(mode.state(*m_pHero)) << "a call cut short";
        send(mode.handler, "1");
        EXPECT_TRUE(mode.state(*m_pHero));
        send(mode.handler, "0");
        EXPECT_FALSE(mode.state(*m_pHero));
    }
    const auto trackers = [this] {
        int count = 0;
        // Empty AI slots are passed over, and each camera tracker adds 1 to the count.
        for (std::uint32_t i = 0; i < m_pHero->GetAICount(); ++i)
            count += m_pHero->GetAI(i) && m_pHero->GetAI(i)->IsKindOf(CCameraTrakerAI::GetStaticClassInfo());
        return count;
    };
    send(&CQurnStatBar::Server_HandleCenterOnPlayerMessageFromClient, "1");
    send(&CQurnStatBar::Server_HandleCenterOnPlayerMessageFromClient, "1");
    EXPECT_EQ(trackers(), 1) << "a second request adds no second tracker";
    // Only the player list is emptied; the hero lives on until TearDown, so its trackers can still
    // be counted.
    CLayerHolder::SetPlayers(0, {});
    // This time the bit is 0, so a handler that still reached the hero could alter its tracker;
    // the count must stay at 1.
    send(&CQurnStatBar::Server_HandleCenterOnPlayerMessageFromClient, "0");
    send(&CQurnStatBar::Server_HandleStopPlayerMessageFromClient, "");
    EXPECT_EQ(trackers(), 1) << "a sender without a character changes nothing";
}

}  // namespace
