// The room's view of the race being set up: the description rows, the cars the race allows and
// the teams before a team battle starts.

#include <cstdio>

#include "racing/vleffects/Random.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/Selections.h"
#include "racing/vlgame/frontend/network/FeNetworkWaitForPlayersScreen.h"
#include "racing/vlgame/frontend/network/FePlayerListMenu.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/ui/Text.h"
#include "racing/zel/src/ui/Variable.h"

namespace {

// Both ends belong to the range.
struct CarRange {
    int first, last;
};

// The cars of each restriction (0 all, 1..6 by city sets, 7 motorcycles, 8 police).
bool AllowsCar(int restriction, int car)
{
    // Indexed by the restriction, in the same order as the keys in CarSetKey. Entries 4 to 6 join
    // the city sets 1 to 3, so car 20 passes under 0, 3, 5 and 6 but not under 4.
    static constexpr CarRange kRanges[] = {{0, 31}, {0, 9}, {10, 18}, {19, 28}, {0, 18}, {10, 28}, {0, 28}};
    if (restriction >= 0 && restriction < static_cast<int>(std::size(kRanges)))
        return car >= kRanges[restriction].first && car <= kRanges[restriction].last;
    // These three also lie in the city sets, one in each: 6 in the first, 15 in the second, 24 in
    // the third.
    if (restriction == 7)
        return car == 6 || car == 15 || car == 24;
    if (restriction == 8)
        return car >= 29 && car <= 31;
    return false;
}

const char* CarSetKey(int restriction)
{
    static constexpr const char* kKeys[] = {"CM_Net_Cars_All",         "CM_Net_Cars_LA",          "CM_Net_Cars_Paris",
                                            "CM_Net_Cars_Tokyo",       "CM_Net_Cars_LA_Paris",    "CM_Net_Cars_Paris_Tokyo",
                                            "CM_Net_Cars_LA_Paris_Tokyo", "CM_Net_Cars_Motorcycles", "CM_Net_Cars_Police"};
    return restriction >= 0 && restriction < static_cast<int>(std::size(kKeys)) ? kKeys[restriction] : kKeys[0];
}

bool TeamBattle(const vlRaceConfig& race)
{
    return race.mTeamMode == kTeamOpposingBalanced || race.mTeamMode == kTeamOpposingUnbalanced;
}

// The room's own stream for deciding ties between teams.
vlRandom& TeamRandom()
{
    // Built on the first call and kept between calls, so each tie draws the next number of one
    // sequence.
    static vlRandom random;
    return random;
}

// The slots both team operations count: below the race's player count and in the session.
template <typename Visit>
void ForEachTeamSlot(Visit visit, bool highestFirst)
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    vlRaceConfig&              race = VLCONFIG.mRaceConfig;
    // The player count is capped at the size of mPlayers, so a larger configured count cannot
    // index past the array.
    const int                  count = std::min(race.mNumPlayers, static_cast<std::int32_t>(vlRaceConfig::kMaxPlayers));
    for (int k = 0; k < count; ++k) {
        // With four slots, highestFirst visits 3, 2, 1, 0. Without a net manager no slot is
        // visited at all.
        const int slot = highestFirst ? count - 1 - k : k;
        if (net && net->IsMember(slot))
            visit(race.mPlayers[slot]);
    }
}

} // namespace

void vlFeNetworkWaitForPlayersScreen::SetRow(int row, const char* key)
{
    // A row outside the table or without a widget is ignored, so UpdateRaceInfo can go on counting
    // rows without checking each one.
    if (row < 0 || row >= kDescriptionRows || !m_descriptionRows[row])
        return;
    static const std::uint16_t kEmpty[] = {0};
    if (key)
        m_descriptionRows[row]->SetTextFromTable(key);
    else
        m_descriptionRows[row]->SetText(kEmpty);
}

const std::uint16_t* vlFeNetworkWaitForPlayersScreen::GetDescriptionRow(int row) const
{
    return row >= 0 && row < kDescriptionRows && m_descriptionRows[row] ? m_descriptionRows[row]->GetText() : nullptr;
}

void vlFeNetworkWaitForPlayersScreen::UpdateAllowedCars()
{
    if (!m_playerList)
        return;
    // The list is rebuilt from empty; otherwise cars allowed by the previous restriction would
    // stay allowed.
    m_playerList->ClearAllowedCars();
    const int restriction = VLCONFIG.mRaceConfig.mRaceOptionValue2;
    for (int car = 0; car < kCarCount; ++car)
        if (AllowsCar(restriction, car))
            m_playerList->AddAllowedCar(car);
}

// Fills the rows from the top with one running index, so an optional entry that is left out moves
// the later ones up instead of leaving a gap.
void vlFeNetworkWaitForPlayersScreen::UpdateRaceInfo()
{
    if (m_playerList)
        m_playerList->SetCarChoiceEnabled(m_raceConfigValid);
    UpdateAllowedCars();
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    int                        row = 0;
    // If any of these conditions fails, row stays 0 and the last loop blanks the whole
    // description.
    if (m_raceConfigValid && net && net->GetMyIndex() >= 0) {
        const vlRaceConfig& race = VLCONFIG.mRaceConfig;
        const char*         city = vlNameOf(vlCityNames, race.mCity);
        char                key[160];
        std::snprintf(key, sizeof key, "CM_%s", city ? city : "");
        SetRow(row++, key);
        // One player gives CM_1_Player, four give CM_4_Players.
        std::snprintf(key, sizeof key, "CM_%d_%s", race.mNumPlayers, race.mNumPlayers == 1 ? "Player" : "Players");
        SetRow(row++, key);
        const vlCityData* cities = vlCityData::GetInstance();
        int               raceIndex = -1, hookman = -1;
        const bool        found = cities && race.mCity >= 0 && race.mCity < vlCityData::kCityCount &&
                           cities->LookupRace(race.mCity, race.mRaceName, &raceIndex);
        // True only when the city table exists and the hookman index is in range; the name lookup
        // further down relies on both.
        const bool hookmans = found && cities->FindHookmanOfRace(race.mCity, raceIndex, &hookman) && hookman >= 0 &&
                              hookman < vlCityData::kMaxHookmen;
        const int type = race.mRaceType;
        // The custom flag is tested before the type, so an editor race keeps its own label
        // whatever type it has. The range test below depends on the order of the race type values.
        if (race.mCustomRace)
            SetRow(row++, "JOIN_Race_Editor_Race");
        else if ((type >= kRaceCpUnordered && type <= kRaceCpOrderedTimeGlobal) || type == kRaceLoseTheCops)
            SetRow(row++, hookmans ? "JOIN_Career_Race" : "JOIN_Circuit_Race");
        else if (type == kRaceRoam)
            SetRow(row++, "JOIN_Cruise");
        else if (type == kRaceCaptureTheFlag)
            SetRow(row++, "CM_Battle_Mode_Capture_The_Flag");
        else if (type == kRaceBombTag)
            SetRow(row++, "CM_Battle_Mode_Detonation");
        else
            // A race type the room cannot describe (a race configuration may still hold one):
            // the race is described without its kind instead of ending the program.
            coreErrorf("vlFeNetworkWaitForPlayersScreen::UpdateRaceInfo: unsupported race type: %d = %s", type,
                       vlNameOf(vlRaceTypeNames, type) ? vlNameOf(vlRaceTypeNames, type) : "");
        if (race.mCustomRace) {
            // This row is indexed without SetRow's range check; city, player count and kind have
            // been written before it, so row is 3 here.
            if (m_descriptionRows[row]) {
                // The name of a custom race is shown as it is behind a looked-up prefix, while
                // other race names form a text table key.
                const std::u16string text = vlFeLookup("CM_Race_Prefix") + vlFeWiden(race.mRaceName);
                m_descriptionRows[row]->SetText(reinterpret_cast<const std::uint16_t*>(text.c_str()));
            }
            ++row;
        } else if (type != kRaceRoam) {
            if (hookmans) {
                std::snprintf(key, sizeof key, "HM_%s", cities->GetCity(race.mCity).hookmanNames[hookman].c_str());
                SetRow(row++, key);
            }
            std::snprintf(key, sizeof key, "CM_%s", race.mRaceName);
            SetRow(row++, key);
        }
        if (type == kRaceCaptureTheFlag || type == kRaceBombTag)
            SetRow(row++, race.mTeamMode == kTeamOpposingBalanced     ? "CM_TeamsBalanced"
                          : race.mTeamMode == kTeamOpposingUnbalanced ? "CM_TeamsUnbalanced"
                                                                      : "CM_TeamsNone");
        if (!IsLan())
            SetRow(row++, CarSetKey(race.mRaceOptionValue2));
    }
    // Clears what a longer, earlier description left in the remaining rows.
    for (; row < kDescriptionRows; ++row)
        SetRow(row, nullptr);
}

// Moves surplus members of teams 1 and 2 to team 0, from which
// AutoAssignColorsForNeutralTeamMembers can place them again.
void vlFeNetworkWaitForPlayersScreen::TrimOverfullTeams(bool connectedOnly)
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    const vlRaceConfig&        race = VLCONFIG.mRaceConfig;
    if (!TeamBattle(race))
        return;
    const int n = connectedOnly && net ? net->GetNumPeers() : race.mNumPlayers;
    // Rounds up, so five players may stand 3 against 2 in a balanced battle.
    const int half = (n + 1) / 2;
    int       counts[3] = {};
    ForEachTeamSlot([&](vlPlayerConfig& player) { counts[player.mTeam >= 0 && player.mTeam < 3 ? player.mTeam : 0]++; }, false);
    // Going from the highest slot down lets the lower slots keep their team.
    ForEachTeamSlot(
        [&](vlPlayerConfig& player) {
            const int team = player.mTeam;
            if (team != 1 && team != 2)
                return;
            // Balanced mode trims a team down to half, the unbalanced one only keeps a team from
            // holding everybody. With four players all in team 1, balanced frees slots 3 and 2,
            // unbalanced just slot 3.
            const bool overfull = race.mTeamMode == kTeamOpposingBalanced ? counts[team] > half : counts[team] >= n;
            if (overfull) {
                player.mTeam = 0;
                // The count has to fall with each removal, or the trimming would not stop at the
                // limit.
                --counts[team];
            }
        },
        true);
}

// Does not look at the team mode: each counted player in team 0 leaves with team 1 or 2.
void vlFeNetworkWaitForPlayersScreen::AutoAssignColorsForNeutralTeamMembers()
{
    int counts[3] = {};
    // All teams are counted before the first assignment, so players in later slots who have
    // already chosen weigh in from the start.
    ForEachTeamSlot(
        [&](vlPlayerConfig& player) {
            if (player.mTeam < 0 || player.mTeam > 2) {
                // A team outside the three a peer could send: the player counts as undecided.
                coreErrorf("vlFeNetworkWaitForPlayersScreen::AutoAssignColorsForNeutralTeamMembers(): Unsupported team color");
                // Has to happen before the count below, which uses the team as an index into three
                // entries.
                player.mTeam = 0;
            }
            counts[player.mTeam]++;
        },
        false);
    ForEachTeamSlot(
        [&](vlPlayerConfig& player) {
            if (player.mTeam != 0)
                return;
            // The smaller team gets the player and only a tie is drawn by chance. From counts of 2
            // and 0, two undecided players both join team 2.
            if (counts[1] != counts[2])
                player.mTeam = counts[1] < counts[2] ? 1 : 2;
            else
                player.mTeam = TeamRandom().Next() % 2 == 0 ? 1 : 2;
            // Counting the new member at once makes the next undecided player see the updated
            // sizes.
            counts[player.mTeam]++;
        },
        false);
}
