// The cheat codes: the scrambled table matched by prefix, the switch or value and the mask bit
// each code changes, the suspending and resuming of mask bits, and the code screen typed at.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/options/CheatCodes.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/vlgame/frontend/options/FeCheatCodes.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/ui/EventIds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every switch back off, as at the program's start.
void ClearCheats()
{
    // The switches, the mask and the unlock flags are static or global state that outlives a test,
    // so both halves are cleared. The unlock flags belong to the configuration and are locked by a
    // call of their own.
    vlCheats::Reset();
    vlConfig::SetAllUnlocked(0);
}

// Clearing before and after each test keeps a code entered in one from flipping a switch back off
// in the next, since a second entry undoes the first.
class CheatCodes : public ::testing::Test {
protected:
    void SetUp() override { ClearCheats(); }
    void TearDown() override { ClearCheats(); }
};

TEST_F(CheatCodes, ScramblingAddsTheConstantAndThePositionToEachCharacter)
{
    char out[8];
    ScrambleCheatCode(out, sizeof out, "ab");
    // Both sides are cast to a byte because plain char may be signed, and a sum above 127 would
    // then compare as negative against the int on the right.
    EXPECT_EQ(static_cast<std::uint8_t>(out[0]), static_cast<std::uint8_t>('a' + kCheatScramble));
    EXPECT_EQ(static_cast<std::uint8_t>(out[1]), static_cast<std::uint8_t>('b' + kCheatScramble + 1));
    EXPECT_EQ(out[2], 0);
    // The sum wraps at 256; a text longer than the buffer is cut and still terminated.
    ScrambleCheatCode(out, 3, "\xF0xyz");
    EXPECT_EQ(static_cast<std::uint8_t>(out[0]), static_cast<std::uint8_t>(0xF0 + kCheatScramble));
    // A size of 3 leaves room for two characters and the terminator, so y and z are dropped.
    EXPECT_EQ(std::strlen(out), 2u);
}

TEST_F(CheatCodes, AToggleCodeTwiceRestoresItsSwitchAndItsMaskBit)
{
    // The first and last codes share one switch but own different mask bits, 4 and 1, so the bit
    // has to be checked along with the switch.
    const struct {
        const char*   code;
        std::uint8_t* toggled;
        std::uint32_t bit;
    } cases[] = {
        {"toughbody", &vlCheats::NoDamageSwitch, 4},       {"crowdmore", &vlCheats::PedestrianSwitch, 8},
        {"armedandready", &vlCheats::CarUpdateSwitch, 16}, {"nitroflow", &vlCheats::UnlimitedNitroSwitch, 1024},
        {"invinciblerush", &vlCheats::NoDamageSwitch, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The mask is compared whole, so a bit left by the case before would fail this one.
        ClearCheats();
        ASSERT_TRUE(CheckCheatCode(c.code));
        EXPECT_EQ(*c.toggled, 1);
        EXPECT_EQ(vlCheats::CheatMask, c.bit);
        ASSERT_TRUE(CheckCheatCode(c.code));
        EXPECT_EQ(*c.toggled, 0);
        EXPECT_EQ(vlCheats::CheatMask, 0u);
    }
}

TEST_F(CheatCodes, UnlockCodesOnlyUnlockWhileTheirMaskBitFlips)
{
    ASSERT_TRUE(CheckCheatCode("allroutes"));
    ASSERT_TRUE(CheckCheatCode("allroutes"));
    EXPECT_EQ(VLCONFIG.mUnlockRaces, 1);
    EXPECT_EQ(vlCheats::CheatMask, 0u);
    // Switching bit 32 off through ApplyCheat does not lock the races again either.
    ApplyCheat(32, false);
    EXPECT_EQ(VLCONFIG.mUnlockRaces, 1);

    // The unlock-all code locks everything again only when all five were unlocked.
    ASSERT_TRUE(CheckCheatCode("openeverydoor"));
    // Only the races were unlocked before this entry, so the code unlocks the rest instead of
    // locking. The second entry finds everything unlocked and takes the other branch.
    EXPECT_TRUE(vlConfig::AreAllUnlocked());
    EXPECT_EQ(vlCheats::CheatMask, 2u);
    ASSERT_TRUE(CheckCheatCode("openeverydoor"));
    EXPECT_EQ(VLCONFIG.mUnlockRaces + VLCONFIG.mUnlockCities + VLCONFIG.mUnlockVehicles + VLCONFIG.mUnlockAbilities, 0);

    // The everything code: unlock all, then the three car switches, bits 1 and 2.
    ASSERT_TRUE(CheckCheatCode("maxall"));
    EXPECT_TRUE(vlConfig::AreAllUnlocked());
    // Each switch holds 0 or 1, so a sum of 3 means that all three are on.
    EXPECT_EQ(vlCheats::NoDamageSwitch + vlCheats::CarUpdateSwitch + vlCheats::UnlimitedNitroSwitch, 3);
    EXPECT_EQ(vlCheats::CheatMask, 3u);
}

TEST_F(CheatCodes, ValueCodesSetTheDifficultyAndTheGameSpeed)
{
    // A difficulty of -1 and a speed of 0 are the values after a reset, meaning the code left them
    // alone. The difficulty codes set no mask bit. Speed step 06 gives factor 0, the same as after
    // a reset, so only bit 65536 shows that it was entered.
    const struct {
        const char*   code;
        float         difficulty, speed;
        std::uint32_t mask;
    } cases[] = {
        {"rivalskilllvl01", 0.1f, 0.0f, 0},       {"rivalskilllvl10", 1.0f, 0.0f, 0},
        {"clockspeedset01", -1.0f, 0.35f, 65536}, {"clockspeedset06", -1.0f, 0.0f, 65536},
        {"clockspeedset10", -1.0f, 3.5f, 65536},  {"modelglow", -1.0f, 0.0f, 8192},
        {"spotshow", -1.0f, 0.0f, 16384},         {"gyroyaw", -1.0f, 0.0f, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ClearCheats();
        ASSERT_TRUE(CheckCheatCode(c.code));
        EXPECT_FLOAT_EQ(vlCheats::AiDifficultyOverride, c.difficulty);
        EXPECT_FLOAT_EQ(vlCheats::GameSpeedFactor, c.speed);
        EXPECT_EQ(vlCheats::CheatMask, c.mask);
    }
    // This relies on the last case not being the spotlight code: the loop cleared the switches
    // before that case, so the entry below turns the spotlight on from off.
    EXPECT_EQ(vlCheats::SpotlightSwitch, 0);
    ASSERT_TRUE(CheckCheatCode("spotshow"));
    EXPECT_EQ(vlCheats::SpotlightSwitch, 1);
}

TEST_F(CheatCodes, ATextMatchesWhenItBeginsWithAWholeCode)
{
    EXPECT_TRUE(CheckCheatCode("toughbodyXYZ"));
    EXPECT_FALSE(CheckCheatCode("toughbod"));
    EXPECT_FALSE(CheckCheatCode(""));
    EXPECT_FALSE(CheckCheatCode("TOUGHBODY"));
    // Bit 4 comes from the first text alone. Had a refused text matched the same code, the bit
    // would have flipped back to 0.
    EXPECT_EQ(vlCheats::CheatMask, 4u);
}

TEST_F(CheatCodes, ApplyCheatSwitchesOneBitsEffectWithoutTouchingTheMask)
{
    ApplyCheat(1, true);
    EXPECT_EQ(vlCheats::NoDamageSwitch + vlCheats::CarUpdateSwitch + vlCheats::UnlimitedNitroSwitch, 3);
    ApplyCheat(1, false);
    EXPECT_EQ(vlCheats::NoDamageSwitch + vlCheats::CarUpdateSwitch + vlCheats::UnlimitedNitroSwitch, 0);
    ApplyCheat(8, true);
    EXPECT_EQ(vlCheats::PedestrianSwitch, 1);
    // Even with false an unlock bit unlocks: the flag was 0 after SetUp, so the 1 comes from this
    // call.
    ApplyCheat(128, false);
    EXPECT_EQ(VLCONFIG.mUnlockVehicles, 1);
    ApplyCheat(4096, true);
    EXPECT_EQ(vlCheats::CheatMask, 0u);
}

class CheatScreen : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        ClearCheats();
        // A failed ASSERT returns from SetUp, so begun is set only once the pipeline has really
        // begun.
        ASSERT_TRUE(PIPE.Begin());   // the heading slides as it draws
        begun = true;
    }
    void TearDown() override
    {
        ClearCheats();
        HubTest::TearDown();
    }
};

TEST_F(CheatScreen, ARecognisedCodeIsClearedAndARefusedOneStaysForEditing)
{
    Build(false);
    ASSERT_TRUE(Settle());
    hub->RequestScreen(eCheatCodes);
    ASSERT_TRUE(Settle());
    auto* screen = static_cast<vlFeCheatCodes*>(hub->GetScreen(eCheatCodes));
    ASSERT_TRUE(screen->IsA("vlFeCheatCodes"));
    // The keyboard may take some frames to be ready. The limit of 200 makes a keyboard that never
    // arrives fail the test instead of hanging it.
    for (int i = 0; i < 200 && screen->IsKeyboardPending(); ++i)
        Frames(1);
    ASSERT_FALSE(screen->IsKeyboardPending());
    vlFeKeyboard* keyboard = screen->GetKeyboard();

    keyboard->SetText("toughbod");
    // The event goes straight to the handler with the keyboard as sender, so the result can be
    // checked at once without running a frame.
    screen->HandleEvent(keyboard, vlUiKeyboard::kTextAccepted, nullptr);
    EXPECT_STREQ(keyboard->GetText(), "toughbod");
    EXPECT_EQ(vlCheats::CheatMask, 0u);

    keyboard->SetText("toughbody");
    screen->HandleEvent(keyboard, vlUiKeyboard::kTextAccepted, nullptr);
    EXPECT_STREQ(keyboard->GetText(), "");
    EXPECT_EQ(vlCheats::NoDamageSwitch, 1);

    // Back from the screen's own input returns to the main menu.
    screen->HandleEvent(screen->GetInput(), uiEvent::kKeyBack, nullptr);
    // The change of screen takes frames to finish, so the current screen is read only after the
    // hub settles.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
}

TEST_F(CheatScreen, TheCareerSuspendsCareerAndNetworkCheatsAndArcadeResumesThem)
{
    Build(false);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(CheckCheatCode("toughbody"));
    ASSERT_TRUE(CheckCheatCode("allroutes"));
    ASSERT_TRUE(CheckCheatCode("crowdmore"));
    auto* menu = hub->GetScreen(eMainMenu);
    // The selection has to be set before OnEnter, whose effect on the cheats depends on it.
    hub->SetSelection(kMainSelectionVar, kFeCareer);
    menu->OnEnter();
    EXPECT_EQ(vlCheats::NoDamageSwitch, 0);
    EXPECT_EQ(vlCheats::PedestrianSwitch, 0);
    EXPECT_EQ(VLCONFIG.mUnlockRaces, 1);   // unlock bits never lock again
    // Suspending turns the effects off but keeps the mask at 4 + 8 + 32 = 44, which still records
    // the codes entered when arcade is chosen below.
    EXPECT_EQ(vlCheats::CheatMask, 4u | 8u | 32u);
    hub->SetSelection(kMainSelectionVar, kFeArcade);
    menu->OnEnter();
    EXPECT_EQ(vlCheats::NoDamageSwitch, 1);
    EXPECT_EQ(vlCheats::PedestrianSwitch, 1);
    EXPECT_EQ(vlCheats::CarUpdateSwitch, 0);   // never entered: stays off
}

} // namespace
