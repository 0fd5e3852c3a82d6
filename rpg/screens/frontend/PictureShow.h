#pragma once
// CPictureShow: full-screen still pictures outside the frame loop (the start-up pictures shown
// in place of intro movies that are not present, and loading screens). Each picture fades in
// over half a second, stays until `duration` seconds have passed since the previous wait ended
// or until a key or a fresh mouse press, and fades out when the next one comes or when the
// caller ends the show. In 8-bit screen modes the fades move the screen palette instead. The
// waits and every fade step sleep until input arrives or the next frame is due, and pump the
// message queue themselves. Main thread only.

#include "platform/win32/Win32Types.h"
#include "rpg/graphics2d/fonts/FrameOverlayOptions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CFrame;

class CPictureShow {
public:
    using Replacements = std::vector<SOverlayReplacement>;

    CPictureShow();
    ~CPictureShow();  // frees the picture without ending it: it stays on the screen
    CPictureShow(const CPictureShow&) = delete;
    CPictureShow& operator=(const CPictureShow&) = delete;

    // Loads the TGA picture at path (a game path) at the screen's depth, draws onto it the texts
    // of the overlay given, else of the one named after the path without its extension
    // ("Interface/Intro"), and shows it. A picture that cannot be read is dropped before
    // anything else happens, so a previous picture stays current; one that exists but does not
    // decode is named as refused.
    void ShowPictureFile(const char* path, CFrameOverlayOptions* overlay = nullptr,
                         const Replacements* replacements = nullptr);
    // Shows a frame the caller keeps (it must outlive the picture); with an overlay, the texts
    // go onto a copy at the screen's depth. A frame without pixels is dropped like a bad file.
    void ShowPictureFrame(CFrame* frame, CFrameOverlayOptions* overlay, const Replacements* replacements);
    // Waits out the current picture, fades it out and frees it; with no picture only waits
    // (and in 8-bit modes darkens the palette).
    void EndPicture();

    bool  IsShowing() const { return m_pPicture != nullptr; }
    float GetDuration() const { return m_Duration; }
    void  SetDuration(float seconds) { m_Duration = seconds; }
    // In 8-bit modes, fade in to the screen's current palette instead of the picture's own.
    void  SetUseScreenPalette(bool on) { m_bUseScreenPalette = on; }

private:
    // owned: the show frees the frame with the picture.
    void ShowPicture(CFrame* picture, std::unique_ptr<CFrame> owned, CFrameOverlayOptions* overlay,
                     const Replacements* replacements);
    // Until the duration has passed since the last wait ended, or a key or a fresh mouse press.
    void Wait();
    // The picture's rectangle, and where it stands centred on the screen.
    RECT GetSourceRect() const;
    RECT GetDestinationRect() const;
    // Draws the picture centred into every screen buffer and presents each.
    void RedrawBatch();
    void FreePicture();

    std::optional<std::uint32_t> m_StartTime;  // tick count when the last wait ended; none before the first
    float                        m_Duration = 3.0f;
    CFrame*                      m_pPicture = nullptr;  // the picture on screen, or null
    std::unique_ptr<CFrame>      m_pOwnedPicture;       // m_pPicture when the show owns it
    bool                         m_bUseScreenPalette = false;
};

// Puts a frame on the screen with a fade-in and leaves it there without a wait or a fade-out,
// until something else draws (a loading screen while a saved game reads).
void ShowPictureOnce(CFrame* frame);
