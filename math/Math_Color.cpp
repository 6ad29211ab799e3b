/*
 * Writes and reads a color as four values, in an order that both functions must share.
 */
#include "math/Math_Color.h"

#include "core/Core_File.h"

namespace Math {

Core::File& WriteColor(Core::File& file, const Color& c)
{
    file.WriteValue(c.r);
    file.WriteValue(c.g);
    file.WriteValue(c.b);
    file.WriteValue(c.a);
    return file;
}

Core::File& ReadColor(Core::File& file, Color& c)
{
    // The temporary keeps c whole: if the third value fails, the two already read are dropped.
    Color read;
    if (file.ReadValue(read.r) && file.ReadValue(read.g) && file.ReadValue(read.b) && file.ReadValue(read.a))
        c = read;
    return file;
}

} // namespace Math
