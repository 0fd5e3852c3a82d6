#pragma once
// vlPlayer: one human driver of the race: a racer whose car the player factory builds, the
// input device that steers it, and, in a network game, the car state its peer sends.
//
// A remote player's car follows the received 44-byte state: beyond the snap distance it jumps
// there, nearer it closes the gap by the blend gains (vlNetSmoothing). A received state is
// refused whole when a number is not finite, the orientation is not a unit quaternion, the
// position lies outside the physics level or the speed is beyond any car's. Main thread only; nothing allocates per frame.

#include <cstdint>
#include <memory>

#include "racing/vlrace/players/Racer.h"
#include "racing/zel/src/math/QuatTransform.h"

class hudHud;
class vlHandOfGod;
class vehInput;
struct vlNetSmoothing;
class vlPlayerCamera;
class vlRain;

class vlPlayer : public vlRacer {
public:
    static constexpr int kNetStateSize = 44;

    // The car state peers exchange: orientation, position, velocity and the contact mask.
    struct NetState {
        QuatTransform pose;
        Vector3       velocity{0.0f, 0.0f, 0.0f};
        std::uint16_t contactMask = 0;

        void Encode(std::uint8_t (&out)[kNetStateSize]) const;
        // False for a state that cannot be a car's (see the class comment).
        bool Decode(const std::uint8_t (&in)[kNetStateSize]);
    };

    vlPlayer(int index, const char* carName, int inputChannel, bool hasView);
    ~vlPlayer() override;

    int  GetObstacleKind() const override { return 0; }
    void Reset() override;

    void Update();
    void PausedUpdate();
    // The player's HUD (for a player with a view), and whether it is drawn.
    void CreateHud();
    void SetHudDrawn(bool drawn);
    // In a network game the talk key opens or closes the chat keyboard (PlayerChat.cpp).
    void CheckTalkKey();
    void ToggleKeyboard();
    // mayDrive: the input may steer; connectInput: the input reads its device (else none).
    void SetControl(bool mayDrive, bool connectInput);
    // A state received from the peer; false when refused.
    bool SetNetState(const std::uint8_t (&bytes)[kNetStateSize]);
    // Pulls the car toward the received state.
    void ApplyNetState(const vlNetSmoothing& smoothing);
    // The local player of a network race: its car state and input go to the other members at
    // the manager's send interval.
    void SendNetState();

    int          GetIndex() const { return m_index; }
    bool         IsInputLocked() const { return m_inputLocked != 0; }
    bool         IsActive() const { return m_active != 0; }
    const float* GetDebugPosition() const { return m_debug; }
    hudHud*      GetHud() const { return m_hud.get(); }
    vehInput*    GetInput() const;
    bool         HasNetState() const { return m_netValid != 0; }
    // The camera set of a player with a view, else none.
    vlPlayerCamera* GetCamera() const { return m_camera.get(); }
    // The flash that marks this player's car put back on the road; drawn in the player's view.
    vlHandOfGod&    HandOfGod() const { return *m_handOfGod; }
    // The rain around a player with a view (updated with the player), else none.
    vlRain*         GetRain() const { return m_rain.get(); }

private:
    void RefreshDebugPosition();
    bool CanChat() const;

    float        m_debug[4] = {};   // x, y, z, heading in degrees
    std::unique_ptr<hudHud> m_hud;  // null until CreateHud
    std::uint8_t m_showPosition = 1;
    std::uint8_t m_showDebugLine = 0;
    std::int32_t m_index;
    std::uint8_t m_inputLocked = 0;
    std::int32_t m_deviceKind;
    std::uint8_t m_active = 1;
    NetState     m_net;
    std::uint8_t m_netValid = 0;
    std::unique_ptr<vlPlayerCamera> m_camera;
    std::unique_ptr<vlHandOfGod>    m_handOfGod;
    std::unique_ptr<vlRain>         m_rain;
};

// Set when the chat keyboard was opened while the game was already paused locally, so that
// closing it goes back to the pause menu instead of resuming.
bool& vlChatPausedWhenActivated();
