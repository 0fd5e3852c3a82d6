#pragma once
// uiInput: twelve logical keys (accept, back, two extra buttons, four directions and four
// function keys) read from the keyboard and up to four controllers, posting the key's event on
// each press and each auto-repeat: a held key fires at once, again after 0.5 s and then every
// 0.15 s. Opposite keys named by the conflict mask cancel each other. Defaults come from global
// tables that every root sets up and SetDefault* change for inputs made later.
//
// Contract: main thread only; reads the device state the engine's input service refreshed for
// the frame. Controllers that are not connected contribute nothing. An unsupported key id in
// GetEventIdMatchingKeyId is a fatal report.

#include <cstdint>

#include "racing/zel/src/ui/Widget.h"

class uiInput : public uiWidget {
public:
    static constexpr int kKeys = 12;

    uiInput(const char* name, uiMaster* parent = nullptr);

    void Update() override;
    void AddEventHandlerForElement(uiWidget* target, std::uint32_t eventId, uiHandler handler) override;
    void RemoveEventHandlerForElement(uiWidget* target, std::uint32_t eventId) override;
    const char* GetClassName() const override { return "uiInput"; }
    bool        IsA(const char* name) const override;

    // Keys held now count as old presses: they fire only as repeats, 0.5 s on.
    void Flush();
    void SetDeviceMask(std::uint32_t mask) { m_deviceMask = mask; }
    void SetConflictMask(std::uint32_t mask) { m_conflictMask = mask; }
    void SetScanCode(int key, std::uint32_t code);
    void SetPadMask(int key, std::uint32_t mask);
    void SetRepeat(int key, bool allowed);
    bool IsKeyDown(int key) const;
    bool IsKeyFired(int key) const;
    bool IsKeyFiredFiltered(int key) const;
    float GetStrength(int key) const { return key >= 0 && key < kKeys ? m_strength[key] : 0.0f; }

    static std::uint32_t GetEventIdMatchingKeyId(int key);
    static void          SetDefaultDeviceMask(std::uint32_t mask);
    static void          SetDefaultScanCode(int key, std::uint32_t code);
    // Restores the default tables (every root constructor calls it).
    static void          InitKeyTables();

private:
    bool Blocked(int key) const;
    bool Due(int key, float now) const;
    void ReadDevices();

    std::uint32_t m_deviceMask;
    std::uint32_t m_conflictMask = 7;
    std::uint32_t m_padMask[kKeys];
    std::uint32_t m_scanCode[kKeys];
    std::uint8_t  m_repeat[kKeys];
    float         m_deadZone = 0.7f;
    float         m_pressStrength = 0.7f;
    std::uint8_t  m_held[kKeys] = {};
    std::uint8_t  m_wasHeld[kKeys] = {};
    float         m_lastEvent[kKeys] = {};
    std::uint8_t  m_longDelay[kKeys] = {};
    std::uint8_t  m_fired[kKeys] = {};
    float         m_strength[kKeys] = {};
    bool          m_flushed = false;
};
