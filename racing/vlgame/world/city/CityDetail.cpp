/*
 * Holds the one shared detail record, built on the first call.
 */
#include "racing/vlgame/world/city/CityDetail.h"

vlCityDetail& vlCityDetails()
{
    static vlCityDetail detail;
    return detail;
}
