// The shell's data at start-up and in the menus: loading every city's locale files against
// reading the same files' bytes raw, and asking the unlocking rules about items over 1,000 rules
// against a hash-map look-up of the same answers. Both sides of each run alternate which goes
// first; the counters print the time per call of each and the ratio.

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/career/Unlocking.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "bench/PairTimer.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/output/Console.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Generates a folder of locale and rule files once, then times two readers of it. Files() builds
// the folder on first use and both benchmarks share it. Each benchmark captures the console,
// points the asset manager's base path at the folder, and gives ComparePair two closures that do
// the same work in different ways. The base path and the capture are static settings, so each
// benchmark puts them back before it returns.
constexpr int kHookmen = 11;
constexpr int kRacesPerHookman = 5;

const char* const kAbilities[] = {"NITRO", "2WD", "SST", "BO", "IAC", "TEMP_2WD", "TEMP_SST", "TEMP_BO", "TEMP_IAC"};

// A full city: eleven hookmen of five races with a follow race each, and their information.
void WriteCity(const PrivateScratchFolder& folder, const char* city)
{
    std::string locale = std::string("city ") + city + "\nnumhookmen " + std::to_string(kHookmen) + "\n";
    std::string info;
    for (int h = 0; h < kHookmen; ++h) {
        locale += "hookman { name h" + std::to_string(h) + " numraces " + std::to_string(kRacesPerHookman) + "\n";
        // Stops one short because the follow race written after the loop counts towards numraces:
        // four cp_ordered lines plus one follow make the five announced. Only these four get an
        // entry in the information file, 44 for a city.
        for (int r = 0; r < kRacesPerHookman - 1; ++r) {
            const std::string race = std::string(city) + "_" + std::to_string(h) + "_" + std::to_string(r);
            locale += "  cp_ordered " + race + "\n";
            info += race + " { dusk rainy x AmbientDensity: 40 peds 0.2 ForcedVehicle: vp_viper }\n";
        }
        // The follow race names the hookman's own first race, so that name must match the one
        // built with r = 0.
        locale += "  follow f" + std::to_string(h) + " " + city + "_" + std::to_string(h) + "_0\n}\n";
    }
    locale += "movies { nummovies 1 pre_city intro }\n";
    folder.WriteFile(std::string("tune/race/") + city + ".loc", locale.data(), locale.size());
    folder.WriteFile(std::string("tune/race/") + city + ".locinf", info.data(), info.size());
}

// Writes the files in its constructor. The folder member is built before the constructor's body
// runs, so its path is ready there.
struct Data {
    Data() : folder("vl-shell-bench")
    {
        std::filesystem::create_directories(folder.Path() / "tune" / "race");
        for (int c = 0; c < vlCityData::kCityCount; ++c)
            WriteCity(folder, vlNameOf(vlCityNames, c));
        std::string rules = "1\n2\n3\n4\n5\n6\nItem,Name\n";
        // A fixed seed with plain remainders gives the same rules in every run, since the standard
        // fixes this generator's output but not that of its distributions.
        std::mt19937 random(7);
        for (int i = 0; i < 1000; ++i) {
            switch (random() % 3) {
            case 0: rules += std::string("V,") + vlNameOf(vlCarNames, static_cast<int>(random() % kCarCount)); break;
            case 1: rules += std::string("C,") + vlNameOf(vlCityNames, static_cast<int>(random() % 12)); break;
            // The 9 is the length of kAbilities and has to change with it.
            default: rules += std::string(kAbilities[random() % 9]) + ",x"; break;
            }
            rules += "\n";
        }
        folder.WriteFile("tune/rules.csv", rules.data(), rules.size());
    }
    PrivateScratchFolder folder;
};

const Data& Files()
{
    static const Data data;
    return data;
}

void LoadAllCityData(benchmark::State& state)
{
    std::string console;
    SetConsoleCapture(&console);
    datAssetManagerTree assets;
    datAssetManager::SetBasePath(Files().folder.Path().c_str());
    // The city table is built anew in each call, so its construction and destruction are part of
    // the measured time.
    auto ours = [] {
        vlCityData cities;
        for (int c = 0; c < vlCityData::kCityCount; ++c)
            cities.LoadCityData(cities.GetCity(c).localeName, false);
        bench::Hide(cities.GetCity(kCityNone).raceCount);
    };
    auto raw = [&assets] {
        char buffer[Stream::kBufferSize];
        long total = 0;
        for (int c = 0; c < vlCityData::kCityCount; ++c)
            for (const char* extension : {"loc", "locinf"}) {
                Stream* file = assets.Open("tune/race", vlNameOf(vlCityNames, c), extension);
                // A null file skips the loop, and a read of zero or less ends it. Adding the first
                // byte of each block makes the total depend on the contents as well as the length.
                for (int got; file && (got = file->Read(buffer, sizeof buffer)) > 0;)
                    total += got + buffer[0];
                if (file)
                    file->Close();
            }
        bench::Hide(total);
    };
    ComparePair(state, 1, ours, raw, "raw");
    datAssetManager::SetBasePath("");
    // Ends the capture while the string it writes to still exists.
    SetConsoleCapture(nullptr);
}
BENCHMARK(LoadAllCityData)->Unit(benchmark::kMillisecond);

void IsItemUnlockedOver1000Rules(benchmark::State& state)
{
    std::string console;
    SetConsoleCapture(&console);
    datAssetManagerTree assets;
    datAssetManager::SetBasePath(Files().folder.Path().c_str());
    vlUnlocking unlocks;
    unlocks.LoadRules(nullptr, "tune", "rules");
    // The rules are loaded by now, so the path and the capture can go back before anything is
    // timed.
    datAssetManager::SetBasePath("");
    SetConsoleCapture(nullptr);

    // Queries over every item kind, present and absent ids alike; the reference holds each
    // query's answer under the same 64-bit key.
    std::vector<std::pair<std::int32_t, std::int32_t>> queries;
    std::mt19937 random(11);
    for (int i = 0; i < 4096; ++i)
        queries.emplace_back(static_cast<std::int32_t>(random() % vlUnlocking::kItemTypeCount),
                             static_cast<std::int32_t>(random() % 40));
    const auto key = [](std::int32_t type, std::int32_t id) {
        // Type 2 with id 5 gives 0x200000005. The casts through 32 unsigned bits keep a negative
        // id from spreading its sign into the type's half.
        return std::uint64_t(std::uint32_t(type)) << 32 | std::uint32_t(id);
    };
    std::unordered_map<std::uint64_t, bool> reference;
    // Repeated queries keep their first entry. The answers come from the unlocking rules
    // themselves, so the pair compares speed and does not check correctness.
    for (const auto& [type, id] : queries)
        reference.emplace(key(type, id), unlocks.IsItemUnlocked(type, id));

    auto ours = [&] {
        // Binds copies, so handing them to Hide leaves the shared query list unchanged.
        for (auto [type, id] : queries) {
            bench::Hide(type);
            bench::Hide(id);
            benchmark::DoNotOptimize(unlocks.IsItemUnlocked(type, id));
        }
    };
    auto hashMap = [&] {
        for (auto [type, id] : queries) {
            bench::Hide(type);
            bench::Hide(id);
            const auto found = reference.find(key(type, id));
            // Every query was stored above, so the end test only guards the dereference.
            benchmark::DoNotOptimize(found == reference.end() || found->second);
        }
    };
    // One run asks all 4,096 queries, and passing their number makes the reported times per query.
    ComparePair(state, double(queries.size()), ours, hashMap, "hashmap");
    state.counters["rules"] = unlocks.RuleCount();
}
BENCHMARK(IsItemUnlockedOver1000Rules)->Unit(benchmark::kMicrosecond);

} // namespace
