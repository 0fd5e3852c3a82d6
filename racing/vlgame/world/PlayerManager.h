#pragma once
// The least form of the player manager: it builds player 0 with a stub car (tune "stubcar")
// and drives that car each frame from the player's input. With the game's physics level the
// car is a collider in it; without (the car viewer) it is only placed. The input comes from the
// arrow keys unless a source is set. Exists while the race or car-viewer layer is loaded.
// Main thread only.

#include <cstdint>

class vlStubCar;

class vlPlayerManager {
public:
    // The input word of the frame (vlStubCar bits); frame counts from the race's start.
    using InputSource = std::uint16_t (*)(int frame);

    static vlPlayerManager* Create();
    static void             Destroy();
    static vlPlayerManager* GetInstance();
    static void             SetInputSource(InputSource source);

    ~vlPlayerManager();

    void Update();
    void Reset();
    // Draws what the players' cars show of themselves so far: their shadows under the city's
    // street light stand-in, a light 10 units above each car.
    void Draw();

    vlStubCar* Car(int player) const { return player == 0 ? m_car : nullptr; }

private:
    vlPlayerManager();

    vlStubCar* m_car = nullptr;  // owned
    int        m_frame = 0;
};
