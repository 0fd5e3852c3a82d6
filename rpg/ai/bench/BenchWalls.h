#pragma once
// The path benchmarks' map: 60 walls, alternately 400 x 20 across and 20 x 400 down, placed at
// random between 100 and 3900 on a 4096 x 4096 map. A map of another side holds as many walls
// for its area, placed at random between 100 and side - 196.

#include <random>

class CLayer;

void AddBenchWalls(CLayer& map, std::mt19937& random, int side = 4096);
