/*
 * Opens wave and Ogg files through CSoundSource and compares the 16-bit PCM they deliver with
 * known samples or with reference decodes. Most tests write a file into the data folder, open it
 * by name and drain it with ReadAll; one goes through a mounted archive. Sizes and positions count
 * output bytes, not bytes of the file. The last test covers the item pool and needs no file.
 */
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/sound/streams/SoundSource.h"

#include "../../tests/DataFolderTest.h"
#include "../../tests/ZipTestArchives.h"
#include "WaveFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drains the source from its current position, leaving it at the end. A read shorter than the
// piece does not stop the loop, only one that returns zero or less, so short reads in mid-file are
// allowed.
std::string ReadAll(CSoundSource& source, int piece)
{
    std::string all;
    std::vector<char> buffer(piece);
    for (int got; (got = source.Read(buffer.data(), piece)) > 0;) all.append(buffer.data(), got);
    return all;
}

class SoundSource : public DataFolderTest {
protected:
    // Returns null when Open refuses the file; otherwise the caller owns the source.
    std::unique_ptr<CSoundSource> OpenFile(const std::string& name, const std::string& bytes)
    {
        Put("Data/" + name, bytes);
        return std::unique_ptr<CSoundSource>(CSoundSource::Open(name.c_str(), 0));
    }
};

} // namespace

TEST_F(SoundSource, DecodesFilesMadeBySoxAndOggencAsTheirOwnDecodersDo)
{
    // Each raw file is the reference tool's own decode of the file beside it. ADPCM decodes
    // hold whole blocks; the source stops at the "fact" chunk's sample count. Reads smaller than
    // any block deliver it all as well.
    struct Case { const char* file; const char* decoded; WORD channels; DWORD rate; DWORD outputSize; int piece; };
    const Case cases[] = {
        {"tone-ima.wav", "tone-ima.raw", 1, 8000, 3200, 4096},
        {"stereo-ms.wav", "stereo-ms.raw", 2, 8000, 6400, 5000},
        {"tone-ulaw.wav", "tone-ulaw.raw", 1, 8000, 3200, 777},
        {"tone-alaw.wav", "tone-alaw.raw", 1, 8000, 3200, 1000},
        {"stereo.ogg", "stereo-ogg.raw", 2, 22050, 17640, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The cut matters for ADPCM: tone-ima counts 1600 samples, 3200 bytes, while its four
        // whole blocks of 1010 bytes would give 4040.
        const std::string expected = Fixture(c.decoded).substr(0, c.outputSize);
        auto whole = OpenFile(c.file, Fixture(c.file));
        ASSERT_TRUE(whole);
        WAVEFORMATEX format;
        whole->GetFormat(format);
        EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format.nChannels, c.channels);
        EXPECT_EQ(format.nSamplesPerSec, c.rate);
        EXPECT_EQ(format.wBitsPerSample, 16);
        EXPECT_EQ(format.nBlockAlign, 2 * c.channels);
        EXPECT_EQ(whole->GetOutputSize(), c.outputSize);
        // For the mono files, 3200 bytes / (8000 * 2) is 0.2 seconds; for the Ogg file, 17640 /
        // (22050 * 4) is the same.
        EXPECT_FLOAT_EQ(whole->GetDuration(), 0.2f);
        EXPECT_EQ(ReadAll(*whole, c.outputSize + 100), expected);
        auto pieces = OpenFile(c.file, Fixture(c.file));
        EXPECT_EQ(ReadAll(*pieces, c.piece), expected);
        // 99 is odd, so reads end in the middle of a 16-bit sample and the next one must go on
        // with its other byte.
        auto small = OpenFile(c.file, Fixture(c.file));
        EXPECT_EQ(ReadAll(*small, 99), expected);
    }
}

TEST_F(SoundSource, ReadsPcmWithASixteenByteFormatChunkAsItStands)
{
    const std::string file = Fixture("tone.wav");
    ASSERT_EQ(FixtureFrom("tone.wav", "fmt ").substr(4, 4), Le32(16));
    auto source = OpenFile("tone.wav", file);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Format()->wBitsPerSample, 16);
    EXPECT_EQ(source->GetOutputSize(), 3200u);
    // The samples start at byte 44: 12 for the RIFF header, 8 + 16 for the format chunk and 8 for
    // the data chunk's header.
    EXPECT_EQ(ReadAll(*source, 1000), file.substr(44));
}

TEST_F(SoundSource, WavePositionsCountOutputBytesSoRewindsNeverPlayTheHeader)
{
    // PCM behind an odd-sized chunk, and IMA ADPCM (blocks of 1010 output bytes).
    const std::string pcm = Samples({1, 2, 3, 4, 5, 6});
    auto source = OpenFile("pcm.wav", Riff(Chunk("fmt ", PcmFormat(2, 16)) + Chunk("LIST", "odd") + Chunk("data", pcm)));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Tell(), 0);
    EXPECT_EQ(ReadAll(*source, 100), pcm);
    EXPECT_EQ(source->Tell(), 12);
    // Position 4 is the second stereo frame. Counted from the start of the file it would lie in
    // the RIFF header.
    EXPECT_TRUE(source->Seek(4));
    EXPECT_EQ(ReadAll(*source, 100), pcm.substr(4));
    EXPECT_FALSE(source->Seek(13));

    // Compressed data starts exactly at the position, inside a block too, and runs to its end.
    const std::string decoded = Fixture("tone-ima.raw").substr(0, 3200);
    auto ima = OpenFile("tone-ima.wav", Fixture("tone-ima.wav"));
    ASSERT_TRUE(ima);
    EXPECT_EQ(ReadAll(*ima, 4096), decoded);
    EXPECT_EQ(ima->Tell(), 3200);
    struct Case { int seek; int piece; };
    // With 1010 output bytes a block, 2020 is the start of the third block, 2500 lies 480 bytes
    // into it and 3100 is 70 bytes into the fourth. 3200 is the end itself: a valid position with
    // nothing left to read.
    const Case cases[] = {{0, 4096}, {500, 4096}, {2020, 300}, {2500, 7}, {3100, 4096}, {3200, 4096}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ima->Seek(c.seek)) << c.seek;
        EXPECT_EQ(ima->Tell(), c.seek);
        EXPECT_EQ(ReadAll(*ima, c.piece), decoded.substr(c.seek)) << c.seek;
        EXPECT_EQ(ima->Tell(), 3200);
    }
    EXPECT_FALSE(ima->Seek(3201));
}

TEST_F(SoundSource, PicksTheDecoderByContentNotByName)
{
    auto wave = OpenFile("Wave.ogg", Fixture("tone.wav"));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->GetOutputSize(), 3200u);
    EXPECT_FALSE(OpenFile("Headless.wav", Fixture("tone.wav").substr(12)));   // taken as Ogg, which it is not
    EXPECT_FALSE(CSoundSource::Open("Missing.wav", 0));
}

TEST_F(SoundSource, PlaysOggVorbisFromInsideAnArchive)
{
    if (!HavePython()) GTEST_SKIP() << "python3 with zipfile is needed to make the test archive";
    UnmountAll();
    ASSERT_TRUE(MakeZipWithPython("Data/Music.zip", {{"Theme.ogg", Fixture("stereo.ogg")}}));
    // The archive has to exist before this call. Its name without the extension then serves as a
    // folder, so Theme.ogg is opened as Music/Theme.ogg.
    MountArchives("Data", true, false);
    std::unique_ptr<CSoundSource> source(CSoundSource::Open("Music/Theme.ogg", 0));
    ASSERT_TRUE(source);
    EXPECT_EQ(ReadAll(*source, 4096), Fixture("stereo-ogg.raw"));
}

TEST_F(SoundSource, OggReadsCountDecodedBytesAndStopAtTheEnd)
{
    const std::string decoded = Fixture("stereo-ogg.raw");
    auto source = OpenFile("stereo.ogg", Fixture("stereo.ogg"));
    ASSERT_TRUE(source);
    std::vector<char> buffer(4000);
    ASSERT_EQ(source->Read(buffer.data(), 4000), 4000);
    EXPECT_EQ(source->Tell(), 4000);
    // Going back after a partial read must deliver the whole sound again, with nothing left over
    // from the first 4000 bytes.
    EXPECT_TRUE(source->Seek(0));
    EXPECT_EQ(ReadAll(*source, 4000), decoded);
    EXPECT_EQ(source->Read(buffer.data(), 4000), 0);
    EXPECT_FALSE(source->Seek(1000000));   // past the end
}

TEST_F(SoundSource, CompressedDataEndingBeforeItsCountEndsInSilence)
{
    // Two whole IMA blocks (1010 samples) and 20 bytes of a third (33 samples) for 1600 counted:
    // the output stops where three whole blocks would, and what the data lacks is silence.
    std::string data = FixtureFrom("tone-ima.wav", "data").substr(8, 2 * 256 + 20);
    // Everything between the RIFF header and the data chunk is kept, so the "fact" chunk still
    // counts 1600 samples although the data is cut.
    const std::string head = Fixture("tone-ima.wav").substr(12, FixtureFrom("tone-ima.wav", "fmt ").find("data"));
    auto source = OpenFile("cut.wav", Riff(head + Chunk("data", data)));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetOutputSize(), 3030u);
    const std::string decoded = ReadAll(*source, 4000);
    ASSERT_EQ(decoded.size(), 3030u);
    // A 4-byte block header gives one sample and the other 16 bytes two each, which makes the 33.
    // So (1010 + 33) * 2 = 2086 bytes are real sound, and the remaining 944 of the 3030 are zero.
    EXPECT_EQ(decoded.substr(0, 2086), Fixture("tone-ima.raw").substr(0, 2086));
    EXPECT_EQ(decoded.substr(2086), std::string(3030 - 2086, '\0'));
}

TEST_F(SoundSource, BadWaveFilesFailOrDeliverOnlyWhatTheyHold)
{
    const std::string fmt = Chunk("fmt ", PcmFormat(1, 16));
    const std::string data = Chunk("data", Samples({1, 2, 3, 4}));
    const std::string ima = FixtureFrom("tone-ima.wav", "fmt ");
    const std::string imaFormat = ima.substr(0, ima.find("fact"));
    const std::string imaData = ima.substr(ima.find("data"));
    struct Case { const char* what; std::string file; bool opens; DWORD outputSize; };
    // Sizes claimed by a file are limited by what it holds: a data chunk claiming 100000 bytes but
    // holding two samples delivers 4, and a huge "fact" count gives the four blocks present, 4 *
    // 1010 = 4040. A RIFF size of 12 covers "WAVE" and the format chunk's 8-byte header, so the
    // chunks lie outside it and opening fails.
    const Case cases[] = {
        {"no format chunk", Riff(data), false, 0},
        {"no data chunk", Riff(fmt + Chunk("LIST", "info")), false, 0},
        {"format chunk too short", Riff(Chunk("fmt ", std::string("\x01\x00\x01\x00", 4)) + data), false, 0},
        {"RIFF size short of the chunks", "RIFF" + Le32(12) + "WAVE" + fmt + data, false, 0},
        {"24-bit PCM", Riff(Chunk("fmt ", PcmFormat(1, 24)) + data), false, 0},
        {"no converter for the format", Riff(Chunk("fmt ", std::string("\x55\x00", 2) + PcmFormat(1, 16).substr(2)) + data), false, 0},
        {"odd chunk before the data, padded", Riff(fmt + Chunk("LIST", "odd") + data), true, 8},
        {"chunk behind the data", Riff(fmt + data + Chunk("LIST", "not sound")), true, 8},
        {"data size past the file's end", Riff(fmt + Chunk("data", Samples({1, 2}), 100000)), true, 4},
        {"data starting at the file's end", "RIFF" + Le32(1000) + "WAVE" + fmt + Chunk("data", "", 64), true, 0},
        {"fact count past the data", Riff(imaFormat + Chunk("fact", Le32(0xFFFFFFFF)) + imaData), true, 4040},
        {"no fact chunk", Riff(imaFormat + imaData), true, 4040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = OpenFile("bad.wav", c.file);
        ASSERT_EQ(source != nullptr, c.opens);
        if (!source) continue;
        EXPECT_EQ(source->GetOutputSize(), c.outputSize);
        EXPECT_EQ(ReadAll(*source, 5000).size(), c.outputSize);
    }
}

TEST_F(SoundSource, CorruptOggFilesFailOrEndEarly)
{
    const std::string ogg = Fixture("stereo.ogg");
    std::string damaged = ogg;
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 200; ++i) damaged[i] = static_cast<char>(i * 37);
    EXPECT_FALSE(OpenFile("empty.ogg", ""));
    EXPECT_FALSE(OpenFile("head.ogg", ogg.substr(0, 100)));
    EXPECT_FALSE(OpenFile("noise.ogg", std::string(3000, '\x5A')));
    // Refusing the file and ending early are both accepted here. What must hold is that no more
    // than the intact file's 17640 bytes come out.
    for (const std::string& file : {damaged, ogg.substr(0, ogg.size() - 1000)}) {
        auto source = OpenFile("hurt.ogg", file);
        if (source) { EXPECT_LE(ReadAll(*source, 4096).size(), 17640u); }
    }
}

TEST_F(SoundSource, SplitReadsFillBothPartsInOrder)
{
    auto source = OpenFile("pcm.wav", Riff(Chunk("fmt ", PcmFormat(1, 16)) + Chunk("data", Samples({1, 2, 3, 4, 5, 6}))));
    ASSERT_TRUE(source);
    std::int16_t first[2] = {}, second[4] = {};
    // Sizes are in bytes: two samples go to the first part, four to the second, and the result is
    // the sum.
    EXPECT_EQ(source->ReadSplit(first, 4, second, 8), 12);
    EXPECT_EQ(std::vector<std::int16_t>(first, first + 2), (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(std::vector<std::int16_t>(second, second + 4), (std::vector<std::int16_t>{3, 4, 5, 6}));
    // At the end of the data a null second part of size 0 is accepted.
    EXPECT_EQ(source->ReadSplit(first, 4, nullptr, 0), 0);
}

TEST_F(SoundSource, MixSplitBlendsTheSourceIntoWhatThePartsHold)
{
    // Each case: part sample c, source sample n, factor: c + (n - c) * (1 - factor), truncated and clamped.
    struct Case { std::int16_t part; std::int16_t incoming; float factor; std::int16_t mixed; };
    // Factor 1 keeps the part and factor 0 replaces it. Halves go towards zero: 0 and 3 at 0.5
    // give 1.5, stored as 1, and -1.5 becomes -1. The lower limit is -32767, so an incoming -32768
    // comes out one higher.
    const Case cases[] = {
        {1000, 3000, 0.5f, 2000}, {1000, 3000, 1.0f, 1000}, {1000, 3000, 0.0f, 3000},
        {0, 3, 0.5f, 1}, {0, -3, 0.5f, -1}, {100, -32768, 0.0f, -32767},
    };
    for (const Case& c : cases) {
        auto source = OpenFile("mix.wav", Riff(Chunk("fmt ", PcmFormat(1, 16)) + Chunk("data", Samples({c.incoming, c.incoming}))));
        ASSERT_TRUE(source);
        std::int16_t first = c.part, second = c.part;
        EXPECT_EQ(source->MixSplit(&first, 2, &second, 2, c.factor), 4);
        EXPECT_EQ(first, c.mixed) << c.part << " " << c.incoming << " " << c.factor;
        EXPECT_EQ(second, c.mixed);
    }
}

TEST(SoundPool, ReusesReturnedItemsAndGrowsWhenAllAreTaken)
{
    CSoundPool<int> pool(3);
    int* taken[4] = {pool.Take(), pool.Take(), pool.Take(), pool.Take()};
    // The fourth Take found no free item among the three, so the pool grew by one.
    EXPECT_EQ(pool.GetItemCount(), 4);
    pool.Return(taken[1]);
    // The returned item is the one free item, so it is handed out again and the count stays at 4.
    EXPECT_EQ(pool.Take(), taken[1]);
    EXPECT_EQ(pool.GetItemCount(), 4);
}
