/*
 * Runs one entity outside a map: construction makes it and picks a sequence, Update moves the pick
 * timer, frame and angle on, and Draw lets the entity fill two render lists that are then sorted
 * and drawn. Sequence, angle and frame position live in the entity, so the accessors, Update and
 * GetBounds all work on the same state. Update and GetBounds pass each new pose on to attached
 * children through SyncAttachedEntities.
 */
#include "rpg/models/ModelPreview.h"

#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/render/RenderList.h"
#include "rpg/world/render/RenderObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTurnPerSecond      = 0.69813174f;  // 40 degrees
constexpr float kFullTurn           = 6.2831855f;
constexpr float kPreferredAngle     = 1.3962635f;   // 80 degrees
constexpr int   kRandomDraws        = 10;
constexpr int   kDrawnRect          = 0;
constexpr int   kSortedRect         = 2;

// Tried in this order, and the first name the model has wins: with both "Flame" and "Run Energy"
// present the base is "Run Energy".
const char* const kBaseNames[] = {"Walk", "Run Energy", "Switching", "Flame", "Active",
                                  "Deploy", "Switch", "Opening", "Closing", "Switched"};

// Gives null both for no entity and for one of another class, so callers need a single test.
CEntityAnimated* AsAnimated(CEntityBase* entity)
{
    return entity && entity->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(entity)
                                                                                 : nullptr;
}


bool NameIs(const char* name, const char* wanted) { return name && CStr(name).CompareNoCase(wanted) == 0; }

void DrawList(CRenderList& list, CFrameInterface* target)
{
    SortRenderList(list);
    CClippedProxyFrame proxy;
    proxy.SetTargetFrame(target);
    for (std::uint32_t i = 0; i < list.GetCount(); ++i)
        list.GetAt(i)->Draw(&proxy);
}

// While `result` is all zero the rectangle replaces it, afterwards it widens it.
void Widen(RECT& result, const RECT& rect)
{
    if (result.left == 0 && result.top == 0 && result.right == 0 && result.bottom == 0) {
        result = rect;
        return;
    }
    // For example {-10, -40, 10, 0} widened by {-15, -30, 5, 2} gives {-15, -40, 10, 2}.
    result.left = std::min(result.left, rect.left);
    result.top = std::min(result.top, rect.top);
    result.right = std::max(result.right, rect.right);
    result.bottom = std::max(result.bottom, rect.bottom);
}

}  // namespace

CModelPreview::CModelPreview(CVirtualArrayBase* owner, std::uint32_t modelIndex, const char* preferredSequence)
    : CResourcePreview(owner, modelIndex),
      m_pEntity(CModel::CreateEntity(modelIndex, CEntityAnimated::GetStaticClassInfo(), nullptr)),
      m_nModelIndex(modelIndex),
      m_pszPreferred(preferredSequence)
{
    // Keeping the base makes a new preview start on the model's usual sequence; this call also
    // starts the timer.
    PickSequence(true);
    if (CEntityAnimated* animated = AsAnimated(m_pEntity.get())) {
        // The start angle lies between 45 and 180 degrees; with a preferred name the fixed angle
        // then replaces it.
        animated->SetMovementAngle(g_FirstRandom.RandomFloat(0.7853982f, 3.1415927f));
        if (m_pszPreferred) animated->SetMovementAngle(kPreferredAngle);
    }
}

CModelPreview::~CModelPreview() = default;

CResourcePreview* CModelPreview::Create(CVirtualArrayBase* owner, std::uint32_t modelIndex)
{
    return new CModelPreview(owner, modelIndex, nullptr);
}

// Needs an entity with a model, which PickSequence checks first. Up to ten draws look for a
// sequence that exists and is not the current one; failing that, the last candidate stands, or the
// base if that candidate is -1. With base and current both 3, no "Run" and "Shoot1" at 5, the
// draws 0, 1, 2 give 3, -1 and 5, and 5 is returned.
std::int32_t CModelPreview::ChooseRandomSequence(std::int32_t base) const
{
    const CModel* model = m_pEntity->GetModel();
    const std::int32_t idle = model->FindSequenceIndex("Idle");
    const CRotationSequence* idleSequence = idle >= 0 ? model->GetSequence(static_cast<std::uint32_t>(idle)) : nullptr;
    // An "Idle" of fewer than two frames is a still picture, so the base takes its place in the
    // draw.
    const bool idleMoves = idleSequence && idleSequence->GetFrameCount() >= 2;
    std::int32_t candidate = -1;
    for (int draw = 0; draw < kRandomDraws; ++draw) {
        switch (g_FirstRandom.RandomRange(0, 4)) {
            case 0: candidate = base; break;
            case 1: candidate = model->FindSequenceIndex("Run"); break;
            case 2: candidate = model->FindSequenceIndex("Shoot1"); break;
            case 3: candidate = idleMoves ? idle : base; break;
            default: break;
        }
        if (candidate >= 0 && candidate != m_pEntity->GetSequenceIndex()) break;
    }
    return candidate >= 0 ? candidate : base;
}

void CModelPreview::PickSequence(bool keepBase)
{
    // Set before the early return, so that Update waits for a new interval even when the entity
    // has no model to pick from.
    m_fTimer = g_FirstRandom.RandomFloat(1.0f, 6.0f);
    CEntityAnimated* animated = AsAnimated(m_pEntity.get());
    const CModel* model = animated ? animated->GetModel() : nullptr;
    if (!model) return;

    std::int32_t base = m_pszPreferred ? model->FindSequenceIndex(m_pszPreferred) : -1;
    for (const char* name : kBaseNames) {
        // A preferred sequence that was found ends the loop at once; one the model lacks falls
        // through to the usual names.
        if (base >= 0) break;
        base = model->FindSequenceIndex(name);
    }
    if (!keepBase) base = ChooseRandomSequence(base);
    // With nothing found the entity keeps the sequence it has.
    if (base >= 0) animated->SetSequence(model->GetSequenceName(static_cast<std::uint32_t>(base)));
}

void CModelPreview::Update(float seconds)
{
    CEntityAnimated* animated = AsAnimated(m_pEntity.get());
    if (!animated) return;
    float position = animated->GetCurFrame();
    const CRotationSequence* sequence = animated->GetCurrentSequence();

    m_fTimer -= seconds;
    if (m_fTimer <= 0.0f && !m_pszPreferred) PickSequence(false);

    if (sequence && sequence->GetFrameCount() > 0) {
        const auto count = static_cast<float>(sequence->GetFrameCount());
        position += sequence->GetFramesPerSecond() * seconds;
        // The remainder keeps the fraction and copes with steps longer than a whole cycle: at 15
        // frames a second, 11.5 plus 0.1 seconds is 13.0, which in a 12-frame sequence becomes
        // 1.0.
        if (position >= count) position = std::fmod(position, count);
        animated->SetCurFrame(position);
    }

    const char* current = animated->GetCurrentSequenceName();
    // A walking character standing idle faces the viewer where it was put; all else turns.
    if (!(animated->IsKindOf(CEntityWalking::GetStaticClassInfo()) && (NameIs(current, "Idle") || NameIs(current, "CreationIdle")))) {
        float angle = animated->GetMovementAngle() - kTurnPerSecond * seconds;
        // fmod keeps the sign of a negative angle, so a full turn is added afterwards: 0.1 less
        // half a second's turn is about -0.249, which becomes about 6.034.
        if (angle < 0.0f) angle = std::fmod(angle, kFullTurn);
        if (angle < 0.0f) angle += kFullTurn;
        animated->SetMovementAngle(angle);
    }
    // Comes last so that the children copy the sequence, frame and angle just set.
    SyncAttachedEntities(animated);
}

void CModelPreview::Draw(CFrameInterface* target, const POINT* position)
{
    if (!m_pEntity || !target || !position) return;
    // Both lists are shared by all previews and emptied before and after use, so nothing from one
    // entity shows up in another's picture.
    static CRenderList s_ground, s_sorted;
    s_ground.RemoveAll();
    s_sorted.RemoveAll();
    const RECT clip{-9999, -9999, 9999, 9999};
    const std::int32_t offset[3] = {position->x, position->y, 0};
    m_pEntity->Draw(&s_ground, &s_sorted, &clip, 1, offset);
    // The ground list goes first, so that the sorted objects lie over it.
    if (m_bDrawFull) DrawList(s_ground, target);
    DrawList(s_sorted, target);
    s_ground.RemoveAll();
    s_sorted.RemoveAll();
}

// Measures by posing the entity itself in each frame at each rotation angle and joining the
// rectangles, so 8 frames with 16 rotations take 128 measurements. The movement angle is saved
// before the loops and restored after them.
bool CModelPreview::GetBounds(RECT& out)
{
    out = {0, 0, 0, 0};
    const int kind = m_bDrawFull ? kDrawnRect : kSortedRect;
    CEntityAnimated* animated = AsAnimated(m_pEntity.get());
    // An entity that is not animated has no frames to step through and is measured once, like
    // fixed bounds.
    if (m_bFixedBounds || !animated) return m_pEntity && m_pEntity->GetScreenRect(out, kind, nullptr);

    const CRotationSequence* sequence = animated->GetCurrentSequence();
    if (!sequence) return false;
    const float angle = animated->GetMovementAngle();
    bool any = false;
    for (std::uint32_t frame = 0; frame < sequence->GetFrameCount(); ++frame) {
        for (std::uint32_t rotation = 0; rotation < sequence->GetRotationCount(); ++rotation) {
            animated->SetCurFrame(static_cast<float>(frame));
            animated->SetMovementAngle(sequence->GetRotationAngle(rotation));
            SyncAttachedEntities(animated);
            RECT rect;
            // A pose without a rectangle is skipped; the result is true once at least one pose had
            // one.
            if (!animated->GetScreenRect(rect, kind, nullptr)) continue;
            Widen(out, rect);
            any = true;
        }
    }
    animated->SetMovementAngle(angle);
    return any;
}

void CModelPreview::SetRotation(float angle)
{
    if (CEntityAnimated* animated = AsAnimated(m_pEntity.get())) animated->SetMovementAngle(angle);
}

float CModelPreview::GetRotation() const
{
    const CEntityAnimated* animated = AsAnimated(m_pEntity.get());
    // Without an animated entity the getters answer 0 and the setters do nothing.
    return animated ? animated->GetMovementAngle() : 0.0f;
}

void CModelPreview::SetFramePosition(float position)
{
    if (CEntityAnimated* animated = AsAnimated(m_pEntity.get())) animated->SetCurFrame(position);
}

float CModelPreview::GetFramePosition() const
{
    const CEntityAnimated* animated = AsAnimated(m_pEntity.get());
    return animated ? animated->GetCurFrame() : 0.0f;
}

// Copies down the tree one level at a time: a child is brought up to date before the recursion, so
// its own children copy the new values. A child that is not animated is skipped together with
// everything below it.
void SyncAttachedEntities(CEntityBase* entity)
{
    CEntityAnimated* parent = AsAnimated(entity);
    if (!parent) return;
    for (std::uint32_t i = 0; i < parent->GetNumChildren(); ++i) {
        CEntityAnimated* child = AsAnimated(dynamic_cast<CEntityBase*>(parent->GetChild(i)));
        if (!child) continue;
        // While the parent has no current sequence, the child keeps its own.
        if (const char* name = parent->GetCurrentSequenceName()) child->SetSequence(name);
        child->SetMovementAngle(parent->GetMovementAngle());
        child->SetAimingAngle(parent->GetAimingAngle(), true);
        child->SetCurFrame(parent->GetCurFrame());
        SyncAttachedEntities(child);
    }
}
