/*
 * Shows one car outside a race: each frame held keys become fixed steps of position and angle, the
 * pose is built into a matrix and given to the first player's car simulation, and drawing then
 * sets that player's camera and draws the model. One global instance, made by Create and freed by
 * Destroy, holds the pose; the static Update and Draw do nothing without it. The player manager
 * lives exactly as long as the instance, and the car is looked up afresh on each use because it
 * may be null.
 */
#include "racing/vlgame/frontend/cars/CarViewer.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/camera/BaseCS.h"
#include "racing/zel/src/core/Timer.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr float         kMove = 0.1f;
constexpr float         kMoveDepth = 0.2f;
constexpr float         kTurn = 1.0f;
constexpr float         kDegreesToRadians = 0.01745f;
constexpr float         kQuickSeconds = 5.0f;
constexpr float         kRigidSuspension = 0.001f;
constexpr int kNoController = -1;

vlCarViewer* g_viewer = nullptr;

// The first key's delta when it is held, else the second's, else 0.
float Delta(const vlKeys& keys, int first, float firstDelta, int second, float secondDelta)
{
    if (keys.Held(first))
        return firstDelta;
    return keys.Held(second) ? secondDelta : 0.0f;
}

// Corrects by one turn at most, which is enough because an angle changes by no more than two
// degrees between calls: 361 becomes 1 and -1 becomes 359, while exactly 360 stays.
float Wrap(float angle)
{
    if (angle > 360.0f)
        angle -= 360.0f;
    if (angle < 0.0f)
        angle += 360.0f;
    return angle;
}

vlCar* FirstCar()
{
    const vlPlayer* player = vlGetPlayer(0);
    return player ? player->GetCar() : nullptr;
}

// The quick option's timer: started by the first update of the program.
struct QuickRun {
    bool  started = false;
    Timer clock;
};
QuickRun& Quick()
{
    // A function static outlives the viewer, so a second viewer in the same run continues the
    // first one's count.
    static QuickRun run;
    return run;
}

void Post(int request)
{
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(request);
}

} // namespace

vlCarViewer::vlCarViewer() { vlPlayerManager::CreateInstance(); }

vlCarViewer::~vlCarViewer() { vlPlayerManager::DestroyInstance(); }

void vlCarViewer::Create() { g_viewer = new ("carviewer", 1) vlCarViewer; }

void vlCarViewer::Destroy()
{
    delete g_viewer;
    g_viewer = nullptr;
}

vlCarViewer* vlCarViewer::GetInstance() { return g_viewer; }

void vlCarViewer::Setup()
{
    // Only the two positions go back to their defaults; the angles and the auto-rotate flag keep
    // their values.
    m_carPosition = Vector3{0.0f, -1.0f, -5.0f};
    m_cameraOffset = Vector3{0.0f, 0.0f, 0.0f};
    vlPhysWorld::level = nullptr;
    if (vlCar* car = FirstCar()) {
        if (vehControls* input = car->GetControls())
            input->SetIndex(kNoController);
        for (int wheel = 0; car->GetSim() && wheel < car->GetSim()->GetNumWheels(); ++wheel)
            car->GetSim()->GetWheel(wheel).Tune().SuspensionExtent = kRigidSuspension;
    }
}

void vlCarViewer::Update()
{
    if (g_viewer)
        g_viewer->Update(vlKeys::Current());
}

void vlCarViewer::Update(const vlKeys& keys)
{
    using namespace vlKey;
    if (keys.Pressed(kEscape))
        Post(kRequestQuit);
    const Vector3 move{Delta(keys, kLeft, -kMove, kRight, kMove), Delta(keys, kUp, kMove, kDown, -kMove),
                       Delta(keys, kPageUp, kMoveDepth, kPageDown, -kMoveDepth)};
    const float turnX = Delta(keys, kHome, -kTurn, kEnd, kTurn);
    const float turnY = Delta(keys, kInsert, -kTurn, kDelete, kTurn);
    // R wins when both keys are held, and with neither the last choice stands.
    if (keys.Held(kR))
        m_autoRotate = true;
    else if (keys.Held(kS))
        m_autoRotate = false;

    m_angles.z = Wrap(m_angles.z);
    m_angles.y = Wrap(m_angles.y + turnY);
    m_angles.x = Wrap(m_angles.x + turnX);
    // The same movement keys serve both vectors: with either Shift held they shift the camera and
    // leave the car where it is.
    Vector3& moved = keys.Held(kLeftShift) || keys.Held(kRightShift) ? m_cameraOffset : m_carPosition;
    moved.Add(move);
    // Added after the wrap, so the angle can stand up to one degree above 360 until the next frame
    // wraps it.
    if (m_autoRotate)
        m_angles.y += kTurn;

    Matrix34 matrix;
    matrix.Identity();
    matrix.FromEulers(Vector3{m_angles.x * kDegreesToRadians, m_angles.y * kDegreesToRadians,
                              m_angles.z * kDegreesToRadians},
                      "zyx");
    matrix.d = m_carPosition;
    // Placed before UpdateAll so that the vehicles update from this frame's pose.
    if (vlCar* car = FirstCar(); car && car->GetSim())
        car->GetSim()->SetMatrix(matrix);
    if (vehAutoMgr* vehicles = vehAutoMgr::GetInstance())
        vehicles->UpdateAll();

    if (argIsSet("quick")) {
        // The first pass only starts the clock; later passes ask to quit once more than five
        // seconds have gone by.
        QuickRun& quick = Quick();
        if (!quick.started) {
            quick.started = true;
            quick.clock.Reset();
        } else if (quick.clock.GetTime() > kQuickSeconds) {
            Post(kRequestQuit);
        }
    }
}

void vlCarViewer::Draw()
{
    if (!g_viewer)
        return;
    const vlPlayer* player = vlGetPlayer(0);
    if (!player)
        return;
    // The camera looks down the world's axes from its offset.
    if (vlPlayerCamera* camera = player->GetCamera(); camera && camera->View().current) {
        // A reference into the current camera, so the writes below change it in place; SetView
        // follows to use the new matrix.
        Matrix34& eye = camera->View().current->matrix;
        eye.Identity3x3();
        eye.d = g_viewer->m_cameraOffset;
        camera->SetView();
    }
    if (vlCarModel* model = player->GetCar() ? player->GetCar()->GetCarModel() : nullptr) {
        model->Draw(kCarPassBody);
        model->Draw(kCarPassLights);
    }
}
