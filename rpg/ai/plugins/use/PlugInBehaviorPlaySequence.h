#pragma once
// CPlugInBehaviorPlaySequence: the animation an item, skill or spell plays on its user (a cast,
// a swing): a play-once behaviour of the sequence named "Sequence Name", or with "Random
// Sequence Selection" of one of its numbered variants ("SpellCast1", "SpellCast2" ...), which
// returns to "Idle". Files of an older form list skeletal animations instead of a name; the
// first listed one becomes the name once the plug-in is loaded.
//
// A sequence that the user's model lacks is a fatal data error: an error box, then the program
// ends with exit code -1. Main thread only.

#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <vector>

class CPlugInBehaviorPlaySequence : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorPlaySequence)

public:
    ~CPlugInBehaviorPlaySequence() override { DestroyOwnFields(); }

    void OnLoaded(CLoadContext* context) override;
    // Makes and begins the play-once behaviour for the record's entity and hands it back with
    // the animation's length (0 unless it is a skeletal animation).
    void PlaySequence(SPlugInSequence& sequence) override;

    // The sequence this plug-in plays on the entity now (random among the variants when asked);
    // -1 when its model has none. Also kept in "Debug/Sequence Index".
    std::int32_t ResolveSequenceIndex(CEntityAnimated* entity);
    // The mean length in seconds of the skeletal animations among the candidates; 0 without one.
    float        GetAverageDuration(CEntityAnimated* entity) const;

    const CStr& GetSequenceName() const { return m_SequenceName; }

private:
    // The candidates: every numbered variant with random selection, else the exact name.
    void CandidateSequences(const CEntityAnimated& entity, std::vector<std::uint32_t>& out) const;
    [[noreturn]] void MissingSequence(const CEntityAnimated* entity) const;

    TProfileArray<std::uint32_t> m_GrannyAnimations;  // "Legacy Properties/Granny Animations"
    CStr                         m_SequenceName{"SpellCast"};  // "Sequence Name"
    std::uint8_t                 m_bRandomSelection = 1;       // "Random Sequence Selection"
    std::int32_t                 m_nSequenceIndex = -1;        // "Debug/Sequence Index"
};
