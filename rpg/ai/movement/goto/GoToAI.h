#pragma once
// CGoToAI
//
// The scripted order to go somewhere: walks its part to the layer part "Destination" names
// (exactly one part) plus "Offset", optionally turns it to a facing on arrival, and runs the
// go-to family's starting and done actions (GoToFamilyAI.h). The destination becomes the part's
// target for the walk; a destination that names nothing is looked up again at every update.
// Stored objects may still give the offset as "X Offset" and "Y Offset".
//
// It also keeps the record of which parts a go-to AI moved since their skeleton AI last asked:
// the skeleton's patrol asks after updating its patrol AI, so that a destination the go-to AI
// left in the part's target is not taken for a target the patrol found. The record is kept per
// part (by checked id), so one part's go-to AI never answers for another part, and a part made
// at the address of a freed one never inherits its entry. Main thread only.

#include "rpg/ai/movement/goto/GoToFamilyAI.h"
#include "rpg/core/properties/values/PairProperty.h"

class CGoToAI : public CGoToFamilyAI {
    DECLARE_CLASS_INFO(CGoToAI)

public:
    ~CGoToAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    void DrawSearch(CLayerPart* part, CFrameInterface* frame) override { DrawDestination(part, frame); }
    // Resolves the destination, makes it the part's target and orders the walk there.
    void Start(CLayerPart* part) override;
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    // The line to the destination, crosses on the destination part and (with an offset) on the
    // point walked to, and the facing to turn to.
    void DrawDestination(CLayerPart* part, CFrameInterface* frame);

    // Called by every update of a go-to AI, for the part it walks.
    static void NoteUpdated(const CLayerPart& part);
    // Whether a go-to AI updated for this part since the last question about it; clears that.
    static bool WasAnyUpdated(const CLayerPart& part);

    CStr       m_Destination;     // "Destination", a target text
    SFloatPair m_Offset{};        // "Offset"

private:
    CLayerPart* FindDestination(CLayerPart* part);
};
