#pragma once
// vlReplayCam: the replay camera controller that each player's camera set owns. It links the
// player's cameras to the movie director (vlMovieDirector): during the live race the director
// records where the player finishes; during a replay (the REPLAY game state) the director chooses
// and drives the replay's shots; while a replay is paused it runs the director's paused step.
// It also owns the point camera (vlPointCS) and the replay chase camera (tune "replay_chase1").
//
// The car, the view and the point-of-view camera are the camera set's, borrowed: they outlive
// the controller. Main thread only.

#include <memory>

#include "racing/vlrace/cameras/ChaseCS.h"
#include "racing/vlrace/cameras/PointCS.h"
#include "racing/vlrace/cameras/replay/MovieDirector.h"

class camBaseCS;
class camViewCS;
class vlCar;

class vlReplayCam {
public:
    vlReplayCam();
    virtual ~vlReplayCam();
    vlReplayCam(const vlReplayCam&) = delete;
    vlReplayCam& operator=(const vlReplayCam&) = delete;

    void Init(int playerIndex, vlCar* car, camViewCS* view, camBaseCS* pov);
    void Reset();
    // Every frame after the player's view: the finish point live, the director's shot in a replay.
    void Update(float frameTime);
    // While the game is paused: the director's paused step in a replay.
    void PausedUpdate();

    vlMovieDirector& Director() { return *m_director; }
    vlPointCS&       PointCamera() { return *m_point; }
    vlChaseCS&       ChaseCamera() { return *m_chase; }

private:
    int                              m_playerIndex = 0;
    vlCar*                           m_car = nullptr;    // borrowed
    std::unique_ptr<vlPointCS>       m_point;
    Matrix34                         m_pointTarget;
    camViewCS*                       m_view = nullptr;   // borrowed
    camBaseCS*                       m_pov = nullptr;    // borrowed
    std::unique_ptr<vlChaseCS>       m_chase;
    std::unique_ptr<vlMovieDirector> m_director;
};
