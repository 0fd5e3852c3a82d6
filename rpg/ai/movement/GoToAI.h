#pragma once
// CGoToAI, least form: only the record of which parts a go-to AI moved since their skeleton AI
// last asked. The skeleton AI's patrol asks after updating its patrol AI, so that a destination
// the go-to AI left in the part's target is not taken for a target the patrol found.
//
// The record is kept per part (by checked id), so one part's go-to AI never answers for another
// part, and a part made at the address of a freed one never inherits its entry. Main thread only.

class CLayerPart;

class CGoToAI {
public:
    // Called by every update of a go-to AI, for the part it walks.
    static void NoteUpdated(const CLayerPart& part);
    // Whether a go-to AI updated for this part since the last question about it; clears that.
    static bool WasAnyUpdated(const CLayerPart& part);
};
