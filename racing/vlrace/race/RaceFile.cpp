// The race file reader of vlRaceBase: header, sections by passes, opponents with routes and
// personalities, checkpoints, shortcuts and the other section bodies; the path-finding shortcut
// file, the reset-position file and the pre-race information of a city's default race.

#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceFileCount.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kMilesPerHour = 0.44704f;

// Opens "<folder>/<name>.<extension>" when both names stay inside their folder.
Stream* OpenRaceData(const char* folder, const char* name, const char* extension)
{
    // A name that fails the plain-name test never reaches the asset manager. Callers get the same
    // null as for a file that cannot be opened, so they need one failure path for both.
    datAssetManager* assets = datAssetManager::GetCurrent();
    if (!assets || !IsPlainFileName(name))
        return nullptr;
    return assets->Open(folder, name, extension);
}

// The city becomes part of a path, so it passes the same plain-name test as a file name. On false
// the buffer is left unwritten, which is why callers test the result before they use the folder.
bool RaceFolder(const char* city, char* folder, int size)
{
    if (!city || !IsPlainFileName(city))
        return false;
    coreFormatf(folder, size, "tune/race/%s", city);
    return true;
}

// Reads one token and keeps at most `cut` characters of it; a longer name is shortened without a
// message. The token buffer holds 127 characters and a terminator, so a cut above 127 would have
// no effect.
std::string Name(datAsciiTokenizer& t, int cut)
{
    char token[128];
    t.GetToken(token, sizeof token);
    return std::string(token, std::min<std::size_t>(std::strlen(token), static_cast<std::size_t>(cut)));
}

// Passing true consumes the key when it matches, so the next read gets its value. When the key is
// absent nothing is consumed and the same token is offered to the next test, which is how the
// optional entries of this format are chained.
float OptionalFloat(datAsciiTokenizer& t, const char* key, float fallback)
{
    return t.CheckIToken(key, true) ? t.GetFloat() : fallback;
}

// Any nonzero number becomes 1, so 5 and -1 both switch the flag on. The fallback is returned as
// it is.
std::uint8_t OptionalFlag(datAsciiTokenizer& t, const char* key, std::uint8_t fallback)
{
    return t.CheckIToken(key, true) ? static_cast<std::uint8_t>(t.GetInt() != 0) : fallback;
}

// A speed below 0.01 mph means no speed and becomes -1, without the offset. Otherwise 30 mph gives
// 13.4112 m/s, and with the 0.5 that shortcut nodes add, 13.9112 m/s. Code that reads the result
// has to test for -1 before using it as a speed.
float SpeedOrNone(float mph, float offset) { return mph < 0.01f ? -1.0f : mph * kMilesPerHour + offset; }

// Consumes one path word when it is a known one. An unknown word stays in the stream and the
// fallback is returned, so the caller's next match meets that word.
int PathKind(datAsciiTokenizer& t, int fallback)
{
    if (t.CheckIToken("LoopPath", true))
        return kPathLoop;
    if (t.CheckIToken("ToAndFroPath", true))
        return kPathToAndFro;
    if (t.CheckIToken("StartToEndPath", true))
        return kPathStartToEnd;
    return fallback;
}

// The count must already have passed vlReadRaceCount, because it sizes the vector directly. With
// `heightOffsets` set, each node may end with its own optional HeightOffset entry, so nodes with
// and without one can be mixed in a block.
void ReadPathNodes(datAsciiTokenizer& t, std::vector<vlRacePathNode>& nodes, int count, bool heightOffsets)
{
    nodes.resize(static_cast<std::size_t>(count));
    for (vlRacePathNode& node : nodes) {
        t.GetVector3(node.position);
        t.GetVector3(node.direction);
        node.value = t.GetFloat();
        if (heightOffsets && t.CheckIToken("HeightOffset", true))
            node.heightOffset = t.GetFloat();
    }
}

// Reads one braced block, used for the race's shortcuts, the path-finding shortcuts and an
// opponent's pre-race path. Each field of the shortcut and of its nodes is assigned, so reading
// into an element that held an earlier shortcut leaves nothing of it.
void ReadShortcut(datAsciiTokenizer& t, vlRaceShortcut& shortcut)
{
    t.MatchToken("{");
    shortcut.source = t.MatchIInt("SourceIntersection");
    shortcut.destination = t.MatchIInt("DestinationIntersection");
    t.MatchIToken("numShortcutNodes");
    shortcut.nodes.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kNodes)));
    // The length is summed from the nodes and not read from the file. Nodes at (0, 0), (3, 4) and
    // (3, 10) give 5 + 6 = 11; a block with no node or a single one has length 0. The y coordinate
    // is read and dropped, so slopes do not count.
    shortcut.length = 0.0f;
    for (std::size_t i = 0; i < shortcut.nodes.size(); ++i) {
        vlRaceShortcutNode& node = shortcut.nodes[i];
        Vector3 position;
        t.GetVector3(position);
        node.x = position.x;
        node.z = position.z;
        node.value = t.GetFloat();
        node.flag = static_cast<std::uint8_t>(t.GetInt() > 0);
        node.speed = SpeedOrNone(t.GetFloat(), 0.5f);
        if (i > 0)
            shortcut.length += std::hypot(node.x - shortcut.nodes[i - 1].x, node.z - shortcut.nodes[i - 1].z);
    }
    t.MatchToken("}");
}

// Shared by the NumShortcut section of a race file and the separate path-finding file. The key has
// been consumed by the caller, so reading starts at the count, and the list takes exactly that
// many entries.
void ReadShortcuts(datAsciiTokenizer& t, std::vector<vlRaceShortcut>& shortcuts)
{
    shortcuts.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kShortcuts)));
    for (vlRaceShortcut& shortcut : shortcuts) {
        t.MatchIToken("Shortcut");
        ReadShortcut(t, shortcut);
    }
}

// Fills the route in place. The two optional entries are assigned only when present, so the caller
// has to pass a fresh route to get the defaults of one lap and no repeated start cut.
void ReadRoute(datAsciiTokenizer& t, vlRaceRoute& route)
{
    t.MatchIToken("Route");
    t.MatchToken("{");
    if (t.CheckIToken("RedoStartCutOnLap", true))
        route.redoStartCutOnLap = t.GetInt() > 0;
    if (t.CheckIToken("NumOfLaps", true))
        route.laps = t.GetInt();
    t.MatchToken("numWaypoints");
    route.waypoints.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kNodes)));
    for (vlRaceRoute::Waypoint& waypoint : route.waypoints) {
        waypoint.intersection = t.MatchIInt("waypoint");
        waypoint.flag = t.GetInt();
        waypoint.speed = SpeedOrNone(t.GetFloat(), 0.0f);
        waypoint.value = t.GetFloat();
    }
    t.MatchToken("numEdges");
    route.edges.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kNodes)));
    // Waypoints take node numbers 0 to start - 1; the two numbers after them stand for the start
    // and end nodes. With 5 waypoints, an edge written as -1 to 0 becomes 5 to 0, one written as 4
    // to -1 becomes 4 to 6, and the route has 7 nodes.
    const int start = static_cast<int>(route.waypoints.size());
    for (vlRaceRoute::Edge& edge : route.edges) {
        const int from = t.MatchIInt("edge");
        const int to = t.GetInt();
        edge.from = from < 0 ? start : from;
        edge.to = to < 0 ? start + 1 : to;
        edge.weight = t.GetFloat();
        edge.shortcut = t.GetInt();
        // Negative ends were replaced above, so the upper bound is the one left to test. It lets a
        // file name the start and end nodes by number as well as by a negative value. The message
        // prints the numbers as the file gave them, which makes the line easier to find.
        if (edge.from > start + 1 || edge.to > start + 1)
            coreFatalf("%s(%d): Edge %d-%d outside the route's %d nodes.", t.GetName(), t.GetLineNumber(), from, to, start + 2);
    }
    t.MatchToken("}");
}

// The personality entries in the order each pass tests them, with their slot (-1 not kept).
struct PersonalityEntry {
    const char* key;
    int         slot;
};
// Entries with slot -1 are still recognised and their value is consumed, so they count toward
// numPersonality without being stored. Removing one from the table would make a file that uses it
// end in the fatal report below.
constexpr PersonalityEntry kPersonality[] = {
    {"AvoidSST", vlRaceOpponentDef::kAvoidSST},         {"UseSST", vlRaceOpponentDef::kUseSST},
    {"RamsPlayer", vlRaceOpponentDef::kRamsPlayer},     {"FishtailPlayer", vlRaceOpponentDef::kFishtailPlayer},
    {"BlockPlayer", vlRaceOpponentDef::kBlockPlayer},   {"AttackCops", vlRaceOpponentDef::kAttackCops},
    {"UseBadPowerups", -1},                             {"UseNitro", -1},
    {"UseGoodPowerups", -1},
};

// Reads entries in whatever order the file has them by testing the whole table again on each pass.
// Entries written in table order go in a single pass, while reversed ones need about one pass
// each. A count of zero or less means that no Personality block follows at all.
void ReadPersonality(datAsciiTokenizer& t, vlRaceOpponentDef& def)
{
    const int count = t.MatchIInt("numPersonality");
    if (count <= 0)
        return;
    t.MatchIToken("Personality");
    t.MatchToken("{");
    int read = 0;
    while (read < count) {
        // Remembering the count before the pass shows afterwards whether the pass consumed an
        // entry.
        const int before = read;
        for (const PersonalityEntry& entry : kPersonality) {
            if (!t.CheckIToken(entry.key, true))
                continue;
            const int value = t.GetInt();
            if (entry.slot >= 0)
                def.personality[entry.slot] = static_cast<std::int8_t>(value);
            ++read;
        }
        if (t.CheckIToken("UseBurnoutStart", true)) {
            // The file's number is consumed to keep the reader in step, but the slot gets a fixed
            // -4 whatever it was.
            t.GetInt();
            def.personality[vlRaceOpponentDef::kBurnoutStart] = -4;
            ++read;
        }
        if (t.CheckIToken("UseEarlyStart", true)) {
            def.earlyStartTime = t.GetFloat();
            ++read;
        }
        // A block short of its count would test the same token for ever.
        if (read == before) {
            // The offending token is taken out only to name it in the message, together with how
            // many entries were read before it.
            char token[64];
            t.GetToken(token, sizeof token);
            coreFatalf("%s(%d): Personality holds %d of its %d entries, then '%s'.", t.GetName(), t.GetLineNumber(),
                       read, count, token);
            return;
        }
    }
    t.MatchToken("}");
}

} // namespace

// Opens the file and hands it to the virtual Load below, so a derived race type's own reading runs
// through this path too. The stream is closed after parsing because the tokenizer reads from it
// until then. A null race, a refused name and a file that does not open all end in the warning and
// false, before a member has been changed.
bool vlRaceBase::Load(const char* city, const char* race, vlRaceBase* target)
{
    coreDisplayf("vlRaceBase:Load - city '%s', race '%s' (%p)", city ? city : "", race ? race : "",
                 static_cast<void*>(target));
    char folder[64];
    Stream* file = race && RaceFolder(city, folder, sizeof folder) ? OpenRaceData(folder, race, "rac") : nullptr;
    if (!file) {
        coreWarningf("vlRaceBase:Load - race file not found '%s', '%s'", city ? city : "", race ? race : "");
        return false;
    }
    datAsciiTokenizer tokenizer(race, file);
    const bool loaded = Load(tokenizer, target);
    file->Close();
    return loaded;
}

// Repeats the opening steps of Load without its warning or any parsing, so asking about a race
// that cannot be opened is simply false. It is static and touches no race, and can therefore be
// called before one exists.
bool vlRaceBase::FileReads(const char* city, const char* race)
{
    char    folder[64];
    Stream* file = race && RaceFolder(city, folder, sizeof folder) ? OpenRaceData(folder, race, "rac") : nullptr;
    if (!file)
        return false;
    datAsciiTokenizer tokenizer(race, file);
    char              type[64] = "";
    if (tokenizer.CheckIToken("racetype", true))
        tokenizer.GetToken(type, sizeof type);
    // The type word has been copied into the local buffer, so the stream can be closed before the
    // lookup.
    file->Close();
    // Looked up without the loader's lookup, which stops the program on a name it does not know.
    return vlFindName(vlRaceTypeNames, type) >= 0;
}

bool vlRaceBase::Load(datAsciiTokenizer& t, vlRaceBase* target)
{
    // The race that receives the start placement and countdown values. With a target, the sections
    // are still read into this object, and only what goes through `start` reaches the other race.
    vlRaceBase& start = target ? *target : *this;
    mNumLaps = 1;
    // The header has to be read first: it sets mRaceType, which the timing rule below and the
    // power-up section both test.
    ReadHeader(t, start);
    // Header timings hold only in roam races and in adventure mode.
    if (mRaceType != kRaceRoam && VLCONFIG.mGameMode != kModeAdventure) {
        // These values replace whatever the header supplied, so outside roam races and adventure
        // mode a file cannot change the countdown. They equal the defaults of the members in the
        // class.
        start.mBeforeCountdownLength = 0.5f;
        start.mCountdownLength = 3.0f;
        start.mFinishedLength = 1.5f;
        start.mShowCountdown = true;
        start.mAudioDelayedCountdown = false;
    }
    if (!target) {
        // The readers of these two sections append to their lists instead of replacing them, so
        // without the clearing a second load would add its roads to those of the first.
        mAmbientRoads.clear();
        mClosedRoads.clear();
    }
    ReadSections(t);
    // Entry 0 is the race's own start, and the grid is built around it. The list may still be
    // empty here, so it is grown to at least one entry first; entries from 1 upward keep what a
    // reset-position file put there.
    start.mResetPositions.resize(std::max<std::size_t>(start.mResetPositions.size(), 1));
    start.mResetPositions[0] = mStartPosition;
    // Runs after the sections because triggers and timer triggers may come in either order, and
    // both have been read by now.
    mTriggers.FinishSetup();
    return true;
}

// After the required race type, each key is tested once in the order of this code, so a file must
// list its optional entries in the same order. A key that comes too early ends up unread: the
// later tests find it still waiting, and it is left for ReadSections to deal with.
void vlRaceBase::ReadHeader(datAsciiTokenizer& t, vlRaceBase& target)
{
    char word[64];
    t.MatchIToken("racetype");
    t.GetToken(word, sizeof word);
    mRaceType = vlConfig::LookupRaceType(word);
    mRaceStartTime = OptionalFloat(t, "RaceStartTime", mRaceStartTime);
    if (t.CheckIToken("ActualHookman", true))
        mHookmanName = Name(t, 30);
    if (t.CheckIToken("BreakinHookman", true))
        mBreakinHookmanName = Name(t, 30);
    // Load has set the lap count to 1 just before, so a file without this entry gives one lap and
    // not the count of a race loaded earlier.
    if (t.CheckIToken("NumOfLaps", true))
        mNumLaps = t.GetInt();
    if (t.CheckIToken("RaceDensity", true)) {
        // Two percents follow one key, traffic first and then pedestrians. A file with 50 and 5
        // gives 0.5 and 0.05.
        mTrafficDensity = PercentToFraction(t.GetFloat());
        mPedDensity = PercentToFraction(t.GetFloat());
    }
    if (t.CheckIToken("RacePreAudio", true))
        for (std::uint8_t& on : mPreRaceAudio)
            on = static_cast<std::uint8_t>(t.GetInt() != 0);
    if (t.CheckIToken("RaceDurAudio", true))
        for (std::uint8_t& on : mRaceAudio)
            on = static_cast<std::uint8_t>(t.GetInt() != 0);
    // The lengths before and of the countdown belong to the race the file is loaded into.
    if (t.CheckIToken("BeforeCountDownLength", true))
        target.mBeforeCountdownLength = t.GetFloat();
    if (t.CheckIToken("CountDownLength", true))
        target.mCountdownLength = t.GetFloat();
    if (t.CheckIToken("FinishedLength", true))
        mFinishedLength = t.GetFloat();
    if (t.CheckIToken("DontShowCountdown", true))
        mShowCountdown = false;
    if (t.CheckIToken("AudioDelayCountdown", true))
        mAudioDelayedCountdown = true;
    // The word must be one of the three names. An unknown one is fatal, so a misspelt setting
    // cannot pass as the default.
    if (t.CheckIToken("CameraTransition", true)) {
        t.GetToken(word, sizeof word);
        if (!::strcasecmp(word, "EndOfPreRaceCamera"))
            mCameraTransition = kEndOfPreRaceCamera;
        else if (!::strcasecmp(word, "CountDownStart"))
            mCameraTransition = kCountDownStart;
        else if (!::strcasecmp(word, "Go"))
            mCameraTransition = kGo;
        else
            coreFatalf("vlRaceBase::Load , Illegal Token for CameraTransition time");
    }
    mFollowMaxDistance = OptionalFloat(t, "FollowMaxDistance", mFollowMaxDistance);
    mFollowCountdown = OptionalFloat(t, "FollowCountdown", mFollowCountdown);
}

// Tests the next token against each section key and lets the matching reader consume the body, so
// sections may come in any order. Reading stops when all flagged sections are in, or when a token
// matches no key and the four required ones are in. Everything after that point in the file is
// left unread.
void vlRaceBase::ReadSections(datAsciiTokenizer& t)
{
    enum Section { kOpponents, kHelicopters, kCheckpoints, kBangers, kAmbients, kPlayerPos, kMultiPlayer,
                   kShortcuts, kTriggers, kTimerTriggers, kWeather, kAmbientRoads, kPedRoads, kClosedRoads,
                   kPowerUps, kPeds, kCameras, kSounds, kCopNodes, kSectionCount };
    static const char* const kKeys[kSectionCount] = {
        "numopponents", "numHelicopters", "numcheckpoints", "numBangers", "numControlledAmbients", "PlayerPosDir",
        "MultiPlayer", "NumShortcut", "NumTriggers", "NumTimerTriggers", "numWeatherNodes", "NumAmbientRoads",
        "NumPedestrianRoads", "NumClosedRoads", "NumPowerUps", "numControlledPeds", "NumPreRaceCameras",
        "numSounds", "numAutoCopNodes"};
    // The fourteen flagged sections: reading ends once all of them have been read.
    constexpr unsigned kFlagged = 1u << kOpponents | 1u << kCheckpoints | 1u << kBangers | 1u << kAmbients |
                                  1u << kPlayerPos | 1u << kShortcuts | 1u << kTriggers | 1u << kAmbientRoads |
                                  1u << kClosedRoads | 1u << kPowerUps | 1u << kPeds | 1u << kCameras |
                                  1u << kSounds | 1u << kCopNodes;
    // A race needs opponents, checkpoints, a start position and shortcuts, even if a count is 0.
    // They are all among the flagged sections as well, so both ways out of the loop guarantee
    // them.
    constexpr unsigned kRequired = 1u << kOpponents | 1u << kCheckpoints | 1u << kPlayerPos | 1u << kShortcuts;
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    const bool          network = config.mNetworkRace != 0;

    // The two start placements are collected here and chosen between after the loop, because
    // either may come first in the file.
    Vector3  position{}, direction{}, multiPosition{}, multiDirection{};
    bool     multiPlayer = false;
    unsigned read = 0;
    for (;;) {
        bool matched = false;
        // The scan goes on after a match, so sections written in key order are all read in one
        // pass. A section that stands before its predecessor in the key list is picked up by the
        // next pass.
        for (int section = 0; section < kSectionCount; ++section) {
            if (!t.CheckIToken(kKeys[section], true))
                continue;
            matched = true;
            // The trigger and timer-trigger sections share one flag.
            read |= 1u << (section == kTimerTriggers ? kTriggers : section);
            switch (section) {
            case kOpponents: ReadOpponents(t); break;
            case kHelicopters: {
                const int count = vlReadRaceCount(t, vlRaceFileLimits::kBlocks);
                mHelicopters.clear();
                for (int i = 0; i < count; ++i) {
                    // Each helicopter is parsed in full before deciding whether to keep it, in
                    // network races too, since the next section starts only after the last block.
                    vlRaceHelicopterDef helicopter;
                    ReadHelicopter(t, helicopter);
                    // Helicopters fly only offline; the police take at most four.
                    if (!network && mHelicopters.size() < 4)
                        mHelicopters.push_back(std::move(helicopter));
                    else if (!network)
                        coreErrorf("aiCopMgr:AddCop - too many helicopters");
                }
                break;
            }
            case kCheckpoints: ReadCheckpoints(t); break;
            case kBangers: ReadProps(t); break;
            case kAmbients:
                mScriptedTraffic.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kBlocks)));
                for (vlRaceScriptedAmbient& ambient : mScriptedTraffic)
                    ReadScriptedAmbient(t, ambient);
                break;
            case kPlayerPos:
                t.GetVector3(position);
                t.GetVector3(direction);
                break;
            case kMultiPlayer:
                t.MatchToken("{");
                t.MatchIVector3("PosDir", multiPosition);
                t.GetVector3(multiDirection);
                t.MatchToken("}");
                multiPlayer = true;
                break;
            case kShortcuts: ReadShortcuts(t, mShortcuts); break;
            case kTriggers: mTriggers.ReadTriggers(t); break;
            case kTimerTriggers: mTriggers.ReadTimerTriggers(t); break;
            case kWeather:
                mWeatherZones.resize(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kBlocks)));
                for (vlRaceWeatherZone& zone : mWeatherZones)
                    ReadWeather(t, zone);
                break;
            case kAmbientRoads: ReadAmbientRoads(t); break;
            case kPedRoads: coreFatalf("Pedestrian Roads are not supported"); return;
            case kClosedRoads: ReadClosedRoads(t); break;
            case kPowerUps:
                // The first argument is true for an offline capture-the-flag race of two players
                // without opponents. It uses mOpponentCount as it stands at this moment, so the
                // opponents section must come earlier in the file for its limited count to be the
                // one tested.
                mPowerUps.Read(t, !network && config.mNumPlayers == 2 && mRaceType == kRaceCaptureTheFlag &&
                                      mOpponentCount == 0,
                               VLCONFIG.mUnlockAbilities != 0 || network);
                break;
            case kPeds: mPeds.Read(t); break;
            case kCameras: ReadCameras(t); break;
            case kSounds: ReadSounds(t); break;
            default: ReadCopNodes(t); break;
            }
        }
        // Tested after a full pass, so sections without a flag, such as weather or helicopters,
        // are still read when that pass reaches them after the last flagged one.
        if ((read & kFlagged) == kFlagged)
            break;
        // A word that matches no key means different things by progress. Before the required
        // sections are complete it is skipped and the search goes on; afterwards it is taken as
        // the end of the part to read, which is how a file without all fourteen flagged sections
        // finishes normally.
        if (!matched) {
            if ((read & kRequired) == kRequired)
                break;
            vlSkipRaceToken(t, "the race's sections before its four required ones");
        }
    }
    // The MultiPlayer placement counts only when the file has one and at least two players are
    // configured. In other cases PlayerPosDir, which is always present by now, is used.
    const bool useMulti = multiPlayer && config.mNumPlayers >= 2;
    mStartPosition.position = useMulti ? multiPosition : position;
    mStartPosition.heading = HeadingOf(useMulti ? multiDirection : direction);
}

void vlRaceBase::ReadOpponents(datAsciiTokenizer& t)
{
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    const int           count = vlReadRaceCount(t, vlRaceFileLimits::kOpponents);
    // Keeps the number written in the file, before police cars are dropped and limits applied,
    // whereas mOpponentCount ends as the number that races.
    mOpponentCountRead = count;
    mOpponents.clear();
    mOpponents.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        vlRaceOpponentDef def;
        if (config.mWeaponMode != kWeaponNone) {
            // Set before the block is read. The personality table has no entry for these three
            // slots, so nothing in the file replaces the values.
            def.personality[vlRaceOpponentDef::kWeapon7] = -5;
            def.personality[vlRaceOpponentDef::kWeapon8] = -5;
            def.personality[vlRaceOpponentDef::kWeapon5] = -4;
        }
        const bool police = ReadOpponent(t, def);
        // With the police switched off their cars are dropped, the next block taking the place.
        if (police && !config.mPolice)
            continue;
        mOpponents.push_back(std::move(def));
    }
    // Set before LimitOpponents, which only ever lowers it. A file with 8 blocks of which 2 are
    // dropped police cars starts the limiting at 6.
    mOpponentCount = static_cast<int>(mOpponents.size());
    LimitOpponents();
}

// Reads one block whose optional entries are tested once each in this order, as in the header.
// Here an entry out of place is not skipped: it reaches one of the required matches further down,
// at the latest the closing brace. Entries that are absent keep the values `def` came with.
bool vlRaceBase::ReadOpponent(datAsciiTokenizer& t, vlRaceOpponentDef& def)
{
    char word[64];
    t.MatchIToken("opponent");
    t.MatchToken("{");
    t.MatchIToken("cartype");
    t.GetToken(word, sizeof word);
    def.car = static_cast<std::uint8_t>(vlConfig::LookupCar(word));
    const bool police = vlConfig::IsCopCar(def.car);
    def.kind = police ? vlRaceOpponentDef::kPolice : vlRaceOpponentDef::kRacer;
    Vector3 direction;
    t.MatchIVector3("posdir", def.position);
    t.GetVector3(direction);
    def.heading = HeadingOf(direction);
    if (t.CheckIToken("DisabledAtStart", true))
        def.enabledAtStart = static_cast<std::uint8_t>(t.GetInt() < 1);
    // The value has no field to go to, but it has to be consumed for the following tests to see
    // their keys.
    if (t.CheckIToken("RemoveAtEnd", true))
        t.GetInt();
    def.respawnCop = OptionalFlag(t, "RespawnCop", def.respawnCop);
    def.copRam = OptionalFlag(t, "CopBehaveRam", def.copRam);
    def.copNudge = OptionalFlag(t, "CopBehaveNudge", def.copNudge);
    def.copBlock = OptionalFlag(t, "CopBehaveBlock", def.copBlock);
    def.copAlongside = OptionalFlag(t, "CopBehaveAlongside", def.copAlongside);
    def.attackPlayersOnly = OptionalFlag(t, "AttackPlayersOnly", def.attackPlayersOnly);
    // A hookman's car that waits for a player to follow it.
    if (t.CheckIToken("Hookman", true)) {
        const int slot = t.GetInt();
        // The bound keeps an index taken from file data inside the hookman slots. A refused slot
        // leaves the car with the kind its type gave it, and the rest of the block is read as
        // usual.
        if (slot >= 0 && slot < vlRaceConfig::kHookmanSlots) {
            def.kind = vlRaceOpponentDef::kFollow;
            def.hookman = static_cast<std::int8_t>(slot);
        } else {
            coreErrorf("vlRaceBase:ReadOpponent - hookman slot %d refused", slot);
        }
    }
    if (t.CheckIToken("InitialSpeed", true))
        def.initialSpeed = t.GetFloat() * kMilesPerHour;
    // This entry is a bare word with no value after it, unlike the flags above, which carry a
    // number.
    if (t.CheckIToken("NonCompetitorAI", true))
        def.competitor = 0;
    def.throttleLimit = OptionalFloat(t, "ThrottleLimit", def.throttleLimit);

    // The number is only tested for being nonzero; what is read depends on the keys found in the
    // block. With 0, the entry is consumed and no block is expected.
    if (t.CheckIToken("NumUsedRubberBand", true) && t.GetInt() != 0) {
        using O = vlRaceOpponentDef;
        static const struct { const char* key; int slot; float scale; } kBand[] = {
            {"RubberBandMinDist", O::kMinDist, 1.0f}, {"RubberBandMaxDist", O::kMaxDist, 1.0f},
            {"RubberBandMinThrottle", O::kMinThrottle, 1.0f}, {"RubberBandBehindMaxThrottle", O::kBehindMaxThrottle, 1.0f},
            {"RubberBandMinSpeed", O::kMinSpeed, kMilesPerHour}, {"RubberBandBehindMinDist", O::kBehindMinDist, 1.0f},
            {"RubberBandBehindMaxDist", O::kBehindMaxDist, 1.0f}};
        t.MatchIToken("RubberBand");
        t.MatchToken("{");
        // Each key is tested once in table order, and a missing one leaves its slot at -1. Only
        // the minimum speed is converted, so a file value of 20 becomes 8.9408 m/s while distances
        // and throttles are stored as written.
        for (const auto& entry : kBand)
            if (t.CheckIToken(entry.key, true))
                def.rubberBand[entry.slot] = t.GetFloat() * entry.scale;
        t.MatchToken("}");
    }
    ReadPersonality(t, def);
    // Follows the same pattern as the rubber band: a nonzero number announces the block, keys are
    // tested once in the order of the names, and those left out stay at -1.
    if (t.CheckIToken("NumCarAiInfo", true) && t.GetInt() != 0) {
        static const char* const kInfo[vlRaceOpponentDef::kCarAiInfoCount] = {
            "TurnConst", "HandbrakeEarlyTime", "HandbrakeSteerMultiplier", "MaxBrakeDeceleration",
            "SteerScalar", "CarFrictionHandling", "FrictionMultiplier", "SlidingFrictionFactor"};
        t.MatchIToken("CarAiInfo");
        t.MatchToken("{");
        for (int i = 0; i < vlRaceOpponentDef::kCarAiInfoCount; ++i)
            def.carAiInfo[i] = OptionalFloat(t, kInfo[i], def.carAiInfo[i]);
        t.MatchToken("}");
    }
    ReadRoute(t, def.route);
    // A follow car given two routes drives the first to the start of its ride, the second.
    if (def.kind == vlRaceOpponentDef::kFollow && t.CheckIToken("Route", false)) {
        // The key was tested without consuming it, because ReadRoute matches the word Route
        // itself. The first route is moved aside and replaced by a new one; otherwise its lap
        // count and start-cut flag would carry over into a second route that does not mention
        // them.
        def.leadIn = std::move(def.route);
        def.route = vlRaceRoute{};
        ReadRoute(t, def.route);
    }
    if (t.CheckIToken("PreRacePath", true)) {
        ReadShortcut(t, def.preRacePath);
        def.hasPreRacePath = true;
    }
    t.MatchToken("}");
    // The answer goes by the car alone. A police car that its Hookman entry turned into a follow
    // car is still reported as police, so ReadOpponents drops it when the police are off.
    return police;
}

// Applies the limits from the command line, the configuration and the AI switch, then gives the
// remaining opponents their configured cars. It runs after all blocks have been read, so the file
// may describe more opponents than will race.
void vlRaceBase::LimitOpponents()
{
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    int maxOpponents = vlRaceConfig::kMaxOpponents;
    argGetInt("maxopponents", 0, &maxOpponents);
    // The participant table has room for eleven opponents whatever the option says.
    maxOpponents = std::clamp(maxOpponents, 0, static_cast<int>(vlRaceConfig::kMaxOpponents));
    // With 12 opponents in the file, a maximum of 11 and 6 configured, the count goes from 11 to
    // 6.
    int count = std::min(mOpponentCount, maxOpponents);
    count = std::min(count, static_cast<int>(config.mOpponentCount));
    // The AI switch of the race being loaded: committing that race gave the pending copy the
    // default switches back.
    if (!VLCONFIG.mLoadedRaceConfig.mAI)
        count = 0;
    // The count and the vector must agree, since the rest of the race indexes opponents by the
    // count. It never exceeds the number read, so the resize only cuts from the end and the first
    // opponents in the file are the ones kept.
    mOpponentCount = std::max(count, 0);
    mOpponents.resize(static_cast<std::size_t>(mOpponentCount));
    // Indices refer to the list after police cars were dropped and the rest cut. An opponent for
    // which the configuration names no car keeps the one from the file.
    for (int i = 0; i < mOpponentCount; ++i)
        if (config.GetOpponentCar(i) != kNoCar)
            mOpponents[static_cast<std::size_t>(i)].car = static_cast<std::uint8_t>(config.GetOpponentCar(i));
}

void vlRaceBase::ReadCheckpoints(datAsciiTokenizer& t)
{
    // Assigning fresh entries rather than resizing gives each checkpoint its default arrow and
    // type, so a reload cannot inherit those of an earlier race where the file leaves them out.
    mCheckpoints.assign(static_cast<std::size_t>(vlReadRaceCount(t, vlRaceFileLimits::kCheckpoints)), {});
    for (vlRaceCheckpointData& checkpoint : mCheckpoints) {
        t.MatchIVector3("checkpoint", checkpoint.position);
        checkpoint.size = t.GetFloat();
        checkpoint.radius = t.GetFloat();
        checkpoint.height = t.GetFloat();
        checkpoint.time = t.GetFloat();
        if (t.CheckIToken("Arrow", true)) {
            checkpoint.arrowValue = t.GetFloat();
            checkpoint.arrowNumber = t.GetInt();
        }
        // The Type key must be followed by Normal or Different. Without the key the checkpoint
        // stays at type 0.
        if (t.CheckIToken("Type", true)) {
            if (t.CheckIToken("Normal", true))
                checkpoint.type = 0;
            else if (t.CheckIToken("Different", true))
                checkpoint.type = 1;
            else
                coreFatalf("vlRaceBase::LoadCheckpoints ,Illegal Checkpoint Type");
        }
        checkpoint.respawnAllowed = OptionalFlag(t, "RespawnAllowed", 1);
    }
}

void vlRaceBase::ReadProps(datAsciiTokenizer& t)
{
    const int count = vlReadRaceCount(t, vlRaceFileLimits::kBlocks);
    const bool network = VLCONFIG.mRaceConfig.mNetworkRace != 0;
    mProps.clear();
    for (int i = 0; i < count; ++i) {
        vlRacePropDef prop;
        Vector3       direction;
        prop.type = Name(t, 62);
        t.GetVector3(prop.position);
        t.GetVector3(direction);
        // Two numbers of the block are consumed and not kept. Dropping either read would shift the
        // animation names that follow.
        t.GetFloat();
        t.GetFloat();
        for (std::string& animation : prop.animations)
            animation = Name(t, 62);
        // Measured from the x axis, unlike HeadingOf, because PlaceBangers lays the prop's a axis
        // along this direction. A direction of (0, 0, 1) gives half pi here, and its length does
        // not matter.
        prop.heading = std::atan2(direction.z, direction.x);
        // A network game creates no props: every machine must see the same world.
        if (!network)
            mProps.push_back(std::move(prop));
    }
}

// The fixed order of the reads is the file's layout; the third integer comes after the speed, so
// filling the array in one loop would mix them up.
void vlRaceBase::ReadHelicopter(datAsciiTokenizer& t, vlRaceHelicopterDef& def)
{
    t.MatchIToken("Helicopter");
    t.MatchToken("{");
    t.MatchIVector3("PosDir", def.position);
    t.GetVector3(def.direction);
    t.MatchToken("Properties");
    def.pathKind = PathKind(t, kPathStartToEnd);
    def.values[0] = t.GetInt();
    def.values[1] = t.GetInt();
    def.speed = t.GetFloat();
    def.values[2] = t.GetInt();
    // A bare word: its presence is the value. It has to stand right before the path node count.
    def.searching = t.CheckIToken("HeliSearching", true);
    t.MatchIToken("NumHelicopterPathNode");
    // The count comes before the optional height-offset word, and the nodes after it, so it is
    // kept in a local until that word has been tested. The word only sets the flag; nodes may
    // carry a HeightOffset either way.
    const int count = vlReadRaceCount(t, vlRaceFileLimits::kNodes);
    def.hasHeightOffset = t.CheckIToken("HasPathHeightOffset", true);
    ReadPathNodes(t, def.path, count, true);
    t.MatchToken("}");
}

// Built like a helicopter block, except that the path kind has its own key here. The key may be
// left out, but when it is given an unknown path word stays unread and meets the match for
// NumAmbientPathNode.
void vlRaceBase::ReadScriptedAmbient(datAsciiTokenizer& t, vlRaceScriptedAmbient& def)
{
    t.MatchIToken("ControlledAmbient");
    t.MatchToken("{");
    t.MatchIVector3("PosDir", def.position);
    t.GetVector3(def.direction);
    t.MatchToken("Properties");
    def.name = Name(t, 99);
    def.values[0] = t.GetInt();
    def.values[1] = t.GetInt();
    def.values[2] = t.GetInt();
    def.speed = t.GetFloat();
    def.values[3] = t.GetInt();
    if (t.CheckIToken("MotionPathType", true))
        def.pathKind = PathKind(t, kPathStartToEnd);
    t.MatchIToken("NumAmbientPathNode");
    ReadPathNodes(t, def.path, vlReadRaceCount(t, vlRaceFileLimits::kNodes), true);
    t.MatchToken("}");
}

// One zone type serves both kinds of weather. A block that does not say Fog has to say Rain, and
// then the circle's radius goes into `a` and the strength stays a percent, which SetRainZones
// turns into a fraction: 40 becomes 0.4.
void vlRaceBase::ReadWeather(datAsciiTokenizer& t, vlRaceWeatherZone& zone)
{
    t.MatchIToken("Weather");
    t.MatchToken("{");
    t.MatchToken("Properties");
    if (t.CheckToken("Fog", true)) {
        zone.fog = true;
        zone.value = t.GetInt();
        t.MatchVector3("Ellipse", zone.centre);
        t.GetVector3(zone.extents);
        zone.a = t.GetFloat();
        zone.b = t.GetFloat();
    } else {
        zone.value = t.MatchInt("Rain");
        t.MatchVector3("Circle", zone.centre);
        zone.a = t.GetFloat();
    }
    t.MatchToken("}");
}

void vlRaceBase::ReadAmbientRoads(datAsciiTokenizer& t)
{
    // A count of 0 means that the file has no AmbientRoads block, so matching one would fail.
    const int count = vlReadRaceCount(t, vlRaceFileLimits::kBlocks);
    if (count == 0)
        return;
    t.MatchIToken("AmbientRoads");
    t.MatchToken("{");
    // Scale and cap by traffic level 1 to 3. A road given as 3 percent is 0.03: level 1 halves it
    // to 0.015 and caps it at 0.01, level 2 caps it at 0.02, and level 3 raises it to 0.045 and
    // caps it at 0.04. Another level skips the table, and the index is formed only inside that
    // range.
    static constexpr float kScale[] = {0.5f, 1.0f, 1.5f};
    static constexpr float kCap[] = {0.01f, 0.02f, 0.04f};
    const int level = VLCONFIG.mRaceConfig.mTrafficLevel;
    for (int i = 0; i < count; ++i) {
        vlRaceRoadDensity road;
        road.road = t.GetInt();
        road.fraction = PercentToFraction(t.GetFloat());
        if (level >= 1 && level <= 3)
            road.fraction = std::min(road.fraction * kScale[level - 1], kCap[level - 1]);
        // Setting 0 reads the values and applies none; a closed road keeps its density.
        const bool closed = std::find(mClosedRoads.begin(), mClosedRoads.end(), road.road) != mClosedRoads.end();
        // Together with the erase in ReadClosedRoads this makes the order of the two sections
        // irrelevant: a road closed earlier is not added here, and one closed later is taken out
        // there.
        if (level != 0 && !closed)
            mAmbientRoads.push_back(road);
    }
    t.MatchToken("}");
}

void vlRaceBase::ReadClosedRoads(datAsciiTokenizer& t)
{
    // As with the ambient roads, a count of 0 is not followed by a block.
    const int count = vlReadRaceCount(t, vlRaceFileLimits::kBlocks);
    if (count == 0)
        return;
    t.MatchIToken("ClosedRoads");
    t.MatchToken("{");
    for (int i = 0; i < count; ++i) {
        const int road = t.GetInt();
        mClosedRoads.push_back(road);
        // A closed road carries neither traffic nor pedestrians.
        mAmbientRoads.erase(std::remove_if(mAmbientRoads.begin(), mAmbientRoads.end(),
                                           [road](const vlRaceRoadDensity& r) { return r.road == road; }),
                            mAmbientRoads.end());
    }
    t.MatchToken("}");
}

void vlRaceBase::ReadCameras(datAsciiTokenizer& t)
{
    const int count = vlReadRaceCount(t, vlRaceFileLimits::kBlocks);
    // With two or more local players the cameras are read and not kept.
    const bool keep = VLCONFIG.mRaceConfig.mNumViews < 2;
    // Cleared even when nothing will be kept, so flights of an earlier race do not remain in a
    // split-screen game.
    mPreRaceCameras.clear();
    for (int i = 0; i < count; ++i) {
        vlRaceCameraNode node;
        t.MatchIToken("CameraNode");
        t.MatchToken("{");
        t.MatchIVector3("PosDir", node.position);
        t.GetVector3(node.direction);
        t.MatchIToken("NumAnimations");
        const int animations = vlReadRaceCount(t, vlRaceFileLimits::kBlocks);
        t.MatchToken("{");
        for (int a = 0; a < animations; ++a) {
            // Each animation adds one entry to both vectors, so they stay the same length and
            // share an index. Transform is an optional bare word after the name.
            node.animations.push_back(Name(t, 99));
            node.transforms.push_back(t.CheckIToken("Transform", true));
        }
        t.MatchToken("}");
        t.MatchToken("}");
        if (keep)
            mPreRaceCameras.push_back(std::move(node));
    }
}

void vlRaceBase::ReadSounds(datAsciiTokenizer& t)
{
    const int count = vlReadRaceCount(t, vlRaceFileLimits::kBlocks);
    // Positional sounds play only offline in adventure mode.
    const bool keep = !VLCONFIG.mRaceConfig.mNetworkRace && VLCONFIG.mGameMode == kModeAdventure;
    mSounds.clear();
    for (int i = 0; i < count; ++i) {
        vlRaceSoundDef sound;
        Vector3        unused;
        // The leading name and several numbers of the block are read for their position only; what
        // is kept is the place, the inner radius and the sound.
        Name(t, 126);
        t.GetVector3(sound.position);
        t.GetVector3(unused);
        sound.innerRadius = t.GetFloat();
        // The outer radius is derived and not read: an inner radius of 10 gives 40.
        sound.outerRadius = sound.innerRadius * 4.0f;
        t.GetFloat();
        sound.sound = Name(t, 126);
        t.GetFloat();
        t.GetInt();
        if (keep)
            mSounds.push_back(std::move(sound));
    }
}

void vlRaceBase::ReadCopNodes(datAsciiTokenizer& t)
{
    const int count = vlReadRaceCount(t, vlRaceFileLimits::kBlocks);
    mCopNodes.clear();
    mCopNodes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        vlRaceCopNode node;
        Name(t, 126);
        t.GetVector3(node.position);
        const float radius = t.GetFloat();
        // Stored squared so that a distance test can compare squares without a root; a radius of
        // 20 becomes 400. Squaring also hides the sign, which is why the check below looks at the
        // radius itself as well.
        node.radiusSquared = radius * radius;
        // The police test every respawn and flight against these areas (the tokenizer reads only
        // finite numbers, but a radius may still be negative or its square overflow).
        if (!(radius >= 0.0f) || !std::isfinite(node.radiusSquared)) {
            coreErrorf("vlRaceBase:ReadCopNodes - node %d refused: its radius is not a finite size", i);
            continue;
        }
        // Refused nodes are left out, so the list can be shorter than the count in the file and
        // its indices need not match the file's numbering.
        mCopNodes.push_back(node);
    }
}

// Opens, parses and closes in the same way as the race file. On failure the path-finding shortcuts
// from an earlier load stay as they are, so the caller has to look at the result.
bool vlRaceBase::LoadPathFindingShortcuts(const char* city, const char* file)
{
    coreDisplayf("vlRaceBase:LoadPathFindingShortcuts - %s", file ? file : "");
    char    folder[64];
    Stream* stream = file && RaceFolder(city, folder, sizeof folder) ? OpenRaceData(folder, file, "srac") : nullptr;
    if (!stream) {
        coreWarningf("vlRaceBase:LoadPathFindingShortcuts - file not found '%s'", file ? file : "");
        return false;
    }
    datAsciiTokenizer tokenizer(file, stream);
    ReadPathFindingShortcuts(tokenizer);
    stream->Close();
    return true;
}

// The race file's NumShortcut is optional in its place among the sections, but here it must be the
// first word. The entries go to a list of their own, apart from the race's shortcuts.
void vlRaceBase::ReadPathFindingShortcuts(datAsciiTokenizer& t)
{
    t.MatchIToken("NumShortcut");
    ReadShortcuts(t, mPathFindingShortcuts);
}

void vlRaceBase::LoadResetPositions()
{
    const char* city = vlNameOf(vlCityNames, VLCONFIG.mRaceConfig.mCity);
    Stream*     file = city ? OpenRaceData("tune/city", city, "reset") : nullptr;
    if (!file) {
        coreWarningf("Could not open reset position for %s, defaulting to the origin", city ? city : "");
        // Gives the caller a usable list instead of a failure: two placements at the origin with
        // heading 0, and as many names.
        mResetPositions.assign(2, {});
        mResetNames.assign(2, {});
        return;
    }
    datAsciiTokenizer tokenizer(city, file);
    ReadResetPositions(tokenizer);
    file->Close();
}

// The file starts directly with the count. Positions and names are sized together and share an
// index. Assigning replaces the whole list, including the start that Load puts into entry 0, so
// reading this file after the race would lose that start.
void vlRaceBase::ReadResetPositions(datAsciiTokenizer& t)
{
    const int count = vlReadRaceCount(t, vlRaceFileLimits::kResetPositions);
    mResetPositions.assign(static_cast<std::size_t>(count), {});
    mResetNames.assign(static_cast<std::size_t>(count), {});
    for (int i = 0; i < count; ++i) {
        vlRaceResetPosition& entry = mResetPositions[static_cast<std::size_t>(i)];
        t.GetVector3(entry.position);
        entry.heading = ResetHeading(t.GetFloat());
        mResetNames[static_cast<std::size_t>(i)] = Name(t, 31);
    }
}

bool vlRaceBase::LoadPreRaceInfo(const char* city)
{
    const int   index = vlConfig::LookupCity(city);
    vlCityData* data = vlCityData::GetInstance();
    // Without city data, or with a name that is no known city, there is no record to take a race
    // from; GetCity must not be reached with such an index.
    if (!data || !vlCityData::IsCity(index))
        return false;
    const vlCityData::City& record = data->GetCity(index);
    // The city's default race is its first.
    const int               race = 0;
    char                    folder[64];
    // The conditions run from left to right: the race number is checked against the city's race
    // count before raceNames is indexed, and the folder is built before it is used. A city without
    // races therefore ends in the warning below.
    Stream* file = race >= 0 && race < record.raceCount && RaceFolder(city, folder, sizeof folder)
                       ? OpenRaceData(folder, record.raceNames[race].c_str(), "rac")
                       : nullptr;
    if (!file) {
        coreWarningf("vlRaceBase:LoadPreRaceInfo - race file not found '%s'", city);
        return false;
    }
    datAsciiTokenizer tokenizer(record.raceNames[race].c_str(), file);
    ReadPreRaceInfo(tokenizer);
    file->Close();
    return true;
}

// Takes just two sections out of a race file, in either order, and steps over everything else one
// token at a time without parsing it. The loop ends as soon as both have been found, so the rest
// of the file is not looked at.
void vlRaceBase::ReadPreRaceInfo(datAsciiTokenizer& t)
{
    bool position = false, cameras = false;
    while (!(position && cameras)) {
        if (t.CheckIToken("PlayerPosDir", true)) {
            Vector3 direction;
            t.GetVector3(mStartPosition.position);
            t.GetVector3(direction);
            mStartPosition.heading = HeadingOf(direction);
            position = true;
        } else if (t.CheckIToken("NumPreRaceCameras", true)) {
            // The section counts as found even when ReadCameras keeps none of them because there
            // are two or more local views.
            ReadCameras(t);
            cameras = true;
        } else {
            vlSkipRaceToken(t, "the search for the start position and pre-race cameras");
        }
    }
    // The same rule as after a full load: entry 0 of the reset positions is the start, and the
    // list is grown when it is empty.
    mResetPositions.resize(std::max<std::size_t>(mResetPositions.size(), 1));
    mResetPositions[0] = mStartPosition;
    // The header is not read on this path, so the transition is set back here; otherwise a setting
    // from a race loaded earlier would remain.
    mCameraTransition = kEndOfPreRaceCamera;
}

// Makes the route reader, which is local to this source, available to other code through the
// declaration in the header. The same demand holds: pass a fresh route.
void vlReadRaceRoute(datAsciiTokenizer& t, vlRaceRoute& route) { ReadRoute(t, route); }
