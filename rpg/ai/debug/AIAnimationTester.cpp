/*
 * Turns keyboard state into sequence plays and a heading for one animated entity. Each update maps
 * the digit keys to a group rank, maps the rank to a sequence index by walking the model's names,
 * and pushes a new play behavior onto the entity's behavior stack. Turning is worked out
 * afterwards and does not depend on whether a sequence was chosen. No state is kept here between
 * updates.
 */
#include "rpg/ai/debug/AIAnimationTester.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/models/Model.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceLooped.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <cmath>
#include <cstring>

namespace {

// Scan codes of the main keyboard.
constexpr std::uint32_t kKey1 = 0x02, kKey9 = 0x0A, kKey0 = 0x0B, kKeyMinus = 0x0C, kKeyEquals = 0x0D;
constexpr std::uint32_t kLeftCtrl = 0x1D, kLeftShift = 0x2A;
constexpr std::int32_t  kTesterPriority = 2;

// The second query runs only when the key is not down, so a held key is settled by the first one
// alone.
bool KeyCounts(CKeyboardState& keyboard, std::uint32_t key)
{
    return keyboard.IsKeyDown(key) || keyboard.WasKeyPressed(key);
}

// The length of the name's first word.
std::size_t FirstWordLength(const char* name) { return std::strcspn(name, " "); }

}  // namespace

IMPLEMENT_CLASS_INFO(CAIAnimationTester, CLayerPartAI, 2.0f)

void CAIAnimationTester::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Debug");
}

// Groups are runs of neighbours, not distinct words. With "Walk N", "Walk S", "Run N", "Walk E"
// the groups start at 0, 2 and 3, so rank 1 gives 2 and rank 3 gives -1.
std::int32_t CAIAnimationTester::FindGroupSequence(const CModel& model, std::uint32_t rank)
{
    std::uint32_t group = 0;
    const char*   previous = nullptr;
    for (std::uint32_t i = 0; i < model.GetSequenceCount(); ++i) {
        const char* name = model.GetSequenceName(i);
        // An unnamed sequence counts as having an empty name, because strcspn and strncmp need a
        // valid pointer.
        if (!name) name = "";
        const std::size_t length = FirstWordLength(name);
        // The lengths must match as well: strncmp over 4 characters alone would put "Walk" in the
        // group of a preceding "Walking".
        const bool starts = !previous || FirstWordLength(previous) != length || std::strncmp(previous, name, length) != 0;
        // Sequence 0 opens group 0, so the count goes up only for later starts.
        if (starts && i > 0) ++group;
        if (starts && group == rank) return static_cast<std::int32_t>(i);
        previous = name;
    }
    return -1;
}

// The lowest digit wins when several count. For 2 with 0 held the rank is 0x03 - 0x02 + 9 = 10.
std::int32_t CAIAnimationTester::ChosenRank()
{
    CKeyboardState& keyboard = CKeyboardState::GetInstance();
    for (std::uint32_t key = kKey1; key <= kKey9; ++key)
        if (KeyCounts(keyboard, key))
            return static_cast<std::int32_t>(key - kKey1) + (KeyCounts(keyboard, kKey0) ? 9 : 0);
    return -1;
}

void CAIAnimationTester::Update(CLayerPart* part, float timeStep)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    CKeyboardState& keyboard = CKeyboardState::GetInstance();
    const std::int32_t rank = ChosenRank();
    const CModel*      model = entity->GetModel();
    const std::int32_t index = rank >= 0 && model ? FindGroupSequence(*model, static_cast<std::uint32_t>(rank)) : -1;
    if (index >= 0) {
        const char* chosen = model->GetSequenceName(static_cast<std::uint32_t>(index));
        const bool  hold = keyboard.IsKeyDown(kLeftShift);
        CEntityBehavior* play = nullptr;
        // Ctrl takes precedence over Shift, since the hold choice is read only in the other
        // branch.
        if (keyboard.IsKeyDown(kLeftCtrl))
            play = CEntityBehaviorPlaySequenceLooped::Create(entity, chosen);
        else
            play = CEntityBehaviorPlaySequenceOnce::Create(entity, chosen, 1.0f,
                                                           hold ? chosen : entity->GetCurrentSequenceName(),
                                                           hold ? -1.0f : 0.0f);
        if (play) entity->GetBehaviorStack().Push(*entity, play, kTesterPriority);
    }
    // Pi radians a second, so 0.5 seconds turn by pi/2; "=" wins if both keys are down.
    float turn = 0.0f;
    if (keyboard.IsKeyDown(kKeyEquals))
        turn = timeStep * kPi;
    else if (keyboard.IsKeyDown(kKeyMinus))
        turn = -timeStep * kPi;
    if (turn != 0.0f) {
        // fmod keeps the sign of its first argument, so turning down past zero gives a negative
        // angle: 0.1 - 0.3 = -0.2, which becomes about 6.08.
        float angle = std::fmod(entity->GetMovingAngle() + turn, kTwoPi);
        if (angle < 0.0f) angle += kTwoPi;
        entity->SetAngleProperty(angle);
    }
}
