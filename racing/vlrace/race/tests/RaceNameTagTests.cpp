// The name tags over the other cars: their labels, their colour entries, and whether walls hide
// them.

#include "racing/vlrace/race/RaceBase.h"

#include "platform/direct3d9/Direct3D9.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An opponent with a target gets kind 2 whichever mode it is in. Without a target the first mode
// gives 1 and other modes give 0. The label counts from one while the index starts at 0, so index
// 10 is "Opponent #11".
TEST(RaceNameTags, OpponentsAreNumberedFromOneAndColouredByWhatTheirAiDoes)
{
    struct Case {
        int         opponent;
        bool        hasTarget, firstMode;
        const char* text;
        int         kind;
    };
    const Case cases[] = {
        {0, false, true, "Opponent #1", 1},  {1, false, false, "Opponent #2", 0},
        {2, true, true, "Opponent #3", 2},   {10, true, false, "Opponent #11", 2},
    };
    for (const Case& c : cases) {
        const vlRaceBase::NameTag tag = vlRaceBase::OpponentTag(c.opponent, c.hasTarget, c.firstMode);
        EXPECT_STREQ(tag.text, c.text);
        EXPECT_EQ(tag.kind, c.kind) << c.text;
    }
}

TEST(RaceNameTags, PlayersShowTheirPeerNameOrNumberInTheirTeamColour)
{
    struct Case {
        int         player;
        const char* peer;
        bool        teams;
        int         team;
        const char* text;
        int         kind;
    };
    // A null name and an empty one both fall back to the number. The team counts only while teams
    // are on: with them off the kind is 2 even for team 1, as the first and last rows show.
    const Case cases[] = {
        {1, nullptr, false, 1, "Player #2", 2}, {0, "", true, 1, "Player #1", 1},
        {3, "Rook", true, 2, "Rook", 2},        {7, "Rook", false, 1, "Rook", 2},
    };
    for (const Case& c : cases) {
        const vlRaceBase::NameTag tag = vlRaceBase::PlayerTag(c.player, c.peer, c.teams, c.team);
        EXPECT_STREQ(tag.text, c.text);
        EXPECT_EQ(tag.kind, c.kind) << c.text;
    }
    // A long peer name is cut to the label's room.
    const std::string name(100, 'n');
    // One character of the array is kept for the terminating zero, so the 100 letters are cut to
    // one less than its size.
    EXPECT_EQ(std::string(vlRaceBase::PlayerTag(0, name.c_str(), false, 0).text).size(),
              std::size_t(vlRaceBase::kNameTagSize - 1));
}

// With less-or-equal a tag behind a nearer wall fails the depth test and is hidden. With the
// always function each pixel passes, whatever the depth buffer holds.
TEST(RaceNameTags, OcclusionDepthTestsTheTagsOtherwiseTheyShowThroughWalls)
{
    EXPECT_EQ(vlRaceBase::NameTagDepthTest(true), std::uint32_t(D3DCMP_LESSEQUAL));
    EXPECT_EQ(vlRaceBase::NameTagDepthTest(false), std::uint32_t(D3DCMP_ALWAYS));
}

} // namespace
