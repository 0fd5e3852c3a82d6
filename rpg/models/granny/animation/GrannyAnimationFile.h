#pragma once
// CGrannyAnimationFile, CGrannyAnimationTrigger and the animation list
//
// One skeletal animation of a 3D character: the file "<name>.ANIMATION.GR2" (one animation)
// with its optional settings file "<name>.ANIMATION.TXT" beside it. The settings say how fast
// to play (GetPlaybackFramesPerSecond turns "Playback Speed", its type and "Playback FPS" into
// frames per second, converting legacy settings once on first use), how the root bone's
// travel becomes per-frame move offsets, the blit type and the triggers. The number of
// rotations and the image frame rate come from the animation's name (ApplyNameDefaults).
//
// Root motion (GrannyAnimationMotion.cpp): the "Bip01" track's position curve gives the move
// offsets of every rotation and frame, and the forward distance of one cycle; PlayAtFrame poses
// a model at an image frame.
//
// Contract: files are read through the wrapper (CGrannyFile); faults in them end the program
// with the "Granny Wrapper Error" box (a file with model data, no track groups, no root track).
// Numbers from the settings file are held to their property ranges; a frame count is at most
// kMaxImageFrames and "Force Num Rotations" at most kMaxRotations, so data cannot make the
// callers' tables huge. Sampling shares static buffers: main thread only, not re-entrant.
#include "rpg/ai/base/AnimationTrigger.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/models/granny/GrannyFile.h"

#include <cstdint>

struct granny_animation;
struct granny_control;
struct granny_transform_track;
class CGrannyModelFile;

class CGrannyAnimationTrigger : public CAnimationTrigger {
    DECLARE_CLASS_INFO(CGrannyAnimationTrigger)

public:
    ~CGrannyAnimationTrigger() override { DestroyOwnFields(); }

    // Where the trigger lies on the animation's time line, in percent.
    float GetTriggerTimePercentage() const { return m_fTriggerTimePercentage; }

    float m_fTriggerTimePercentage = 50.0f;
};

// One move offset: the root's travel on the screen plane at the end of a frame.
struct SGrannyMoveOffset {
    float x, y;
};

class CGrannyAnimationFile : public CGrannyFile {
    DECLARE_CLASS_INFO(CGrannyAnimationFile)

public:
    enum EPlaybackSpeedType : std::uint32_t {
        kAutoSetBasedUponTriggers = 0,
        kPixelsTranslationPerSecond = 1,
        kLoopsWithNoHoldTimePerSecond = 2,
        kLoopsPerSecond = 3,
        kFramesPerSecond = 4,
        kNoTranslationError = 5,
        kNoTriggersError = 6,
        kFramesPerSecondMultiplier = 7,
    };
    enum EForwardAxis : std::uint32_t { kPlusX, kMinusX, kPlusY, kMinusY, kPlusZ, kMinusZ };

    static constexpr std::uint32_t kMaxImageFrames = 1000;
    static constexpr std::int32_t  kMaxRotations = 64;

    CGrannyAnimationFile() = default;
    ~CGrannyAnimationFile() override;

    const char* GetFileName() const override { return "ANIMATION.GR2"; }

    // Frames of the rotation sequence to show per second, for a model drawn at modelScale.
    virtual float GetPlaybackFramesPerSecond(float modelScale);
    virtual float GetQuickReplayPercent() const { return 0.0f; }
    virtual float GetInterruptPercent() const { return 0.0f; }
    virtual void  SetInterruptPercent(float) {}
    virtual void  SetQuickReplayPercent(float) {}

    // Rotations to draw; the name defaults run first when they have not yet.
    std::uint32_t GetNumRotations();
    // max(1, duration x image frames per second), at most kMaxImageFrames.
    std::uint32_t GetImageFrameCount();
    float         GetLoopsPerSecond() const;
    // Seconds to hold the last frame of each loop ("Loops Per Second" only).
    float         GetHoldTime();
    // Stores both without refreshing any sequence.
    void          SetPlaybackSpeedAndType(float speed, std::uint32_t type);
    void          SetPlaybackSpeed(float speed);
    void          SetPlaybackSpeedType(std::uint32_t type);
    float         GetPlaybackSpeed() const { return m_fPlaybackSpeed; }
    std::uint32_t GetPlaybackSpeedType() const { return m_nPlaybackSpeedType; }
    float         GetPlaybackFPS() const { return m_PlaybackFramesPerSecond; }
    float         GetImageFramesPerSecond() const { return m_ImageFramesPerSecond; }
    std::uint32_t GetBlitType() const { return m_nBlitType; }
    std::uint32_t GetScaleSlot() const { return m_nScaleSlot; }
    std::uint32_t GetTriggerCount() const { return m_nTriggers; }
    CGrannyAnimationTrigger* GetTrigger(std::uint32_t index) const;
    std::uint32_t GetForwardAxis() const { return m_nForwardAxis; }
    bool          AccumulatesForwardOffsets() const { return m_bAccumulateForwardOffsets != 0; }
    const float*  GetRootOffset() const { return m_RootOffset; }

    // Opens and checks the file: false unless it holds exactly one animation.
    bool LoadGrannyData(const char* folder, const char* name);
    // Rotations, image frame rate and (for most names) "Playback FPS" from the name.
    void ApplyNameDefaults();

    // ---- root motion ----
    const granny_transform_track* FindTransformTrack(const char* name) const;
    void SampleTrackPosition(const granny_transform_track& track, float t, float position[3]) const;
    // offsets[r] holds `frames` entries for rotation r; trackName null means "Bip01".
    void BuildMoveOffsets(SGrannyMoveOffset* const* offsets, std::uint32_t rotations, std::uint32_t frames, float scale,
                          const char* trackName);
    float GetForwardDistance(float scale);
    // Starts the animation on the model's instance at the image frame; the caller frees the
    // control.
    granny_control* PlayAtFrame(CGrannyModelFile& modelFile, std::uint32_t frame);

    // The file's first animation, or null.
    granny_animation* GetAnimation() const;

    // Settings (public as properties are: the loaders and tests set them).
    float         m_fPlaybackSpeed = 100.0f;
    std::uint32_t m_nPlaybackSpeedType = kAutoSetBasedUponTriggers;
    CGrannyAnimationTrigger* m_pTriggers = nullptr;  // "Triggers/Triggers", owned
    std::uint32_t m_nTriggers = 0;
    float         m_RootOffset[3] = {};
    std::uint8_t  m_bSetAtOrigin[3] = {};
    float         m_fPullBackPercent = 0.0f;
    std::uint32_t m_nForwardAxis = kMinusY;
    std::uint8_t  m_bAccumulateForwardOffsets = 1;
    std::uint8_t  m_bIgnoreZeroTimeOffset = 1;
    std::uint32_t m_nBlitType = 0;
    std::uint32_t m_nScaleSlot = 0;
    float         m_fRotateOffset = 0.0f;
    float         m_ImageFramesPerSecond = 0.0f;
    float         m_PlaybackFramesPerSecond = 15.0f;
    std::uint32_t m_NumRotations = 0;

protected:
    // Ends the program with the root-track or track-group box.
    [[noreturn]] void FatalTrackError(const char* text, const char* trackName) const;
    // The named track, or the program ends with the track-not-found box.
    const granny_transform_track& FindTrackOrExit(const char* name) const;
    // The list name of this animation followed by "ANIMATION.GR2", as the boxes show it.
    CStr GetListFileName() const;

private:
    // The legacy rules: the first and last frames of the repeat section.
    void  GetRepeatSection(std::uint32_t frames, std::int32_t& first, std::int32_t& last) const;
    void  ConvertLegacySpeed(float modelScale);
    // The forward component of a position, with its sign and the scale.
    float Forward(const float position[3], float scale) const;
};

// The program-wide list of animations ("Granny Animations", "Resources|Models3D").
class CGrannyAnimationList : public CNamedResourceList<CGrannyAnimationFile> {
public:
    CGrannyAnimationList() : CNamedResourceList<CGrannyAnimationFile>("ANIMATION.GR2", nullptr) {}

    // The list's loader: the settings file with the class its name selects, then the file.
    static CGrannyAnimationFile* LoadAnimation(const char* folder, const char* name, CObject** out);
    // True while the object is not in the list or its entry is being loaded.
    bool IsLoadingOrAbsent(const CObject* object);
    // The object's entry name ("Models3D/Walk01"); false when it is not in the list.
    bool GetEntryName(const CObject* object, CStr& name);

protected:
    CObject*    LoadItem(const char* folder, const char* name, CObject** slot) override;
    const char* GetSourceExtension() const override { return "ANIMATION.TXT"; }
};

CGrannyAnimationList& GetGrannyAnimationList();

// The names of the playback speed types, and the default's name.
class CEnumNameTable;
CEnumNameTable& GetPlaybackSpeedTypeTable();
const char*     GetDefaultPlaybackSpeedTypeName();

// The "Force Num Rotations" dynamic property (registered on first use of the class).
const CProperty& GetForceNumRotationsProperty();
