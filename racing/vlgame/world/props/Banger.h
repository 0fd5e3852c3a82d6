#pragma once
// vlBanger: a breakable prop of the city, made from its banger type: a breakable static of the
// physics level with the archetype of the type's name. A hit whose squared impulse passes
// mass x threshold squared (the banger archetype's impact threshold, 30 for other archetypes;
// 0 for a hinged type) breaks it:
//   - broken with no player within 150 (and neither glass nor hinge): it vanishes at once;
//   - a type with parts falls apart: each part (its own archetype, or a default sphere) leaves
//     at the prop's matrix moved by its offset;
//   - a type without parts becomes a free body on a set of the prop collider pool, or vanishes
//     when its banger archetype says it disappears after its break (1);
//   - a hinged type swings on a joint of the level's pool (vlPropHinge) where it stands, about
//     its rotation axis within its limit, pulled back toward its placement while a player is
//     near; with no joint free it does not break (nor does an animated type);
//   - a glass type's pane shatters (from the hit with 0.6 of the hitter's velocity, radius 1.5;
//     pushed away from a force field, radius 5; in place without a hit, radius 0.5);
//   - the type's break sound plays at the prop; a type that explodes starts a small explosion
//     there (its force field pushes and may break what is near).
// The break time is kept in 32 bits of 1/30 s, so the time since the break stays right however
// long the game runs. Update makes a broken prop vanish once its archetype's disappearance
// time has passed; Reset puts it back whole at its placement, kept to 0.01 m and about
// 2 pi / 2048 (`vlBangerResetPose`). The prop draws its type's model while it stands or moves
// loose; once it falls apart its parts draw theirs instead, and once gone nothing is drawn.
// Its emitters and sparks spray into the props' shared particle buffer (vlBangerParticles),
// lit by the city's lights there (SprayLighting.h): every emitter and the sparks at the break,
// and while a player is near, those always on or those that spray after the break (for their
// time limit, when they have one). A prop of an animated type plays its type's clip from its
// placement (vlBangerAnimation) while a player is near, from the start again at each reset; a
// hit does not break it (nor does it fall apart: its parts are not made).
// Main thread only.

#include "racing/vlgame/world/props/BangerAnimation.h"
#include "racing/vlgame/world/props/BangerResetPose.h"
#include "racing/vlgame/world/props/models/PropDrawable.h"
#include "racing/zel/src/phcore/Inst.h"

#include <cstdint>
#include <memory>

class gfxModel;
class gfxTexture;
class phArchetype;
class phBound;
class vlBanger;
class vlBangerType;
class vlSpawnRule;

struct vlBangerGlass {
    const gfxTexture* texture = nullptr;  // borrowed: the prop type's
    Matrix34          frame;              // the pane relative to the prop
    float             width = 1.0f, height = 1.0f;
    float             scaleU = 1.0f, scaleV = 1.0f;
};

// A piece a banger falls apart into: an instance of its own with its offset in the banger's
// frame.
class vlBangerPart : public phInst {
public:
    static constexpr int kKind = 5;

    vlBangerPart() = default;
    ~vlBangerPart() override;
    int GetClassType() const override { return kKind; }
    void OnActivate(phLevel* level) override;

    // The part's archetype: the banger archetype of its name, else (with an error) a sphere of
    // radius 1 and mass 10 that the part owns; its model (null: none).
    void SetUp(vlBanger& owner, const char* name, const Vector3& offset, const gfxModel* model);

    vlBanger*      owner = nullptr;   // borrowed: the banger that holds the part
    Vector3        offset{0.0f, 0.0f, 0.0f};
    vlPropDrawable drawable{OwnMatrix()};   // the part's model, while the part is loose

private:
    // Owned: the default made for a missing bound. The sphere outlives the archetype, which
    // lets go of it when deleted.
    std::unique_ptr<phBound> m_ownBound;
    phArchetype*             m_ownArchetype = nullptr;
};

class vlBanger : public phInstBreakable {
public:
    static constexpr int   kKind = 3;
    static constexpr float kThreshold = 30.0f;
    static constexpr float kDropDistance = 150.0f;   // beyond it a broken prop vanishes at once
    static constexpr int   kTicksPerSecond = 30;
    // The level's break outcomes a banger gives.
    enum Outcome : int { kOutcomeFreeBody = 1, kOutcomeParts = 3, kOutcomeHinge = 4, kOutcomeVanish = 6 };
    enum State : std::uint8_t { kIntact = 0, kBroken = 1, kGone = 2 };
    // Instance flags: the prop moves on a borrowed pool set once loose; a part that broke off.
    static constexpr std::uint16_t kBorrowsPoolSet = 8, kLoosePart = 0x10;
    // Type and include flags of a banger's archetype.
    static constexpr std::uint32_t kBangerTypeFlag = 0x200, kSolidTypeFlag = 0x8000;
    static constexpr std::uint32_t kIncludeClear = 4, kIncludeSet = 0x4000;

    vlBanger();
    ~vlBanger() override;

    int   GetClassType() const override { return kKind; }
    float GetImpactThreshold() const override { return GetBreakThreshold(); }
    bool  Break(phImpactList& list, phLevel* level, int& code) override;
    bool  PreImpact(phImpactList& list, phInst* other) override { return FilterImpact(list, other); }

    // In a connected network game a hit by anything but another banger reaches the prop alone:
    // the hitter is taken out of the impact before the response, so it is neither pushed nor
    // told of the prop, which each machine breaks for itself. Always false.
    bool FilterImpact(phImpactList& list, phInst* other);
    void  OnActivate(phLevel* level) override { CheckPartExtents(*this, level); }

    // A loose banger or part whose bound is larger than kLargePart on every axis keeps being
    // tested against the statics and sleeping objects while its body sleeps (its sleep
    // tracker's keep-testing flag); true for such a one. Run as the level makes it move.
    static constexpr float kLargePart = 0.8f;
    static bool CheckPartExtents(phInst& instance, phLevel* level);

    // 0 for a hinged type, else mass x threshold squared.
    float GetBreakThreshold() const;
    // Makes the prop from its type at its matrix (set before): its parts, its pane, its reset
    // pose and its archetype; then it joins the level as a static. False (with an error) when
    // the type's archetype or its bound is missing: the prop stays out of the level.
    bool Init(const vlBangerType& type, phLevel* level);
    // Whole again at its reset pose, back in the level as a static, its parts gone.
    void Reset();
    // Once a frame while near a player: a broken prop vanishes once its disappearance time has
    // passed; a swinging one is pulled back toward its placement (vlPropHinge::Restore).
    void Update(bool nearPlayer);
    // -1 stops the prop's animation where it is, 0 plays its type's clip from the start at the
    // type's speed; 1 to 4 (a race banger's own clips, which none loads yet) stop it. A prop
    // without an animation ignores it.
    void SetAnimation(int index);
    // Gone: out of the level (removeFromLevel), or left parked there; its parts leave.
    void Deactivate(bool removeFromLevel);
    // The placement the prop returns to, as its compact pose keeps it.
    Matrix34 GetResetMatrix() const;

    // The type's emitter at the index sprays from its rule's position in the prop's frame (the
    // prop upright at its placement when the rule does not follow the prop): its emit rate
    // (times the strength when the rule says so) particles, a spray of 3 or more shared among
    // the views, with the type's particle sound when it is not playing.
    void SpawnParticles(int index, float strength);
    // The type's sparks spray the same way: the spark rule's birth rate times the strength.
    void SpawnSparks(float strength);

    // Broken, and no player with a view within 150.
    bool IsFarFromPlayers() const;
    // Some player with a view within that squared horizontal distance.
    bool IsNearPlayer(float squaredDistance) const;

    // A scrape against a fixed prop of the type at that matrix, touching at the contact. Its
    // strength is the squared impulse x 0.00001, at most 1: a spark type sprays sparks at the
    // contact (its birth rate x the strength) once the impulse passes the spark rule's
    // minimum; past 500 it bumps (PlayBumpSound); every emitter whose minimum the impulse passes
    // sprays with that strength.
    static void OnScrape(const vlBangerType& type, const Matrix34& matrix, const Vector3& contact, float impulse);
    // The type's bump sound at the point for a scrape whose impulse passes 3000, pitched down
    // with its strength.
    static void PlayBumpSound(const vlBangerType& type, const Vector3& at, float impulse);
    // The impact sound of a hit on the static world whose impulse (as the instance sees it)
    // passes 1000, pitched down with its strength, at the prop or at its first part.
    void PlayImpactSound(const phImpactList& list, const phInst* instance);

    // State 1 with the break at that clock time (seconds of game time).
    void MarkBroken(float clock);
    // Seconds of game time since the break, while broken.
    float TimeSinceBreak() const;
    bool  IsBroken() const { return state == kBroken; }

    const Matrix34& WorldMatrix() const { return OwnMatrix(); }
    const Vector3&  GetPosition() const { return OwnMatrix().d; }
    const vlBangerType* GetType() const { return m_type; }
    int                 PartCount() const { return partCount; }
    vlBangerPart&       Part(int i) { return m_parts[i]; }
    const vlPropDrawable& Drawable() const { return m_drawable; }
    // The prop's animation; null for a type without one.
    const vlBangerAnimation* Animation() const { return m_animation.get(); }
    // The index of the level's joint the prop swings on; -1 when it has none.
    int HingeIndex() const { return m_hinge; }

    const vlBangerGlass* glass = nullptr;  // borrowed: the type's; null for a prop without a pane
    vlBangerResetPose    resetPose;
    std::uint8_t         state = kIntact;
    std::uint8_t         partCount = 0;
    std::int32_t         breakTicks = 0;   // the game clock at the break, in 1/30 s

private:
    // The frequency ratio of a sound whose impulse passes the floor: 1.5 - 0.5 x strength.
    static float ImpulseToPitch(float size, float floor, float scale);
    void  BreakIntoParts();
    // Takes a joint of the level's pool and swings on it from the placement; false (no break)
    // when none is free or the joint cannot join the level.
    bool  SwingOnHinge(phLevel* level);
    // Gives the joint back to the level's pool, out of the level.
    void  ReturnHinge();
    // The emitters and sparks that spray each frame while a player is near.
    void  SprayNear();
    void  ShatterPane(phImpactList& list, phInst* hitter);

    const vlBangerType*             m_type = nullptr;   // borrowed: the manager's
    phLevel*                        m_level = nullptr;  // borrowed: the city's, while the prop is placed
    std::uint16_t                   m_home = kNoIndex;  // the level index of the prop as a static
    int                             m_hinge = -1;       // the level's joint while the prop swings
    std::unique_ptr<vlBangerPart[]> m_parts;
    std::unique_ptr<vlBangerAnimation> m_animation;   // an animated type's
    vlPropDrawable                  m_drawable{OwnMatrix()};   // the type's model
};

// Squared horizontal distance (x and z) from the point to the nearest player with a view;
// the float maximum without one.
float vlNearestViewSquared(const Vector3& point);
