// The static-collision files of the eleven levels' three layers. Every course is built from placed
// walls, platforms and spikes that carry their own collision, so each file holds an empty section of
// line segments and an empty section of circles: a static floor under a crumbling platform, a gate
// or a moving platform would hold the player up after the object has gone.
#include <string>
#include <vector>

#include "tools/resgen/Resgen_Manifest.h"
#include "tools/resgen/Resgen_Registry.h"

namespace Resgen
{
namespace
{

bool Generate(const Output& output)
{
    static const std::string kEmpty = "Segments 0\nCircles 0\n";
    const std::vector<uint8_t> bytes(kEmpty.begin(), kEmpty.end());
    bool ok = true;
    for (const std::string& path : CollisionFiles())
        ok = output.Write(path, bytes) && ok;
    return ok;
}

} // namespace
} // namespace Resgen

LUD_RESGEN_FAMILY("Collisions", Resgen::Generate);
