#pragma once
// vehAutoMgr: the vehicle manager. It keeps one flat list per kind of part over every added car
// (vehicles, simulations, engines, aerodynamics, water parts, gearboxes, drivetrains, wheels,
// suspension links, axles, stuck detectors, gyros, control records, feedbacks, drivers) and runs
// each kind for all cars before it moves on to the next, in a fixed order, once per frame.
//
// The lists are sized at construction from the capacity in vehicles and the most parts a
// chassis builds (6 wheels, 10 suspension links, 2 axles, 2 drivetrains a car); Add refuses a car
// whose parts would not fit, with an error, and adds nothing of it. The manager owns its lists,
// never the vehicles or parts they point to: a car must be removed before it is deleted. Cars
// keep the order in which they were added. One manager is the global one (GetInstance), set by
// the game's car manager. Main thread only; nothing allocates after construction.

#include <memory>

class vehAero;
class vehAuto;
class vehAxle;
class vehControls;
class vehDriver;
class vehDrivetrain;
class vehEngine;
class vehFeedback;
class vehFluid;
class vehGyro;
class vehSim;
class vehStuck;
class vehSuspension;
class vehTransmission;
class vehWheel;

// One list: a count and a fixed array of borrowed pointers.
template <class T>
struct vehPartList {
    std::unique_ptr<T*[]> items;
    int                   count = 0;
    int                   size = 0;

    void Init(int n)
    {
        items = std::make_unique<T*[]>(static_cast<unsigned>(n));
        size = n;
        count = 0;
    }
    template <class F>
    void ForEach(F f) const
    {
        for (int i = 0; i < count; ++i)
            f(*items[i]);
    }
};

class vehAutoMgr {
public:
    static constexpr int kWheelsPerCar = 6;
    static constexpr int kLinksPerCar = 10;
    static constexpr int kAxlesPerCar = 2;
    static constexpr int kDrivetrainsPerCar = 2;

    explicit vehAutoMgr(int capacity);
    virtual ~vehAutoMgr();
    vehAutoMgr(const vehAutoMgr&) = delete;
    vehAutoMgr& operator=(const vehAutoMgr&) = delete;

    // The global manager, or none; the game's car manager sets and clears it.
    static vehAutoMgr* GetInstance();
    static void        SetInstance(vehAutoMgr* manager);

    // Appends the vehicle and each part it has; false (nothing added) when a list is full.
    virtual bool Add(vehAuto& vehicle);
    // Removes the vehicle and its parts; a list that does not hold one warns (DelElement).
    virtual void Remove(vehAuto& vehicle);
    virtual void ResetAll();
    virtual void UpdateAll();

    // Removes the first entry equal to the element, closing the gap; its former index, or -1
    // with a warning when the list does not hold it.
    template <class T>
    static int DelElement(vehPartList<T>& list, const T* element);

    int Capacity() const { return m_capacity; }
    const vehPartList<vehAuto>&       Vehicles() const { return m_vehicles; }
    const vehPartList<vehSim>&        Sims() const { return m_sims; }
    const vehPartList<vehWheel>&      Wheels() const { return m_wheels; }
    const vehPartList<vehDrivetrain>& Drivetrains() const { return m_drivetrains; }
    const vehPartList<vehAxle>&       Axles() const { return m_axles; }
    const vehPartList<vehSuspension>& Links() const { return m_links; }
    const vehPartList<vehGyro>&       Gyros() const { return m_gyros; }
    const vehPartList<vehStuck>&      Stucks() const { return m_stucks; }
    const vehPartList<vehControls>&   ControlRecords() const { return m_controls; }
    const vehPartList<vehFeedback>&   Feedbacks() const { return m_feedbacks; }
    const vehPartList<vehDriver>&     Drivers() const { return m_drivers; }

private:
    // Whether every list has room for the vehicle's parts.
    bool HasRoomFor(const vehAuto& vehicle) const;
    // Hands each part of the vehicle that has a list to visit(list, part), in the order of Add;
    // absent parts come as null.
    template <class Visit>
    void ForEachPart(vehAuto& vehicle, Visit&& visit);
    static void ReportMissing(const void* list, int count, const void* element);

    vehPartList<vehAuto>         m_vehicles;
    vehPartList<vehSim>          m_sims;
    vehPartList<vehEngine>       m_engines;
    vehPartList<vehAero>         m_aeros;
    vehPartList<vehFluid>        m_fluids;
    vehPartList<vehTransmission> m_transmissions;
    vehPartList<vehDrivetrain>   m_drivetrains;
    vehPartList<vehWheel>        m_wheels;
    vehPartList<vehSuspension>   m_links;
    vehPartList<vehAxle>         m_axles;
    vehPartList<vehStuck>        m_stucks;
    vehPartList<vehGyro>         m_gyros;
    vehPartList<vehControls>     m_controls;
    vehPartList<vehFeedback>     m_feedbacks;
    vehPartList<vehDriver>       m_drivers;
    int                          m_capacity;
};

template <class T>
int vehAutoMgr::DelElement(vehPartList<T>& list, const T* element)
{
    for (int i = 0; i < list.count; ++i) {
        if (list.items[i] != element)
            continue;
        for (int j = i + 1; j < list.count; ++j)
            list.items[j - 1] = list.items[j];
        --list.count;
        return i;
    }
    ReportMissing(list.items.get(), list.count, element);
    return -1;
}
