/*
 * Builds a car from its model's pivots, fits it to its tune values and then steps its running
 * gear. The Make steps create the parts and PostLoad joins them, so the steps must run before the
 * tune file is read. During play the car's own collider calls back into the chassis, which turns
 * the controls into wheel, gearbox and engine inputs and then updates the parts in a fixed order.
 * Wheels, axles, links and drive trains live in arrays, while the slot members are plain pointers
 * into those arrays, null where the model has no such part.
 */
#include "racing/zel/src/vehicle/sim/Chassis.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/math/Bounds.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Aero.h"
#include "racing/zel/src/vehicle/sim/Bound.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/wheels/Axle.h"
#include "racing/zel/src/vehicle/wheels/Suspension.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr int   kArchetypeCapacity = 400;
constexpr float kMaxSpeed = 111.75f;
// Two pi, used as the limit for all three axes of the body's spin.
constexpr float kMaxAngSpeed = 6.2831855f;
constexpr std::uint32_t kCarTypeFlag = 64;
const char* const kWheelPivots[vehChassis::kWheelSlots] = {"whl0", "whl1", "whl2", "whl3", "whl4", "whl5"};

// The chassis's collider: after each of its two per-step operations the chassis takes over,
// reading the speed after the first and stepping itself after the second.
class vehChassisCollider : public phCollider {
public:
    // Keeps a plain reference, so the chassis must outlive its collider; the chassis holds the
    // collider in m_collider.
    explicit vehChassisCollider(vehChassis& chassis) : m_chassis(chassis) {}
    void Update() override
    {
        // The base step goes first, so UpdateSpeed sees the state that this step leaves rather
        // than the one before it.
        phCollider::Update();
        m_chassis.UpdateSpeed();
    }
    void SyncFromRigidBody() override
    {
        phCollider::SyncFromRigidBody();
        m_chassis.Update();
    }

private:
    vehChassis& m_chassis;
};

// The inertia of a solid box of that mass and extents.
Vector3 BoxInertia(float mass, const Vector3& box)
{
    // For mass 2000 and a box of 2 by 1 by 3, k is about 166.7, which gives about 1667 around x (1
    // + 9), 2167 around y (4 + 9) and 833 around z (4 + 1). Each axis uses the two sides across
    // it.
    const float k = mass / 12.0f;
    return {k * (box.y * box.y + box.z * box.z), k * (box.x * box.x + box.z * box.z), k * (box.x * box.x + box.y * box.y)};
}

phArchetypeMgr& ArchetypeMgr()
{
    // The manager is made on first use, so a car can be built before anything else has created
    // one. A manager that already exists is used as it is, and the capacity above then plays no
    // part.
    if (!phArchetypeMgr::Instance)
        phArchetypeMgr::Create(kArchetypeCapacity);
    return *phArchetypeMgr::Instance;
}

} // namespace

vehChassis::vehChassis() = default;

vehChassis::~vehChassis()
{
    // Members are destroyed after this body runs, so the level lets go of the collider while the
    // collider and the rigid body still exist. An index of kNone means there is nothing to take
    // out.
    phLevel* level = phLevel::GetCurrent();
    if (level && m_collider && m_collider->levelIndex != phLevel::kNone)
        level->DeleteObject(m_collider->levelIndex);
}

template <class F>
void vehChassis::ForEachWheel(F f) const
{
    // Goes through the wheels in array order, which has no gaps, so f never sees a missing wheel.
    // The method is const, yet f may change the wheels, as Reset and Update do.
    for (int i = 0; i < m_numWheels; ++i)
        f(m_wheels[i]);
}

void vehChassis::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "Mass", &m_mass);
    parser.AddField(parVector3, "Size", &m_size);
    parser.AddField(parVector3, "InertiaBox", &m_inertiaBox);
    parser.AddField(parVector3, "CenterOfMass", &m_centerOfMass);
    parser.AddField(parVector3, "ModelOffset", &m_modelOffset);
    parser.AddField(parFloat, "BoundFriction", &m_boundFriction);
    parser.AddField(parFloat, "BoundElasticity", &m_boundElasticity);
    parser.AddField(parFloat, "BoundGravity", &m_boundGravity);
    parser.AddField(parFloat, "AirGravity", &m_airGravity);
    parser.AddField(parInt, "DrivetrainType", &m_drivetrainType);
    // A part's fields are registered only if the part exists, so tune values for parts not yet
    // made have nowhere to go.
    if (m_aero)
        m_aero->AddFields(*parser.AddParser("Aero"));
    if (m_fluid)
        m_fluid->AddFields(*parser.AddParser("Fluid"));
    if (m_engine)
        m_engine->AddFields(*parser.AddParser("Engine"));
    if (m_transmission)
        m_transmission->AddFields(*parser.AddParser("Trans"));
    if (m_numDrivetrains > 0)
        m_drivetrains[0].AddFields(*parser.AddParser("Drivetrain"));
    if (m_freeTrain)
        m_freeTrain->AddFields(*parser.AddParser("Freetrain"));
    // The whl0 wheel stands for the front pair and whl2 for all the back wheels. PostLoad passes
    // their tuning on to the others.
    if (m_wheelSlots[kWhl0])
        m_wheelSlots[kWhl0]->AddFields(*parser.AddParser("WheelFront"));
    if (m_wheelSlots[kWhl2])
        m_wheelSlots[kWhl2]->AddFields(*parser.AddParser("WheelBack"));
    if (m_frontAxle)
        m_frontAxle->AddFields(*parser.AddParser("AxleFront"));
    if (m_backAxle)
        m_backAxle->AddFields(*parser.AddParser("AxleBack"));
}

bool vehChassis::Load(const char* name)
{
    // parFileIO::Load takes no argument here, so the name has to be set first.
    SetName(name);
    return parFileIO::Load();
}

float vehChassis::GravityFactor() const { return m_archetype ? m_archetype->GetGravityFactor() : 1.0f; }

phBound* vehChassis::GetBound() const { return m_archetype ? m_archetype->GetBound() : nullptr; }

void vehChassis::Build(const char* model, phInst& instance)
{
    // The order carries dependencies: the fluid part reads the bound, the wheels take the rigid
    // body, the drive trains store the engine and gearbox pointers, and the axles and links look
    // up wheels by slot. Moving a step ahead of what it uses would hand it null pointers or empty
    // slots.
    MakeCollider(model, instance);
    MakeAero();
    MakeFluid();
    MakeTrans();
    MakeEngine(model);
    MakeWheels(model);
    MakeDrivetrains();
    MakeAxles(model);
    MakeLinks(model);
}

// ---- building ----------------------------------------------------------------------------------

phBound* vehChassis::MakeStandInBound(const char* model) const
{
    // Starts as Size centred in x and z with its floor at y 0, and the pivots can only enlarge it.
    // With the default Size the box runs from -1 to 1, 0 to 1 and -1.5 to 1.5; a pivot at (0.8,
    // 0.3, 1.7) moves only the z maximum, to 1.7.
    Vector3 boxMin{-0.5f * m_size.x, 0.0f, -0.5f * m_size.z};
    Vector3 boxMax{0.5f * m_size.x, m_size.y, 0.5f * m_size.z};
    for (const char* pivot : kWheelPivots) {
        Matrix34 placement;
        if (!GetPivot(placement, model, pivot))
            continue;
        const Vector3& p = placement.d;
        boxMin.Set(std::min(boxMin.x, p.x), std::min(boxMin.y, p.y), std::min(boxMin.z, p.z));
        boxMax.Set(std::max(boxMax.x, p.x), std::max(boxMax.y, p.y), std::max(boxMax.z, p.z));
    }
    return vehBound::MakeBox(boxMin, boxMax).release();
}

void vehChassis::MakeCollider(const char* model, phInst& instance)
{
    m_collider.reset(memNew vehChassisCollider(*this));
    char name[64];
    // The same name finds the bound and later registers the archetype.
    coreFormatf(name, sizeof name, "%s_bound", model);
    phBound* bound = vehBound::Load(name).release();
    if (!bound) {
        coreErrorf("vehChassis::MakeCollider(): File %s not found", name);
        // A stand-in box over the wheel pivots keeps the car solid.
        bound = MakeStandInBound(model);
    }
    // Height is the top of the box above the model's origin, not the full extent: a box from y
    // -0.2 to 1.2 gives 1.2. Width and length are full extents. This replaces the default Size
    // before the tune file is read.
    m_size.Set(bound->GetBoxMax().x - bound->GetBoxMin().x, bound->GetBoxMax().y,
               bound->GetBoxMax().z - bound->GetBoxMin().z);
    // Only a box with all three sides zero is filled in here; PostLoad handles single zero sides.
    // The ratio set here is a first value that PostLoad works out again from the body's inertia.
    if (m_inertiaBox.x == 0.0f && m_inertiaBox.y == 0.0f && m_inertiaBox.z == 0.0f) {
        m_inertiaBox = m_size * 1.25f;
        m_inertiaRatio.Set(1.25f, 1.25f, 1.25f);
    }
    m_body.reset(memNew phRigidBody);
    m_body->SetMaxSpeed(kMaxSpeed);
    m_body->SetMaxAngSpeed({kMaxAngSpeed, kMaxAngSpeed, kMaxAngSpeed});
    // Must come before the archetype is filled below, because the archetype's mass and inertia are
    // read back from the body.
    m_body->SetMassBox(m_mass, m_inertiaBox.x, m_inertiaBox.y, m_inertiaBox.z);
    m_body->Reset();

    auto* archetype = static_cast<phArchetypePhys*>(phArchetype::CreateOfKind(phArchetype::kPhys));
    archetype->SetBound(bound);
    archetype->SetMass(m_body->GetMass());
    archetype->SetAngInertia(m_body->GetAngInertia());
    archetype->SetTypeFlag(kCarTypeFlag, true);
    ArchetypeMgr().AddUnique(archetype, name);
    m_archetype = archetype;
    // The instance gets its archetype and a unit matrix before the collider is tied to it, and the
    // collider joins the level last, once it is complete.
    instance.SetArchetype(archetype);
    instance.GetMatrix()->Identity();
    m_collider->Init(&instance, m_body.get(), nullptr);
    // With no current level the car is still built, but it is not added to one.
    if (phLevel* level = phLevel::GetCurrent())
        level->AddActiveObject(m_collider.get(), false);
}

void vehChassis::MakeAero() { SetAero(memNew vehAero); }

void vehChassis::MakeFluid() { SetFluid(memNew vehFluid); }

void vehChassis::SetAero(vehAero* aero)
{
    // Replaces and destroys any earlier part. The new one is used at once, so it must not be null.
    m_aero.reset(aero);
    m_aero->SetChassis(this);
}

void vehChassis::SetFluid(vehFluid* fluid)
{
    m_fluid.reset(fluid);
    // The bound's box is read at this moment, so MakeCollider has to run first; otherwise the part
    // starts with a box of zero size.
    const phBound* bound = GetBound();
    const Vector3 zero{0.0f, 0.0f, 0.0f};
    m_fluid->Init(this, bound ? bound->GetBoxMin() : zero, bound ? bound->GetBoxMax() : zero);
}

void vehChassis::MakeEngine(const char* model)
{
    m_engine.reset(memNew vehEngine);
    m_engine->Init(*this, model, "engine");
}

void vehChassis::MakeTrans() { m_transmission.reset(memNew vehTransmission); }

void vehChassis::MakeWheels(const char* model)
{
    const int count = CountPivots(model, "whl", kWheelSlots);
    // The array is allocated once at its full size because slots, axles, links and drive trains
    // keep pointers into it. Calling this again would leave those pointers dangling until they are
    // rebuilt.
    m_wheels.reset(count > 0 ? memNew vehWheel[count] : nullptr);
    m_numWheels = 0;
    char name[64];
    for (int slot = 0; slot < kWheelSlots; ++slot) {
        // Missing pivots leave their slot null while the array stays packed. With whl0, whl1 and
        // whl3 and a count of 3, slot kWhl3 points at m_wheels[2] and kWhl2 stays null, so an
        // array index is not a slot number.
        if (!HasPivot(model, kWheelPivots[slot]) || m_numWheels >= count)
            continue;
        vehWheel& wheel = m_wheels[m_numWheels++];
        m_wheelSlots[slot] = &wheel;
        // Set before the tune file is read, so the file can still override it.
        if (slot == kWhl0)
            wheel.Tune().SteeringLimit = 0.5235f;
        wheel.Init(this, m_body.get(), model, kWheelPivots[slot]);
        coreFormatf(name, sizeof name, "%s_%s", model, kWheelPivots[slot]);
        ArchetypeMgr().GetArchetype(name);
    }
}

void vehChassis::MakeDrivetrains()
{
    m_drivetrains.reset(memNew vehDrivetrain[2]);
    m_numDrivetrains = 2;
    // The first train gets the gearbox and engine; the second gets neither and carries the wheels
    // that roll freely. Both stay without wheels until WireDrivetrain runs.
    m_drivetrains[0].Init(m_transmission.get(), m_engine.get());
    m_drivetrains[1].Init(nullptr, nullptr);
    m_freeTrain = &m_drivetrains[1];
}

void vehChassis::MakeAxles(const char* model)
{
    m_axles.reset(memNew vehAxle[2]);
    m_numAxles = 0;
    // An axle needs both of its wheels. The array is packed here too: a car with only the back
    // pair has its back axle in m_axles[0], so use m_frontAxle and m_backAxle to tell them apart.
    if (m_wheelSlots[kWhl0] && m_wheelSlots[kWhl1]) {
        m_frontAxle = &m_axles[m_numAxles++];
        m_frontAxle->Init(*this, model, "axle0", *m_wheelSlots[kWhl0], *m_wheelSlots[kWhl1]);
    }
    if (m_wheelSlots[kWhl2] && m_wheelSlots[kWhl3]) {
        m_backAxle = &m_axles[m_numAxles++];
        m_backAxle->Init(*this, model, "axle1", *m_wheelSlots[kWhl2], *m_wheelSlots[kWhl3]);
    }
}

void vehChassis::MakeLinks(const char* model)
{
    // Sized by all the pivots found, which can be more than the table below uses. If the pivots
    // are shock0, shock1 and shaft0, the count is 3, two links are set up and the third stays as
    // constructed.
    const int count = CountPivots(model, "shaft", 6) + CountPivots(model, "arm", 6) + CountPivots(model, "shock", 6);
    m_links.reset(count > 0 ? memNew vehSuspension[count] : nullptr);
    m_numLinks = 0;
    struct Link {
        const char* pivot;
        WheelSlot   wheel;
        LinkSlot    slot;
    };
    static const Link kLinks[] = {
        {"shock0", kWhl0, kShock0}, {"shock1", kWhl1, kShock1}, {"shock2", kWhl2, kShock2}, {"shock3", kWhl3, kShock3},
        {"arm0", kWhl0, kArm0},     {"arm1", kWhl1, kArm1},     {"arm2", kWhl2, kArm2},     {"arm3", kWhl3, kArm3},
        {"shaft2", kWhl2, kShaft2}, {"shaft3", kWhl3, kShaft3},
    };
    for (const Link& link : kLinks) {
        vehWheel* wheel = m_wheelSlots[link.wheel];
        // A link is tied to a wheel, so its pivot is passed over when that wheel slot is empty.
        if (!wheel || m_numLinks >= count || !HasPivot(model, link.pivot))
            continue;
        vehSuspension& suspension = m_links[m_numLinks];
        suspension.Init(*this, model, link.pivot, *wheel);
        m_linkSlots[link.slot] = &suspension;
        ++m_numLinks;
    }
    // Pivots with other numbers count toward the array; their links stay inactive.
    m_numLinks = count;
}

// ---- after loading -----------------------------------------------------------------------------

void vehChassis::CheckTuning()
{
    // A default-constructed chassis supplies the fallback values, so changing a member's
    // initialiser in the header also changes what a bad tune value falls back to.
    const vehChassis d;
    const char* o = "vehCarSim";
    coreCheckDivisor(m_mass, d.m_mass, o, "Mass");
    coreCheckVector(m_size, d.m_size, o, "Size");
    coreCheckVector(m_inertiaBox, d.m_inertiaBox, o, "InertiaBox");
    // A side of 0 is taken from the bound (size) or the size (inertia box) after loading; any
    // other side is divided by and must be a real length.
    for (auto [box, name] : {std::pair{&m_size, "Size"}, std::pair{&m_inertiaBox, "InertiaBox"}})
        for (float* side : {&box->x, &box->y, &box->z})
            if (*side != 0.0f)
                coreCheckFloat(*side, 0.0f, kCoreDivisorMin, kCoreValueLimit, o, name);
    coreCheckVector(m_centerOfMass, d.m_centerOfMass, o, "CenterOfMass");
    coreCheckVector(m_modelOffset, d.m_modelOffset, o, "ModelOffset");
    coreCheckFloat(m_boundFriction, d.m_boundFriction, 0.0f, kCoreValueLimit, o, "BoundFriction");
    coreCheckFloat(m_boundElasticity, d.m_boundElasticity, 0.0f, kCoreValueLimit, o, "BoundElasticity");
    // The wheels' load shares divide by it.
    coreCheckDivisor(m_boundGravity, d.m_boundGravity, o, "BoundGravity");
    coreCheckFloat(m_airGravity, d.m_airGravity, o, "AirGravity");
    if (m_aero)
        m_aero->CheckTuning();
    if (m_fluid)
        m_fluid->CheckTuning();
    if (m_transmission)
        m_transmission->CheckTuning();
    for (int i = 0; i < m_numDrivetrains; ++i)
        m_drivetrains[i].CheckTuning();
    // Only these two wheels take values from the tune file. PostLoad copies them to the others
    // after this check, so the copies carry checked values.
    for (WheelSlot slot : {kWhl0, kWhl2})
        if (m_wheelSlots[slot])
            m_wheelSlots[slot]->CheckTuning();
}

void vehChassis::WireDrivetrain()
{
    vehDrivetrain* drive = m_numDrivetrains > 0 ? &m_drivetrains[0] : nullptr;
    if (m_engine) {
        m_engine->SetTransmission(m_transmission.get());
        m_engine->SetDrivetrain(drive);
    }
    if (m_transmission) {
        m_transmission->SetEngine(m_engine.get());
        m_transmission->SetDrivetrain(drive);
    }
    // Emptying both trains first lets PostLoad run again, perhaps with another DrivetrainType,
    // without adding a wheel twice or leaving it in the wrong train.
    for (int i = 0; i < m_numDrivetrains; ++i)
        m_drivetrains[i].RemoveAllWheels();
    if (m_numWheels == 0 || !drive || !m_freeTrain)
        return;
    const auto add = [](vehDrivetrain* train, vehWheel* wheel) {
        if (wheel)
            train->AddWheel(wheel);
    };
    vehWheel* const* w = m_wheelSlots;
    // With four wheels, type 0 puts whl0 and whl1 in the free train and whl2 and whl3 in the
    // driven one; empty slots are skipped. A value outside 0 to 2 leaves both trains empty.
    switch (m_drivetrainType) {
    case 0:
        add(m_freeTrain, w[kWhl0]);
        add(m_freeTrain, w[kWhl1]);
        for (int slot = kWhl2; slot <= kWhl5; ++slot)
            add(drive, w[slot]);
        break;
    case 1:
        add(drive, w[kWhl0]);
        add(drive, w[kWhl1]);
        // The third pair rolls with the free train rather than with neither.
        for (int slot = kWhl2; slot <= kWhl5; ++slot)
            add(m_freeTrain, w[slot]);
        break;
    case 2:
        for (int slot = kWhl0; slot <= kWhl5; ++slot)
            add(drive, w[slot]);
        break;
    default:
        break;
    }
}

void vehChassis::SizeFromBound()
{
    const phBound* bound = GetBound();
    if (bound) {
        const Vector3 size{bound->GetBoxMax().x - bound->GetBoxMin().x, bound->GetBoxMax().y,
                           bound->GetBoxMax().z - bound->GetBoxMin().z};
        // All three sides are replaced, so a single zero side in the tune file also discards the
        // other two.
        m_size = size;
    }
    // A flat or missing bound leaves a side that the inertia maths would divide by.
    const vehChassis d;
    float* sides[3] = {&m_size.x, &m_size.y, &m_size.z};
    const float defaults[3] = {d.m_size.x, d.m_size.y, d.m_size.z};
    for (int k = 0; k < 3; ++k)
        coreCheckDivisor(*sides[k], defaults[k], "vehCarSim", "Size");
}

void vehChassis::ComputeGearBounds()
{
    // Room for two points per wheel, one above and one below its pivot, at most 12 in all.
    Vector3 points[2 * kWheelSlots];
    int count = 0;
    ForEachWheel([&](const vehWheel& wheel) {
        const vehWheelTune& tune = wheel.Tune();
        Vector3 top = wheel.GetPivot(), bottom = wheel.GetPivot();
        // With the pivot at y 0.4, a limit of 0.1, an extent of 0.3 and a radius of 0.5, the top
        // is 0.4 + 0.1 + 0.5 = 1.0 and the bottom is 0.4 - (0.707 + 0.3) = -0.607.
        top.y += tune.SuspensionLimit + 0.5f;
        bottom.y -= 1.414f * wheel.GetRadius() + tune.SuspensionExtent;
        points[count++] = top;
        points[count++] = bottom;
    });
    Vector3 boxMin, boxMax;
    ComputeBounds(count, points, sizeof(Vector3), &boxMin, &boxMax, &m_gearCentre, &m_gearRadius);
    // The centre need not lie in the middle of the box, so each extent takes the longer side. For
    // x from -1 to 1.4 around a centre of 0.1, that is max(1.1, 1.3) = 1.3.
    m_gearExtents.Set(std::max(m_gearCentre.x - boxMin.x, boxMax.x - m_gearCentre.x),
                      std::max(m_gearCentre.y - boxMin.y, boxMax.y - m_gearCentre.y),
                      std::max(m_gearCentre.z - boxMin.z, boxMax.z - m_gearCentre.z));
}

void vehChassis::PostLoad()
{
    // Checking comes first because the later steps copy these values to other wheels and divide by
    // some of them.
    CheckTuning();
    if (vehWheel* front = m_wheelSlots[kWhl0]; front && m_wheelSlots[kWhl1])
        m_wheelSlots[kWhl1]->CopyTuning(*front);
    if (vehWheel* back = m_wheelSlots[kWhl2]) {
        for (WheelSlot slot : {kWhl3, kWhl4, kWhl5})
            if (m_wheelSlots[slot])
                m_wheelSlots[slot]->CopyTuning(*back);
    }
    WireDrivetrain();
    // MakeCollider has already filled Size from the bound, so on a built car this mainly catches a
    // zero side given by the tune file. Written as a negated test, it also catches a value that is
    // not a number.
    if (!(m_size.x > 0.0f && m_size.y > 0.0f && m_size.z > 0.0f))
        SizeFromBound();
    float* box[3] = {&m_inertiaBox.x, &m_inertiaBox.y, &m_inertiaBox.z};
    const float sides[3] = {m_size.x, m_size.y, m_size.z};
    for (int k = 0; k < 3; ++k)
        if (*box[k] == 0.0f)
            *box[k] = 1.25f * sides[k];
    // Without a body only the checking, copying, wiring and box sizes are done; everything below
    // builds on the body's mass.
    if (!m_body)
        return;
    // Mass and inertia box may have changed since MakeCollider, so the body is set again here and
    // the archetype's copies are refreshed from it further down.
    m_body->SetMassBox(m_mass, m_inertiaBox.x, m_inertiaBox.y, m_inertiaBox.z);
    const Vector3 sizeInertia = BoxInertia(m_mass, m_size);
    const Vector3& inertia = m_body->GetAngInertia();
    // A ratio of 1 on an axis means the body turns like a solid box of the car's Size; a larger
    // one means it is harder to turn.
    m_inertiaRatio.Set(inertia.x / sizeInertia.x, inertia.y / sizeInertia.y, inertia.z / sizeInertia.z);
    if (phBound* bound = GetBound()) {
        // The cast has no run-time check, and the kind only tells that the bound is a geometry
        // one. An override of MakeCollider that supplies a geometry bound must therefore supply a
        // vehBound.
        if (bound->GetKind() == phBound::kGeometry) {
            auto* car = static_cast<vehBound*>(bound);
            car->SetFriction(m_boundFriction);
            car->SetElasticity(m_boundElasticity);
        }
        bound->SetCentroidOffset(-m_modelOffset);
    }
    if (m_archetype) {
        // Has to be in place before the wheels' ComputeLoad calls below, since the load shares
        // depend on gravity.
        m_archetype->SetGravityFactor(m_boundGravity);
        m_archetype->SetMass(m_body->GetMass());
        m_archetype->SetAngInertia(m_body->GetAngInertia());
    }
    if (m_engine)
        m_engine->ComputeConstants();
    if (m_transmission)
        m_transmission->ComputeRatios();
    for (int i = 0; i < m_numAxles; ++i)
        m_axles[i].PostLoad();
    for (WheelSlot slot : {kWhl0, kWhl2, kWhl1, kWhl3})
        if (m_wheelSlots[slot])
            m_wheelSlots[slot]->ComputeLoad();
    // Runs after the loop above because it needs the partner's own load. With 3000 on whl4 and
    // 5000 on whl2, both end at 4000; without a partner the extra wheel keeps its own figure.
    for (auto [extra, partner] : {std::pair{kWhl4, kWhl2}, std::pair{kWhl5, kWhl3}}) {
        vehWheel* a = m_wheelSlots[extra];
        vehWheel* b = m_wheelSlots[partner];
        if (!a)
            continue;
        a->ComputeLoad();
        if (b) {
            const float mean = 0.5f * (a->GetLoad() + b->GetLoad());
            a->SetLoad(mean);
            b->SetLoad(mean);
        }
    }
    // Reads each wheel's suspension tuning, so it has to follow the CopyTuning calls.
    ComputeGearBounds();
}

// ---- per frame ---------------------------------------------------------------------------------

void vehChassis::Reset()
{
    vehSim::Reset();
    if (m_aero)
        m_aero->Reset();
    if (m_fluid)
        m_fluid->Reset();
    if (m_engine)
        m_engine->Reset();
    if (m_transmission)
        m_transmission->Reset();
    for (int i = 0; i < m_numDrivetrains; ++i)
        m_drivetrains[i].Reset();
    ForEachWheel([](vehWheel& wheel) { wheel.Reset(); });
    for (int i = 0; i < m_numAxles; ++i)
        m_axles[i].Reset();
    for (int i = 0; i < m_numLinks; ++i)
        m_links[i].Reset();
    m_parked = 0;
    Matrix34 start;
    GetStartMatrix(start);
    phLevel* level = phLevel::GetCurrent();
    if (level && m_collider && m_collider->levelIndex != phLevel::kNone) {
        // An inactive car is woken first, because the reset call below is the one for active
        // objects.
        if (level->GetState(m_collider->levelIndex) == phLevel::STATE_INACTIVE)
            level->ActivateObject(m_collider->levelIndex);
        level->ResetActiveObject(m_collider->levelIndex, start);
    }
    if (m_body) {
        // Written after the level's reset, so the start velocities are what remains whatever that
        // call does to the body.
        m_body->SetVelocity(m_startVelocity);
        m_body->SetAngularVelocity(m_startAngVelocity);
    }
}

void vehChassis::ApplyControls()
{
    HoldControlsInRange();
    // The sign of the handbrake picks the end of the car: -0.5 puts 0.5 on the front wheels and
    // nothing on the back, and 0.5 does the reverse.
    const float s = steering, t = throttle, b = brake, h = handbrake;
    for (WheelSlot slot : {kWhl0, kWhl1})
        if (vehWheel* wheel = m_wheelSlots[slot])
            wheel->SetControls(s, b, std::max(0.0f, -h));
    const float rear = std::max(0.0f, h);
    // Steering eases the handbrake on one side. With s 0.25 and h 1, whl2 gets 0.75 while the
    // later slots keep 1; with s -0.25 it is the other way round. Back wheels receive the steering
    // with its sign turned.
    if (vehWheel* wheel = m_wheelSlots[kWhl2])
        wheel->SetControls(-s, b, s > 0.0f ? rear * (1.0f - s) : rear);
    for (WheelSlot slot : {kWhl3, kWhl4, kWhl5})
        if (vehWheel* wheel = m_wheelSlots[slot])
            wheel->SetControls(-s, b, s < 0.0f ? rear * (1.0f + s) : rear);
    // The hold is dropped on each call and set again below only while the launch conditions last,
    // so releasing the brake or throttle frees the gearbox.
    if (m_transmission)
        m_transmission->SetHold(false);

    // Two thresholds stop the flag from flickering. Without throttle, a car slowing from 5 is
    // still unparked at 1.5 and parks at 1; if nudged back to 1.5 it stays parked, and it is freed
    // above 2 or by throttle.
    if (t <= 0.01f && m_speed <= 1.0f)
        m_parked = 1;
    else if (t > 0.01f || m_speed > 2.0f)
        m_parked = 0;
    // Comes after SetControls so that the full brake replaces the pedal's value.
    if (m_parked)
        ForEachWheel([](vehWheel& wheel) { wheel.SetBrakeFraction(1.0f); });

    // A car without a gearbox counts as neutral, which rules out the throttle-and-brake case
    // below.
    const int gear = m_transmission ? m_transmission->GetGear() : vehTransmission::kNeutral;
    if (t > 0.9f && b > 0.9f && (gear == vehTransmission::kFirst || gear == vehTransmission::kReverse) &&
        m_numDrivetrains > 0) {
        const vehDrivetrain& drive = m_drivetrains[0];
        bool all = true;
        ForEachWheel([&](const vehWheel& wheel) { all = all && drive.HasWheel(&wheel); });
        if (all && m_transmission) {
            // A launch: the engine revs against the held box and drives once it lets go.
            m_transmission->SetHold(true);
            m_transmission->SetShift(1);
        } else {
            // Some wheels are not driven, so those are held and the driven ones released: with
            // rear drive, whl0 and whl1 brake fully while whl2 and whl3 are free to spin.
            for (int i = 0; m_freeTrain && i < m_freeTrain->GetNumWheels(); ++i)
                m_freeTrain->GetWheel(i)->SetBrakeFraction(1.0f);
            for (int i = 0; i < drive.GetNumWheels(); ++i)
                drive.GetWheel(i)->SetBrakeFraction(0.0f);
        }
    }
    if (m_engine) {
        m_engine->SetThrottle(t);
        // A boost lasts only while there is throttle and neither the brake nor a positive
        // handbrake is applied.
        if (m_engine->IsBoosting() && (b > 0.0f || h > 0.0f || t <= 0.0f))
            m_engine->StopBoost();
    }
}

void vehChassis::Update()
{
    vehSim::Update();
    if (!vehAutoMgr::GetInstance())
        StepRunningGear();
}

void vehChassis::StepRunningGear()
{
    // Inputs go first, then engine and gearbox, so the drive trains and wheels further down work
    // with this step's values. Axles and links come last, after the wheels they are attached to.
    ApplyControls();
    if (m_engine)
        m_engine->Update();
    if (m_transmission)
        m_transmission->Update();
    if (m_aero)
        m_aero->Update();
    if (m_fluid)
        m_fluid->Update();
    // All wheels are placed before the first one is probed. Without a level the probing is skipped
    // and each wheel keeps its last contact state.
    ForEachWheel([](vehWheel& wheel) { wheel.PlaceWheel(); });
    if (phLevel* level = phLevel::GetCurrent()) {
        const phInst* self = GetInstance();
        ForEachWheel([&](vehWheel& wheel) {
            wheel.SetContact(level->TestProbe(wheel.GetProbe(), wheel.GetHit(), self, kDefaultProbeMask));
        });
    }
    if (m_numDrivetrains > 0)
        m_drivetrains[0].Update();
    // The free train is empty with all-wheel drive and is then skipped.
    if (m_freeTrain && m_freeTrain->GetNumWheels() > 0)
        m_freeTrain->Update();
    ForEachWheel([](vehWheel& wheel) { wheel.Update(); });
    for (int i = 0; i < m_numAxles; ++i)
        m_axles[i].Update();
    for (int i = 0; i < m_numLinks; ++i)
        m_links[i].Update();
}

void vehChassis::ProbeWheels()
{
    phLevel* level = phLevel::GetCurrent();
    phInst* instance = GetInstance();
    if (!level || m_numWheels == 0 || !instance)
        return;
    // Six entries are enough because MakeWheels creates at most one wheel per slot.
    const phProbe* probes[kWheelSlots];
    phIntersection* hits[kWheelSlots];
    for (int i = 0; i < m_numWheels; ++i) {
        probes[i] = &m_wheels[i].GetProbe();
        hits[i] = &m_wheels[i].GetHit();
    }
    const Matrix34& matrix = *instance->GetMatrix();
    Vector3 centre;
    // The centre from ComputeGearBounds is in the car's space and is moved to the world here; the
    // radius is passed unchanged. PostLoad must have run, or the sphere still has radius 0.
    matrix.Transform(m_gearCentre, centre);
    level->TestProbes(m_numWheels, probes, centre, m_gearRadius, matrix, hits, instance, m_probeMask);
    // Contact is taken from the hit record: a null instance counts as no ground under the wheel.
    ForEachWheel([](vehWheel& wheel) { wheel.SetContact(wheel.GetHit().instance != nullptr); });
}

void vehChassis::ApplyPush()
{
    bool bottomed = false;
    // One bottomed-out wheel is enough to move the whole car.
    ForEachWheel([&](const vehWheel& wheel) { bottomed = bottomed || wheel.IsBottomedOut(); });
    const phRigidBody* body = GetBody();
    phInst* instance = GetInstance();
    if (!bottomed || !body || !instance)
        return;
    const Vector3& push = body->GetPush();
    // The same push is added to the body, engine shake, wheel, axle and link matrices, so the
    // parts keep their places relative to each other. A new part with its own world matrix needs
    // the same shift here.
    instance->GetMatrix()->d.Add(push);
    if (m_engine && m_engine->GetShakeMatrix())
        m_engine->GetShakeMatrix()->d.Add(push);
    ForEachWheel([&](vehWheel& wheel) { wheel.GetMatrix().d.Add(push); });
    for (int i = 0; i < m_numAxles; ++i)
        m_axles[i].GetMatrix().d.Add(push);
    for (int i = 0; i < m_numLinks; ++i)
        m_links[i].GetMatrix().d.Add(push);
}

int vehChassis::NumWheelsOnGround() const
{
    int count = 0;
    // Counts the wheels that report IsProcessed; a car without wheels gives 0.
    ForEachWheel([&](const vehWheel& wheel) { count += wheel.IsProcessed() ? 1 : 0; });
    return count;
}
