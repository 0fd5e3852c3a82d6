// The demo's sounds, synthesised: a music loop (a slow minor tune over a drone), short effects as
// 16-bit PCM WAV files (the crypt door, a goblin's alert, a blow that hurts), and voice-overs (the
// town's welcome and the smith's question, murmurs of vowel-like tones) encoded as Ogg Vorbis with
// libvorbis's encoder. The music is Ogg Vorbis too, since a PCM loop would take most of the demo's
// size. Encoding uses a fixed stream serial number, so the bytes repeat.

#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int   kRate  = 22050;
constexpr float kTwoPi = 6.2831855f;

using Samples = std::vector<float>;  // mono, -1 .. 1

void Append16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Append16(out, value & 0xFFFF);
    Append16(out, value >> 16);
}

std::int16_t ToPcm(float sample)
{
    const float clipped = sample > 1.0f ? 1.0f : sample < -1.0f ? -1.0f : sample;
    return static_cast<std::int16_t>(std::lround(clipped * 32000.0f));
}

std::vector<std::uint8_t> Wave(const Samples& samples)
{
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    Append32(out, 36 + bytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    Append32(out, 16);
    Append16(out, 1);  // PCM
    Append16(out, 1);  // mono
    Append32(out, kRate);
    Append32(out, kRate * 2);
    Append16(out, 2);
    Append16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    Append32(out, bytes);
    for (float sample : samples) Append16(out, static_cast<std::uint16_t>(ToPcm(sample)));
    return out;
}

void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The samples as an Ogg Vorbis stream (mono, variable bit rate of the quality given).
std::vector<std::uint8_t> Vorbis(const Samples& samples, float quality, int serial)
{
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0) {
        NoteDemoFailure("the Vorbis encoder refuses its settings");
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "qurn_demo_generator");
    vorbis_dsp_state dsp;
    vorbis_block     block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

    constexpr int kChunk = 1024;
    for (std::size_t at = 0; at <= samples.size(); at += kChunk) {
        const int count = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - at));
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i) buffer[0][i] = samples[at + static_cast<std::size_t>(i)];
        }
        vorbis_analysis_wrote(&dsp, count);  // 0 marks the end
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

float Frequency(int semitonesFromA) { return 220.0f * std::pow(2.0f, static_cast<float>(semitonesFromA) / 12.0f); }

// A plucked note: a few harmonics under an exponential decay, added into the samples.
void AddNote(Samples& out, float start, float seconds, float hz, float level)
{
    const auto from = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count && from + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float envelope = std::exp(-3.0f * t / seconds) * std::min(1.0f, t * 200.0f);
        const float wave = std::sin(kTwoPi * hz * t) + 0.4f * std::sin(kTwoPi * 2 * hz * t) + 0.15f * std::sin(kTwoPi * 3 * hz * t);
        out[from + i] += level * envelope * wave;
    }
}

// Eight seconds that loop: a drone on A and a tune in A minor, the last note leading back.
Samples MusicLoop()
{
    constexpr float kSeconds = 8.0f;
    Samples out(static_cast<std::size_t>(kSeconds * kRate), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[i] = 0.12f * std::sin(kTwoPi * Frequency(-12) * t) * (0.8f + 0.2f * std::sin(kTwoPi * t / kSeconds));
    }
    const int tune[] = {0, 3, 7, 5, 3, 2, 0, -2, 0, 3, 5, 7, 8, 7, 5, 2};
    for (int n = 0; n < 16; ++n) AddNote(out, 0.5f * static_cast<float>(n), 0.9f, Frequency(tune[n]), 0.3f);
    return out;
}

// A murmur of vowel-like syllables, then `tail` seconds of silence: a buzzing pitch that starts
// at `pitch` and falls a little with each syllable, through two formants per syllable.
Samples VoiceOver(float pitch, int syllables, float tail)
{
    constexpr float kSyllable = 0.32f;
    const float formants[][2] = {{700, 1200}, {400, 2000}, {600, 1000}, {300, 2300}, {500, 1500}};
    Samples out(static_cast<std::size_t>(kSyllable * static_cast<float>(syllables) * kRate + tail * kRate), 0.0f);
    for (int s = 0; s < syllables; ++s) {
        const auto from = static_cast<std::size_t>(kSyllable * static_cast<float>(s) * kRate);
        const float syllablePitch = pitch - 6.0f * static_cast<float>(s);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kSyllable * kRate); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float envelope = std::sin(3.1415927f * t / kSyllable);
            float value = 0.0f;
            for (int h = 1; h * syllablePitch < 3000.0f; ++h) {
                const float hz = static_cast<float>(h) * syllablePitch;
                float gain = 0.0f;
                for (float formant : formants[s % 5]) gain += 1.0f / (1.0f + std::pow((hz - formant) / 120.0f, 2.0f));
                value += gain * std::sin(kTwoPi * hz * t) / static_cast<float>(h);
            }
            out[from + i] += 0.25f * envelope * value;
        }
    }
    return out;
}

// A short effect: a noise burst (seeded) and a falling tone, each with its own level.
Samples Effect(float seconds, float noise, float toneFrom, float toneTo, float level, std::uint32_t seed)
{
    Samples out(static_cast<std::size_t>(seconds * kRate), 0.0f);
    CDemoRandom random(seed);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float envelope = std::exp(-5.0f * t / seconds);
        phase += kTwoPi * (toneFrom + (toneTo - toneFrom) * t / seconds) / kRate;
        out[i] = level * envelope * (noise * (2 * random.Unit() - 1) + (1 - noise) * std::sin(phase));
    }
    return out;
}

// The flies' buzz: a second of a rasping hum that wavers, made to loop.
Samples FlyBuzz()
{
    Samples out(static_cast<std::size_t>(kRate), 0.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTwoPi * (210.0f + 12.0f * std::sin(kTwoPi * 3.0f * t)) / kRate;
        out[i] = 0.12f * (std::sin(phase) + 0.5f * std::sin(2.0f * phase) + 0.25f * std::sin(3.0f * phase));
    }
    return out;
}

}  // namespace

void WriteDemoSounds()
{
    PutDemoBytes(std::string("Music/") + demo::kStartupSong, Vorbis(MusicLoop(), 0.1f, 1));
    PutDemoBytes("Levels/Demo/Town/Welcome.ogg", Vorbis(VoiceOver(120.0f, 5, 0.5f), 0.1f, 2));
    // The smith's question, heard by the other players while one of them talks with him: a lower
    // voice that speaks to the end of its file.
    PutDemoBytes(std::string("Resources/Dialog/") + demo::kSmithTree + " VOs/" + demo::kSmithNode + ".ogg",
                 Vorbis(VoiceOver(95.0f, 6, 0.0f), 0.1f, 3));
    PutDemoBytes("Sounds/Door.wav", Wave(Effect(0.5f, 0.6f, 90, 60, 0.7f, 31)));
    PutDemoBytes("Sounds/Goblin Alert.wav", Wave(Effect(0.4f, 0.2f, 700, 300, 0.6f, 32)));
    PutDemoBytes("Sounds/Hit.wav", Wave(Effect(0.2f, 0.8f, 200, 80, 0.8f, 33)));
    PutDemoBytes("Sounds/Main Menu fly loop.wav", Wave(FlyBuzz()));
    PutDemoBytes("Sounds/Fly Splat main menu.wav", Wave(Effect(0.25f, 0.9f, 160, 60, 0.9f, 34)));
}
