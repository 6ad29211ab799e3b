// Renderer::TextureOGL: an OpenGL texture loaded by file name (decoded image, raw surface file or
// the fallback pattern), rescaled to powers of two where the driver needs it, with optional mipmap
// levels; and the process-wide texture cache that Renderer::GetTexture looks names up in.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Core_String.h"
#include "render/Renderer_ITexture.h"
#include "render/Renderer_Surface.h"

namespace Renderer {

// How a texture's levels are made from its image: with mipmaps or not, and what the context allows
// (sides that are not powers of two, the longest side).
struct TextureShape {
    bool mipmapped = false;
    bool npot = true;
    int32_t maxSize = 1;
    bool operator==(const TextureShape&) const = default;
};
// The current context's limits with the given mipmapping.
TextureShape GetContextTextureShape(bool mipmapped);

// An image's levels ready for upload: the image's size, and each level scaled from the full image,
// bottom row first, its transparent texels filled; an opaque image of one colour is one texel of it.
struct PreparedTexture {
    int32_t width = 0;
    int32_t height = 0;
    bool opaque = false; // every texel's alpha 255
    std::vector<SurfacePtr> levels;
};
// Makes them without any GL call, on whichever thread asks.
void PrepareTextureLevels(const DecodedImage& source, const TextureShape& shape, PreparedTexture& out);

enum class PrefetchResult {
    NotPrefetched, // not named, not started, prepared for another shape, or the worker ran out of memory
    Prepared,      // out holds the file's levels
    Failed,        // the file did not read or decode
};
// Takes what was prepared for name (waiting for it when in flight), and starts the next file.
PrefetchResult TakePrefetchedImage(const Core::String& name, const TextureShape& shape, PreparedTexture& out);

class TextureOGL : public ITexture {
public:
    TextureOGL(const Core::String& name, bool mipmapped);
    ~TextureOGL() override;

    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetFormat() const override { return m_format; }
    int32_t GetType() const override { return 1; }
    uint32_t GetHandle() const override { return m_handle; }
    void Reload() override;
    void ReleaseHandle() override;
    bool IsMipmapped() const override { return m_mipmapped; }
    const Core::String& GetFileName() const override { return m_name; }
    bool IsOpaque() const override { return m_opaque; }
    // The bytes of the levels given to the driver (0 without a handle).
    std::size_t GetUploadedBytes() const { return m_uploadedBytes; }
    // How many times the file's levels went to the driver: once for the texture's life, each upload
    // following one read of the file, unless something asks for a reload.
    int32_t GetUploadCount() const { return m_uploads; }

    using ITexture::Load; // the object-stream form stays reachable
    // Without a current GL context only the size is read: the handle stays 0.
    void Load(const Core::String& name, bool mipmapped);
    // Uploads one surface (mipmaps built by GLU when asked; rescaled to powers of two or to the
    // size limit where needed).
    void Upload(const SurfacePtr& surface, bool mipmapped);
    // Uploads surfaces as levels 0, 1, 2 ... of one texture.
    void UploadLevels(const std::vector<SurfacePtr>& levels);
    // The decoded-image path; false when the name has another ending or the file does not decode.
    bool LoadImageFile(const Core::String& name, bool mipmapped, bool npot, int32_t maxSize);

private:
    void DeleteHandle();

    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_handle = 0;
    int32_t m_format = 0;
    Core::String m_name;
    bool m_mipmapRequested = false;
    bool m_mipmapped = false;
    bool m_opaque = false;
    std::size_t m_uploadedBytes = 0;
    int32_t m_uploads = 0;
};

// Whether every pixel of RGBA data has alpha 255.
bool AllOpaque(const uint8_t* pixels, std::size_t count);

// The sizes of the levels an image of width x height is uploaded with: the target size (nearest
// powers of two without npot support, each capped at maxSize), halved per level down to 1 x 1
// when mipmapped.
std::vector<std::pair<int32_t, int32_t>> ComputeLevelSizes(int32_t width, int32_t height, bool mipmapped, bool npot,
                                                           int32_t maxSize);

// Made by the renderer's constructor and dropped by its destructor; textures outlive it.
void CreateTextureCache();
void DestroyTextureCache();
// Whether the cache holds a live texture of exactly this name.
bool IsTextureCached(const Core::String& name);
// Live textures in creation order (empty without a cache).
std::vector<TextureOGL*> GetCachedTextures();
// The bytes of every level the live textures were uploaded with (RGBA, as the driver stores them);
// nothing for textures that have no handle.
std::size_t GetCachedTextureBytes();

} // namespace Renderer
