/*
 * Builds a prop type from text or from a bare name and owns what that brings in. While a template
 * is read, each part is sorted by its name into a flag, an emitter, the pane or a plain part, and
 * the hinge axes are worked out once the constraint is known. Problems travel back as message
 * pointers, null meaning none, and ReadTemplate reports the first. The type's name has to be set
 * first, since the part sorting, the animation and the sound file all depend on it. The two free
 * functions at the end repair or derive data and keep no state.
 */
#include "racing/vlgame/world/props/BangerType.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlaudio/vehicle/ImpactSoundFx.h"
#include "racing/vlgame/world/props/models/PropModelList.h"
#include "racing/vlgame/world/props/sprays/BangerParticles.h"
#include "racing/vlgame/world/props/sprays/SpawnRule.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kParticlePrefix[] = "particle";
constexpr char kGlassPrefix[] = "glass";
constexpr int  kPaneVertexLimit = 4096;   // vertices of a pane model looked at: a pane has a handful
constexpr int  kQuarterTurn = 16384;      // of the 16-bit rotation encoding
constexpr int  kHalfRange = 32767;

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The part's name after "<type>_", or the whole name when it does not start so.
const char* PartSuffix(const char* partName, const std::string& typeName)
{
    // Equal leading characters prove that partName has at least this length, so reading the next
    // one stays inside the string. The underscore test keeps type "lamp" from claiming "lamppost";
    // "lamp_glass" gives "glass".
    const std::size_t length = typeName.size();
    if (std::strncmp(partName, typeName.c_str(), length) == 0 && partName[length] == '_')
        return partName + length + 1;
    return partName;
}

// The texture of the model's first material, or null.
gfxTexture* FirstTexture(const gfxModel& model)
{
    return model.shaders && model.packetListCount > 0 && model.shaders[0] ? model.shaders[0]->texture0 : nullptr;
}

gfxModel* FindPartModel(const char* partName, const vlPropModelList& models)
{
    // Room for 63 characters, "_0" and the terminator, so a full-length part name is not cut.
    char name[vlBangerType::kPartNameSize + 2];
    std::snprintf(name, sizeof name, "%s_0", partName);
    return models.Find(name);
}

// The constraint's second axis from its rotation axis a: a perpendicular picked by a's largest
// lying component, normalised (a zero axis gives zero).
Vector3 SecondAxis(const Vector3& a)
{
    // Each pick has a zero dot product with a. For the default axis (0, 1, 0) the second case
    // gives (-1, 0, 0), and the callers' cross product then makes the third axis (0, 0, 1).
    Vector3 second;
    if (std::fabs(a.x) > 0.5f)
        second = {a.z, 0.0f, -a.x};
    else if (std::fabs(a.y) > 0.5f)
        second = {-a.y, a.x, 0.0f};
    else
        second = {0.0f, -a.z, a.y};
    second.Normalize();
    return second;
}

bool Refuse(datAsciiTokenizer& tokenizer, const char* what)
{
    coreErrorf("%s(%d): prop template refused: %s", tokenizer.GetName(), tokenizer.GetLineNumber(), what);
    return false;
}

} // namespace

vlBangerType::vlBangerType()
{
    m_constraint.rotationLimit = kRotationLimit;
}

// Gives back the references the type holds. Models are borrowed and left alone, and only the first
// m_particleCount emitter slots were ever filled.
vlBangerType::~vlBangerType()
{
    gfxReleaseTexture(m_glassTexture);
    vlSpawnRule::Release(m_sparkRule);
    for (int i = 0; i < m_particleCount; ++i)
        vlSpawnRule::Release(m_particleParts[i].rule);
    if (m_animation)
        m_animation->Release();
}

bool vlBangerType::ReadTemplate(datAsciiTokenizer& tokenizer, const vlPropModelList& models)
{
    char name[kNameSize];
    tokenizer.MatchToken("prop_template");
    tokenizer.GetToken(name, sizeof name);
    m_name = name;
    tokenizer.MatchToken("{");
    m_animated = tokenizer.MatchInt("animation:") != 0;
    // The name becomes the file name of the animation, model, archetype and sounds.
    const char* problem = IsPlainFileName(name) ? nullptr : "a name with a folder part";
    // The name is checked before any lookup uses it; a bad one leaves the model and animation
    // unset while the rest of the block is still read.
    if (!problem) {
        m_model = models.Find(name);
        if (m_animated)
            LoadAnimation();
    }

    const int parts = tokenizer.MatchInt("numparts:");
    if (parts < 0 || parts > kMaxPlainParts)
        return Refuse(tokenizer, "part count outside 0..127");
    // A refused type's block is still read to its end, so that the file reads on after it.
    for (int i = 0; i < parts; ++i) {
        const char* partProblem = ReadPart(tokenizer, models);
        // The first problem found is the one reported; later ones do not replace it.
        problem = problem ? problem : partProblem;
    }
    // Called on its own line because inside the conditional it would be skipped after an earlier
    // problem, leaving the constraint's tokens in the way of the flags.
    const char* constraintProblem = ReadConstraint(tokenizer);
    problem = problem ? problem : constraintProblem;
    // The optional flags are looked for once each in this order, so a flag written out of turn is
    // not picked up and the closing brace fails to match.
    ReadFlag(tokenizer, "FixedObject:", fixedObject);
    ReadFlag(tokenizer, "Obstacle:", obstacle);
    ReadFlag(tokenizer, "GfxOnly:", gfxOnly);
    ReadFlag(tokenizer, "Drivable:", drivable);
    ReadFlag(tokenizer, "Far:", far);
    tokenizer.MatchToken("}");
    return problem ? Refuse(tokenizer, problem) : true;
}

const char* vlBangerType::ReadPart(datAsciiTokenizer& tokenizer, const vlPropModelList& models)
{
    char    partName[kPartNameSize];
    Vector3 offset;
    tokenizer.MatchToken("part");
    tokenizer.GetInt();   // the part's index, unused
    tokenizer.MatchToken("{");
    tokenizer.MatchToken("name:");
    tokenizer.GetToken(partName, sizeof partName);
    tokenizer.MatchVector3("offset:", offset);
    tokenizer.MatchToken("}");
    // Checked only after the part's closing brace, so a refused part leaves the tokenizer at the
    // start of the next one.
    if (!IsPlainFileName(partName))
        return "a part name with a folder part";

    const char* suffix = PartSuffix(partName, m_name);
    if (StartsWith(suffix, kParticlePrefix)) {
        // The two special names must match in full. A longer one such as "particle_spark2" falls
        // through to the emitters.
        if (std::strcmp(suffix, "particle_explosion") == 0) {
            m_flags |= kParticleExplosion;
        } else if (std::strcmp(suffix, "particle_spark") == 0) {
            m_flags |= kSparks;
            // A second spark part finds the rule already set, so the type keeps a single
            // reference. The rule is looked up by the type's name, not the part's.
            if (!m_sparkRule)
                m_sparkRule = vlSpawnRule::Get(m_name.c_str());
        } else if (m_particleCount == kMaxParticleParts) {
            // Only emitters whose model was found have taken a slot, but once all 8 are taken a
            // further one is refused before its model is looked for.
            return "more than 8 particle parts";
        } else {
            AddParticlePart(partName, suffix, offset, models);
        }
    } else if (StartsWith(suffix, kGlassPrefix)) {
        AddGlass(partName, models);
    } else {
        // Looked up by the full part name without "_0", and kept even when the city has no such
        // model.
        m_plainParts.push_back({partName, offset, models.Find(partName)});
    }
    return nullptr;
}

void vlBangerType::AddParticlePart(const char* partName, const char* suffix, const Vector3& offset,
                                   const vlPropModelList& models)
{
    gfxModel* model = FindPartModel(partName, models);
    // An emitter without a model is dropped quietly and uses no slot, so the filled slots stay
    // contiguous.
    if (!model)
        return;
    ParticlePart& part = m_particleParts[m_particleCount++];
    part.model = model;
    part.geometry = model->packetListCount > 0 ? model->packetLists[0] : nullptr;
    part.offset = offset;
    // The rule goes by the suffix, so emitters of different types with the same suffix ask for the
    // same rule name.
    part.rule = vlSpawnRule::Get(suffix);
    vlBangerParticles::SetSheet(FirstTexture(*model));
}

void vlBangerType::AddGlass(const char* partName, const vlPropModelList& models)
{
    const gfxModel* model = FindPartModel(partName, models);
    if (!model)
        return;
    const int count = std::min(model->GetVertexCount(), kPaneVertexLimit);
    // A negative count would turn into a huge size in the cast, hence the floor at zero; the pane
    // builder then refuses the empty set.
    std::vector<Vector3> vertices(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        vertices[static_cast<std::size_t>(i)] = model->GetVertexPosition(i);
    if (!vlGlassPaneFromVertices(vertices.data(), count, m_glass)) {
        coreErrorf("vlBangerType: glass model %s_0 of %s has no pane", partName, m_name.c_str());
        return;
    }
    // GetGlass answers the pane only once this flag is set, so a type whose only glass part fails
    // has no pane.
    m_flags |= kGlass;
    gfxTexture* texture = FirstTexture(*model);
    // The new reference is taken before the old one is given back. The same texture again changes
    // nothing, so one reference is held however many glass parts share it.
    if (texture && texture != m_glassTexture) {
        ++texture->refCount;
        gfxReleaseTexture(m_glassTexture);
        m_glassTexture = texture;
    }
    // The pane only borrows the pointer; m_glassTexture holds the reference. A later glass model
    // without a texture keeps the earlier one.
    m_glass.texture = m_glassTexture;
}

const char* vlBangerType::ReadConstraint(datAsciiTokenizer& tokenizer)
{
    Constraint& c = m_constraint;
    // Kept apart from c.present, because a block with only a translation group is present but
    // still takes the default rotation limit.
    bool rotationGiven = false;
    if (tokenizer.CheckToken("constraint", true)) {
        tokenizer.MatchToken("{");
        if (tokenizer.CheckToken("translationDOF:", true)) {
            c.present = true;
            c.translationDof = tokenizer.GetInt();
            tokenizer.MatchVector3("translationDir:", c.translationAxis);
        }
        if (tokenizer.CheckToken("rotationDOF:", true)) {
            c.present = rotationGiven = true;
            c.rotationDof = tokenizer.GetInt();
            tokenizer.MatchVector3("rotationDir:", c.rotationAxis);
            // Without this key the limit stays at the constructor's 1.5707964, 90 degrees; with no
            // rotation group at all it becomes 1.5079645, 86.4 degrees.
            if (tokenizer.CheckToken("rotationLim:", true))
                c.rotationLimit = tokenizer.GetFloat();
            if (tokenizer.CheckToken("rotationRestore:", true))
                c.rotationRestore = tokenizer.GetFloat();
        }
        tokenizer.MatchToken("}");
    }
    if (!rotationGiven)
        c.rotationLimit = kDefaultRotationLimit;
    // Written as negated comparisons so that a value that is not a number is refused too.
    if (!(c.rotationLimit >= 0.0f) || !(c.rotationRestore >= 0.0f))
        return "negative constraint limit or restore";
    // Done even without a constraint block, so the default axis also gets its two companions.
    c.secondAxis = SecondAxis(c.rotationAxis);
    c.thirdAxis.Cross(c.rotationAxis, c.secondAxis);
    return nullptr;
}

void vlBangerType::ReadFlag(datAsciiTokenizer& tokenizer, const char* key, std::uint8_t& flag)
{
    if (!tokenizer.CheckToken(key, true))
        return;
    const int value = tokenizer.GetInt();
    // Tested as an int before narrowing, since 257 would otherwise be stored as 1.
    if (value < 0 || value > 0xFF) {
        coreErrorf("%s(%d): %s %d refused", tokenizer.GetName(), tokenizer.GetLineNumber(), key, value);
        return;
    }
    flag = static_cast<std::uint8_t>(value);
}

void vlBangerType::LoadAnimation()
{
    m_animation = crAnimation::Create(m_name.c_str());
    if (!m_animation) {
        coreWarningf("load %s animation failed\n", m_name.c_str());
        // A missing animation does not refuse the type; clearing the flag keeps IsAnimated in step
        // with the null animation.
        m_animated = false;
        return;
    }
    vlMakeAnimationContinuous(*m_animation);
}

void vlBangerType::InitFromName(const char* name, const vlPropModelList& models)
{
    m_name = name ? name : "";
    // The hinge is completed before the name check, so even a refused name leaves usable axes.
    m_constraint = Constraint{};
    m_constraint.rotationLimit = kDefaultRotationLimit;
    m_constraint.secondAxis = SecondAxis(m_constraint.rotationAxis);
    m_constraint.thirdAxis.Cross(m_constraint.rotationAxis, m_constraint.secondAxis);
    if (!IsPlainFileName(m_name.c_str()))
        return;
    m_model = models.Find(m_name.c_str());
    // There is no "animation:" entry to consult here, so loading is simply tried and the result
    // decides whether the type is animated.
    m_animation = crAnimation::Create(m_name.c_str());
    m_animated = m_animation != nullptr;
    if (m_animation)
        vlMakeAnimationContinuous(*m_animation);
}

void vlBangerType::LoadData(const char* folder, const char* subfolder)
{
    // Created ahead of every early return, so after LoadData the four sound getters are non-null
    // even when there is no data file.
    m_breakSound = std::make_unique<vlSoundFx3D>();
    m_impactSound = std::make_unique<vlImpactSoundFx>();
    m_bumpSound = std::make_unique<vlImpactSoundFx>();
    m_sparkSound = std::make_unique<vlSoundFx3D>();
    if (!IsPlainFileName(m_name.c_str()))
        return;
    char path[128];
    std::snprintf(path, sizeof path, "%s/%s", folder, subfolder);
    datAssetManager* assets = datAssetManager::GetCurrent();
    if (!assets || !assets->Exists(path, m_name.c_str(), "bangerData"))
        return;
    // Closed however the read ends, a fatal report included.
    const StreamHolder stream(assets->Open(path, m_name.c_str(), "bangerData"));
    if (!stream)
        return;
    datAsciiTokenizer tokenizer;
    tokenizer.Init(m_name.c_str(), stream.get());
    tokenizer.CheckToken("ImpactThreshold", true);
    if (tokenizer.CheckToken("DefaultAnimSpeed", true)) {
        const float speed = tokenizer.GetFloat();
        // A speed that is not a number fails this test as well and leaves the default.
        if (speed >= 0.0f)
            defaultAnimSpeed = speed;
        else
            coreErrorf("%s(%d): DefaultAnimSpeed %f refused", tokenizer.GetName(), tokenizer.GetLineNumber(), speed);
    }
    const struct {
        const char*  key;
        vlSoundFx3D* sound;
        std::uint32_t lock;
    } blocks[] = {
        {"BreakSound", m_breakSound.get(), kLockBreak},
        {"ImpactSound", m_impactSound.get(), kLockImpact},
        {"BumpSound", m_bumpSound.get(), kLockBump},
    };
    // Blocks are optional but looked for in table order, and each may set its own bit in the pitch
    // lock mask.
    for (const auto& block : blocks) {
        if (!tokenizer.CheckToken(block.key, true))
            continue;
        tokenizer.MatchToken("{");
        block.sound->Read(tokenizer);
        if (tokenizer.CheckToken("LockPitch", true))
            m_lockPitch |= block.lock;
        tokenizer.CheckToken("}", true);
    }
    // Both keys fill the same sound. The second is tried only when the first is absent, and this
    // block takes no pitch lock.
    if (tokenizer.CheckToken("SparkSound", true) || tokenizer.CheckToken("ParticleSound", true)) {
        tokenizer.MatchToken("{");
        m_sparkSound->Read(tokenizer);
        tokenizer.CheckToken("}", true);
    }
}

bool vlGlassPaneFromVertices(const Vector3* vertices, int count, vlBangerGlass& pane)
{
    if (count < 3)
        return false;
    Vector3 centre{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i)
        centre.Add(vertices[i]);
    centre.Scale(1.0f / static_cast<float>(count));
    Vector3 normal;
    // Only the first three vertices set the direction. If they lie on one line the product is zero
    // and the pane is refused below, whatever the other vertices are.
    normal.Cross(vertices[1] - vertices[0], vertices[2] - vertices[0]);
    normal.Normalize();
    if (normal.z > 0.0f)
        normal.Negate();
    if (!centre.IsFinite() || !normal.IsFinite() || normal.Mag2() == 0.0f)
        return false;

    Matrix34& frame = pane.frame;
    frame.c = normal;
    // A nearly vertical normal is almost parallel to the y axis and their cross product would
    // nearly vanish, so x stands in for up.
    const Vector3 up = std::fabs(normal.y) < 0.99f ? Vector3{0.0f, 1.0f, 0.0f} : Vector3{1.0f, 0.0f, 0.0f};
    frame.a.Cross(up, frame.c);
    frame.a.Normalize();
    // Needs no normalising, as c and a are already perpendicular unit vectors. For a normal of (0,
    // 0, -1), a is (-1, 0, 0) and b is (0, 1, 0).
    frame.b.Cross(frame.c, frame.a);
    frame.d = centre;
    // Extents are measured from the mean, not between the outermost vertices: local x values of
    // -0.2, -0.2 and 0.4 give a width of 0.8 although they span 0.6.
    float halfWidth = 0.0f, halfHeight = 0.0f;
    for (int i = 0; i < count; ++i) {
        Vector3 local;
        frame.UnTransform(vertices[i], local);
        halfWidth = std::max(halfWidth, std::fabs(local.x));
        halfHeight = std::max(halfHeight, std::fabs(local.y));
    }
    pane.width = 2.0f * halfWidth;
    pane.height = 2.0f * halfHeight;
    pane.scaleU = pane.scaleV = 1.0f;
    return std::isfinite(pane.width) && std::isfinite(pane.height);
}

void vlMakeAnimationContinuous(crAnimation& animation)
{
    const int channels = animation.channelCount;
    // Each frame is compared with the one before after that one was corrected, so the order must
    // be ascending for a shift to carry through.
    for (int frame = 1; frame < animation.frameCount; ++frame) {
        const std::int16_t* before = animation.frames[frame - 1].GetValues();
        std::int16_t*       values = animation.frames[frame].GetValues();
        if (!before || !values)
            continue;
        // The first three channels are left alone, and an incomplete triple at the end is skipped.
        for (int track = 3; track + 2 < channels; track += 3) {
            // The unsigned subtraction wraps, giving the short way round: from 32000 to -32000 is
            // a jump of 1536, not -64000.
            const auto jump = static_cast<std::int16_t>(static_cast<std::uint16_t>(values[track]) -
                                                        static_cast<std::uint16_t>(before[track]));
            if (std::abs(static_cast<int>(jump)) <= kQuarterTurn)
                continue;
            // The first value decides for the whole triple. From 1000 to 20000 the jump is 19000,
            // so 20000 becomes -12767. Shifting against the sign keeps every result within 16
            // bits.
            for (int k = track; k < track + 3; ++k)
                values[k] = static_cast<std::int16_t>(values[k] > 0 ? values[k] - kHalfRange : values[k] + kHalfRange);
        }
    }
}
