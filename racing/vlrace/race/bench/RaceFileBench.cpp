// A generated race file of about 1 MB (checkpoints, and shortcuts whose nodes make up the bulk)
// read by the race base from memory, against a plain strtof loop over the same bytes' tokens.
// And one race-manager frame of 19 racers (the race's housekeeping, the pause key, its rules and
// time limits, then the standings and the finish order), against the 1/60 s a frame has.

#include "bench/PairTimer.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/output/Console.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// The 16 * 2000 = 32000 node lines of about 30 bytes each make up the megabyte; the checkpoints
// add a few kilobytes. The counts written in the text must equal the number of lines the loops
// write, or the reader loses its place.
std::string GeneratedRaceFile()
{
    std::string text = "racetype cp_ordered RaceStartTime 60\nnumopponents 0\nnumcheckpoints 128\n";
    char line[160];
    for (int i = 0; i < 128; ++i) {
        std::snprintf(line, sizeof line, "checkpoint %d.5 0 %d.25 8 10 5 12\n", i * 3, i * 7);
        text += line;
    }
    text += "PlayerPosDir 0 0 0 0 0 -1\nNumShortcut 16\n";
    for (int s = 0; s < 16; ++s) {
        text += "Shortcut { SourceIntersection 1 DestinationIntersection 2 numShortcutNodes 2000\n";
        for (int n = 0; n < 2000; ++n) {
            std::snprintf(line, sizeof line, "%d.125 0.0 %d.75 1.5 1 %d.5\n", n, s * 11 + n, n % 90);
            text += line;
        }
        text += "}\n";
    }
    return text;
}

// Returns the sum so that the caller can keep the conversions from being optimised away.
BENCH_OUT_OF_LINE float StrtofTokens(const std::string& text)
{
    float       sum = 0.0f;
    const char* p = text.c_str();
    while (*p) {
        while (*p == ' ' || *p == '\n')
            ++p;
        char* end = nullptr;
        sum += std::strtof(p, &end);
        // At a word such as "Shortcut" or "{" strtof converts nothing and leaves end at p; the
        // word is then skipped up to the next blank, without which the loop would never advance.
        p = end != p ? end : p + std::strcspn(p, " \n");
    }
    return sum;
}

void RaceFileRead(benchmark::State& state)
{
    std::string console;
    SetConsoleCapture(&console);
    std::string text = GeneratedRaceFile();
    state.counters["bytes"] = static_cast<double>(text.size());
    // A new race for each pass, so that none starts with the lists an earlier one filled; opening
    // and closing the stream is part of the measured work.
    auto ours = [&] {
        vlRaceBase race;
        Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
        datAsciiTokenizer t("bench", stream);
        race.Load(t, nullptr);
        stream->Close();
        benchmark::DoNotOptimize(race.mShortcuts.size());
    };
    auto reference = [&] { benchmark::DoNotOptimize(StrtofTokens(text)); };
    ComparePair(state, 1.0, ours, reference, "strtof");
    // The capture points at the local string, so it is taken off before that string goes.
    SetConsoleCapture(nullptr);
}
BENCHMARK(RaceFileRead)->Unit(benchmark::kMillisecond);

void RaceManagerFrame(benchmark::State& state)
{
    std::string console;
    SetConsoleCapture(&console);
    vlConfig::Reset();
    VLCONFIG.mRaceConfig.mRaceType = kRaceCpOrdered;
    VLCONFIG.mRaceConfig.mNumPlayers = 8;
    vlRaceStateDerived* raceState = vlRaceStateDerived::Create();
    vlRaceManager*      manager = vlRaceManager::Create();
    vlRaceBase&         race = *manager->GetRace();
    race.mCheckpoints.resize(2);
    race.mOpponentCount = 11;
    manager->PlaceParticipants();
    race.mTimeLimitActive = true;
    for (int i = 0; i < race.GetParticipantCount(); ++i) {
        // Since 37 % 19 is 18, racers 0, 1, 2, 3 get 0, 180, 170, 160: nineteen different
        // distances, not in ascending order.
        race.GetProgress(i).remainingDistance = static_cast<float>((i * 37) % 19) * 10.0f;
        race.GetProgress(i).remainingTime = 1e6f;
        race.GetProgress(i).finished = i % 3 == 0;
        // Of the seven finishers, 0 and 15 tie at 60 s and 3 and 18 at 63 s, so the finish order
        // also meets equal times.
        race.GetProgress(i).finishTime = static_cast<float>(60 + i % 5);
    }
    raceState->Request(vlRaceStateDerived::kRacing);
    vlRaceStateNow().frameTime = 1.0f / 60.0f;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        manager->Update();   // housekeeping, pause key, rules, time limits
        race.UpdateStandings(false, false);
        // Set back so that each pass builds the order from a count of zero, not from the last
        // pass's.
        race.mFinishCount = 0;
        race.BuildFinishOrder(false);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += took;
        state.SetIterationTime(took);
        bench::Hide(race.mFinishCount);
    }
    state.counters["racers"] = race.GetParticipantCount();
    // Mean seconds per pass over 1/60 s: 100 microseconds give 0.006. Without iterations it is 0,
    // which avoids the division.
    state.counters["frame_fraction"] = state.iterations() ? seconds / static_cast<double>(state.iterations()) * 60.0 : 0;
    // The race belongs to the manager, so its reference must not be used from here on.
    vlRaceManager::Destroy();
    vlRaceStateDerived::Destroy();
    vlConfig::Reset();
    SetConsoleCapture(nullptr);
}
// Manual time makes the benchmark report what SetIterationTime was given, which leaves Hide out.
BENCHMARK(RaceManagerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
