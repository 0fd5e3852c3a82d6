/*
 * Ties each four-character resource tag to the function that handles loaded entries of that type.
 */
#include "racing/zel/src/vehicle/ResourceHandlers.h"

#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/vehicle/Pivot.h"
#include "racing/zel/src/vehicle/sim/Bound.h"

void vehRegisterResourceHandlers()
{
    datResourceHeader::RegisterHandler(datFourCC('P', 'I', 'V', '0'), vehPivotFixUp);
    datResourceHeader::RegisterHandler(datFourCC('V', 'B', 'N', '0'), vehBound::FixUp);
}
