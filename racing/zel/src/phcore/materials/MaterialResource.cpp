/*
 * Passes stored material records from the resource loader to the current material manager,
 * ignoring the pointer that comes back.
 */
#include "racing/zel/src/phcore/materials/MaterialResource.h"

#include <cstdint>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

void phMaterialResourceHandler(const datResourceInfo& resource)
{
    coreDisplayf("Material Base = %p", resource.address);
    // Current, unlike GetInstance, does not build a manager when there is none.
    if (phMaterialMgr* manager = phMaterialMgr::Current())
        manager->FixupResource(static_cast<const std::uint8_t*>(resource.address), resource.size);
}

void phRegisterMaterialResources()
{
    datResourceHeader::RegisterHandler(datFourCC('P', 'M', 'T', '0'), phMaterialResourceHandler);
}
