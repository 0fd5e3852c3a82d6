/*
 * Hands the parser a name and the address of a float member for each tuning value. The parser
 * writes through those addresses, so the object has to stay in place for as long as the parser is
 * used.
 */
#include "racing/vlcar/sim/CarAIInfo.h"

#include "racing/zel/src/parse/Parser.h"

void vlCarAIInfo::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "TurnConst", &TurnConst);
    parser.AddField(parFloat, "HBEarlyTime", &HBEarlyTime);
    parser.AddField(parFloat, "HBSteerMultiplier", &HBSteerMultiplier);
    parser.AddField(parFloat, "MaxBrakeDecel", &MaxBrakeDecel);
    parser.AddField(parFloat, "SteerScalar", &SteerScalar);
    parser.AddField(parFloat, "SteerGamma", &SteerGamma);
    parser.AddField(parFloat, "CarFrictionHandling", &CarFrictionHandling);
    parser.AddField(parFloat, "FrictionMultiplier", &FrictionMultiplier);
    parser.AddField(parFloat, "SlidingFrictionFactor", &SlidingFrictionFactor);
}
