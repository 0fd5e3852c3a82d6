/*
 * Keeps DirectDraw flip chains in ordinary memory and shows them by converting the front buffer
 * into one 0x00RRGGBB picture, which goes to the active display driver. A program creates the
 * DirectDraw object, takes exclusive mode, sets a display mode and only then creates the primary
 * surface, whose size and depth come from that mode. Locks and fills write into a chain's buffers;
 * a flip or a palette change runs Present, which converts the tiles that may differ from the
 * picture. The picture, the mode list, the limits and the counters are process-wide and shared by
 * all chains, and the functions at the end read and set them.
 */
#include "platform/directdraw/DirectDraw.h"

#include "platform/directdraw/DirectDrawTesting.h"
#include "platform/directdraw/internal/DisplayDriver.h"
#include "platform/directdraw/internal/TileSet.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/ui/Window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const IID IID_IDirectDraw        = {0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectDrawSurface = {0x6C14DB81, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectDrawPalette = {0x6C14DB84, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

} // namespace

// These specialisations stand ahead of the classes below because a specialisation has to be
// declared before the first use that would instantiate the template.
template <>
struct ComInterfaceIds<IDirectDraw> {
    static constexpr const IID* ids[] = {&IID_IDirectDraw};
};
template <>
struct ComInterfaceIds<IDirectDrawSurface> {
    static constexpr const IID* ids[] = {&IID_IDirectDrawSurface};
};
template <>
struct ComInterfaceIds<IDirectDrawPalette> {
    static constexpr const IID* ids[] = {&IID_IDirectDrawPalette};
};

namespace {

// 9 sizes, 4 depths and 2 refresh rates make 72 modes. EnumDisplayModes reports them in this
// order: by depth, then size, then refresh rate.
std::vector<DirectDrawMode> BuiltInModes()
{
    static const std::uint32_t sizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864}, {1280, 720},
                                             {1280, 960},  {1280, 1024}, {1600, 900},  {1600, 1200}};
    std::vector<DirectDrawMode> modes;
    for (std::uint32_t depth : {8u, 16u, 24u, 32u})
        for (const auto& size : sizes)
            for (std::uint32_t refresh : {60u, 75u})
                modes.push_back({size[0], size[1], depth, refresh});
    return modes;
}

// The format the presented picture was converted from: a present in another format (or through
// other colours) converts the whole buffer.
struct PictureSource {
    // Stays 0 until the first present. CreateSurface refuses a depth of 0, so the first present
    // never matches and converts everything.
    std::uint32_t bitsPerPixel = 0;
    // False as well for an 8-bit chain that had no palette and was shown black.
    bool          hasPalette = false;    // 8 bits: the colours the picture went through
    // A copy rather than a pointer, so that entries changed in place by SetEntries are noticed.
    PALETTEENTRY  palette[256] = {};
};

struct Settings {
    std::vector<DirectDrawMode> modes = BuiltInModes();
    bool                        videoMemory = true;
    // Back buffers only: with 2, a chain may have three buffers in all.
    std::uint32_t               maxBackBuffers = 2;
    // Each surface remembers the value it was created or restored under and counts as lost once
    // this one differs.
    std::uint32_t               lostGeneration = 0;
    DirectDrawPicture           picture;
    PictureSource               pictureSource;
    std::uint64_t               presents = 0;
    // Counts pixels converted, including those that turned out equal to the picture.
    std::uint64_t               presentedPixels = 0;   // converted by the last present
    // Kept between presents for their storage: the tiles a present changed, the rectangles it
    // showed, a converted row.
    ddTileSet                   changedTiles;
    std::vector<RECT>           shownRects;
    std::vector<std::uint32_t>  rowScratch;
};

// Kept to the very end of the process: a screen released from a static destructor still flips.
Settings& State()
{
    static Settings& settings = *new Settings;
    return settings;
}

// Declared ahead because Palette refers to its chain while Chain's destructor needs the whole
// Palette.
struct Chain;
void ShowPaletteChange(const std::weak_ptr<Chain>& chain);

class Palette final : public ComObject<IDirectDrawPalette> {
public:
    // Without entries the palette stays all zero, which is black.
    explicit Palette(const PALETTEENTRY* entries)
    {
        if (entries)
            std::memcpy(m_entries, entries, sizeof m_entries);
    }
    HRESULT SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* entries) override
    {
        // Compares count with 256 - start because start + count could wrap around. Start 250 with
        // count 10 is refused, as only 6 entries are left; start 256 with count 0 passes and
        // copies nothing.
        if (!entries || start > 256 || count > 256 - start)
            return DDERR_INVALIDPARAMS;
        std::memcpy(m_entries + start, entries, count * sizeof *entries);
        ShowPaletteChange(m_chain);
        return DD_OK;
    }
    HRESULT GetEntries(DWORD, DWORD start, DWORD count, PALETTEENTRY* entries) override
    {
        if (!entries || start > 256 || count > 256 - start)
            return DDERR_INVALIDPARAMS;
        std::memcpy(entries, m_entries + start, count * sizeof *entries);
        return DD_OK;
    }
    // Points into the palette itself: it lives as long as the palette and sees later SetEntries
    // calls.
    const PALETTEENTRY* Entries() const { return m_entries; }
    // The flip chain whose colours it gives, which shows every change at once.
    void AttachTo(const std::shared_ptr<Chain>& chain) { m_chain = chain; }

private:
    PALETTEENTRY        m_entries[256] = {};
    // Weak because the chain holds a counted reference to its palette; a strong pointer back would
    // keep both alive for ever. It names only the chain attached last.
    std::weak_ptr<Chain> m_chain;
};

// One flip chain: its buffers, which of them is shown, and what the two surface objects of the
// chain share. Each buffer keeps the tiles where it may differ from the picture shown: what was
// written into it, and what the picture took from the other buffers since it was last shown.
// Unless the program reports its writes (trackWrites), every buffer counts as differing whole.
struct Chain {
    HWND                                   window = nullptr;
    std::uint32_t                          width = 0, height = 0, bitsPerPixel = 0, pitch = 0;
    std::vector<std::vector<std::uint8_t>> buffers;
    // Indexed like buffers and always as long. A marked tile may differ from the picture; an
    // unmarked one has to equal it, or Present leaves stale pixels on screen while writes are
    // tracked.
    std::vector<ddTileSet>                 differs;   // per buffer
    std::uint32_t                          front = 0;
    // How many of the chain's surfaces are locked now. Flip refuses to run unless it is 0.
    std::uint32_t                          locks = 0;
    // Holds a reference, taken in SetPalette and given back there or in the destructor.
    Palette*                               palette = nullptr;
    bool                                   trackWrites = false;

    ~Chain()
    {
        if (palette)
            palette->Release();
    }
    // Wraps round: with three buffers and front 2 it gives 0. A chain of one buffer gets the front
    // itself.
    std::uint32_t BackIndex() const { return (front + 1) % static_cast<std::uint32_t>(buffers.size()); }
};

// One row of `width` pixels of the chain's depth as 0x00RRGGBB, one loop per depth so that the
// compiler can keep each loop tight (this runs over the whole screen at every present).
void RowToRgb(const Chain& chain, const std::uint8_t* p, std::uint32_t width, std::uint32_t* out)
{
    switch (chain.bitsPerPixel) {
    case 8: {
        // 8-bit pixels have no colours without a palette, so the row comes out black.
        if (!chain.palette) {
            std::fill(out, out + width, 0u);
            return;
        }
        const PALETTEENTRY* entries = chain.palette->Entries();
        for (std::uint32_t x = 0; x < width; ++x) {
            const PALETTEENTRY& e = entries[p[x]];
            out[x] = std::uint32_t(e.peRed) << 16 | std::uint32_t(e.peGreen) << 8 | e.peBlue;
        }
        return;
    }
    case 16:
        for (std::uint32_t x = 0; x < width; ++x) {
            // Put together from bytes, low byte first, so neither the host's byte order nor
            // alignment matters.
            const std::uint32_t v = p[2 * x] | std::uint32_t(p[2 * x + 1]) << 8;
            const std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
            // Repeats the top bits in the low ones so that full intensity stays full: 31 becomes
            // 248 | 7 = 255, and 16 becomes 128 | 4 = 132. A plain shift would stop at 248.
            out[x] = ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
        }
        return;
    default: {   // 24 and 32 bits: blue, green, red
        const std::uint32_t bytes = chain.bitsPerPixel / 8;
        for (std::uint32_t x = 0; x < width; ++x, p += bytes)
            out[x] = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
        return;
    }
    }
}

// Whether the picture can keep the rows of `source`: same size, depth and colours.
bool PictureFormatMatches(const Chain& chain, const DirectDrawPicture& picture, const PictureSource& source)
{
    if (picture.width != chain.width || picture.height != chain.height || source.bitsPerPixel != chain.bitsPerPixel)
        return false;
    if (chain.bitsPerPixel != 8)
        return true;
    // Without a palette the row is black whatever the indices are, so the picture fits only if it
    // was made without one too.
    if (!chain.palette)
        return !source.hasPalette;
    return source.hasPalette && std::memcmp(source.palette, chain.palette->Entries(), sizeof source.palette) == 0;
}

// Converts the front buffer into the picture where it may differ from it, and shows the picture
// where it changed. Only the tiles whose picture pixels changed can make the other buffers differ
// from the picture, so a region that all buffers hold alike stops being converted.
void Present(Chain& chain)
{
    // The picture is shared by all chains, so what it holds may come from another chain or an
    // earlier mode.
    Settings&          settings = State();
    DirectDrawPicture& picture = settings.picture;
    PictureSource&     source = settings.pictureSource;
    ddTileSet&         differs = chain.differs[chain.front];
    ddTileSet&         changed = settings.changedTiles;
    // Untracked writes through a locked pointer leave no mark, so without tracking the whole
    // buffer has to be converted each time.
    if (!chain.trackWrites || !PictureFormatMatches(chain, picture, source)) {
        picture.width = chain.width;
        picture.height = chain.height;
        picture.pixels.resize(std::size_t(chain.width) * chain.height);
        source.bitsPerPixel = chain.bitsPerPixel;
        // Recorded together with the pixels, as the next present judges by it whether unmarked
        // tiles may be kept.
        source.hasPalette = chain.bitsPerPixel == 8 && chain.palette;
        if (source.hasPalette)
            std::memcpy(source.palette, chain.palette->Entries(), sizeof source.palette);
        differs.AddAll();
    }
    changed.Resize(chain.width, chain.height);
    settings.rowScratch.resize(chain.width);
    const std::uint8_t* rows = chain.buffers[chain.front].data();
    const std::uint32_t bytes = chain.bitsPerPixel / 8;
    settings.presentedPixels = 0;
    // Each run is a rectangle of marked tiles. It is converted row by row into the scratch row,
    // which is as wide as the chain and so holds any run.
    differs.ForEachRun([&](const RECT& rect) {
        const auto width = std::uint32_t(rect.right - rect.left);
        std::uint32_t* converted = settings.rowScratch.data();
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            RowToRgb(chain, rows + std::size_t(y) * chain.pitch + std::size_t(rect.left) * bytes, width, converted);
            std::uint32_t* shown = picture.pixels.data() + std::size_t(y) * chain.width;
            // Compares in pieces of a tile's width so that one changed pixel does not mark the
            // whole run. The last piece is shorter where the run ends inside a tile.
            for (LONG x = rect.left; x < rect.right; x += LONG(ddTileSet::kTileSize)) {
                const std::size_t n = std::min<std::size_t>(ddTileSet::kTileSize, std::size_t(rect.right - x));
                const std::uint32_t* from = converted + (x - rect.left);
                // Equal pixels are neither copied nor marked, which keeps them out of both the
                // driver's rectangles and the other buffers' marks.
                if (std::memcmp(shown + x, from, n * 4) == 0)
                    continue;
                std::memcpy(shown + x, from, n * 4);
                changed.AddRect(RECT{x, y, x + LONG(n), y + 1});
            }
        }
        settings.presentedPixels += std::uint64_t(width) * std::uint64_t(rect.bottom - rect.top);
    });
    // The picture has just taken these pixels from the front buffer, so the others may now differ
    // there. With buffers A and B, a tile changed by showing A is marked in B and looked at again
    // when B is shown; if B holds the same pixels, nothing is marked in A and the tile drops out.
    for (std::size_t i = 0; i < chain.differs.size(); ++i)
        if (i != chain.front)
            chain.differs[i].Merge(changed);
    // The picture now equals the front buffer. Clearing has to wait until the runs have been
    // walked.
    differs.Clear();
    std::vector<RECT>& shown = settings.shownRects;
    shown.clear();
    changed.ForEachRun([&](const RECT& rect) { shown.push_back(rect); });
    changed.Clear();
    ++settings.presents;
    // Called even when no pixel changed; the list of rectangles is then empty.
    ddActiveDriver().Show(chain.window, chain.width, chain.height, picture.pixels.data(), shown.data(),
                          std::uint32_t(shown.size()));
}

// A palette change shows at the next refresh, without a flip.
void ShowPaletteChange(const std::weak_ptr<Chain>& weak)
{
    // Null once the chain is gone, so a palette may outlive its chain and still be changed.
    const std::shared_ptr<Chain> chain = weak.lock();
    if (!chain || chain->bitsPerPixel != 8 || chain->palette == nullptr)
        return;
    ddActiveDriver().WaitForRefresh();
    Present(*chain);
}

// A view of a chain rather than of one buffer: the primary stands for whichever buffer is shown
// and the attached surface for the next, so a flip changes what both refer to without copying
// pixels.
class Surface final : public ComObject<IDirectDrawSurface> {
public:
    Surface(std::shared_ptr<Chain> chain, bool primary)
        : m_chain(std::move(chain)), m_primary(primary), m_generation(State().lostGeneration) {}
    ~Surface() override
    {
        if (m_backBuffer)
            m_backBuffer->Release();
    }

    HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD, HANDLE) override
    {
        // Only the whole surface can be locked; a rectangle is refused.
        if (rect || !description)
            return DDERR_INVALIDPARAMS;
        if (IsLost() != DD_OK)
            return DDERR_SURFACELOST;
        // Applies to this surface alone: the other surface of the chain may be locked at the same
        // time.
        if (m_locked)
            return DDERR_SURFACEBUSY;
        Chain& chain = *m_chain;
        std::memset(description, 0, sizeof *description);
        description->dwSize = sizeof *description;
        description->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_CAPS;
        description->dwWidth = chain.width;
        description->dwHeight = chain.height;
        description->lPitch = static_cast<LONG>(chain.pitch);
        GetPixelFormat(&description->ddpfPixelFormat);
        // Writes through this pointer are not seen here. With tracking on, the program has to
        // report them through DirectDrawAddWrittenRect for them to be shown.
        description->lpSurface = Pixels().data();
        m_locked = true;
        ++chain.locks;
        return DD_OK;
    }

    HRESULT Unlock(void*) override
    {
        if (!m_locked)
            return DDERR_NOTLOCKED;
        m_locked = false;
        --m_chain->locks;
        return DD_OK;
    }

    HRESULT Flip(IDirectDrawSurface* overrideSurface, DWORD flags) override
    {
        // Only the primary of a chain with at least one back buffer can flip, and only to the next
        // buffer in turn.
        if (!m_primary || overrideSurface || m_chain->buffers.size() < 2)
            return DDERR_INVALIDPARAMS;
        if (IsLost() != DD_OK)
            return DDERR_SURFACELOST;
        // A lock on either surface blocks the flip, because the locked pointer would then belong
        // to a buffer the surface no longer stands for.
        if (m_chain->locks != 0)
            return DDERR_SURFACEBUSY;
        if (flags & DDFLIP_WAIT)
            ddActiveDriver().WaitForRefresh();
        // Only the index moves. With two buffers the back surface now stands for the buffer shown
        // before, old contents included.
        m_chain->front = m_chain->BackIndex();
        Present(*m_chain);
        return DD_OK;
    }

    HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT*, DWORD flags, DDBLTFX* fx) override
    {
        // Colour fills are the only blits done; one that names a source surface is refused.
        if (source || !(flags & DDBLT_COLORFILL) || !fx)
            return DDERR_INVALIDPARAMS;
        if (IsLost() != DD_OK)
            return DDERR_SURFACELOST;
        if (m_locked)
            return DDERR_SURFACEBUSY;
        Chain& chain = *m_chain;
        RECT r{0, 0, LONG(chain.width), LONG(chain.height)};
        if (destRect) {
            // Rectangles reaching outside the surface are refused, not clipped, which keeps the
            // fill inside the buffer. An empty one passes and fills nothing.
            if (destRect->left < 0 || destRect->top < 0 || destRect->right > r.right || destRect->bottom > r.bottom ||
                destRect->left > destRect->right || destRect->top > destRect->bottom)
                return DDERR_INVALIDPARAMS;
            r = *destRect;
        }
        const std::uint32_t bytes = chain.bitsPerPixel / 8;
        std::uint8_t value[4];
        // Lowest byte first, as pixels are stored: 0x00112233 gives 33 22 11 00, of which a 16-bit
        // pixel takes 33 22 and a 24-bit one 33 22 11.
        for (std::uint32_t i = 0; i < 4; ++i)
            value[i] = static_cast<std::uint8_t>(fx->dwFillColor >> (8 * i));
        std::uint8_t* pixels = Pixels().data();
        for (LONG y = r.top; y < r.bottom; ++y) {
            std::uint8_t* p = pixels + std::size_t(y) * chain.pitch + std::size_t(r.left) * bytes;
            for (LONG x = r.left; x < r.right; ++x, p += bytes)
                std::memcpy(p, value, bytes);
        }
        // Fills mark their own tiles, so the program need not report them. Nothing is shown until
        // the next present, even for a fill of the primary.
        Differs().AddRect(r);
        return DD_OK;
    }

    HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** surface) override
    {
        if (!caps || !surface)
            return DDERR_INVALIDPARAMS;
        *surface = nullptr;
        if (!m_primary || !(caps->dwCaps & DDSCAPS_BACKBUFFER) || m_chain->buffers.size() < 2)
            return DDERR_NOTFOUND;
        // Created at the first request and kept, so every caller gets the same object. The primary
        // holds one reference, released in its destructor, and each caller gets another.
        if (!m_backBuffer)
            m_backBuffer = new Surface(m_chain, false);
        m_backBuffer->AddRef();
        *surface = m_backBuffer;
        return DD_OK;
    }

    HRESULT IsLost() override { return m_generation == State().lostGeneration ? DD_OK : DDERR_SURFACELOST; }

    // A restored surface has lost its contents.
    HRESULT Restore() override
    {
        if (IsLost() == DD_OK)
            return DD_OK;
        // Brings back this surface only, clearing the buffer it stands for now. The chain's other
        // surface stays lost until it is restored itself.
        m_generation = State().lostGeneration;
        std::vector<std::uint8_t>& pixels = Pixels();
        std::fill(pixels.begin(), pixels.end(), std::uint8_t(0));
        Differs().AddAll();
        return DD_OK;
    }

    HRESULT GetPixelFormat(DDPIXELFORMAT* format) override
    {
        if (!format)
            return DDERR_INVALIDPARAMS;
        std::memset(format, 0, sizeof *format);
        format->dwSize = sizeof *format;
        format->dwFlags = DDPF_RGB;
        format->dwRGBBitCount = m_chain->bitsPerPixel;
        // At 8 bits the masks stay 0, since the pixels are palette indices.
        if (m_chain->bitsPerPixel == 16) {
            format->dwRBitMask = 0xF800;
            format->dwGBitMask = 0x07E0;
            format->dwBBitMask = 0x001F;
        } else if (m_chain->bitsPerPixel > 16) {
            format->dwRBitMask = 0xFF0000;
            format->dwGBitMask = 0x00FF00;
            format->dwBBitMask = 0x0000FF;
        }
        return DD_OK;
    }

    HRESULT SetPalette(IDirectDrawPalette* palette) override
    {
        // The new palette gains its reference before the old one loses its own, so setting the
        // same palette again cannot destroy it in between. Null detaches the palette. Nothing is
        // shown here: the next present finds other colours and converts the whole buffer.
        if (palette) {
            palette->AddRef();
            static_cast<Palette*>(palette)->AttachTo(m_chain);
        }
        if (m_chain->palette)
            m_chain->palette->Release();
        m_chain->palette = static_cast<Palette*>(palette);
        return DD_OK;
    }

    // Writes reported by the program (DirectDrawTrackWrites).
    void NoteWritten(const RECT* rect)
    {
        if (rect)
            Differs().AddRect(*rect);
        else
            Differs().AddAll();
    }
    HRESULT TrackWrites(bool on)
    {
        // Tracking belongs to the whole chain and is switched through its primary only.
        if (!m_primary)
            return DDERR_INVALIDPARAMS;
        m_chain->trackWrites = on;
        // Earlier writes may have gone unreported, so every buffer starts as differing whole;
        // otherwise they would never reach the picture.
        for (ddTileSet& differs : m_chain->differs)
            differs.AddAll();
        return DD_OK;
    }

private:
    // The buffer this surface stands for now: the shown one for the primary, else the next.
    std::uint32_t Buffer() const { return m_primary ? m_chain->front : m_chain->BackIndex(); }
    std::vector<std::uint8_t>& Pixels() { return m_chain->buffers[Buffer()]; }
    ddTileSet& Differs() { return m_chain->differs[Buffer()]; }

    std::shared_ptr<Chain> m_chain;
    bool                   m_primary;
    std::uint32_t          m_generation;
    bool                   m_locked = false;
    // A counted reference. The back surface points to the chain and not to the primary, so no
    // cycle arises and it may outlive the primary.
    Surface*               m_backBuffer = nullptr;   // the primary's attached back buffer
};

class DirectDraw final : public ComObject<IDirectDraw> {
public:
    ~DirectDraw() override { ddActiveDriver().Close(); }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override
    {
        // Full screen is accepted only together with exclusive mode and an existing window.
        if ((flags & DDSCL_FULLSCREEN) && (!(flags & DDSCL_EXCLUSIVE) || !IsWindow(window)))
            return DDERR_INVALIDPARAMS;
        m_window = window;
        m_exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
        if (flags & DDSCL_FULLSCREEN)
            ShowWindowAsScreen(window);
        return DD_OK;
    }

    HRESULT EnumDisplayModes(DWORD, DDSURFACEDESC* filter, void* context, LPDDENUMMODESCALLBACK callback) override
    {
        // Filters are refused, so a callback gets the whole list unless it cancels.
        if (filter || !callback)
            return DDERR_INVALIDPARAMS;
        const std::vector<DirectDrawMode> modes = State().modes;   // a callback may change the list
        for (const DirectDrawMode& mode : modes) {
            DDSURFACEDESC description{};
            description.dwSize = sizeof description;
            description.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
            description.dwWidth = mode.width;
            description.dwHeight = mode.height;
            // Bytes in a row: 640 pixels of 24 bits make 1920.
            description.lPitch = static_cast<LONG>(mode.width * mode.bitsPerPixel / 8);
            description.dwRefreshRate = mode.refreshRate;
            description.ddpfPixelFormat.dwSize = sizeof description.ddpfPixelFormat;
            description.ddpfPixelFormat.dwFlags = DDPF_RGB;
            description.ddpfPixelFormat.dwRGBBitCount = mode.bitsPerPixel;
            if (callback(&description, context) == DDENUMRET_CANCEL)
                break;
        }
        return DD_OK;
    }

    // The desktop keeps its mode; the program's window takes the mode's size.
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override
    {
        // Exclusive mode has to be taken through SetCooperativeLevel first.
        if (!m_exclusive)
            return DDERR_NOCOOPERATIVELEVELSET;
        // Size and depth have to match a listed mode exactly; the refresh rate plays no part.
        const auto& modes = State().modes;
        if (std::none_of(modes.begin(), modes.end(), [&](const DirectDrawMode& m) {
                return m.width == width && m.height == height && m.bitsPerPixel == bitsPerPixel;
            }))
            return DDERR_INVALIDMODE;
        // Used by surfaces created from now on. Existing chains keep the size and depth they were
        // made with.
        m_width = width;
        m_height = height;
        m_bitsPerPixel = bitsPerPixel;
        SetWindowPos(m_window, nullptr, 0, 0, int(width), int(height), SWP_NOZORDER | SWP_NOACTIVATE);
        return DD_OK;
    }

    HRESULT CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, IUnknown* outer) override
    {
        if (!description || !surface || outer)
            return DDERR_INVALIDPARAMS;
        *surface = nullptr;
        const DWORD caps = description->ddsCaps.dwCaps;
        // A depth of 0 means no display mode has been set yet, so there is no size to give the
        // buffers.
        if (!(caps & DDSCAPS_PRIMARYSURFACE) || m_bitsPerPixel == 0)
            return DDERR_INVALIDPARAMS;
        std::uint32_t backBuffers = 0;
        if (caps & DDSCAPS_FLIP) {
            // A flipping surface has to be complex and ask for at least one back buffer; without
            // DDSCAPS_FLIP the chain has the shown buffer alone.
            if (!(caps & DDSCAPS_COMPLEX) || !(description->dwFlags & DDSD_BACKBUFFERCOUNT) ||
                description->dwBackBufferCount == 0)
                return DDERR_INVALIDPARAMS;
            backBuffers = description->dwBackBufferCount;
        }
        const Settings& settings = State();
        if (((caps & DDSCAPS_VIDEOMEMORY) && !settings.videoMemory) || backBuffers > settings.maxBackBuffers)
            return DDERR_OUTOFVIDEOMEMORY;
        auto chain = std::make_shared<Chain>();
        chain->window = m_window;
        chain->width = m_width;
        chain->height = m_height;
        chain->bitsPerPixel = m_bitsPerPixel;
        // Rounds the row up to a multiple of 4 bytes: 1366 pixels of 24 bits take 4098 bytes and
        // get 4100.
        chain->pitch = (m_width * (m_bitsPerPixel / 8) + 3) & ~3u;
        // One more than the back buffers, for the shown one. All start zeroed.
        chain->buffers.assign(backBuffers + 1, std::vector<std::uint8_t>(std::size_t(chain->pitch) * m_height));
        chain->differs.resize(backBuffers + 1);
        // Marked whole because the picture may still hold another chain's pixels in the same
        // format.
        for (ddTileSet& differs : chain->differs) {
            differs.Resize(m_width, m_height);
            differs.AddAll();
        }
        *surface = new Surface(std::move(chain), true);
        return DD_OK;
    }

    HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette, IUnknown* outer) override
    {
        // Only palettes of 256 entries are made, so DDPCAPS_8BIT is required.
        if (!palette || outer || !(flags & DDPCAPS_8BIT))
            return DDERR_INVALIDPARAMS;
        *palette = new Palette(entries);
        return DD_OK;
    }

private:
    HWND          m_window = nullptr;
    bool          m_exclusive = false;
    std::uint32_t m_width = 0, m_height = 0, m_bitsPerPixel = 0;
};

} // namespace

HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** directDraw, IUnknown* outer)
{
    if (guid || !directDraw || outer)
        return DDERR_INVALIDPARAMS;
    *directDraw = new DirectDraw;
    return DD_OK;
}

void DirectDrawSetModes(const std::vector<DirectDrawMode>& modes)
{
    // An empty list brings the built-in modes back.
    State().modes = modes.empty() ? BuiltInModes() : modes;
}

void DirectDrawSetVideoMemory(bool available, std::uint32_t maxBackBuffers)
{
    // Checked when a surface is created; chains that exist already are not touched.
    State().videoMemory = available;
    State().maxBackBuffers = maxBackBuffers;
}

// Every existing surface becomes lost at once. The pixels stay until a surface's Restore clears
// its buffer.
void DirectDrawLoseSurfaces() { ++State().lostGeneration; }

// The live picture, not a copy: the next present overwrites it.
const DirectDrawPicture& DirectDrawLastPresented() { return State().picture; }

std::uint64_t DirectDrawPresentCount() { return State().presents; }

// 307200 for a whole 640 x 480 screen; 0 if tracking found no tile marked.
std::uint64_t DirectDrawLastPresentedPixels() { return State().presentedPixels; }

// The cast is unchecked, so the surface has to come from this implementation. A back buffer gets
// DDERR_INVALIDPARAMS from TrackWrites.
HRESULT DirectDrawTrackWrites(IDirectDrawSurface* primary, bool on)
{
    return primary ? static_cast<Surface*>(primary)->TrackWrites(on) : DDERR_INVALIDPARAMS;
}

// Marks the buffer the surface stands for at this moment, so writes have to be reported before the
// flip that shows them. A null rectangle means the whole surface.
HRESULT DirectDrawAddWrittenRect(IDirectDrawSurface* surface, const RECT* rect)
{
    if (!surface)
        return DDERR_INVALIDPARAMS;
    static_cast<Surface*>(surface)->NoteWritten(rect);
    return DD_OK;
}
