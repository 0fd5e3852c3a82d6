#pragma once
// Helpers of the models' tests: sequences of plain frames, an action that records which trigger
// ran it, and the binary form of objects.

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/script/Action.h"

#include <cstdint>
#include <string>
#include <vector>

class CObject;
class CRotationSequence;
class CSequence;

// An action that appends its "Mark" to the recording vector when it runs.
class CRecordingAction : public CAction {
    DECLARE_CLASS_INFO(CRecordingAction)

public:
    ~CRecordingAction() override { DestroyOwnFields(); }
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override;

    static std::vector<int>* s_pRecord;
    std::int32_t             m_nMark = 0;
};

// `count` frames of width x 2 at 16 bits, frame i at offset (i, 0), in `rotations` rotations.
void MakeFrames(CRotationSequence* sequence, std::uint32_t count, std::uint32_t rotations, std::uint32_t width = 4);
// One recording trigger per frame of a rotation, marked with the frame; runs append to `record`.
void AttachRecordingTriggers(CRotationSequence* sequence, std::vector<int>* record);
std::string BinaryOf(const CObject& object);
bool        ReadBinaryFrom(const std::string& bytes, CObject* object);
// Overwrites the rotation count stored in a rotation sequence's binary form.
void        ForceRotationCount(std::string* bytes, std::uint32_t count);
