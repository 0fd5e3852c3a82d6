// The demo's sounds: made by sox (in its repeatable mode, so its noise is the same on every
// run) as raw 16-bit mono samples, laid into sound banks: the ".td" description the bank
// manager reads and the ".XHD" header with its ".xbd" body the back end loads.

#include "racing/vlgame/demo/DemoContent.h"

#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/Launch.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 22050;

struct Sample {
    const char* name;
    const char* effects;   // sox's effects after "synth"
    bool        loop;
};

struct Bank {
    const char*         name;   // also its one program's name: sounds are "<bank>:<sample>"
    std::vector<Sample> samples;
    const char*         file = nullptr;   // the bank's file name where it is not the program's
};

// The engine's hum repeats 60 times in its second, so its loop has no seam.
const Bank kBanks[] = {
    {"surfaces", {{"squeal", "1 whitenoise band 2600 250 tremolo 9 30 vol 0.8", true},
                  {"scrape_center", "0.6 brownnoise fade 0 0.6 0.3 vol 0.7", false}}},
    // The city's impact sounds (the bank named after its first letter): crunches of noise up to
    // 6 kHz, above the engine's hum and the squeal's band, longer from the small class to the
    // large; the fillers' knocks, glass, the car top and the explosions' low blasts.
    {"impacts",
     {{"impact_small", "0.2 whitenoise vol 0.6 lowpass 6000 fade 0 0.2 0.15", false},
      {"impact_small_02", "0.2 whitenoise vol 0.6 lowpass 5500 fade 0 0.2 0.15", false},
      {"impact_med", "0.35 whitenoise vol 0.8 lowpass 6000 fade 0 0.35 0.3", false},
      {"impact_med_02", "0.35 whitenoise vol 0.8 lowpass 5500 fade 0 0.35 0.3", false},
      {"impact_large", "0.5 whitenoise vol 0.9 lowpass 6000 fade 0 0.5 0.45", false},
      {"impact_large_02", "0.5 whitenoise vol 0.9 lowpass 5500 fade 0 0.5 0.45", false},
      {"impact_large_03", "0.5 whitenoise vol 0.9 lowpass 5000 fade 0 0.5 0.45", false},
      {"impact_sweetner_01", "0.1 square 320 fade 0 0.1 0.08 vol 0.4", false},
      {"impact_sweetner_02", "0.1 square 280 fade 0 0.1 0.08 vol 0.4", false},
      {"impact_sweetner_03", "0.1 square 240 fade 0 0.1 0.08 vol 0.4", false},
      {"impact_sweetner_04", "0.1 square 200 fade 0 0.1 0.08 vol 0.4", false},
      {"impact_sweetner_glass_01", "0.25 whitenoise vol 0.3 highpass 4000 fade 0 0.25 0.2", false},
      {"impact_sweetner_glass_02", "0.25 whitenoise vol 0.3 highpass 5000 fade 0 0.25 0.2", false},
      {"car_top", "0.3 brownnoise lowpass 500 fade 0 0.3 0.25 vol 0.8", false},
      {"explosion_1", "1 brownnoise lowpass 400 fade 0 1 0.9 vol 1", false},
      {"explosion", "1 brownnoise lowpass 300 fade 0 1 0.9 vol 1", false}},
     "impact_l"},
    {"hud", {{"click", "0.03 square 1800 fade 0 0.03 0.02 vol 0.5", false},
             {"back", "0.03 square 1100 fade 0 0.03 0.02 vol 0.5", false}}},
    {kDemoCar, {{"engine", "1 sawtooth 60 vol 0.5 lowpass 900", true}}},
    {"ui", {{"accept", "0.05 square 1500 fade 0 0.05 0.03 vol 0.4", false},
            {"x_button", "0.05 square 900 fade 0 0.05 0.03 vol 0.4", false},
            {"visor", "0.3 pinknoise band 1200 400 fade 0 0.3 0.2 vol 0.5", false},
            // The menus' moves: a short tick, higher going up or right than down or left.
            {"up", "0.03 square 1300 fade 0 0.03 0.02 vol 0.35", false},
            {"down", "0.03 square 1000 fade 0 0.03 0.02 vol 0.35", false},
            {"left", "0.03 square 1100 fade 0 0.03 0.02 vol 0.35", false},
            {"right", "0.03 square 1200 fade 0 0.03 0.02 vol 0.35", false},
            {"float_nav", "0.03 square 1400 fade 0 0.03 0.02 vol 0.3", false},
            // A choice that is not to be had, a save game picked, screens coming and going.
            {"locked", "0.12 square 200 fade 0 0.12 0.05 vol 0.4", false},
            {"save_game_select", "0.08 square 1600 fade 0 0.08 0.04 vol 0.4", false},
            {"screen_dissolve", "0.2 pinknoise band 2000 800 fade 0 0.2 0.15 vol 0.4", false},
            {"flyin", "0.2 sine 400:1200 fade 0 0.2 0.1 vol 0.4", false},
            {"off_screen", "0.2 sine 1200:400 fade 0 0.2 0.1 vol 0.4", false},
            // The cheat screen's answers: a rising chirp for a code taken, a low buzz for one not.
            {"cheat_code_entered", "0.25 sine 700:1800 fade 0 0.25 0.05 vol 0.4", false},
            {"cheat_code_wrong", "0.25 square 180 fade 0 0.25 0.05 vol 0.4", false}}},
    // The police siren's three patterns (the main menu's audio test plays it too): a slow wail,
    // a rapid whoop and a falling tone.
    {"sirens",
     {{"siren_long", "0.4 sine 650:1300 vol 0.4", false},
      {"siren_rapid", "0.15 sine 800:1500 vol 0.4", false},
      {"siren_hilow", "0.25 sine 960:770 vol 0.4", false}},
     "sirensla"},
    // The police helicopter's rotor: a low noise beating 12 times a second, a seamless loop.
    {"helicopter", {{"helicopter", "1 brownnoise lowpass 500 tremolo 12 90 vol 0.6", true}}},
};

void Put16(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8)}); }
void Put32(std::string& out, std::uint32_t v) { out.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }
void Patch16(std::string& out, std::size_t at, std::size_t v)
{
    out[at] = char(v);
    out[at + 1] = char(v >> 8);
}

// Runs sox (never through a shell) to write the sample's raw samples into `path`.
bool Synthesize(const Sample& sample, const std::string& path)
{
    std::string command = "sox -R -n -r " + std::to_string(kRate) +
                          " -b 16 -c 1 -e signed-integer -t raw \"" + path + "\" synth " + sample.effects;
    STARTUPINFOA        startup{};
    PROCESS_INFORMATION process{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "demo: sox cannot be started (scripts/install-deps installs it)\n");
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    if (code != 0)
        std::fprintf(stderr, "demo: sox failed (%u) on %s\n", unsigned(code), sample.name);
    return code == 0;
}

// One program of one split per sample, sample k on key 60 + k; the body holds the samples in
// order.
std::string Header(const Bank& bank, const std::vector<std::string>& bodies)
{
    const std::size_t count = bank.samples.size();
    std::string h = "AXHD";
    h += {char(0x82), 1};
    Put16(h, 8);
    // The program: split count, volume, a byte not read, transpose, fine tune, split offsets.
    h += {char(count), 127, 0, 0, 0};
    const std::size_t splitOffsets = h.size();
    h.append(2 * count, '\0');
    std::uint32_t dataOffset = 0;
    for (std::size_t k = 0; k < count; ++k) {
        Patch16(h, splitOffsets + 2 * k, h.size());
        const char key = char(60 + k);
        // The split: one sample on its key alone.
        h += {1, 127, 0, 0, 0, key, key};
        Put16(h, h.size() + 2);
        Put32(h, dataOffset);
        h += {127, 0, 0, key};
        for (int w = 0; w < 5; ++w)
            Put32(h, 0);
        Put32(h, 0);   // loop start
        h += {char(bank.samples[k].loop ? 1 : 0), 18};
        Put32(h, std::uint32_t(bodies[k].size()));
        // The format: PCM, mono, 16-bit.
        Put16(h, 1);
        Put16(h, 1);
        Put32(h, kRate);
        Put32(h, kRate * 2);
        Put16(h, 2);
        Put16(h, 16);
        Put16(h, 0);
        dataOffset += std::uint32_t(bodies[k].size());
    }
    return h;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return text;
}

} // namespace

bool vlAddDemoSounds(vlDemoFiles& files, const std::string& scratch)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(scratch, error);
    for (const Bank& bank : kBanks) {
        std::string description = "TD_FILE 2.0\nNUMPROG 1\nPROGRAM " + std::string(bank.name) +
                                  " NUMSPLIT " + std::to_string(bank.samples.size()) + "\n";
        std::vector<std::string> bodies;
        for (const Sample& sample : bank.samples) {
            const std::string path = scratch + "/" + bank.name + "_" + sample.name + ".raw";
            if (!Synthesize(sample, path))
                return false;
            std::ifstream in(path, std::ios::binary);
            bodies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            description += "  " + std::string(sample.name) + " " + std::to_string(60 + bodies.size() - 1) + " 0 " +
                           (sample.loop ? "1" : "0") + "\n";
        }
        const std::string folder = "AUDIO/WBANKS/", file = bank.file ? bank.file : bank.name;
        files[folder + file + ".td"] = description;
        files[folder + Upper(file) + ".XHD"] = Header(bank, bodies);
        std::string body;
        for (const std::string& samples : bodies)
            body += samples;
        files[folder + Upper(file) + ".xbd"] = body;
    }
    return true;
}
