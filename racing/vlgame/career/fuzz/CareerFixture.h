#pragma once
// Shared by the career fuzz targets: the first city's locale with three hookmen, read once into
// the city table, so that career and unlocking queries have races and hookmen to work on.

#include "racing/vlgame/config/CityData.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cstring>

inline void vlFuzzCityData()
{
    if (vlCityData::GetInstance())
        return;
    static char locale[] = "city losangeles numhookmen 4\n"
                           "hookman { name Veska numraces 3 cp_ordered veska_1 follow veska_f1 veska_1 "
                           "cp_unordered veska_2 }\n"
                           "hookman { name Tovan numraces 2 hookman_cruise tovan_cruise cp_ordered tovan_1 }\n"
                           "hookman { name Kerb numraces 1 destroy kerb_1 }\n"
                           "hookman { name arcade numraces 1 capture_the_flag arc_ctf }\n"
                           "movies { nummovies 2 pre_city intro pre_race kerb_1 hello }\n";
    vlCityData::Create();
    Stream* stream = Stream::OpenMemory(locale, static_cast<int>(std::strlen(locale)), false);
    datAsciiTokenizer tokenizer("fuzz.loc", stream);
    vlCityData::GetInstance()->ReadLocale(tokenizer, nullptr);
    stream->Close();
}
