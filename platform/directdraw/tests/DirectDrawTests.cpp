#include "platform/directdraw/DirectDraw.h"
#include "platform/directdraw/DirectDrawTesting.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/tests/TempFolder.h"
#include "platform/win32/ui/Messages.h"
#include "platform/win32/ui/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

LRESULT Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A display object in exclusive mode on a fresh popup window, a mode set and a flip chain made.
class DirectDrawTest : public ::testing::Test {
protected:
    // The resets come before anything is made, since tests change these settings: one leaves a
    // list of four modes, another leaves video memory switched off. No mode is set here, as the
    // tests need different ones.
    void SetUp() override
    {
        ResetWindows();
        DirectDrawSetModes({});
        DirectDrawSetVideoMemory(true, 2);
        WNDCLASSA c{};
        c.lpfnWndProc = Default;
        c.lpszClassName = "Screen";
        ASSERT_NE(RegisterClassA(&c), 0);
        // Made 0 x 0, so the client size that a test reads after SetDisplayMode can only come from
        // the mode.
        window = CreateWindowExA(0, "Screen", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWMODEX), DD_OK);
    }
    // The surface pointers are still null in a test that makes no chain. Each holds a reference of
    // its own, so both are released, then the display object, and the windows go last.
    void TearDown() override
    {
        if (back)
            back->Release();
        if (primary)
            primary->Release();
        dd->Release();
        ResetWindows();
    }

    // Returns the result instead of asserting it, so that tests can expect a refusal; the back
    // buffer is fetched only on success. It overwrites `primary` and `back`, so a test that makes
    // a second chain has to release the first one itself. A `memory` of 0 asks for no particular
    // kind of memory.
    HRESULT MakeChain(DWORD backBuffers, DWORD memory = DDSCAPS_VIDEOMEMORY)
    {
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | memory;
        d.dwBackBufferCount = backBuffers;
        const HRESULT result = dd->CreateSurface(&d, &primary, nullptr);
        if (result == DD_OK) {
            DDSCAPS caps{DDSCAPS_BACKBUFFER};
            EXPECT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
        }
        return result;
    }

    // Writes `value` into the first byte of the back buffer.
    void Mark(std::uint8_t value)
    {
        DDSURFACEDESC d{};
        // A failed ASSERT leaves only this function; the test that called it goes on.
        ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        *static_cast<std::uint8_t*>(d.lpSurface) = value;
        ASSERT_EQ(back->Unlock(nullptr), DD_OK);
    }
    std::uint8_t FirstByte()
    {
        DDSURFACEDESC d{};
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void.
        EXPECT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        const std::uint8_t value = *static_cast<std::uint8_t*>(d.lpSurface);
        back->Unlock(nullptr);
        return value;
    }

    HWND                window = nullptr;
    IDirectDraw*        dd = nullptr;
    IDirectDrawSurface* primary = nullptr;
    // Fetched once and kept across flips: the same pointer then reaches whichever buffer of the
    // chain is next to be drawn.
    IDirectDrawSurface* back = nullptr;
};

// Gathers the modes in the vector passed as context and cancels at the third: sizes 1 and 2 answer
// DDENUMRET_OK, size 3 DDENUMRET_CANCEL.
HRESULT CountMode(DDSURFACEDESC* mode, void* context)
{
    auto* seen = static_cast<std::vector<DirectDrawMode>*>(context);
    seen->push_back({mode->dwWidth, mode->dwHeight, mode->ddpfPixelFormat.dwRGBBitCount, mode->dwRefreshRate});
    return seen->size() < 3 ? DDENUMRET_OK : DDENUMRET_CANCEL;
}

TEST_F(DirectDrawTest, ModesAreListedUntilTheCallbackCancelsAndOnlyListedModesCanBeSet)
{
    // One mode more than the callback accepts, so a listing that ignored the cancel would show up
    // as a fourth entry.
    DirectDrawSetModes({{640, 480, 16, 60}, {800, 600, 16, 60}, {800, 600, 16, 75}, {1024, 768, 16, 60}});
    std::vector<DirectDrawMode> seen;
    ASSERT_EQ(dd->EnumDisplayModes(DDEDM_STANDARDVGAMODES, nullptr, &seen, CountMode), DD_OK);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].refreshRate, 75u);
    // The size is listed, but not at this depth.
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 32), DDERR_INVALIDMODE);
    // The enumeration was cancelled before it reached this mode, which can be set all the same.
    EXPECT_EQ(dd->SetDisplayMode(1024, 768, 16), DD_OK);
}

TEST_F(DirectDrawTest, SettingAModeSizesTheWindowAndNeedsTheExclusiveLevel)
{
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16), DD_OK);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);

    // The level belongs to the display object: a second one has none, although the first is
    // exclusive on the window.
    IDirectDraw* other = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DD_OK);
    EXPECT_EQ(other->SetDisplayMode(800, 600, 16), DDERR_NOCOOPERATIVELEVELSET);
    other->Release();
}

TEST_F(DirectDrawTest, FlipRotatesTheChainAndBuffersKeepTheirContents)
{
    // At 8 bits a pixel is one byte, which is what Mark and FirstByte handle. No palette is
    // needed, as only the buffers' bytes are compared.
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 8), DD_OK);
    ASSERT_EQ(MakeChain(2), DD_OK);
    for (std::uint8_t value : {1, 2, 3}) {
        Mark(value);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    }
    // Three buffers: the back buffer is again the one marked first.
    EXPECT_EQ(FirstByte(), 1);
    // This shows the buffer marked 1 once more, so the one marked 2 is now the buffer shown
    // longest ago.
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(FirstByte(), 2);
}

TEST_F(DirectDrawTest, PresentConvertsEachDepthToRgb)
{
    // `pixel` holds the bytes in memory order, lowest first, and its length is also the bytes per
    // pixel.
    struct Case {
        DWORD                     depth;
        std::vector<std::uint8_t> pixel;
        std::uint32_t             rgb;
    };
    // The half case traced: bytes 10 84 are the value 0x8410, so red 16, green 32 and blue 16.
    // Repeating the top bits below gives 16 * 8 + 4 = 0x84 for red and blue, and 32 * 4 + 2 = 0x82
    // for green.
    const Case cases[] = {
        {16, {0x00, 0xF8}, 0xFF0000},        // 5-6-5 red
        {16, {0xE0, 0x07}, 0x00FF00},        // 5-6-5 green
        {16, {0x10, 0x84}, 0x848284},        // each field at half
        {24, {0x10, 0x20, 0x30}, 0x302010},  // blue, green, red
        {32, {0x10, 0x20, 0x30, 0xFF}, 0x302010},
        {8, {7}, 0x102030},                  // through the palette
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        if (back)
            back->Release();
        if (primary)
            primary->Release();
        // Cleared so that TearDown does not release them a second time if an ASSERT ends the test
        // before the new chain exists.
        back = primary = nullptr;
        ASSERT_EQ(dd->SetDisplayMode(640, 480, c.depth), DD_OK);
        ASSERT_EQ(MakeChain(1), DD_OK);
        IDirectDrawPalette* palette = nullptr;
        PALETTEENTRY entries[256] = {};
        entries[7] = {0x10, 0x20, 0x30, PC_RESERVED};
        ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
        primary->SetPalette(palette);
        // The flip below still converts through this palette, so the surface has to hold its own
        // reference.
        palette->Release();
        DDSURFACEDESC d{};
        ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        auto* row = static_cast<std::uint8_t*>(d.lpSurface) + d.lPitch;   // pixel (1, 1)
        // Off the first row and column on purpose: the pixel is only hit when both the pitch and
        // the bytes per pixel are right.
        std::memcpy(row + c.pixel.size(), c.pixel.data(), c.pixel.size());
        back->Unlock(nullptr);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        const DirectDrawPicture& picture = DirectDrawLastPresented();
        // Asserted before the pixels are indexed, as the picture is empty until something is
        // presented. Its rows have no padding, so pixel (1, 1) is 1 * 640 + 1 = 641.
        ASSERT_EQ(picture.width, 640u);
        EXPECT_EQ(picture.pixels[641], c.rgb);
    }
}

// Without reported writes every present converts the whole buffer: the picture follows every
// change of the pixels and of the colours.
TEST_F(DirectDrawTest, PicturesFollowChangedRowsAndColours)
{
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 8), DD_OK);
    ASSERT_EQ(MakeChain(1), DD_OK);
    PALETTEENTRY entries[256] = {};
    entries[1] = {0x10, 0x20, 0x30, PC_RESERVED};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    primary->SetPalette(palette);
    auto setPixel = [&](int x, int y, std::uint8_t value) {
        DDSURFACEDESC d{};
        ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        static_cast<std::uint8_t*>(d.lpSurface)[y * d.lPitch + x] = value;
        back->Unlock(nullptr);
    };
    auto flipAndRead = [&](int x, int y) {
        EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        return DirectDrawLastPresented().pixels[std::size_t(y) * 640 + x];
    };
    // Both buffers hold pixel (5, 5) = 1 and (5, 300) = 0.
    setPixel(5, 5, 1);
    EXPECT_EQ(flipAndRead(5, 5), 0x102030u);
    // With one back buffer the chain has two buffers, and the flip has brought up the other one,
    // which still lacks the pixel.
    setPixel(5, 5, 1);
    EXPECT_EQ(flipAndRead(5, 5), 0x102030u);
    // One row changes; the others keep their pixels.
    setPixel(5, 300, 1);
    // This flip shows the first buffer again, which has kept (5, 5) from the first write.
    EXPECT_EQ(flipAndRead(5, 300), 0x102030u);
    EXPECT_EQ(DirectDrawLastPresented().pixels[5 * 640 + 5], 0x102030u);
    // New colours show in rows whose bytes did not change.
    entries[1] = {0x40, 0x50, 0x60, PC_RESERVED};
    ASSERT_EQ(palette->SetEntries(0, 0, 256, entries), DD_OK);
    // Read without a flip in between: SetEntries on the palette of the primary has to renew the
    // picture by itself.
    EXPECT_EQ(DirectDrawLastPresented().pixels[5 * 640 + 5], 0x405060u);
    palette->Release();
}

// With reported writes a flip converts only where the new front buffer may differ from the
// picture: what was written into it, and where the picture changed since it was last shown. The
// picture is always the whole front buffer converted.
TEST_F(DirectDrawTest, TrackedWritesPresentOnlyWhatChanged)
{
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
    ASSERT_EQ(MakeChain(2), DD_OK);
    ASSERT_EQ(DirectDrawTrackWrites(primary, true), DD_OK);
    // Tracking is switched for the chain as a whole, through its primary; a back buffer is
    // refused.
    EXPECT_EQ(DirectDrawTrackWrites(back, true), DDERR_INVALIDPARAMS);
    EXPECT_EQ(DirectDrawAddWrittenRect(nullptr, nullptr), DDERR_INVALIDPARAMS);
    auto fillRect = [&](const RECT& r, std::uint16_t value) {
        DDSURFACEDESC d{};
        ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                std::memcpy(static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch + 2 * x, &value, 2);
        back->Unlock(nullptr);
        // Reported on the surface written and before the flip, since afterwards `back` stands for
        // another buffer.
        ASSERT_EQ(DirectDrawAddWrittenRect(back, &r), DD_OK);
    };
    // The picture against the front buffer, every pixel.
    auto pictureIsFront = [&] {
        DDSURFACEDESC d{};
        // After a flip the primary's pixels are those of the buffer now shown.
        EXPECT_EQ(primary->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        const DirectDrawPicture& picture = DirectDrawLastPresented();
        bool same = picture.width == 640 && picture.height == 480;
        for (int y = 0; same && y < 480; ++y)
            for (int x = 0; same && x < 640; ++x) {
                std::uint16_t v;
                std::memcpy(&v, static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch + 2 * x, 2);
                const std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
                // The same widening as the presenter's, with the top bits repeated below: 31
                // becomes 248 + 7 = 255, so full colour stays full.
                same = picture.pixels[std::size_t(y) * 640 + x] ==
                       (((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2)));
            }
        primary->Unlock(nullptr);
        return same;
    };
    // Each buffer starts out different whole.
    for (int i = 0; i < 3; ++i) {
        // Three flips bring each of the three buffers to the front once.
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        EXPECT_EQ(DirectDrawLastPresentedPixels(), 640u * 480u);
    }
    // Nothing drawn: nothing converted.
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(DirectDrawLastPresentedPixels(), 0u);
    // A square drawn into every buffer in turn, as a game keeps its buffers alike: its tile each
    // time, then nothing, as no buffer differs from the picture any more.
    for (int i = 0; i < 3; ++i) {
        // Pixels 100 to 109 lie within tile 6 (96 to 111) both across and down, so one tile of 256
        // pixels is converted for a square of 100.
        fillRect(RECT{100, 100, 110, 110}, 0xF800);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        EXPECT_EQ(DirectDrawLastPresentedPixels(), 16u * 16u);
        EXPECT_TRUE(pictureIsFront());
    }
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(DirectDrawLastPresentedPixels(), 0u);
    EXPECT_TRUE(pictureIsFront());
    // Fills are noted by the surface; a square across a tile corner takes four tiles.
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0x07E0;
    // Pixels 30 to 33 straddle the tile border at 32 both ways, which gives tiles 1 and 2 in each
    // direction, 1024 pixels. No DirectDrawAddWrittenRect follows, so the count rests on what Blt
    // noted.
    RECT filled{30, 30, 34, 34};
    ASSERT_EQ(back->Blt(&filled, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(DirectDrawLastPresentedPixels(), 4u * 16u * 16u);
    EXPECT_TRUE(pictureIsFront());
    // Back to presenting whole buffers.
    ASSERT_EQ(DirectDrawTrackWrites(primary, false), DD_OK);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(DirectDrawLastPresentedPixels(), 640u * 480u);
    EXPECT_TRUE(pictureIsFront());
}

TEST_F(DirectDrawTest, FillsWriteTheRawValueAndLockedSurfacesRefuseFillsAndFlips)
{
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
    ASSERT_EQ(MakeChain(2), DD_OK);
    DDBLTFX fx{sizeof fx, 0x07E0};
    // Right and bottom are exclusive, so this is the single pixel (1, 0); its neighbours on both
    // sides are checked for spill.
    RECT rect{1, 0, 2, 1};
    ASSERT_EQ(back->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    DDSURFACEDESC d{};
    ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    const auto* pixels = static_cast<const std::uint16_t*>(d.lpSurface);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 0x07E0);
    EXPECT_EQ(pixels[2], 0);
    // The surface is still locked here, so both the fill and the flip have to be turned away.
    EXPECT_EQ(back->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACEBUSY);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACEBUSY);
    back->Unlock(nullptr);
    // Runs from 600 to 700 on a surface 640 wide: a fill that sticks out is refused, not clipped.
    RECT outside{600, 0, 700, 1};
    EXPECT_EQ(back->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDPARAMS);
    // The same call succeeds now that the lock is gone, which ties the earlier refusal to the
    // lock.
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
}

TEST_F(DirectDrawTest, ChainsBeyondTheDriverFailAndLostSurfacesComeBackOnRestore)
{
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
    // From here on there is no video memory, and a chain may have one back buffer at most.
    DirectDrawSetVideoMemory(false, 1);
    EXPECT_EQ(MakeChain(2, DDSCAPS_VIDEOMEMORY), DDERR_OUTOFVIDEOMEMORY);
    // One back buffer is within the limit, so only the lack of video memory can cause this
    // failure.
    EXPECT_EQ(MakeChain(1, DDSCAPS_VIDEOMEMORY), DDERR_OUTOFVIDEOMEMORY);
    ASSERT_EQ(MakeChain(1, 0), DD_OK);

    DirectDrawLoseSurfaces();
    DDSURFACEDESC d{};
    EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    // Each surface is restored by its own call before the lock is tried again.
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(back->Restore(), DD_OK);
    EXPECT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    back->Unlock(nullptr);
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the caller's size check catches.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(DirectDrawTest, ASessionScriptWritesThePresentedPictureAsATgaImage)
{
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
    ASSERT_EQ(MakeChain(1), DD_OK);
    DDSURFACEDESC d{};
    ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    auto* row = static_cast<std::uint8_t*>(d.lpSurface) + d.lPitch;
    row[2] = 0x00, row[3] = 0xF8;   // (1, 1) red
    back->Unlock(nullptr);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);

    TempFolder folder;
    const std::string elsewhere = folder / "elsewhere.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // script runs.
    std::ofstream(elsewhere) << "kept";
    std::filesystem::create_symlink(elsewhere, folder / "link.tga");
    std::string error;
    ASSERT_TRUE(LoadHeadlessScript("0 screenshot " + (folder / "shot.tga") + "\n0 screenshot " + (folder / "link.tga") +
                                       "\n",
                                   &error))
        << error;
    MSG message{};
    PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);   // events of pass 0 play as the queue is looked at

    // Rows are run-length packets that never cross a row's end: row 0 is five runs of black,
    // row 1 a literal packet of black and red, then runs of black.
    const std::string shot = ReadBytes(folder / "shot.tga");
    // The length is given because the text contains zero bytes, at which it would otherwise end.
    // Sizes are stored low byte first: 80 02 is 640 and E0 01 is 480.
    const std::string header("\0\0\x0A\0\0\0\0\0\0\0\0\0\x80\x02\xE0\x01\x18\x20", 18);
    // The header, row 0 and row 1 have to be there before substr cuts them out, as a start beyond
    // the end throws.
    ASSERT_GE(shot.size(), 18u + 20u + 27u);
    EXPECT_EQ(shot.substr(0, 18), header);   // 640 x 480, 24 bits, top row first
    // The top bit of a packet's first byte marks a run, the other seven hold its length less one:
    // FF is 128 pixels, and five of them fill the 640 of a row in 20 bytes.
    const std::string black = std::string("\xFF\0\0\0", 4);
    EXPECT_EQ(shot.substr(18, 20), black + black + black + black + black);
    // 01 starts a literal packet of two pixels, stored blue, green, red. The 638 pixels left are
    // four runs of 128 and one of 126 (FD), so the row takes 7 + 16 + 4 = 27 bytes.
    EXPECT_EQ(shot.substr(38, 27), std::string("\x01\0\0\0\0\0\xFF", 7) + black + black + black + black +
                                       std::string("\xFD\0\0\0", 4));
    // All rows but row 1 are black and take 20 bytes each, with nothing after the last of them.
    EXPECT_EQ(shot.size(), 18u + 20u * 479u + 27u);
    EXPECT_EQ(ReadBytes(elsewhere), "kept");   // the link was not followed
    ASSERT_TRUE(LoadHeadlessScript("", &error));
}

} // namespace
