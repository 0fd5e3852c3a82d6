// A stored archive of 20,000 members (50 to 4,000 bytes each, in 100 folders): reading every
// member through the archive's member devices against reading the same bytes from loose files
// with the disk device; and looking every member up by name in the archive's sorted name index
// against a hash map of the lower-case names.

#include "bench/PairTimer.h"
#include "rpg/core/bench/StoredZipWriter.h"
#include "rpg/core/files/archives/ZipArchive.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMembers = 20000;

// What both sides of a comparison share: the archive's path and the member names, which are also
// the loose files' paths below "Loose".
struct Fixture {
    fs::path                 folder;
    std::string              archive;
    std::vector<std::string> names;
};

// Writes the archive of stored members and the same files loose.
Fixture MakeFixture()
{
    Fixture fixture;
    fixture.folder = fs::temp_directory_path() / "rpg-core-bench-zip";
    fixture.archive = (fixture.folder / "Members.zip").string();
    // Clears what an earlier run left, so that only this run's files are in the folder.
    fs::remove_all(fixture.folder);
    fs::create_directories(fixture.folder / "Loose");

    // The fixed seed gives the same sequence of member sizes on every run with the same standard
    // library.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> size(50, 4000);
    StoredZipMembers members;
    for (int i = 0; i < kMembers; ++i) {
        // The folder is the index modulo 100: member 250 becomes "Folder50/Member250.dat", and
        // each folder gets 200 members.
        const std::string name = "Folder" + std::to_string(i % 100) + "/Member" + std::to_string(i) + ".dat";
        std::string bytes(static_cast<std::size_t>(size(random)), static_cast<char>(i));
        fixture.names.push_back(name);
        fs::create_directories(fixture.folder / "Loose" / fs::path(name).parent_path());
        // The temporary stream closes its file at the end of this statement. It must come before
        // the next line, which moves the bytes away.
        std::ofstream(fixture.folder / "Loose" / name, std::ios::binary) << bytes;
        members.emplace_back(name, std::move(bytes));
    }
    WriteStoredZip(fixture.archive, members);
    return fixture;
}

const Fixture& GetFixture()
{
    // Built on the first call and kept until exit, so the files are written once for both
    // benchmarks.
    static const Fixture fixture = MakeFixture();
    return fixture;
}

CZipArchive& GetArchive()
{
    static CZipArchive archive;
    // Opens the archive on the first call; once it is loaded, later calls return the same object
    // with its index ready.
    if (!archive.IsLoaded()) archive.Open(GetFixture().archive.c_str(), false, "", false, kOpenLiteralPath);
    return archive;
}

// Takes over the device and deletes it after one read of the whole content. A null device counts
// as 0 bytes. The caller passes the same buffer each time, so its memory is reused from file to
// file.
std::size_t ReadDevice(CFileDevice* device, std::vector<char>& buffer)
{
    if (!device) return 0;
    const int size = device->GetSize();
    buffer.resize(static_cast<std::size_t>(size));
    const int got = device->Read(buffer.data(), size);
    delete device;
    return static_cast<std::size_t>(got);
}

std::size_t ReadMembers()
{
    std::vector<char> buffer;
    std::size_t total = 0;
    // Each member gets its own device, opened by name, so the lookup and the device's creation and
    // closing are part of the measured time.
    for (const std::string& name : GetFixture().names) total += ReadDevice(GetArchive().OpenMember(name.c_str(), kOpenRead), buffer);
    return total;
}

std::size_t ReadLooseFiles()
{
    std::vector<char> buffer;
    std::size_t total = 0;
    const std::string folder = (GetFixture().folder / "Loose").string() + "/";
    for (const std::string& name : GetFixture().names) {
        CFileDevice* device = new CFileDevice;
        // A file that cannot be opened adds nothing to the total. Its device is deleted here
        // because ReadDevice, which otherwise does so, is not reached.
        if (!device->OpenFile((folder + name).c_str(), "rb")) {
            delete device;
            continue;
        }
        total += ReadDevice(device, buffer);
    }
    return total;
}

std::string Lower(std::string text)
{
    // The parameter is an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The names as a caller would ask for them: another letter case than stored.
const std::vector<std::string>& GetQueries()
{
    static const std::vector<std::string> queries = [] {
        std::vector<std::string> upper;
        for (const std::string& name : GetFixture().names) {
            std::string query = name;
            // "Folder7/Member7.dat" is asked for as "FOLDER7/MEMBER7.DAT", so neither side can
            // match by comparing bytes alone.
            std::transform(query.begin(), query.end(), query.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            upper.push_back(query);
        }
        // Shuffled, so that lookups do not follow the order in which the names were written; the
        // fixed seed keeps the order the same between runs.
        std::shuffle(upper.begin(), upper.end(), std::mt19937(5));
        return upper;
    }();
    return queries;
}

std::size_t FindInArchive()
{
    std::size_t found = 0;
    // Each hit adds 1, so the result equals kMembers when every query is found.
    for (const std::string& query : GetQueries()) found += GetArchive().FindEntry(query.c_str(), nullptr) != nullptr;
    return found;
}

std::size_t FindInHashMap()
{
    static const std::unordered_map<std::string, int> map = [] {
        std::unordered_map<std::string, int> names;
        for (int i = 0; i < kMembers; ++i) names.emplace(Lower(GetFixture().names[static_cast<std::size_t>(i)]), i);
        return names;
    }();
    std::size_t found = 0;
    // The map's keys are lower-case, so each query is lowered first; that copy belongs to the cost
    // of a lookup that ignores case.
    for (const std::string& query : GetQueries()) found += map.count(Lower(query));
    return found;
}

void BM_ReadEveryMember(benchmark::State& state)
{
    GetArchive();  // the fixture is made outside the timing
    ReportSpeedRatio(state, "loose_over_archive", [] { benchmark::DoNotOptimize(ReadMembers()); },
                     [] { benchmark::DoNotOptimize(ReadLooseFiles()); });
}
BENCHMARK(BM_ReadEveryMember)->Unit(benchmark::kMillisecond);

void BM_FindEveryMember(benchmark::State& state)
{
    // The archive is opened and the queries are built here, so that neither falls into the first
    // timed pass.
    GetArchive();
    GetQueries();
    ReportSpeedRatio(state, "hashmap_over_archive", [] { benchmark::DoNotOptimize(FindInArchive()); },
                     [] { benchmark::DoNotOptimize(FindInHashMap()); });
}
BENCHMARK(BM_FindEveryMember)->Unit(benchmark::kMillisecond);

} // namespace
