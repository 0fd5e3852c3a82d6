/*
 * Hands out one shared vlCityDetail, built on the first call.
 */
#include "racing/vlgame/world/CityDetail.h"

vlCityDetail& vlCityDetails()
{
    static vlCityDetail detail;
    return detail;
}
