/*
 * Steps the parts of all added vehicles kind by kind, through flat lists of borrowed pointers. Add
 * and Remove share one walk over a vehicle's parts, so both agree on which list a part belongs to.
 * The walk reads the parts the vehicle holds at the moment of the call: a part replaced between
 * Add and Remove would leave its old pointer in a list. Absent parts are not stored, which lets
 * ResetAll and UpdateAll call through each entry without a null test.
 */
#include "racing/zel/src/vehicle/AutoMgr.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/vehicle/Auto.h"
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Aero.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/wheels/Axle.h"
#include "racing/zel/src/vehicle/wheels/Suspension.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

vehAutoMgr* g_instance = nullptr;

template <class T>
bool Fits(const vehPartList<T>& list, int n)
{
    return list.count + n <= list.size;
}

} // namespace

// A negative capacity becomes 0, which keeps Init's cast to unsigned from asking for a huge array;
// such a manager refuses each vehicle. A capacity of 8 gives 48 wheel, 80 link, 16 axle and 16
// drivetrain entries.
vehAutoMgr::vehAutoMgr(int capacity) : m_capacity(capacity > 0 ? capacity : 0)
{
    m_vehicles.Init(m_capacity);
    m_sims.Init(m_capacity);
    m_engines.Init(m_capacity);
    m_aeros.Init(m_capacity);
    m_fluids.Init(m_capacity);
    m_transmissions.Init(m_capacity);
    m_drivetrains.Init(kDrivetrainsPerCar * m_capacity);
    m_wheels.Init(kWheelsPerCar * m_capacity);
    m_links.Init(kLinksPerCar * m_capacity);
    m_axles.Init(kAxlesPerCar * m_capacity);
    m_stucks.Init(m_capacity);
    m_gyros.Init(m_capacity);
    m_controls.Init(m_capacity);
    m_feedbacks.Init(m_capacity);
    m_drivers.Init(m_capacity);
}

vehAutoMgr::~vehAutoMgr()
{
    // Destroying a manager that is not the global one leaves the global pointer alone.
    if (g_instance == this)
        g_instance = nullptr;
}

vehAutoMgr* vehAutoMgr::GetInstance() { return g_instance; }

void vehAutoMgr::SetInstance(vehAutoMgr* manager) { g_instance = manager; }

template <class Visit>
void vehAutoMgr::ForEachPart(vehAuto& vehicle, Visit&& visit)
{
    vehSim* sim = vehicle.GetSim();
    visit(m_vehicles, &vehicle);
    visit(m_sims, sim);
    // Without a simulation, the seven lists of its parts are not visited at all.
    if (sim) {
        visit(m_engines, sim->GetEngine());
        visit(m_transmissions, sim->GetTransmission());
        visit(m_aeros, sim->GetAero());
        visit(m_fluids, sim->GetFluid());
        for (int i = 0; i < sim->GetNumDrivetrains(); ++i)
            visit(m_drivetrains, &sim->GetDrivetrain(i));
        for (int i = 0; i < sim->GetNumWheels(); ++i)
            visit(m_wheels, &sim->GetWheel(i));
        for (int i = 0; i < sim->GetNumAxles(); ++i)
            visit(m_axles, &sim->GetAxle(i));
        for (int i = 0; i < sim->GetNumLinks(); ++i)
            visit(m_links, &sim->GetLink(i));
    }
    visit(m_gyros, vehicle.GetGyro());
    visit(m_stucks, vehicle.GetStuck());
    visit(m_feedbacks, vehicle.GetFeedback());
    visit(m_controls, vehicle.GetControls());
    visit(m_drivers, vehicle.GetDriver());
}

bool vehAutoMgr::HasRoomFor(const vehAuto& vehicle) const
{
    // Every list of one part a car is as long as the vehicles list, so only the vehicles list
    // and the lists of several parts a car can run full.
    const vehSim* sim = vehicle.GetSim();
    if (!Fits(m_vehicles, 1))
        return false;
    return !sim || (Fits(m_drivetrains, sim->GetNumDrivetrains()) && Fits(m_wheels, sim->GetNumWheels()) &&
                    Fits(m_axles, sim->GetNumAxles()) && Fits(m_links, sim->GetNumLinks()));
}

bool vehAutoMgr::Add(vehAuto& vehicle)
{
    // Tested for the whole vehicle before the first store, because the append below checks no
    // bounds and has no way to undo half a vehicle.
    if (!HasRoomFor(vehicle)) {
        coreErrorf("vehAutoMgr::Add - no room for the vehicle's parts (capacity %d vehicles)", m_capacity);
        return false;
    }
    ForEachPart(vehicle, [](auto& list, auto* part) {
        if (part)
            list.items[list.count++] = part;
    });
    return true;
}

void vehAutoMgr::Remove(vehAuto& vehicle)
{
    // Matches by address, so it must run while the vehicle still owns the parts it was added with.
    // A vehicle that was not added gives one warning for each part it has.
    ForEachPart(vehicle, [](auto& list, auto* part) {
        if (part)
            DelElement(list, part);
    });
}

void vehAutoMgr::ReportMissing(const void* list, int count, const void* element)
{
    coreWarningf("vehAutoMgr::DelElement(list=%p, num=%d, element=%p)", list, count, element);
}

void vehAutoMgr::ResetAll()
{
    // Vehicles come last, and vehAuto::Reset resets control record, simulation, gyro, stuck
    // detector and driver once more, so those resets must bear being repeated. Damage has no list
    // here and is reached only through the vehicle.
    m_controls.ForEach([](vehControls& c) { c.Reset(); });
    m_sims.ForEach([](vehSim& s) { s.Reset(); });
    m_engines.ForEach([](vehEngine& e) { e.Reset(); });
    m_transmissions.ForEach([](vehTransmission& t) { t.Reset(); });
    m_aeros.ForEach([](vehAero& a) { a.Reset(); });
    m_fluids.ForEach([](vehFluid& f) { f.Reset(); });
    m_drivetrains.ForEach([](vehDrivetrain& d) { d.Reset(); });
    m_wheels.ForEach([](vehWheel& w) { w.Reset(); });
    m_axles.ForEach([](vehAxle& a) { a.Reset(); });
    m_links.ForEach([](vehSuspension& l) { l.Reset(); });
    m_gyros.ForEach([](vehGyro& g) { g.Reset(); });
    m_stucks.ForEach([](vehStuck& s) { s.Reset(); });
    m_drivers.ForEach([](vehDriver& d) { d.Reset(); });
    m_vehicles.ForEach([](vehAuto& v) { v.Reset(); });
}

void vehAutoMgr::UpdateAll()
{
    // Each line finishes for all cars before the next starts: with two cars, both have their
    // wheels placed before either simulation probes. The simulations take three turns, after the
    // controls, between the two wheel steps and after the links. No step may remove a car, since
    // ForEach walks the live list: removing entry 0 during its own turn moves entry 1 down, and
    // the loop skips it.
    m_controls.ForEach([](vehControls& c) { c.Update(); });
    m_sims.ForEach([](vehSim& s) { s.ApplyControls(); });
    m_engines.ForEach([](vehEngine& e) { e.Update(); });
    m_transmissions.ForEach([](vehTransmission& t) { t.Update(); });
    m_aeros.ForEach([](vehAero& a) { a.Update(); });
    m_fluids.ForEach([](vehFluid& f) { f.Update(); });
    m_wheels.ForEach([](vehWheel& w) { w.PlaceWheel(); });
    m_sims.ForEach([](vehSim& s) { s.ProbeWheels(); });
    m_drivetrains.ForEach([](vehDrivetrain& d) { d.Update(); });
    m_wheels.ForEach([](vehWheel& w) { w.Update(); });
    m_axles.ForEach([](vehAxle& a) { a.Update(); });
    m_links.ForEach([](vehSuspension& l) { l.Update(); });
    m_sims.ForEach([](vehSim& s) { s.ApplyPush(); });
    m_gyros.ForEach([](vehGyro& g) { g.Update(); });
    m_stucks.ForEach([](vehStuck& s) { s.Update(); });
    m_feedbacks.ForEach([](vehFeedback& f) { f.Update(); });
    m_drivers.ForEach([](vehDriver& d) { d.Update(); });
    m_vehicles.ForEach([](vehAuto& v) { v.Update(); });
}
