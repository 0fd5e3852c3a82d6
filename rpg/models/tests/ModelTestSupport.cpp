/*
 * Makes the sequences, recording actions and byte strings that tests of sequences and models start
 * from. MakeFrames builds a sequence, AttachRecordingTriggers gives it actions that log their
 * frame, and BinaryOf and ReadBinaryFrom carry objects to bytes and back. The recording actions
 * share one static pointer to the log, so it must be set, and its vector alive, while they run.
 */
#include "rpg/models/tests/ModelTestSupport.h"

#include "rpg/ai/base/AnimationTrigger.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/RotationSequence.h"

#include "rpg/core/tests/PropertyTestSupport.h"

#include <cstring>

IMPLEMENT_CLASS_INFO(CRecordingAction, CAction, 1.0f)

std::vector<int>* CRecordingAction::s_pRecord = nullptr;

void CRecordingAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Mark", MemberOffset(&CRecordingAction::m_nMark), 4, 1, 0, nullptr, 0, 0));
}

bool CRecordingAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // Without a log the action still reports success, so triggers run the same way.
    if (s_pRecord != nullptr)
        s_pRecord->push_back(m_nMark);
    return true;
}

void MakeFrames(CRotationSequence* sequence, std::uint32_t count, std::uint32_t rotations, std::uint32_t width)
{
    sequence->ResetToDefaults();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* frame = new CFrame;
        frame->Create(width, 2, 16);
        frame->SetOffset(static_cast<std::int16_t>(i), 0);
        sequence->AppendFrame(frame);
    }
    sequence->SetRotationCount(rotations);
}

void AttachRecordingTriggers(CRotationSequence* sequence, std::vector<int>* record)
{
    // Redirects every recording action, also those attached by earlier calls.
    CRecordingAction::s_pRecord = record;
    // Two rotations of two frames get two triggers, marked 0 and 1, not four.
    for (std::uint32_t k = 0; k < sequence->GetFramesPerRotation(); ++k) {
        auto* action    = new CRecordingAction;
        action->m_nMark = static_cast<int>(k);
        sequence->GetTrigger(k)->SetAction(action);
    }
}

std::string BinaryOf(const CObject& object)
{
    CMemoryStream stream;
    object.WriteBinary(stream);
    return stream.GetText();
}

bool ReadBinaryFrom(const std::string& bytes, CObject* object)
{
    CMemoryStream stream(bytes);
    return object->ReadBinary(stream);
}

void ForceRotationCount(std::string* bytes, std::uint32_t count)
{
    // The first byte where the forms of one and of two rotations differ is the count's.
    CRotationSequence one, two;
    MakeFrames(&one, 2, 1);
    MakeFrames(&two, 2, 2);
    const std::string a = BinaryOf(one), b = BinaryOf(two);
    std::size_t       at = 0;
    // Finds the position from plain sequences, so it fits `bytes` only if the fields before the
    // count take the same room there.
    while (at < a.size() && a[at] == b[at])
        ++at;
    std::memcpy(&(*bytes)[at], &count, 4);
}
