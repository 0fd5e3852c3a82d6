/*
 * Runs the build steps on the vehicle held in m_product. The steps after MakeCar use it untested,
 * so Build must stop when there is none.
 */
#include "racing/zel/src/vehicle/Factory.h"

#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/memory/New.h"

vehFactory::vehFactory(const char* name) { coreStrCopy(m_name, name ? name : "", sizeof m_name); }

std::unique_ptr<vehAuto> vehFactory::Build()
{
    MakeCar();
    if (!m_product)
        return nullptr;
    MakeSim();
    MakeInput();
    MakeModel();
    MakeDamage();
    MakeAudio();
    MakeFeedback();
    // The move leaves m_product null, so the factory keeps no hold on the vehicle and a further
    // Build depends on MakeCar again.
    return std::move(m_product);
}

void vehFactory::MakeInput() { m_product->SetControls(nullptr); }

void vehFactory::MakeSim() { m_product->SetSim(nullptr); }

void vehFactory::MakeModel() { m_product->SetModel(nullptr); }

void vehFactory::MakeDamage() { m_product->SetDamage(nullptr); }

void vehFactory::MakeAudio() { m_product->SetAudio(nullptr); }

void vehFactory::MakeFeedback()
{
    std::unique_ptr<vehFeedback> feedback(memNew vehFeedback);
    feedback->SetEnabled(false);
    m_product->SetFeedback(std::move(feedback));
}
