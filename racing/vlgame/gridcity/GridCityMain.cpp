// vl_grid_city <columns> <rows> <lanes> [freeway] [nostops]: writes the road network of a grid
// city to standard output in the form the city level loads as "city/<city>/<city>.roads".

#include "racing/vlgame/world/roads/GridCity.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <columns 1-40> <rows 1-40> <lanes 1-3> [freeway] [nostops]\n", argv[0]);
        return 2;
    }
    vlGridCity city;
    city.columns = std::atoi(argv[1]);
    city.rows = std::atoi(argv[2]);
    city.lanes = std::atoi(argv[3]);
    for (int i = 4; i < argc; ++i) {
        city.freewayRing = city.freewayRing || std::strcmp(argv[i], "freeway") == 0;
        city.stopNodes = city.stopNodes && std::strcmp(argv[i], "nostops") != 0;
    }
    const std::string text = city.Text();
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
