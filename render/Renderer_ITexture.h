// Renderer::ITexture: the abstract texture, and the one way to obtain one: GetTexture by exact,
// case-sensitive file name through the process-wide cache. Also the power-of-two helpers of uploads.
#pragma once

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

namespace Renderer {

class ITexture : public Core::Object {
public:
    ~ITexture() override = default;
    // The image size as decoded, not the uploaded (rescaled) size.
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetFormat() const = 0;
    // 1: two-dimensional texture; anything else binds to the one-dimensional target.
    virtual int32_t GetType() const = 0;
    virtual uint32_t GetHandle() const = 0;
    virtual void Reload() = 0;
    // Deletes the driver's copy; the object and its cache entry stay, and Reload makes a new one.
    virtual void ReleaseHandle() = 0;
    virtual bool IsMipmapped() const = 0;
    virtual const Core::String& GetFileName() const = 0;
    // Every texel fully opaque: drawn at full opacity, the texture hides whatever lies behind it, so
    // it needs no blending. False when not known.
    virtual bool IsOpaque() const { return false; }
};

using TexturePtr = Core::SmartPointer<ITexture>;

// The live texture of that name, or a newly loaded one (which never fails: a missing or broken file
// gives the fallback pattern). The mipmap flag only matters for the first request of a name.
TexturePtr GetTexture(const Core::String& name, bool mipmapped);

bool IsPowerOfTwo(uint32_t n);
// 1 for 0; else the power of two above the highest set bit (a power of two maps to its double).
uint32_t NextPowerOfTwo(uint32_t n);
// 1 for 0 and 1; the highest set bit for a non-power; half of a power of two.
uint32_t PreviousPowerOfTwo(uint32_t n);
// n when it is a power of two, else the nearer neighbour (a tie goes up).
uint32_t NearestPowerOfTwo(uint32_t n);

} // namespace Renderer
