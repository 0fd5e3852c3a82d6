#pragma once
// vlCarViewer: a development tool for looking at one car. The first player's car stands in
// front of the camera without a physics world and is turned and moved from the keyboard, or
// turned slowly by itself. It exists while the car-viewer layer is loaded; the main loop calls
// its update and draw once a frame. Main thread only.

#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/math/Vector.h"

class vlKeys;

class vlCarViewer : public datBase {
public:
    static void         Create();
    static void         Destroy();
    static vlCarViewer* GetInstance();

    ~vlCarViewer() override;

    // The car at its place, no physics level, no controller and near-rigid suspension.
    void Setup();
    // One frame of the viewer for the instance, from the current keyboard.
    static void Update();
    static void Draw();
    // One frame from these keys.
    void Update(const vlKeys& keys);

    const Vector3& CarPosition() const { return m_carPosition; }
    const Vector3& CameraOffset() const { return m_cameraOffset; }
    // Degrees about x, y and z.
    const Vector3& Angles() const { return m_angles; }
    bool           AutoRotates() const { return m_autoRotate; }

private:
    vlCarViewer();

    Vector3 m_carPosition{0.0f, -1.0f, -5.0f};
    Vector3 m_cameraOffset{0.0f, 0.0f, 0.0f};
    Vector3 m_angles{0.0f, 0.0f, 0.0f};
    bool    m_autoRotate = true;
};
