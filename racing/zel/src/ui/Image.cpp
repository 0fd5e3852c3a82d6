/*
 * Loads one texture or a run of numbered ones into m_frames, picks the current one by time and
 * draws it. SetPlayState and the restart event only store a request in m_state; the next Update
 * while enabled turns it into a start time, and from there the frame follows from the time since
 * m_start. Drawing and GetDisplaySize clamp m_frame themselves, because loading other data
 * replaces the frames but not the frame number.
 */
#include "racing/zel/src/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"

namespace {
// Floor for the divisor in Update, so a frame rate of 0 does not divide by zero.
constexpr float kSmallestRate = 1e-5f;
constexpr float kSmallestFloat = 1.1754944e-38f;
}  // namespace

bool uiImageBase::IsA(const char* name) const
{
    return std::strcmp(name, "uiImageBase") == 0 || uiVisualWithBlendColor::IsA(name);
}

uiImage::uiImage(const char* name, const char* image, int x, int y, int priority, uiMaster* parent)
    : uiImageBase(name, x, y, parent)
{
    AttachToParent(priority);
    // m_languageSpecific is still 0 here, so this load uses no language folder; a
    // language-specific image needs SetLanguageSpecific and then another LoadData.
    if (image)
        LoadData(image);
}

uiImage::~uiImage() { ReleaseData(); }

bool uiImage::IsA(const char* name) const { return std::strcmp(name, "uiImage") == 0 || uiImageBase::IsA(name); }

void uiImage::RegisterTuneFields(datParser& parser)
{
    uiImageBase::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    parser.AddField(parInt, FieldName(name, sizeof name, "DisplayWidth"), &m_displayWidth);
    parser.AddField(parInt, FieldName(name, sizeof name, "DisplayHeight"), &m_displayHeight);
}

void uiImage::ReleaseData()
{
    for (gfxTexture* texture : m_frames)
        gfxReleaseTexture(texture);
    m_frames.clear();
}

bool uiImage::LoadData(const char* name)
{
    // The old frames go first, so a failed load leaves the image empty instead of showing the old
    // picture.
    ReleaseData();
    char path[256];
    const char* language = "";
    if (m_languageSpecific) {
        std::int32_t index = 0;
        if (const uiBase* root = uiBase::GetCurrent())
            root->GetLanguage(&index, nullptr);
        language = txtLanguageName(index) ? txtLanguageName(index) : "";
    }
    std::snprintf(path, sizeof path, "%s%s%s%s", uiGetImageFolder(), language, m_languageSpecific ? "/" : "", name);
    if (gfxTexture* single = gfxGetTexture(path, false, true)) {
        m_frames.push_back(single);
        return true;
    }
    char frame[272];
    std::snprintf(frame, sizeof frame, "%s-%04d", path, 0);
    if (gfxTexture* first = gfxGetTexture(frame, false, true))
        m_frames.push_back(first);
    // Stops at the first gap: with 0000, 0001 and 0003 present, two frames load.
    for (int i = 1; i < 10000; ++i) {
        std::snprintf(frame, sizeof frame, "%s-%04d", path, i);
        gfxTexture* texture = gfxGetTexture(frame, false, true);
        if (!texture)
            break;
        m_frames.push_back(texture);
    }
    if (m_frames.empty()) {
        coreWarningf("uiImage::LoadData: no texture or movie found: >%s<", path);
        return false;
    }
    return true;
}

void uiImage::SetDisplaySize(int width, int height)
{
    m_displayWidth = width;
    m_displayHeight = height;
}

bool uiImage::GetTextureSize(int* width, int* height) const
{
    if (m_frames.empty())
        return false;
    *width = m_frames[0]->width;
    *height = m_frames[0]->height;
    return true;
}

bool uiImage::GetDisplaySize(int* width, int* height) const
{
    if (m_frames.empty())
        return false;
    // The empty check above also keeps the clamp's upper bound from being -1. Each size of -1
    // falls back by itself: 200 by -1 on a 64 by 32 texture gives 200 by 32.
    const gfxTexture* texture = m_frames[std::clamp(m_frame, 0, GetFrameCount() - 1)];
    *width = m_displayWidth == -1 ? texture->width : m_displayWidth;
    *height = m_displayHeight == -1 ? texture->height : m_displayHeight;
    return true;
}

void uiImage::SetPlayState(int state)
{
    if (state == -10)
        m_state = kRestart;
    else if (state == -9)
        m_state = kJumpToEnd;
}

void uiImage::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (IsEnabled() && id == uiEvent::kRestartAnimation) {
        m_state = kRestart;
        return;
    }
    uiImageBase::HandleEvent(sender, id, payload);
}

void uiImage::Update()
{
    uiImageBase::Update();
    if (!IsEnabled())
        return;
    const float now = uiNow();
    const int   n = GetFrameCount();
    const float rate = std::max(m_rate, kSmallestRate);
    if (m_state == kRestart) {
        m_start = now;
        // Set before the event is posted, so a handler that asks for another state is not
        // overwritten; the check below then leaves it for the next Update.
        m_state = kPlaying;
        PostEvent(uiEvent::kAnimationStarted);
    } else if (m_state == kJumpToEnd) {
        m_start = now - (static_cast<float>(n) / rate - kSmallestFloat);
        m_state = kPlaying;
        m_frame = n - 1;
        PostEvent(uiEvent::kAnimationStarted);
    }
    if (m_state != kPlaying)
        return;
    const float t = now - m_start;
    int         frame = 0;
    if (m_mode == 0 || m_mode == 1) {
        if (n > 0) {
            // With 4 frames at 30 per second, t = 0.25 gives 7.5, cut to 7, so frame 3. A negative
            // t counts back from the last frame: t = -0.05 gives 1.5, cut to 1, so frame 2.
            frame = t >= 0.0f ? static_cast<int>(t * m_rate) % n : n - static_cast<int>(-t * m_rate) % n - 1;
            const auto laps = [&](float time) { return static_cast<std::int64_t>(time * m_rate / static_cast<float>(n)); };
            // Compares whole laps, so an update that spans several of them posts one event.
            if (laps(t) != laps(m_elapsed))
                PostEvent(uiEvent::kAnimationWrapped);
        }
    } else if (m_mode == 2 || m_mode == 3) {
        const float position = rate * t;
        // Compared as a float before the cast, since a long time could exceed the int range. With
        // 4 frames at 10 per second, t = 0.45 gives 4.5, so frame becomes 4, is clamped to 3 and
        // the animation ends. An image without frames ends at once on frame 0.
        frame = position >= static_cast<float>(n) ? n : static_cast<int>(position);
        if (position < 0.0f || frame > n - 1) {
            frame = std::clamp(frame, 0, std::max(n - 1, 0));
            m_state = kFinished;
            PostEvent(uiEvent::kAnimationFinished);
        }
    }
    m_frame = frame;
    m_elapsed = t;
}

void uiImage::DoRendering()
{
    if (!IsEnabled() || !IsVisible() || m_frames.empty())
        return;
    const gfxTexture* texture = m_frames[std::clamp(m_frame, 0, GetFrameCount() - 1)];
    int width = 0, height = 0;
    // Cannot fail here, as m_frames is not empty.
    GetDisplaySize(&width, &height);
    gfxSetTexture(texture);
    const float x = static_cast<float>(m_x), y = static_cast<float>(m_y);
    // Texel rows run from the texture's height at the top down to 0: images are kept bottom-up.
    gfxDrawRect2D(x, y, x + static_cast<float>(width), y + static_cast<float>(height), 0.0f,
                  static_cast<float>(texture->height), static_cast<float>(texture->width), 0.0f, GetBlendColorARGB(), 0.0f);
}
