#pragma once
// uiImageBase and uiImage: an image element drawing one texture, or the numbered textures
// "<name>-0000", "<name>-0001", ... as an animation at a frame rate on the engine clock, looping
// (modes 0, 1) or once (modes 2, 3). Posts 0xC00007D0 when the animation starts, 0xC00007E4
// when a loop wraps and 0xC00007DA when a once-animation ends.
//
// Contract: main thread only. The image holds one reference on each frame's texture; a name
// with no texture warns and draws nothing.

#include <cstdint>
#include <vector>

#include "racing/zel/src/ui/Visual.h"

class gfxTexture;

class uiImageBase : public uiVisualWithBlendColor {
public:
    using uiVisualWithBlendColor::uiVisualWithBlendColor;

    const char* GetClassName() const override { return "uiImageBase"; }
    bool        IsA(const char* name) const override;
    virtual bool LoadData(const char* name) = 0;
    virtual void ReleaseData() = 0;
    virtual bool GetDisplaySize(int* width, int* height) const = 0;
    virtual bool GetSize(int* width, int* height) const { return GetDisplaySize(width, height); }
    virtual bool HasData() const = 0;

    void SetLanguageSpecific(bool on) { m_languageSpecific = on; }

protected:
    std::uint8_t m_languageSpecific = 0;
};

class uiImage : public uiImageBase {
public:
    enum PlayState : std::int32_t { kRestart = 0, kJumpToEnd = 1, kPlaying = 2, kFinished = 3 };

    uiImage(const char* name, const char* image, int x, int y, int priority, uiMaster* parent = nullptr);
    ~uiImage() override;

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void Update() override;
    void DoRendering() override;
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "uiImage"; }
    bool        IsA(const char* name) const override;
    bool LoadData(const char* name) override;
    void ReleaseData() override;
    bool GetDisplaySize(int* width, int* height) const override;
    bool HasData() const override { return !m_frames.empty(); }

    void SetDisplaySize(int width, int height);
    // -10 restarts, -9 jumps to the end.
    void SetPlayState(int state);
    void SetPlayMode(int mode) { m_mode = mode; }
    void SetFrameRate(float framesPerSecond) { m_rate = framesPerSecond; }
    bool GetTextureSize(int* width, int* height) const;
    int  GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    int  GetFrame() const { return m_frame; }

private:
    std::vector<gfxTexture*> m_frames;   // one reference each
    float                    m_rate = 30.0f;
    float                    m_start = 0.0f;
    std::int32_t             m_state = kRestart;
    std::int32_t             m_mode = 0;
    std::int32_t             m_frame = 0;
    float                    m_elapsed = 0.0f;
    std::int32_t             m_displayWidth = -1;
    std::int32_t             m_displayHeight = -1;
};
