#pragma once
// vlCharacter: the visible rider of a two-wheeled vehicle: the skinned model "<model>_h" over a
// skeleton of at most 33 bones ("anim/<model>.skel"), 16 base poses and 36 one-shot clips
// ("anim/<model>_steer_med.anim" and so on), up to four colour variants of the rider texture
// ("<texture>-a" to "-d": textures, or, while a resource name index is loaded, the palettes it
// lists under those names) and a ragdoll ("tune/creature/<model>.rag") that takes the body over
// when the rider is thrown off. Each frame it runs the driver's body motion, picks a base pose
// from speed, pedals and buttons, blends toward a pending pose, lays a one-shot over it and
// poses the skeleton; while the ragdoll runs the one-shot drives the limbs and the rider's body
// follows the ragdoll (CharacterPose.cpp, CharacterRagdoll.cpp).
//
// Missing pieces degrade: without the model the rider does nothing; an empty base slot draws
// nothing that frame; an empty one-shot slot never starts; without "<model>_stand" the rider
// has no ragdoll and stays on when thrown. A variant index past the variants found wraps round
// (modulo the count). The ragdoll pool and its types are the ragdoll manager's: the rider keeps
// their slot numbers and looks them up each time, so a pool shut down first is simply gone.
// The simulation and the controls are borrowed and outlive the rider; the vehicle owns it.
// Main thread only.

#include <cstdint>

#include "racing/zel/src/creature/Frame.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/vehicle/driver/Driver.h"

class crAnimation;
class crRagdoll;
class crRagdollType;
class crSkeleton;
class crSkeletonData;
class gfxModel;
class gfxTexture;
class vehControls;
class vlCarSim;
class vlCharacter;
class vlSoundFx;

// The rider's physics instance while thrown: impacts on it reach its rider.
class vlCharacterInst : public phInst {
public:
    static constexpr int kKind = 9;

    explicit vlCharacterInst(vlCharacter& owner) : m_owner(owner) {}
    int  GetClassType() const override { return kKind; }
    bool OnImpact(phImpactList& impacts, phInst* other) override;

private:
    vlCharacter& m_owner;
};

class vlCharacter : public vehDriver {
public:
    static constexpr int kBones = 33;
    static constexpr int kBaseSlots = 16;
    static constexpr int kOneShots = 36;
    static constexpr int kSlots = kBaseSlots + kOneShots;
    static constexpr int kMaxVariants = 4;
    static constexpr std::int16_t kNone = -1;
    enum PlayMode : std::int16_t { kOnce, kHold, kLoop, kBackwards };

    vlCharacter();
    ~vlCharacter() override;
    vlCharacter(const vlCharacter&) = delete;
    vlCharacter& operator=(const vlCharacter&) = delete;

    void Init(vlCarSim& sim, const vehControls* controls, const char* name, const char* model, bool player);
    void Reset() override;
    void Update() override;
    void Draw() override;
    void Eject(const Vector3* direction = nullptr) override;
    bool Impact(phImpactList& impacts, phInst* other) override;
    const Matrix34* GetRiderMatrix() const override;

    void SetVariant(int index);
    void RestoreSkin();
    void SetOneShot(int index, int mode);

    // Updates per animation frame: 6 at one present a refresh, else 3.
    static int UpdatesPerFrame();

    int           GetState() const { return m_state; }
    int           GetPendingState() const { return m_pending; }
    int           GetOneShot() const { return m_oneShot; }
    int           GetFrame() const { return m_frame; }
    int           GetPlayMode() const { return m_mode; }
    float         GetBlendRate() const { return m_blendRate; }
    float         GetLeanValue() const { return m_leanValue; }
    float         GetIdleTimer() const { return m_idle; }
    int           GetVariantCount() const { return m_variantCount; }
    const gfxTexture* GetCurrentSkin() const { return m_currentSkin; }
    bool          RagdollRunning() const { return Ragdoll() != nullptr; }
    bool          HasRagdollType() const { return m_ragdollType >= 0; }
    const crSkeleton* GetSkeleton() const { return m_skeleton; }
    const crAnimation* GetSlot(int slot) const { return m_slots[slot]; }
    // The base pose of this frame before the one-shot went over it (for the tests' look at the
    // posing).
    const crFrame& GetBasePose() const { return m_base; }

private:
    friend class vlCharacterInst;

    // Init's steps.
    void LoadSkins(const char* name, bool player);
    void LoadAnimations(const char* model);
    void SetUpRagdollType(const char* model);
    void FreeSkins();
    // Puts `skin` (when there is one) on every textured shader of the model.
    void ShowSkin(gfxTexture* skin);

    // The frame's posing (CharacterPose.cpp).
    void OneShotTriggers(int gear, float sinceShift);
    void BaseStateRules(float v, int gear);
    void SetPending(int state, float rate) { m_pending = static_cast<std::int16_t>(state); m_blendRate = rate; }
    void LeanTowardTarget();
    bool PoseBase();
    bool BasePose(int state, crFrame& out) const;
    void EndOfOneShot();
    void PoseOneShot(crFrame& pose);
    void AdvanceOneShot();
    bool AtLastFrame() const;
    bool MirrorBase(int state) const;
    bool MirrorOneShot() const;

    // The ragdoll (CharacterRagdoll.cpp).
    bool       StartRagdoll();
    void       StopRagdoll();
    void       RagdollPhase();
    crRagdoll* Ragdoll() const;
    crRagdollType* RagdollType() const;
    void       ImpactWhileThrown(phImpactList& impacts, phInst* other);

    float ForwardSpeed() const;

    vlCarSim*          m_sim = nullptr;        // borrowed
    const vehControls* m_controls = nullptr;   // borrowed
    crSkeletonData*    m_skeletonData = nullptr;   // one reference
    crSkeleton*        m_skeleton = nullptr;       // owned
    std::int16_t       m_state = 0;
    std::int16_t       m_pending = kNone;
    std::int16_t       m_oneShot = kNone;
    crAnimation*       m_slots[kSlots] = {};       // one reference each
    crAnimation*       m_playing = nullptr;        // one of the slots
    std::int16_t       m_frame = 0;
    std::int16_t       m_subFrame = 0;
    std::int16_t       m_mode = kOnce;
    gfxModel*          m_model = nullptr;          // one reference
    int                m_ragdollType = -1;         // the manager's type slot, -1 none
    int                m_ragdoll = -1;             // the manager's pool entry, -1 none
    char               m_modelName[32] = {};
    vlSoundFx*         m_wipeouts = nullptr;       // owned
    vlCharacterInst*   m_inst = nullptr;           // owned
    bool               m_visible = true;
    float              m_idle = 0.0f;
    float              m_leanValue = 0.0f;
    float              m_leanRate = 5.0f;
    float              m_blendTimer = 0.0f;
    float              m_blendRate = 0.0f;
    Vector3            m_impactDirection{0.0f, 1.0f, 0.0f};
    Matrix34           m_ragdollRoot;

    gfxTexture*  m_variants[kMaxVariants] = {};    // one reference each
    gfxTexture*  m_ownSkin = nullptr;              // the model's, one reference
    gfxTexture*  m_riderSkin = nullptr;            // one reference
    char         m_variantBase[64] = {};
    gfxTexture*  m_currentSkin = nullptr;
    int          m_variantCount = 0;
    int          m_variant = 0;

    crFrame m_base, m_pendingPose, m_shot, m_next;
};
