// Writes every registered resource family into the Resources folder given on the command line:
//   resgen [--frame-numbers] <Resources folder> [family ...]
// --frame-numbers writes each sprite sheet's frame numbers into its cells, to check frame order on
// screen.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/resgen/Resgen_Cairo.h"
#include "tools/resgen/Resgen_Registry.h"

int main(int argc, char** argv)
{
    bool frameNumbers = false;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--frame-numbers") == 0)
            frameNumbers = true;
        else
            arguments.emplace_back(argv[i]);
    }
    if (arguments.empty())
    {
        std::fprintf(stderr, "usage: %s [--frame-numbers] <Resources folder> [family ...]\n", argv[0]);
        return 2;
    }
    const Resgen::Output output{std::filesystem::path(arguments[0]), frameNumbers};
    int failures = 0;
    int ran = 0;
    for (const Resgen::Family& family : Resgen::GetFamilies())
    {
        bool wanted = arguments.size() == 1;
        for (size_t i = 1; i < arguments.size() && !wanted; ++i)
            wanted = arguments[i] == family.name;
        if (!wanted)
            continue;
        ++ran;
        if (!family.generate(output))
        {
            std::fprintf(stderr, "resgen: family %s failed\n", family.name);
            ++failures;
        }
    }
    Resgen::ReleaseFaces();
    if (ran == 0)
    {
        std::fprintf(stderr, "resgen: no family matched\n");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
