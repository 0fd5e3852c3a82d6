#pragma once
// Still pictures shown in place of intro movies that cannot be played. Least form until the game
// screens are built: the picture window is only the place the show is tied to, and the picture
// is drawn straight onto the screen, centred on black, into every screen buffer.

class CPictureWindow {
public:
    bool IsShowing() const { return m_bShowing; }

private:
    friend void ShowPicture(CPictureWindow*, const char*);
    friend void EndPictureShow(CPictureWindow*);
    bool m_bShowing = false;
};

// Shows the TGA image at path (a game path), converted to the screen's depth, with the texts of
// the overlay set named after the path without its extension ("Interface/Intro") drawn onto it.
// A picture that cannot be read shows nothing; one that exists but does not decode is named on
// standard error. Marks the screen as overwritten so that the back-buffer frame repaints it later.
void ShowPicture(CPictureWindow* window, const char* path);
// Ends the show; the picture stays on the screen until something draws over it.
void EndPictureShow(CPictureWindow* window);
