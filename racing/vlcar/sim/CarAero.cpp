/*
 * Chooses the drag afresh on each update and passes it to the engine part through the inherited
 * Drag, which is why the tuned value is kept apart in ownDrag.
 */
#include "racing/vlcar/sim/CarAero.h"

#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/core/NumberCheck.h"

void vlCarAero::AddFields(datParser& parser)
{
    parser.AddField(parVector3, "AngCDamp", &AngCDamp);
    parser.AddField(parVector3, "AngVelDamp", &AngVelDamp);
    parser.AddField(parVector3, "AngVel2Damp", &AngVel2Damp);
    parser.AddField(parFloat, "Drag", &ownDrag);
    parser.AddField(parFloat, "DragSlipstream", &DragSlipstream);
    parser.AddField(parFloat, "Down", &Down);
}

void vlCarAero::CheckTuning()
{
    vehAero::CheckTuning();
    coreCheckFloat(ownDrag, 0.0f, "vlCarAero", "Drag");
    coreCheckFloat(DragSlipstream, 0.0f, "vlCarAero", "DragSlipstream");
}

void vlCarAero::SetSlipstreamSource(vehChassis* chassis, const vlSlipstreamSource* source)
{
    SetChassis(chassis);
    m_source = source;
}

float vlCarAero::CurrentDrag() const
{
    // Without a source the car's own drag applies. With ownDrag 0.3, DragSlipstream 0.1 and
    // extraDrag 2.5, flags 1 and value -0.6 give 2.6, while value -0.5 gives 2.8.
    const bool slipstream = m_source && (m_source->flags & 1) && m_source->value < -0.5f;
    return (slipstream ? DragSlipstream : ownDrag) + extraDrag;
}

void vlCarAero::Update()
{
    Drag = CurrentDrag();
    vehAero::Update();
}
