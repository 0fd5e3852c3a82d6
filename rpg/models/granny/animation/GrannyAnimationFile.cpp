/*
 * Turns an animation's settings and name into the numbers that playback needs: rotations, image
 * frames, frames per second and hold time. RegisterProperties binds the settings to members; the
 * name defaults run lazily, the first time a rotation or frame count is asked for, and may replace
 * the "Playback FPS" from the settings. GetPlaybackFramesPerSecond is the centre: it converts a
 * legacy speed if the type is still 0, then switches on the resulting type. Both steps write the
 * type and speed back into the object, so a later call can take another branch than the first.
 * LoadGrannyData must have succeeded before the duration means anything.
 */
#include "rpg/models/granny/animation/GrannyAnimationFile.h"

#include "platform/granny/Granny.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/graphics2d/properties/BlitTypeProperty.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/rules/character/CharacterSlotType.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_INFO(CGrannyAnimationTrigger, CAnimationTrigger, 1.0f)

void CGrannyAnimationTrigger::RegisterProperties(CClassInfo& info)
{
    // The default of 50 repeats the member's initial value, so a trigger made in code and one read
    // without this setting agree.
    info.AddProperty(new CFloatProperty("Trigger Time Percentage", "percent through animation",
                                        MemberOffset(&CGrannyAnimationTrigger::m_fTriggerTimePercentage), 4, 1, 50.0f,
                                        nullptr, 0.0f, 100.0f, 1.0f));
}

IMPLEMENT_CLASS_INFO(CGrannyAnimationFile, CGrannyFile, 3.0f)

namespace {

// The numbers must match EPlaybackSpeedType, because the property stores them straight into
// m_nPlaybackSpeedType. Row 0 also supplies the property's default name, so it has to stay first.
// The row without a name closes the table.
const SEnumNameRow kPlaybackSpeedTypeRows[] = {
    {0, "Auto Set Based Upon Triggers (for legacy conversion)", nullptr},
    {1, "Pixels Translation Per Second", nullptr},
    {2, "Loops With No Hold Time Per Second", nullptr},
    {3, "Loops Per Second", nullptr},
    {4, "Frames Per Second", nullptr},
    {5, "Loops Per Second But NO TRANSLATION ERROR", nullptr},
    {6, "Loops Per Second But NO TRIGGERS ERROR", nullptr},
    {7, "Frames Per Second Multiplier", nullptr},
    {0, nullptr, nullptr},
};

// Same order as EForwardAxis; the default "-Y" set during registration is kMinusY, the member's
// initial value.
const SEnumNameRow kForwardAxisRows[] = {
    {0, "+X", nullptr}, {1, "-X", nullptr}, {2, "+Y", nullptr}, {3, "-Y", nullptr},
    {4, "+Z", nullptr}, {5, "-Z", nullptr}, {0, nullptr, nullptr},
};

// Null until RegisterProperties has run; read it through GetForceNumRotationsProperty.
CProperty* g_pForceNumRotations = nullptr;

// Ignores case and whatever follows the prefix, so "walk01" counts as "Walk".
bool BeginsWith(const CStr& name, const char* prefix)
{
    return StrCompareNoCaseN(name.GetCString(), prefix, std::strlen(prefix)) == 0;
}

bool Contains(const CStr& name, const char* word) { return name.FindNoCase(word) >= 0; }

// Model scales below this count as no scale at all, and no speed is worked out from them.
constexpr float kNoScaleModel = 0.0011f;

// A "Playback FPS" or speed of 0 would stop the animation (or divide by zero): such settings
// play at 1 frame per second, as the error types do.
float PlayableRate(float rate) { return rate > 0.0f && std::isfinite(rate) ? rate : 1.0f; }

}  // namespace

// Built on the first call, so class registration and other callers share one table whichever of
// them comes first.
CEnumNameTable& GetPlaybackSpeedTypeTable()
{
    static CEnumNameTable speedTypes(kPlaybackSpeedTypeRows);
    return speedTypes;
}

const char* GetDefaultPlaybackSpeedTypeName() { return kPlaybackSpeedTypeRows[0].m_pName; }

void CGrannyAnimationFile::RegisterProperties(CClassInfo& info)
{
    using C = CGrannyAnimationFile;
    // Each property writes to the member at its offset, so the sizes and strides given here must
    // follow the member types in the header.
    CEnumNameTable& speedTypes = GetPlaybackSpeedTypeTable();
    static CEnumNameTable forwardAxes(kForwardAxisRows);
    info.AddProperty(NewBlitTypeProperty("Blit Type", MemberOffset(&C::m_nBlitType), "Transparent Mask", nullptr));
    auto* fps = new CFloatProperty("Playback FPS", "", MemberOffset(&C::m_PlaybackFramesPerSecond), 4, 1, 15.0f, nullptr,
                                   0.0f, 9999.9f, 1.0f);
    // Only the label shown changes; the property was created under the name "Playback FPS".
    fps->SetDisplayName("Frame Rate");
    info.AddProperty(fps);
    // Speed and type go through their setters, so that a change also refreshes the sequences that
    // copied the old values.
    info.AddProperty(new CFloatProperty("Playback Speed", "(depends on Playback Speed Type)",
                                        MemberOffset(&C::m_fPlaybackSpeed), 4, 1, 100.0f, &SetterOf<&C::SetPlaybackSpeed>,
                                        0.0f, 9.9e9f, 0.1f));
    info.AddProperty(new CVirtualArrayItemProperty("Playback Speed Type", MemberOffset(&C::m_nPlaybackSpeedType), 4, 1,
                                                   &speedTypes, kPlaybackSpeedTypeRows[0].m_pName,
                                                   &SetterOf<&C::SetPlaybackSpeedType>));
    info.AddProperty(new CFloatProperty("Rotate Offset", "Degrees", MemberOffset(&C::m_fRotateOffset), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    auto* slot = new CVirtualArrayItemProperty("Model Slot To Get Scale From", MemberOffset(&C::m_nScaleSlot), 4, 1,
                                               &GetCharacterSlotTypeList(), nullptr, nullptr);
    // Slot 0 stands for no slot, which matches the member's initial value.
    slot->SetZeroMeansNone(true);
    info.AddProperty(slot);
    // Three properties over one float array: axis 2 lies 8 bytes after m_RootOffset.
    const char* rootNames[3] = {"Debug/Root Offset X", "Debug/Root Offset Y", "Debug/Root Offset Z"};
    for (int axis = 0; axis < 3; ++axis)
        info.AddProperty(new CFloatProperty(rootNames[axis], MemberOffset(&C::m_RootOffset) + 4 * axis, 4, 1, 0.0f,
                                            nullptr, 0.0f, 0.0f));
    info.AddProperty(new CVirtualArrayItemProperty("Offsets/Forward Axis", MemberOffset(&C::m_nForwardAxis), 4, 1,
                                                   &forwardAxes, "-Y", nullptr));
    info.AddProperty(new CBoolProperty("Offsets/Accumulate Forwards Offsets",
                                       MemberOffset(&C::m_bAccumulateForwardOffsets), 1, 1, true, nullptr));
    info.AddProperty(new CBoolProperty("Offsets/Ignore Zero Time Offset", MemberOffset(&C::m_bIgnoreZeroTimeOffset), 1,
                                       1, true, nullptr));
    const char* originNames[3] = {"Offsets/Set X At To Origin", "Offsets/Set Y At To Origin",
                                  "Offsets/Set Z At To Origin"};
    // These flags are single bytes, so the stride is 1 rather than the 4 used for the root
    // offsets.
    for (int axis = 0; axis < 3; ++axis)
        info.AddProperty(new CBoolProperty(originNames[axis], MemberOffset(&C::m_bSetAtOrigin) + axis, 1, 1, false,
                                           nullptr));
    info.AddProperty(new CFloatProperty("Offsets/When To Pull Back To Origin", "% Through Animation",
                                        MemberOffset(&C::m_fPullBackPercent), 4, 1, 0.0f, nullptr, 0.0f, 100.0f, 1.0f));
    info.AddProperty(new CObjectArrayProperty("Triggers/Triggers", MemberOffset(&C::m_nTriggers),
                                              sizeof(CGrannyAnimationTrigger*) + 4, MemberOffset(&C::m_pTriggers),
                                              CGrannyAnimationTrigger::GetStaticClassInfo(), 1, nullptr));
    // Older settings may still carry these names; they are registered as ignored and have no
    // member to write to.
    for (const char* obsolete :
         {"Vertical Shadow Offset", "Frames Each Second", "Rotational Offset", "Rotational Range", "Num Rotations"})
        info.AddIgnoredPropertyName(obsolete);
    // Data may force a rotation count on any animation; it is bounded so that the rotation
    // tables callers build from it stay small.
    g_pForceNumRotations = new CIntProperty("Force Num Rotations", 0, 4, 0, 0, nullptr, 0, 0);
    // A dynamic property has no member in the class: ApplyNameDefaults asks the object for its
    // value and gets null when there is none.
    g_pForceNumRotations->AddAsDynamicProperty(&info, 0);
}

const CProperty& GetForceNumRotationsProperty()
{
    // Asking for the class info first makes sure the registration that creates the property has
    // run, so the pointer below can be dereferenced.
    CGrannyAnimationFile::GetStaticClassInfo();
    return *g_pForceNumRotations;
}

CGrannyAnimationFile::~CGrannyAnimationFile() { DestroyOwnFields(); }

CGrannyAnimationTrigger* CGrannyAnimationFile::GetTrigger(std::uint32_t index) const
{
    return index < m_nTriggers ? &m_pTriggers[index] : nullptr;
}

// Null when there is no file information or the file holds no animation; GetImageFrameCount then
// works with a duration of 0.
granny_animation* CGrannyAnimationFile::GetAnimation() const
{
    const granny_file_info* info = GetFileInfo();
    return info && info->AnimationCount > 0 ? info->Animations[0] : nullptr;
}

CStr CGrannyAnimationFile::GetListFileName() const
{
    CStr name;
    // An object that is not in the list has no entry name, so the error boxes fall back to its
    // short name.
    if (!GetGrannyAnimationList().GetEntryName(this, name)) name = GetShortName();
    name.Append("ANIMATION.GR2");
    return name;
}

// ---- name defaults and frame counts ---------------------------------------------------------------

void CGrannyAnimationFile::ApplyNameDefaults()
{
    const CStr& name = GetShortName();
    float fps = -1.0f;  // below 0: "Playback FPS" stays
    // The first matching prefix wins. m_NumRotations doubles as the "defaults have run" mark:
    // every branch sets it above 0, which stops GetNumRotations and GetImageFrameCount from
    // running this again and overwriting a later change of the frame rate.
    if (BeginsWith(name, "Walk") || BeginsWith(name, "Run")) {
        m_NumRotations = 15, m_ImageFramesPerSecond = 15.0f, fps = 15.0f;
    } else if (BeginsWith(name, "CreationIdle")) {
        m_NumRotations = 15, m_ImageFramesPerSecond = 10.0f, fps = 10.0f;
    } else if (BeginsWith(name, "Idle")) {
        const granny_file_info* info = GetFileInfo();
        // The art tool's path, stored in the file, picks the idle's playback rate: 15 with this
        // folder in it, otherwise 3. The image frame rate is 3 in both cases.
        const bool wasp = info && info->ArtToolName && StrFindNoCase(info->ArtToolName, "\\wasp\\") != nullptr;
        m_NumRotations = 15, m_ImageFramesPerSecond = 3.0f, fps = wasp ? 15.0f : 3.0f;
    } else if (BeginsWith(name, "Fidget") || BeginsWith(name, "Death") || BeginsWith(name, "Hit") ||
               BeginsWith(name, "GetUp")) {
        m_NumRotations = 7, m_ImageFramesPerSecond = 15.0f, fps = 15.0f;
    } else if (BeginsWith(name, "Attack") || BeginsWith(name, "SpellCast")) {
        // fps stays at -1 here, so attacks and spell casts keep the "Playback FPS" of their
        // settings.
        m_NumRotations = 9, m_ImageFramesPerSecond = 15.0f;
    } else {
        m_NumRotations = 11, m_ImageFramesPerSecond = 10.0f, fps = 10.0f;
    }
    if (fps >= 0.0f) m_PlaybackFramesPerSecond = fps;
    if (const void* forced = GetDynamicValue(GetForceNumRotationsProperty())) {
        // The value arrives as untyped memory, so it is copied out instead of being read through a
        // cast pointer.
        std::int32_t count;
        std::memcpy(&count, forced, sizeof count);
        // 0 means not forced. Other counts are held to 1..64: 200 gives 64 and -3 gives 1. The
        // lower bound also keeps the count from becoming 0, which would look as if the defaults
        // had not run.
        if (count != 0) m_NumRotations = static_cast<std::uint32_t>(std::clamp(count, 1, kMaxRotations));
    }
}

std::uint32_t CGrannyAnimationFile::GetNumRotations()
{
    if (m_NumRotations == 0) ApplyNameDefaults();
    return m_NumRotations;
}

std::uint32_t CGrannyAnimationFile::GetImageFrameCount()
{
    // The image frame rate is 0 until the name defaults have run, so they must come before the
    // multiplication.
    if (m_NumRotations == 0) ApplyNameDefaults();
    const granny_animation* animation = GetAnimation();
    const float duration = animation ? animation->Duration : 0.0f;
    // A "Walk" of 0.5 seconds at 15 image frames per second gives 7.5, cut to 7. The lower bound
    // of 1 covers a missing animation and lets callers divide by the count.
    const std::int32_t frames = TruncateToInt32(duration * m_ImageFramesPerSecond);
    return static_cast<std::uint32_t>(std::clamp<std::int32_t>(frames, 1, kMaxImageFrames));
}

// ---- speeds ---------------------------------------------------------------------------------------

void CGrannyAnimationFile::SetPlaybackSpeedAndType(float speed, std::uint32_t type)
{
    m_fPlaybackSpeed = speed;
    m_nPlaybackSpeedType = type;
}

void CGrannyAnimationFile::SetPlaybackSpeed(float speed)
{
    m_fPlaybackSpeed = speed;
    // Setters also run while the settings are being read. The refresh waits until the entry is
    // loaded, and an object outside the list causes none.
    if (!GetGrannyAnimationList().IsLoadingOrAbsent(this)) RefreshGrannySequenceSpeeds();
}

void CGrannyAnimationFile::SetPlaybackSpeedType(std::uint32_t type)
{
    m_nPlaybackSpeedType = type;
    if (!GetGrannyAnimationList().IsLoadingOrAbsent(this)) RefreshGrannySequenceSpeeds();
}

float CGrannyAnimationFile::GetLoopsPerSecond() const
{
    // Under the other types the stored speed is not in loops, so the answer is 0.
    return m_nPlaybackSpeedType == kLoopsPerSecond ? m_fPlaybackSpeed : 0.0f;
}

void CGrannyAnimationFile::GetRepeatSection(std::uint32_t frames, std::int32_t& first, std::int32_t& last) const
{
    const float n = static_cast<float>(frames);
    // The percentages become frame numbers: with 30 frames, a replay point of 20 and an interrupt
    // point of 80 give 6 and 24. An interrupt frame of 0 means no section is set and selects the
    // whole animation, 0 to 29. This class answers 0 for both, so a section needs a derived class
    // that overrides them.
    first = RoundToInt32(GetQuickReplayPercent() * n * 0.01f);
    last = RoundToInt32(GetInterruptPercent() * n * 0.01f);
    if (last == 0) {
        first = 0;
        last = static_cast<std::int32_t>(frames) - 1;
    }
}

void CGrannyAnimationFile::ConvertLegacySpeed(float modelScale)
{
    const CStr& name = GetShortName();
    // The words are searched anywhere in the name here, unlike the prefixes of ApplyNameDefaults.
    // Attacks are tested first, so a name with both "Attack" and "Run" is treated as an attack.
    if (Contains(name, "Attack") || Contains(name, "SpellCast")) {
        if (m_nTriggers == 0) {
            // Leaving type 0 keeps the conversion from being tried again, so the box is not
            // repeated on each call; playback then runs at 1 frame per second.
            m_nPlaybackSpeedType = kNoTriggersError;
            CStr text("Attempting to legacy convert an attack animations playback speed but there are no triggers in "
                      "the animation, every attack animation needs at least one trigger so it can do damage or release "
                      "a projectile or play an effect or sound.  The animation without any triggers is:\n\n");
            text.Append(GetListFileName())
                .Append("\n\nSPECIAL NOTE: So that you can add the required trigger(s) to the animation in error the "
                        "game is still running on your task bar, clicking OK will allow you to safely continue, but "
                        "the error MUST BE FIXED or the attack will not function correctly.  This error message logs "
                        "the number of sessions it has appeared and machine name, AFTER 3 DISPLAY ATTEMPTS THIS ERROR "
                        "AUTOMATICALLY BECOMES FATAL AND WILL FORCE EXIT ON ALL SYSTEMS and then needs to be fixed "
                        "manually using a text editor.\n\nALSO NOTE: The legacy playback speed calculation for this "
                        "animation could not be completed without the trigger(s) in place, default values will be "
                        "used.");
            ShowGrannyError(text.GetCString());
            return;
        }
        m_nPlaybackSpeedType = kLoopsPerSecond;
        const std::uint32_t frames = GetImageFrameCount();
        std::int32_t first, last;
        GetRepeatSection(frames, first, last);
        // The old speed is a percentage of "Playback FPS". Both ends of the section count, hence
        // the + 1: speed 100 at 15 frames per second over frames 0 to 29 gives 15 / 30 = 0.5 loops
        // per second.
        m_fPlaybackSpeed = (m_fPlaybackSpeed * 0.01f * m_PlaybackFramesPerSecond) / static_cast<float>(last - first + 1);
    } else if (Contains(name, "Walk") || Contains(name, "Run")) {
        // Travel per image frame. GetImageFrameCount also runs the name defaults, so "Playback
        // FPS" is settled before it is used below.
        const float distance = std::fabs(GetForwardDistance(2.0f) / static_cast<float>(GetImageFrameCount()));
        // Written as a negated comparison so that NaN is turned away too. The type stays 0, so the
        // caller answers 1 frame per second and the next call tries again.
        if (!(distance > 9e-10f)) return;
        m_nPlaybackSpeedType = kPixelsTranslationPerSecond;
        GetNumRotations();
        m_fPlaybackSpeed = m_fPlaybackSpeed * 0.01f * m_PlaybackFramesPerSecond * distance * modelScale;
    } else {
        m_nPlaybackSpeedType = kFramesPerSecond;
        // Called for its side effect: the name defaults may replace "Playback FPS", which the next
        // line reads.
        GetNumRotations();
        m_fPlaybackSpeed = m_fPlaybackSpeed * 0.01f * m_PlaybackFramesPerSecond;
    }
}

float CGrannyAnimationFile::GetPlaybackFramesPerSecond(float modelScale)
{
    // Tested before the conversion, because a walk's converted speed is multiplied by the scale
    // and stored for good; a scale near 0 would spoil it permanently.
    if (modelScale < kNoScaleModel) return 1.0f;
    // The switch below must read the type after this call, since the conversion changes it.
    if (m_nPlaybackSpeedType == kAutoSetBasedUponTriggers) ConvertLegacySpeed(modelScale);
    switch (m_nPlaybackSpeedType) {
    case kPixelsTranslationPerSecond: {
        // An animation without travel has no ground speed to follow: it plays at 1 frame per
        // second with the no-translation error, as type 5 says, instead of dividing by zero.
        const float distance = GetForwardDistance(2.0f) * modelScale;
        if (!(std::fabs(distance) > 9e-10f)) {
            // Stored so that later calls go to the default branch and the box appears once.
            m_nPlaybackSpeedType = kNoTranslationError;
            CStr text("Trying to calculate animation frames per second from pixels per second translation; but even "
                      "though a translation track was located the animation doesn't actually translate anywhere over "
                      "time, the playback speed type should be set to frames per second or loops per second or the "
                      "animation should be re-exported with some physical translation component in it.  The file in "
                      "error is:\n\n");
            text.Append(GetListFileName())
                .Append("\n\nThe game is still running to allow you to fix this problem but it MUST BE FIXED because a "
                        "default playback speed of 1 frame per second is being used.");
            ShowGrannyError(text.GetCString());
            return 1.0f;
        }
        // The sign only tells the direction of travel, so it is dropped. A scaled distance of 60,
        // a speed of 30 and a "Playback FPS" of 15 give 2 x 30 x 15 / 60 = 15 frames per second.
        return PlayableRate(std::fabs(2.0f * m_fPlaybackSpeed * m_PlaybackFramesPerSecond / distance));
    }
    case kLoopsWithNoHoldTimePerSecond: {
        std::int32_t first, last;
        GetRepeatSection(GetImageFrameCount(), first, last);
        // "Playback FPS" cancels out, leaving section length times loops: 30 frames at 0.5 loops
        // per second play at 15.
        return PlayableRate(static_cast<float>(last - first + 1) / m_PlaybackFramesPerSecond * m_fPlaybackSpeed *
                            m_PlaybackFramesPerSecond);
    }
    // The frames play at their own rate; the loop rate is met by the pause that GetHoldTime
    // returns.
    case kLoopsPerSecond: return PlayableRate(m_PlaybackFramesPerSecond);
    case kFramesPerSecond:
        // Rewritten as a multiplier of 1, so this call and later ones play at "Playback FPS"
        // itself.
        m_nPlaybackSpeedType = kFramesPerSecondMultiplier;
        m_fPlaybackSpeed = 1.0f;
        [[fallthrough]];
    case kFramesPerSecondMultiplier:
        GetNumRotations();
        return PlayableRate(m_PlaybackFramesPerSecond * m_fPlaybackSpeed);
    default: return 1.0f;
    }
}

float CGrannyAnimationFile::GetHoldTime()
{
    // The zero test protects the division below.
    if (m_nPlaybackSpeedType != kLoopsPerSecond || m_fPlaybackSpeed == 0.0f) return 0.0f;
    // Must be its own statement: the name defaults can change "Playback FPS", and C++ does not fix
    // whether the division below reads it before or after GetImageFrameCount runs them.
    GetNumRotations();
    // The time of one loop less the time its frames take: 0.5 loops per second with 30 frames at
    // 20 per second gives 2 - 1.5 = 0.5 seconds. When the frames take longer than the loop, the
    // result is held at 0.
    const float hold = 1.0f / m_fPlaybackSpeed -
                       static_cast<float>(GetImageFrameCount()) / m_PlaybackFramesPerSecond;
    return hold > 0.0f ? hold : 0.0f;
}

// ---- the file -------------------------------------------------------------------------------------

bool CGrannyAnimationFile::LoadGrannyData(const char* folder, const char* name)
{
    Open(folder, name);
    // This check comes before the file information is dereferenced below. A wrong count is
    // reported to the caller, whereas model data in the file ends the program.
    if (GetAnimationCount() != 1) return false;
    if (GetFileInfo()->VertexDataCount != 0) {
        CStr text("Granny animation has model data in it!  The file needs to re re-exported with options set so that "
                  "model & material data is not included in the file\nAnimation file in error:\n\n");
        text.Append(GetListFileName());
        FatalGrannyError(text.GetCString());
    }
    return true;
}
