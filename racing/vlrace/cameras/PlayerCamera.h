#pragma once
// vlPlayerCamera: a player's camera set. It owns the player's viewport (placed by the race's
// split-screen mode), a view with its director, and the cameras the player sees: 0 the point
// of view, 1 to 4 chase cameras of rising distance, 5 the reverse (look-back) camera, 6 the
// wipeout camera, and the cinematic camera that shows stunts. Each tune file is the car's name
// with the camera's suffix ("%s_POV", "%s_chase1".."%s_chase4", "%s_reverse", "%s_wipeout",
// "%s_cinematic") in "tune/camera".
//
// The player steps it every frame: UpdateWipeout (crashes take the wipeout camera, blended in
// from a chase camera), PlaceListener (the 3-D sound listener follows the camera), Update (the chosen camera is kept ready while another is shown) and
// HandleInput (CAM_UP and CAM_DOWN choose, LOOKBACK looks back, stunts call the cinematic
// camera); the draw calls SetView. The race resets it and may lend it a camera of its own
// (SetExternal, borrowed until the next Select or Reset).
//
// The player and its car outlive the set; the set is made after the car. Main thread only;
// nothing allocates per frame.

#include <cstdint>

#include "racing/vlrace/cameras/ChaseCS.h"
#include "racing/vlrace/cameras/PovCS.h"
#include "racing/vlrace/cameras/WipeoutCS.h"
#include "racing/vlrace/cameras/replay/ReplayCam.h"
#include "racing/zel/src/camera/Director.h"
#include "racing/zel/src/camera/ViewCS.h"

class gfxViewport;
class vlCar;

class vlPlayerCamera {
public:
    enum Camera { kPov, kChase1, kChase2, kChase3, kChase4, kReverse, kWipeout, kCameraCount };
    static constexpr int kChosenCount = 5;

    // viewportIndex -1: the player has no viewport; settingsSlot -1: no settings; splitMode: the
    // race's screen layout (vlLayout).
    vlPlayerCamera(vlCar& car, const char* carName, int viewportIndex, int settingsSlot, int splitMode);
    virtual ~vlPlayerCamera();
    vlPlayerCamera(const vlPlayerCamera&) = delete;
    vlPlayerCamera& operator=(const vlPlayerCamera&) = delete;

    // Places the viewport: mode 0 the screen (far 2000); 1 halves side by side and 2 one above
    // the other (far 800); 3 quarters (far 500); near 0.25.
    void SetupViewport(int splitMode, int viewportIndex);

    void UpdateWipeout();
    // Places this frame's 3-D sound listener at the shown camera: its rows, its position moved
    // two metres back, hearing one metre ahead of it (toward the car). Nothing without a camera.
    void PlaceListener() const;
    void Update();
    void PausedUpdate() { m_replay.PausedUpdate(); }
    void HandleInput();
    void SetView();
    void Reset();

    // Blends to the chosen camera (kind and time as camViewCS::Transition; a time of 0 or less
    // takes the camera's BlendTime); the point of view is taken at once and hides the car.
    void Select(int kind, float time);
    void SetExternal(camBaseCS* camera);
    void LookBack(bool on);
    void SetCinematic(bool on);
    void SetSituation(int situation);

    camViewCS&          View() { return m_view; }
    camDirector&        Director() { return m_director; }
    camBaseCS&          GetCamera(int i) { return *m_cameras[i]; }
    vlSituationChaseCS& Cinematic() { return m_cinematic; }
    vlWipeoutCS&        Wipeout() { return m_wipeout; }
    vlReplayCam&        Replay() { return m_replay; }
    gfxViewport*        Viewport() const { return m_viewport; }
    int                 Chosen() const { return m_chosen; }
    bool                IsLookingBack() const { return m_lookingBack; }
    void                EnableCinematic(bool on) { m_cinematicOn = on ? 1 : 0; }

private:
    // Chooses camera 0..4, remembers it in the settings and blends to it.
    void       Choose(int index);
    camBaseCS* ChosenCamera() { return m_cameras[m_chosen]; }
    bool       Busy(const camBaseCS& camera) const { return m_view.IsCurrent(&camera) != 0; }
    bool       Blending() const { return m_view.current == &m_director; }
    void       ShowCar(bool shown);
    int        DetectSituation();
    bool       SituationEnded(int situation);
    bool       InReplay() const;

    vlCar&             m_car;   // borrowed: outlives the set
    gfxViewport*       m_viewport = nullptr;   // owned reference
    camViewCS          m_view;
    camDirector        m_director;
    camBaseCS*         m_external = nullptr;   // borrowed
    vlPovCS            m_pov;
    vlChaseCS          m_chase[4];
    camTrackCS         m_reverse;
    vlWipeoutCS        m_wipeout;
    camBaseCS*         m_cameras[kCameraCount] = {};
    vlReplayCam        m_replay;
    int                m_chosen = 0;
    vlSituationChaseCS m_cinematic;
    std::uint8_t       m_cinematicOn = 0;
    int                m_settingsSlot;
    bool               m_lookingBack = false;
};
