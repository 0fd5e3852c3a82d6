// The race editor's sounds.

#include "racing/vlgame/editor/RaceEditorSounds.h"

#include "racing/zel/src/snd_control/controls/Control.h"

vlRaceEditorSounds::vlRaceEditorSounds()
    : m_general(std::make_unique<sndControl>("ui:down")), m_cursor(std::make_unique<sndControl>("ui:float_nav")),
      m_zoom(std::make_unique<sndControl>("ui:float_nav")), m_flyIn(std::make_unique<sndControl>("ui:flyin"))
{
}

vlRaceEditorSounds::~vlRaceEditorSounds() = default;

void vlRaceEditorSounds::Play(const char* name)
{
    // The one general control is stopped before its sound is switched, so a new call cuts off the
    // one before it.
    m_general->Stop();
    m_general->AttachByName(name);
    m_general->Play();
    // The name is copied here, so the caller's buffer need not outlive the call; it must not be
    // null.
    m_lastPlayed = name;
}

void vlRaceEditorSounds::Cursor(bool moving)
{
    // Callers may pass the same state on every update; the control is touched only when that state
    // and the control disagree.
    if (moving && !m_cursor->IsActive())
        m_cursor->Play();
    else if (!moving && m_cursor->IsActive())
        m_cursor->Stop();
}

void vlRaceEditorSounds::Zoom(bool changed, float zoom)
{
    if (!changed) {
        if (m_zoom->IsActive())
            m_zoom->Stop();
        return;
    }
    // Zoom 2.5 gives 1.5 and zoom 1.0 gives 0.75. It is set on every change, so a glide already
    // running follows the zoom without a restart.
    m_zoom->SetFrequency((zoom - 1.5f) * 0.5f + 1.0f);
    if (!m_zoom->IsActive())
        m_zoom->Play();
}

void vlRaceEditorSounds::FlyIn()
{
    m_flyIn->Stop();
    m_flyIn->Play();
}
