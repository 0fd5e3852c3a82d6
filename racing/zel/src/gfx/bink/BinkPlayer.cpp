#include "racing/zel/src/gfx/bink/BinkPlayer.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"

#include "platform/bink/Bink.h"
#include "platform/win32/files/confined/CrtFiles.h"
#include "platform/win32/system/Clock.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool g_skipFrame = false;  // the next frame step shows the frame in the texture again

// The movie file through the checked open: the last part of the path inside its folder, so a
// link there does not lead elsewhere. Paths come with backslashes.
std::FILE* OpenMovieFile(const char* path)
{
    std::string name = path;
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos) return OpenFileInside(".", name.c_str(), "rb", false);
    const std::string folder = slash == 0 ? "/" : name.substr(0, slash);
    return OpenFileInside(folder.c_str(), name.c_str() + slash + 1, "rb", false);
}

// The asset manager's path of the name; the first ".pss" in it becomes ".bik" and ends it.
void MoviePath(const char* name, char* path, int size)
{
    if (datAssetManager* assets = datAssetManager::GetCurrent())
        assets->FullPath(path, size, name, nullptr);
    else
        coreStrCopy(path, name, size);
    if (char* pss = std::strstr(path, ".pss"))
        std::memcpy(pss, ".bik", 5);
    std::replace(path, path + std::strlen(path), '/', '\\');
}

// Clears the texture's rows under the movie, so a frame that cannot be copied shows black.
void ClearRows(IDirect3DTexture9* texture, std::uint32_t rows)
{
    D3DLOCKED_RECT locked{};
    if (texture->LockRect(0, &locked, nullptr, 0) != D3D_OK)
        return;
    std::memset(locked.pBits, 0, std::size_t(rows) * std::size_t(locked.Pitch));
    texture->UnlockRect(0);
}

} // namespace

binkPlayer::~binkPlayer() { Close(); }

bool binkPlayer::Play(const char* name, bool loop)
{
    Close();
    char path[datAssetManager::kPathSize];
    MoviePath(name ? name : "", path, sizeof path);

    // The sound back end exists once the audio system does; asking before would make it here.
    if (sndSystem::GetInstance())
        if (HDIGDRIVER driver = milesSystem::Instance().GetDigitalDriver())
            BinkSetSoundSystem(&BinkOpenMiles, driver);
    BinkSetIO(&OpenMovieFile);
    BINK* bink = BinkOpen(path, 0);
    BinkSetIO(nullptr);
    BinkSetSoundSystem(nullptr, 0);
    if (!bink) {
        coreErrorf("Couldn't load '%s'", path);
        return false;
    }
    coreDisplayf("binkPlayer::Play - %d audio tracks in file", static_cast<int>(bink->NumTracks));
    for (std::uint32_t track = 0; track < bink->NumTracks; ++track)
        BinkSetVolume(bink, track, static_cast<std::int32_t>(m_volume * kBinkFullVolume));

    IDirect3DTexture9* texture = nullptr;
    if (PIPE.CreateTexture(kTextureWidth, kTextureHeight, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture) != D3D_OK ||
        !texture) {
        coreErrorf("Couldn't create texture????");
        BinkClose(bink);
        return false;
    }
    // The texture's own size, so that texel coordinates in pixels address it.
    gfxMipChain* chain = gfxMipChain::Wrap(texture, kTextureWidth, kTextureHeight, gfxImage::kRGB24, 0);
    m_texture = chain ? gfxCreateTextureFromChain(chain, gfxTexture::kLinear) : nullptr;
    if (!m_texture) {
        if (!chain) texture->Release();
        coreErrorf("Couldn't create texture????");
        BinkClose(bink);
        return false;
    }
    m_texture->flags |= gfxTexture::kClampU | gfxTexture::kClampV;
    m_bink = bink;
    ClearRows(texture, std::min<std::uint32_t>(bink->Height, kTextureHeight));

    g_skipFrame = false;
    NextFrame();
    m_loop = loop;
    g_skipFrame = true;
    return true;
}

int binkPlayer::NextFrame()
{
    if (!m_bink || !m_texture)
        return kMovieNone;
    if (g_skipFrame) {
        g_skipFrame = false;
        return kMovieFrame;
    }
    BinkDoFrame(m_bink);
    IDirect3DTexture9* texture = m_texture->image->texture;
    D3DLOCKED_RECT     locked{};
    if (texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
        coreErrorf("gfxMPEG::NextFrame - lock failed");
    } else {
        BinkCopyToBuffer(m_bink, locked.pBits, locked.Pitch, std::min<std::uint32_t>(m_bink->Height, kTextureHeight),
                         0, 0, BINKSURFACE32);
        texture->UnlockRect(0);
    }
    BinkNextFrame(m_bink);
    while (BinkWait(m_bink) != 0)
        Sleep(1);
    if (m_bink->FrameNum == 1)
        return m_loop ? kMovieLooped : kMovieFinished;
    return kMovieFrame;
}

void binkPlayer::Draw(float x, float y) const
{
    if (!m_texture)
        return;
    gfxSetTexture(m_texture);
    const float width = static_cast<float>(GetWidth()), height = static_cast<float>(GetHeight());
    gfxDrawRect2D(x, y, x + width, y + height, 0.0f, 0.0f, width, height, 0xFFFFFFFFu, 0.0f);
}

void binkPlayer::Close()
{
    BinkClose(m_bink);
    m_bink = nullptr;
    gfxReleaseTexture(m_texture);
    m_texture = nullptr;
}

int binkPlayer::GetWidth() const { return m_bink ? static_cast<int>(m_bink->Width) : 0; }

int binkPlayer::GetHeight() const { return m_bink ? static_cast<int>(m_bink->Height) : 0; }
