#pragma once
// vlCarAero: the game car's aerodynamic damping. Besides the engine part's damping and downforce
// it keeps its own drag ("Drag", 0 unless tuned), switches to "DragSlipstream" while an attached
// slipstream source says so (flag bit 0 set, value below -0.5), and adds the extra drag that
// other parts set (the flag carrier's handicap). The car simulation owns it; a source is the
// caller's and must be detached (null) before it goes. Main thread only.

#include <cstdint>

#include "racing/zel/src/vehicle/sim/Aero.h"

struct vlSlipstreamSource {
    std::uint8_t flags = 0;
    float        value = 0.0f;
};

class vlCarAero : public vehAero {
public:
    void Update() override;
    void AddFields(datParser& parser) override;
    void CheckTuning() override;
    void SetSlipstreamSource(vehChassis* chassis, const vlSlipstreamSource* source);
    // The drag the engine part uses this frame.
    float CurrentDrag() const;

    float DragSlipstream = 0.0f;
    float ownDrag = 0.0f;     // tune "Drag"
    float extraDrag = 0.0f;   // 2.5 on a handicapped flag carrier

private:
    const vlSlipstreamSource* m_source = nullptr;   // borrowed: see above
};
