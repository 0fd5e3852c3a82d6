/*
 * Takes screenshots through real pipeline frames and reads the files back byte by byte, and tests
 * the path rule and the row padding directly. The fixture points the screenshot folder at a
 * scratch directory and undoes that at the end. Frame completes a frame, whose end moves a pending
 * request one step on, so three frames after a request its file exists.
 */
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/screenshot/ScreenShot.h"
#include "racing/zel/src/gfx/texture/tests/TextureTestSupport.h"

#include <fstream>
#include <iterator>

namespace {

class ScreenShotTest : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        folder = (scratch.Path() / "texture").string();
        std::filesystem::create_directories(folder);
        // Only the pointer is kept, so the folder text is a member that lives until TearDown has
        // set "." again.
        gfxSetScreenShotFolder(folder.c_str());
    }
    void TearDown() override
    {
        // The counter starts at 3 at most, so three steps empty it. This comes before the folder
        // changes and the pipeline goes down, since the capture may need both.
        for (int i = 0; i < 3; ++i)   // let a pending request run out
            gfxUpdateScreenShot();
        gfxSetScreenShotFolder(".");
        TextureTest::TearDown();
    }
    static void Frame(D3DCOLOR colour)
    {
        PIPE.BeginFrame();
        gfxClear(D3DCLEAR_TARGET, colour, 1.0f, 0);
        PIPE.EndFrame();
    }
    std::vector<std::uint8_t> Read(const std::string& name) const
    {
        // A file that does not exist yields an empty vector, which the tests use to mean "not
        // written yet".
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::uint32_t Field(const std::vector<std::uint8_t>& bytes, int at)
    {
        // The top byte is widened to unsigned first, since as an int a value of 0x80 or more would
        // be shifted into the sign bit.
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
    }
    std::string folder;
};

} // namespace

TEST_F(ScreenShotTest, ADriveRootedRequestLandsInTheFolderAtTheThirdFrameEnd)
{
    RequestScreenShot("c:\\shot.bmp");
    RequestScreenShot("c:\\other.bmp");
    EXPECT_TRUE(Printed("RequestScreenShot() called when previous request not yet complete"));
    Frame(0xFF102030);
    Frame(0xFF102030);
    EXPECT_TRUE(Read("shot.bmp").empty());
    Frame(0xFF102030);
    const std::vector<std::uint8_t> bytes = Read("shot.bmp");
    // A row of 640 pixels is 1920 bytes and needs no padding: 54 + 921600 = 921654 bytes.
    ASSERT_EQ(bytes.size(), 54u + 640u * 480u * 3u);
    EXPECT_EQ(Field(bytes, 2), bytes.size());
    EXPECT_EQ(Field(bytes, 18), 640u);
    EXPECT_EQ(Field(bytes, 22), 480u);
    EXPECT_EQ(Field(bytes, 46), 16777216u);
    EXPECT_EQ(bytes[54], 0x30);   // blue, green, red
    EXPECT_EQ(bytes[55], 0x20);
    EXPECT_EQ(bytes[56], 0x10);

    // The bitmap loader reads the picture back.
    gfxSetTextureFolder("texture");
    gfxImage* image = gfxLoadBmp("shot", false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->pixels[0], 0x10);
    // Blue of the last pixel in the last row: the loaded image has three bytes a pixel, red first.
    EXPECT_EQ(image->pixels[image->stride * 479 + 3 * 639 + 2], 0x30);
    image->Release();

    RequestScreenShot("c:/again.bmp");   // accepted right after the capture
    Frame(0);
    Frame(0);
    Frame(0);
    EXPECT_FALSE(Read("again.bmp").empty());
}

TEST_F(ScreenShotTest, LongPathsAreCutAndOtherPathsKept)
{
    char file[300];
    gfxScreenShotFile(file, sizeof file, "shots/a.bmp");
    EXPECT_STREQ(file, "shots/a.bmp");
    gfxScreenShotFile(file, sizeof file, "C:\\\\b.bmp");
    EXPECT_EQ(std::string(file), folder + "/b.bmp");
    // With "c:\" this is 70 characters. The request keeps 63, and dropping the 3 of the prefix
    // leaves a name of 60.
    const std::string longName = "c:\\" + std::string(67, 'x');
    RequestScreenShot(longName.c_str());
    Frame(0);
    Frame(0);
    Frame(0);
    EXPECT_FALSE(Read(std::string(60, 'x')).empty());
}

TEST_F(ScreenShotTest, RowsArePaddedAndTheSizeFieldCountsThePadding)
{
    // One pixel is 3 bytes plus 1 of padding, so two rows take 8 and the whole bitmap 62, which
    // fits the 64-byte block.
    gfxImage* image = gfxImage::Create(1, 2, gfxImage::kRGBA32, 0);
    image->pixels[0] = 1;
    image->pixels[1] = 2;
    image->pixels[2] = 3;
    std::uint8_t block[64] = {};
    Stream* stream = Stream::OpenMemory(block, sizeof block, false);
    ASSERT_NE(stream, nullptr);
    gfxWriteBmpHeader(stream, 1, 2);
    gfxWriteBmpPixels(stream, image);
    stream->Close();
    image->Release();
    const std::vector<std::uint8_t> bytes(block, block + sizeof block);
    EXPECT_EQ(Field(bytes, 2), 54u + 8u);
    // Red 1, green 2, blue 3 come out as 3, 2, 1, followed by the zero padding byte.
    EXPECT_EQ((std::vector<int>{bytes[54], bytes[55], bytes[56], bytes[57]}), (std::vector<int>{3, 2, 1, 0}));
}
