// Writes every registered resource family into the Resources folder given on the command line:
//   resgen <Resources folder> [family ...]
#include <cstdio>
#include <cstring>

#include "tools/resgen/Resgen_Registry.h"

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <Resources folder> [family ...]\n", argv[0]);
        return 2;
    }
    const Resgen::Output output{std::filesystem::path(argv[1])};
    int failures = 0;
    int ran = 0;
    for (const Resgen::Family& family : Resgen::GetFamilies())
    {
        bool wanted = argc == 2;
        for (int i = 2; i < argc && !wanted; ++i)
            wanted = std::strcmp(argv[i], family.name) == 0;
        if (!wanted)
            continue;
        ++ran;
        if (!family.generate(output))
        {
            std::fprintf(stderr, "resgen: family %s failed\n", family.name);
            ++failures;
        }
    }
    if (ran == 0)
    {
        std::fprintf(stderr, "resgen: no family matched\n");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
