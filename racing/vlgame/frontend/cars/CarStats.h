#pragma once
// vlFeCarStats ("CentralCarStats"): the statistics of the car on show in the main menu's car
// selection: labelled bars for speed, acceleration and handling, the nitro count and the car's
// equipment maker. The panel fades in after a delay while the career's car row is current and
// fades out when it is left; bars grow from their old to their new lengths when the car
// changes, the nitro number cross-fades and the maker's text fades out and in again. Every
// value is tunable, per car too ("<car>.carSpeed" ...).
//
// Contract: main thread only. At most 32 cars and 17 equipment entries (entry 0 "none"); more
// are refused with a report. Colour entries and equipment indices out of range from a tune
// file take entry 0. Without flow, vehicle view or selection variable no car is on.

#include <cstdint>
#include <string>

#include "racing/uikit/icons/Vehicle3d.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/ui/Variable.h"
#include "racing/zel/src/ui/Visual.h"

class gfxTexture;
class txtFontTex;

class vlFeCarStats : public uiVisual {
public:
    static constexpr int kMaxCars = 32;
    static constexpr int kMaxEquipment = 17;
    static constexpr int kCarRowGroup = 2;   // the flow group id of the career's car row
    enum PanelState { kDelay, kFadingIn, kFadingOut, kSlowIn, kSlowOut, kOut, kIn };
    enum BlurbState { kBlurbIn, kBlurbOut, kBlurbHidden, kBlurbShown };

    struct Car {
        std::string  name;
        std::int32_t id = 0;
        float        carSpeed = 0.5f, carHandling = 0.5f, carAcceleration = 0.5f;
        std::int32_t carNitros = 0;
        std::int32_t equipmentIndex = 0;
    };

    vlFeCarStats(const char* name, int priority);
    ~vlFeCarStats() override;

    void        Update() override;
    void        DoRendering() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeCarStats"; }
    bool        IsA(const char* name) const override;

    bool AddCar(const char* name, int id);
    bool AddEquipment(const char* key);
    void SetFlow(vlUiFlowControl* flow);
    void SetVehicleDisplay(vlUiVehicle3d* display);
    void Show() { hidden = false; }
    void Hide() { hidden = true; }
    float       GetAlpha() const { return hidden ? 0.0f : panelAlpha; }
    gfxTexture* GetLogoTexture() const;

    int   GetPanelState() const { return panelState; }
    int   GetBlurbState() const { return blurbState; }
    float GetBarValue(int bar) const { return m_bars[bar]; }   // 0 speed, 1 handling, 2 acceleration
    int   GetShownNitros() const { return nitroShown; }
    float GetNitroAlpha() const { return nitroAlpha; }
    float GetBlurbAlpha() const { return blurbAlpha; }
    Car&  GetCar(int i) { return m_cars[i]; }

    float        textOpacity = 1.0f;
    float        barOpacity = 1.0f;
    std::int32_t lineJustification = 0;
    std::int32_t lineSpacing = 2;
    std::int32_t columnSpacing = 15;
    std::int32_t equipOffsetX = 0;
    std::int32_t equipOffsetY = 0;
    std::int32_t maxBarWidth = 64;
    std::int32_t maxBarHeight = 10;
    float        textScaleX = 1.0f;
    float        textScaleY = 1.0f;
    float        fadeLength = 0.5f;
    float        fadeDelay = 0.35f;
    float        barGrowTime = 0.5f;
    float        equipBlurbFade = 0.25f;
    std::int32_t shadowColor = 16;
    bool         textShadow = true;
    bool         barShadow = true;
    std::int32_t shadowOffsetX = -5;
    std::int32_t shadowOffsetY = -10;
    std::int32_t barColor = 7;
    std::int32_t barOffset = 3;

private:
    struct Equipment {
        std::string          key;
        gfxTexture*          logo = nullptr;   // one reference
        const std::uint16_t* text = nullptr;   // borrowed: the string table's
    };
    static constexpr int kBars = 3;

    void StepPanel(float now, bool on, bool shown);
    void StepBars(float now, int car);
    void StepBlurb(float now, int car);
    int  CurrentCar() const;
    bool IsOn() const;
    const Car* CarRecord(int car) const;

    int                  panelState = kOut;
    int                  blurbState = kBlurbHidden;
    bool                 hidden = true;
    int                  shownCar = -1;
    int                  blurbCar = 0;
    float                blurbAlpha = 0.0f, blurbStart = 0.0f;
    float                panelAlpha = 0.0f, panelStart = 0.0f;
    float                barStart = 0.0f;
    float                m_barFrom[kBars] = {}, m_bars[kBars] = {};
    int                  nitroTarget = 0, nitroFrom = 0, nitroShown = 0;
    float                nitroAlpha = 1.0f;
    gfxTexture*          statsBarTexture = nullptr;   // one reference
    txtFontTex*          font = nullptr;              // one reference
    const std::uint16_t* m_labels[4] = {};            // speed, handling, acceleration, nitros
    Car                  m_cars[kMaxCars];
    int                  m_carCount = 0;
    Equipment            m_equipment[kMaxEquipment];
    int                  m_equipmentCount = 0;
    uiRef<uiVariable>      m_mainSelection;
    uiRef<vlUiFlowControl> m_flow;
    uiRef<vlUiVehicle3d>   m_display;
};
