#pragma once
// For a fuzz target whose every run touches many thousand coverage features (a car driven, the
// front end built): libFuzzer's entropic schedule updates its frequency table for each of them
// on every run, which costs about as much as the run itself. Including this header (once, in the
// target's one source) defines the target's initialiser, which takes the plain schedule instead.

#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static char               plain[] = "-entropic=0";
    arguments.insert(arguments.begin() + 1, plain);
    arguments.push_back(nullptr);
    *argv = arguments.data();
    *argc += 1;
    return 0;
}
