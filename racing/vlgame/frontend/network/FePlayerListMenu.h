#pragma once
// vlFePlayerListMenu: the room's player list. One row per player slot: a connection icon, the
// player's name, the player's car between two arrows on the local player's row, and in team
// battles a row colour by team (undecided, red, blue). On its own row, while car choice is
// enabled, the local player steps through the allowed cars with the left and right keys or a
// click on an arrow; the choice goes to the host as one PLAYER_CONFIG a quarter of a second
// after the last change. The room rebuilds the rows every frame; the cursor stays on the slot it
// was on (the room puts it on the local player's row once it has joined).
// The room owns the list; main thread only.

#include <cstdint>

#include "racing/vlgame/frontend/widgets/FeListMenus.h"

class vlFePlayerListMenu : public vlFeListMenu {
public:
    static constexpr int   kRows = 8;
    static constexpr int   kMaxAllowedCars = 32;
    static constexpr int   kTeams = 3;
    static constexpr float kSendDelay = 0.25f;
    static constexpr int   kLeftKey = 6, kRightKey = 7;

    vlFePlayerListMenu(const char* name, int priority);
    ~vlFePlayerListMenu() override;

    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlUiListMenu"; }
    bool        IsA(const char* name) const override;
    void        HandleInput() override;
    void        RowColor(float out[4], int buffer, int row, float progress, float pulse) const override;

    // One row: icon codes 1 unknown, 2 pending, 3 error, 5..9 the ping bars 4..0, else none.
    void AddPlayer(int id, const std::uint16_t* name, int car, bool isLocal, bool bootable, int icon);
    void Clear(bool keep);
    // Clear, and a car change waiting to be sent is dropped.
    void Reset();
    bool IsRowBootable(int row) const { return row >= 0 && row < 32 && (m_bootable >> row & 1); }
    // Sends the local player's car and colour to the host when a change waits (or `force`).
    void SendPendingPlayerConfig(bool force);

    void  SetCarChoiceEnabled(bool on) { m_carChoice = on; }
    bool  IsCarChoiceEnabled() const { return m_carChoice; }
    void  ClearAllowedCars() { m_allowedCount = 0; }
    void  AddAllowedCar(int car);
    int   GetAllowedCount() const { return m_allowedCount; }
    int   GetAllowedCar(int i) const { return m_allowed[i]; }
    float GetCarChangeTime() const { return m_carChangeTime; }
    int   GetOwnRow() const { return m_ownRow; }
    // Steps the local player's car `step` (-1 or +1) through the allowed cars.
    void  StepCar(int step);
    // Whether the mouse lies on the left (or right) arrow of the own row under the cursor.
    bool  IsMouseOverCarArrow(bool left) const;

    float TeamColor[kTeams][4] = {{0.5f, 0.5f, 0.5f, 1.0f}, {0.7f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.1f, 0.7f, 1.0f}};
    float CursorTeamColor[kTeams][4] = {{0.7f, 0.7f, 0.7f, 1.0f}, {0.8f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.2f, 0.8f, 1.0f}};

private:
    static constexpr int kTextures = 11;

    gfxTexture*   m_textures[kTextures] = {};   // one reference each; [0] stays null
    int           m_ownRow = -1;
    std::int64_t  m_cursorSlot = -1;   // the slot under the cursor when the rows were cleared, -1 for none
    std::uint32_t m_bootable = 0;
    int           m_rowCount = 0;
    int           m_allowedCount = 0;
    bool          m_carChoice = false;
    float         m_carChangeTime = 0.0f;
    int           m_allowed[kMaxAllowedCars] = {};
    float         m_tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
