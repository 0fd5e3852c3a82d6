#pragma once
// The resource type "PMT0": materials stored in resource files (Material.h gives the record).
// Its handler must be registered before a resource file holding one loads, or the load stops
// the program; the game registers it at start-up, and registering again changes nothing.
//
// The handler shows the record's address ("Material Base = %p") and, while a material manager
// exists, hands the record to it (phMaterialMgr::FixupResource), which keeps the material made of
// it; without a manager the record is left alone. Main thread only.

struct datResourceInfo;

void phMaterialResourceHandler(const datResourceInfo& resource);
void phRegisterMaterialResources();
