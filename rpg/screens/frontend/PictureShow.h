#pragma once
// CPictureShow: full-screen still pictures outside the frame loop (the start-up pictures shown
// in place of intro movies that are not present). Each picture fades in over half a second,
// stays until `duration` seconds have passed since the previous wait ended or until a key or a
// fresh mouse press, and fades out when the next one comes or when the caller ends the show.
// The waits sleep on the message queue and pump it themselves. Main thread only.

#include <cstdint>
#include <memory>

class CFrame;
class CFrameOverlayOptions;

class CPictureShow {
public:
    CPictureShow();
    ~CPictureShow();  // frees the picture without ending it: it stays on the screen
    CPictureShow(const CPictureShow&) = delete;
    CPictureShow& operator=(const CPictureShow&) = delete;

    // Loads the TGA picture at path (a game path) at the screen's depth, draws onto it the texts
    // of the overlay named after the path without its extension ("Interface/Intro"), and shows
    // it. A picture that cannot be read is dropped before anything else happens, so a previous
    // picture stays current; one that exists but does not decode is named as refused.
    void ShowPictureFile(const char* path);
    // Waits out the current picture, fades it out and frees it; with no picture only waits.
    void EndPicture();

    bool  IsShowing() const { return m_pPicture != nullptr; }
    float GetDuration() const { return m_Duration; }
    void  SetDuration(float seconds) { m_Duration = seconds; }

private:
    void ShowPicture(std::unique_ptr<CFrame> picture, CFrameOverlayOptions* overlay);
    // Until the duration has passed since the last wait ended, or a key or a fresh mouse press.
    void Wait();
    // Draws the picture centred into every screen buffer and presents each.
    void RedrawBatch();

    std::uint32_t           m_StartTime = 0;  // tick count when the last wait ended; 0: none yet
    float                   m_Duration = 3.0f;
    std::unique_ptr<CFrame> m_pPicture;       // the picture on screen, or null
};
