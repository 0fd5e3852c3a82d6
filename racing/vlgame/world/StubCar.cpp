/*
 * Loads a car's mass, box and force from a tune, puts one box body into a physics level, and turns
 * an input word into a force on it. Until AddToLevel succeeds the level pointer stays null, Reset
 * and Drive move nothing, and the car is just the matrix given to SetMatrix. WorldMatrix makes
 * that choice, and Position and DrawShadow both go through it.
 */
#include "racing/vlgame/world/StubCar.h"

#include "racing/vlgame/world/PropManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

#include <cmath>

namespace {

constexpr std::uint16_t kNone = 0xFFFF;

// An optional "key: value" kept only when it lies in (0, limit].
void ReadPositive(datAsciiTokenizer& tokenizer, const char* key, float limit, float& out)
{
    if (!tokenizer.CheckToken(key, true))
        return;
    const float value = tokenizer.GetFloat();
    // The test is negated so that a NaN, which fails the comparison, is refused too. With a limit
    // of 100000, 0 is refused and 100000 itself is kept.
    if (!(value > 0.0f && value <= limit)) {
        coreErrorf("vlStubCar - '%s' %f is out of range in '%s'", key, double(value), tokenizer.GetName());
        return;
    }
    out = value;
}

} // namespace

void vlStubCarTune::Load(const char* name)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("tune/car", name, "stub") : nullptr;
    if (!stream) {
        coreWarningf("vlStubCar - no tune '%s', defaults used", name);
        return;
    }
    datAsciiTokenizer tokenizer(name, stream);
    ReadPositive(tokenizer, "mass:", 100000.0f, mass);
    if (tokenizer.CheckToken("size:", true)) {
        Vector3 box;
        tokenizer.GetVector3(box);
        // The box is taken or refused as a whole: 2 1 25 has a side over 20, so the default 2 1 4
        // stays instead of a mix.
        const auto usable = [](float side) { return side > 0.0f && side <= 20.0f; };
        if (usable(box.x) && usable(box.y) && usable(box.z))
            size = box;
        else
            coreErrorf("vlStubCar - 'size:' is out of range in '%s'", name);
    }
    ReadPositive(tokenizer, "force:", 1.0e7f, force);
    stream->Close();
}

vlStubCar::vlStubCar(const char* tuneName)
{
    m_tune.Load(tuneName);
    m_matrix.Identity();
    m_shadow.SetSize({2.5f, 5.0f, 5.0f});
}

vlStubCar::~vlStubCar()
{
    // The level was given a pointer to m_instance, so the car must leave the level before the
    // instance goes.
    if (m_level && m_levelIndex != kNone)
        m_level->DeleteObject(m_levelIndex);
    // The instance holds the archetype's one reference; dropping it frees the archetype and
    // its bound.
    m_instance.SetArchetype(nullptr);
}

bool vlStubCar::AddToLevel(phLevel& level, const Vector3& start)
{
    m_start = start;
    auto* archetype = new ("vlStubCar", 1) phArchetypePhys;
    auto* box = new ("vlStubCar", 2) phBoundBox;
    box->SetSize(m_tune.size);
    archetype->SetBound(box);
    archetype->SetMass(m_tune.mass);
    m_instance.SetArchetype(archetype);
    m_instance.OwnMatrix().Identity();
    m_instance.OwnMatrix().d = start;
    m_levelIndex = level.AddActiveObject(&m_instance, true);
    // The level pointer is set only after an index is granted, so a non-null m_level implies a
    // valid index, which Reset relies on.
    if (m_levelIndex == kNone)
        return false;
    m_level = &level;
    return true;
}

void vlStubCar::Reset()
{
    if (m_level)
        vlResetActive(*m_level, m_levelIndex, m_start);
}

void vlStubCar::Drive(std::uint16_t playerInput)
{
    std::uint16_t input = playerInput;
    // The replay exchange comes before the early returns, so a car without a level still takes its
    // turn and the words that follow stay in step.
    if (datReplay::IsPlaying())
        input = datReplay::Get16();
    else
        datReplay::Put16(input);
    if (!m_level || m_levelIndex == kNone)
        return;
    phCollider* collider = m_level->GetCollider(m_levelIndex);
    if (!collider)
        return;
    Vector3 push{0.0f, 0.0f, 0.0f};
    if (input & kAccelerate)
        push.z += m_tune.force;
    if (input & kBrake)
        push.z -= m_tune.force;
    if (input & kLeft)
        push.x -= m_tune.force;
    if (input & kRight)
        push.x += m_tune.force;
    // Tests the word, not the push: accelerate with brake gives 12000 - 12000 = 0, yet the body is
    // still kept awake.
    if (input) {
        m_level->KeepAwake(m_levelIndex);
        collider->GetRigidBody()->AddForce(push);
    }
}

void vlStubCar::SetMatrix(const Matrix34& matrix) { m_matrix = matrix; }

Vector3 vlStubCar::Position() const
{
    return WorldMatrix().d;
}

const Matrix34& vlStubCar::WorldMatrix() const
{
    if (!m_level)
        return m_matrix;
    return *const_cast<phInst&>(m_instance).GetMatrix();
}

void vlStubCar::DrawShadow(const Vector3& light, float strength)
{
    m_shadow.DrawForLight(0, 0, 0, WorldMatrix(), 0, light, strength, 6.0f, false);
}
