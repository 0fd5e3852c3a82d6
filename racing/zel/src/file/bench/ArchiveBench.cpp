// Inflating an archive member through the streams against raw zlib, and member look-up in an
// archive of 20,000 members against a hash map.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"
#include "bench/PairTimer.h"

#include "platform/win32/system/output/Console.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <zlib.h>

namespace {

// Zip fields are little-endian, so the bytes are written lowest first whatever the host's order.
void Put16(std::string& out, std::uint16_t v) { out.append({char(v), char(v >> 8)}); }
void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }

std::string RawDeflate(const std::string& data)
{
    z_stream z{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, which is
    // how zip stores members; InflateRawZlib must pass the same to inflateInit2.
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, so the single Z_FINISH call can complete; the string is
    // then cut to the bytes written.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A zip in memory with one deflated member of at least 4 MiB: local header, name, data, directory
// record, end record. The deflated bytes are also kept on their own, so the raw zlib benchmark
// inflates the very same stream.
struct Fixture {
    std::string plain;
    std::string deflated;
    std::string zip;
    Fixture()
    {
        // A fixed seed gives the same text, and so the same compression work, in every run.
        std::mt19937 random(99);
        const char* words[] = {"engine ", "wheel ", "gear ", "tyre ", "brake ", "clutch\n"};
        while (plain.size() < (4u << 20))
            plain += words[random() % 6];
        deflated = RawDeflate(plain);
        const std::string name = "data/track.dat";
        // The real CRC-32: a member read whole is checked against it.
        const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(plain.data()), uInt(plain.size())));
        std::string local;
        Put32(local, 0x04034B50);
        // Version 2.0, no flags, method 8 (deflate), a zero time and date written as one field,
        // then the CRC-32.
        Put16(local, 20); Put16(local, 0); Put16(local, 8); Put32(local, 0); Put32(local, crc);
        Put32(local, static_cast<std::uint32_t>(deflated.size()));
        Put32(local, static_cast<std::uint32_t>(plain.size()));
        Put16(local, static_cast<std::uint16_t>(name.size())); Put16(local, 0);
        zip = local + name + deflated;
        // Taken before the directory is appended, since the end record must give the offset where
        // the directory starts.
        const auto directory = static_cast<std::uint32_t>(zip.size());
        std::string central;
        Put32(central, 0x02014B50);
        Put16(central, 20); Put16(central, 20); Put16(central, 0); Put16(central, 8);
        Put32(central, 0); Put32(central, crc);
        Put32(central, static_cast<std::uint32_t>(deflated.size()));
        Put32(central, static_cast<std::uint32_t>(plain.size()));
        Put16(central, static_cast<std::uint16_t>(name.size())); Put16(central, 0); Put16(central, 0);
        // Disk number and both attribute fields are zero. The last zero is the offset of the local
        // header, right only because this member comes first in the archive.
        Put16(central, 0); Put16(central, 0); Put32(central, 0); Put32(central, 0);
        central += name;
        zip += central;
        Put32(zip, 0x06054B50);
        // Two disk numbers of 0, then one member on this disk and one in all.
        Put16(zip, 0); Put16(zip, 0); Put16(zip, 1); Put16(zip, 1);
        Put32(zip, static_cast<std::uint32_t>(central.size()));
        Put32(zip, directory);
        // A zero comment length: the reader takes only archives without a comment.
        Put16(zip, 0);
    }
};

const Fixture& TheFixture()
{
    // Built at first use and then shared, so both inflate benchmarks work on the same bytes and
    // neither times the building.
    static const Fixture fixture;
    return fixture;
}

void InflateThroughStreams(benchmark::State& state)
{
    const Fixture& f = TheFixture();
    std::string console;
    // Keeps what mounting prints out of the benchmark's report; capture ends before the timed
    // loop.
    SetConsoleCapture(&console);
    zipFile archive;
    archive.MountMemory("bench", f.zip.data(), static_cast<std::uint32_t>(f.zip.size()));
    SetConsoleCapture(nullptr);
    std::vector<char> buffer(4096);
    for (auto _ : state) {
        // By ZipFile.h, the first open after a mount also reads the member whole to check its
        // CRC-32, so the first pass of each run costs more than the later ones.
        Stream* s = Stream::OpenOn("data/track.dat", &zipFile::GetDevice(), true);
        std::size_t total = 0;
        for (int n; (n = s->Read(buffer.data(), 4096)) > 0;)
            total += n;
        // Needed in every pass, since only 16 members can be open at once.
        s->Close();
        bench::Hide(total);
    }
    // Counts inflated bytes, as InflateRawZlib does, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * f.plain.size());
}
BENCHMARK(InflateThroughStreams)->Unit(benchmark::kMillisecond);

void InflateRawZlib(benchmark::State& state)
{
    const Fixture& f = TheFixture();
    std::vector<char> buffer(4096);
    for (auto _ : state) {
        z_stream z{};
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(f.deflated.data()));
        z.avail_in = static_cast<uInt>(f.deflated.size());
        std::size_t total = 0;
        int status = Z_OK;
        // Inflates into the same 4096 bytes again and again, matching the read size of the stream
        // benchmark. The loop ends at Z_STREAM_END or at an error, since both differ from Z_OK.
        while (status == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = 4096;
            status = inflate(&z, Z_SYNC_FLUSH);
            total += 4096 - z.avail_out;
        }
        inflateEnd(&z);
        bench::Hide(total);
    }
    state.SetBytesProcessed(state.iterations() * f.plain.size());
}
BENCHMARK(InflateRawZlib)->Unit(benchmark::kMillisecond);

// An optimized archive of 20,000 members in typical folders.
struct BigArchive {
    std::vector<std::string> names;
    std::string              bytes;
    BigArchive()
    {
        const char* folders[] = {"tune/cars/", "tune/ai/", "city/chicago/", "textures/", "sounds/engines/"};
        std::string heap;
        std::vector<std::uint32_t> offsets;
        for (int i = 0; i < 20000; ++i) {
            // The running number keeps each name unique, so the archive and the hash map hold the
            // same 20,000 names.
            names.push_back(std::string(folders[i % 5]) + "item_" + std::to_string(i) + ".dat");
            offsets.push_back(static_cast<std::uint32_t>(heap.size()));
            heap += names.back() + '\0';
        }
        // Pads the header to 2048 bytes, where the directory of an optimized archive starts.
        bytes.assign(2048, '\0');
        std::memcpy(bytes.data(), "QWIB", 4);
        std::string header;
        Put32(header, 20000);
        // 16 bytes for each directory record, the size of zipEntry.
        Put32(header, 20000 * 16);
        Put32(header, static_cast<std::uint32_t>(heap.size()));
        std::memcpy(bytes.data() + 4, header.data(), 12);
        for (std::uint32_t i = 0; i < 20000; ++i) {
            // The name's offset in the heap, followed by zero data offset and sizes: the members
            // are empty, as only their names are looked up.
            Put32(bytes, offsets[i]);
            Put32(bytes, 0);
            Put32(bytes, 0);
            Put32(bytes, 0);
        }
        bytes += heap;
    }
};

// Hashes names and views alike, so the reference finds a name without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Look-ups of member names in random order, given as callers give them (mixed case,
// backslashes). The reference is a hash map of the same names in the archive's form (lower
// case, "/" separators); both sides turn the wanted name into that form first.
void LookUpIn20000Members(benchmark::State& state)
{
    // Static because the benchmark function may be called several times, and because the mounted
    // archive borrows these bytes and must not outlive them.
    static const BigArchive big;
    std::string console;
    SetConsoleCapture(&console);
    zipFile archive;
    archive.MountMemory("big", big.bytes.data(), static_cast<std::uint32_t>(big.bytes.size()));
    SetConsoleCapture(nullptr);

    // find accepts a string_view only when both the hash and the comparison are transparent, hence
    // std::equal_to<> beside NameHash.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> reference;
    for (std::size_t i = 0; i < big.names.size(); ++i)
        reference.emplace(big.names[i], static_cast<int>(i));
    std::vector<std::string> wanted;
    std::mt19937 random(5);
    for (int i = 0; i < 4096; ++i) {
        std::string name = big.names[random() % big.names.size()];
        // Turns each slash into a backslash and puts about half the letters in upper case, so
        // "tune/ai/item_1.dat" may become "tUNe\Ai\iTEm_1.DaT".
        for (char& c : name)
            c = c == '/' ? '\\' : random() % 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wanted.push_back(std::move(name));
    }

    auto ours = [&] {
        for (const std::string& name : wanted) {
            const char* text = name.c_str();
            bench::Hide(text);
            benchmark::DoNotOptimize(archive.Find(text));
        }
    };
    auto hashMap = [&] {
        for (const std::string& name : wanted) {
            const char* text = name.c_str();
            bench::Hide(text);
            char normal[zipNameHeap::kMaxName + 1];
            // Done inside the timed loop, because Find is handed the unfolded name too and the map
            // must bear the same cost.
            zipNameHeap::Normalize(text, normal, sizeof normal);
            const auto found = reference.find(std::string_view(normal));
            benchmark::DoNotOptimize(found == reference.end() ? -1 : found->second);
        }
    };
    const PairSeconds seconds = TimePair(state, ours, hashMap);
    // Each iteration looks up all 4096 wanted names, so 10 iterations make 40,960 look-ups;
    // 0.004096 seconds for them would be 100 ns each.
    const double lookUps = double(state.iterations()) * wanted.size();
    state.counters["ours_ns_per_lookup"] = lookUps > 0 ? 1e9 * seconds.ours / lookUps : 0;
    state.counters["hashmap_ns_per_lookup"] = lookUps > 0 ? 1e9 * seconds.reference / lookUps : 0;
    // Above 1 when the archive's look-up is the faster one.
    state.counters["hashmap_over_ours"] = seconds.ours > 0 ? seconds.reference / seconds.ours : 0;
    state.counters["control"] = seconds.ControlRatio();
}
BENCHMARK(LookUpIn20000Members)->Unit(benchmark::kMillisecond);

} // namespace
