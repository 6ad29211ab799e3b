#include "render/Internal_TextureOGL.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "render/Renderer_IRenderer.h"
#include "render/Renderer_ImagePrefetch.h"
#include "render/Renderer_ImageScaler.h"

namespace Renderer {

namespace {

// Holds no reference: a texture removes itself when its last handle goes.
struct TextureCache {
    std::vector<TextureOGL*> textures;
    std::map<Core::String, TextureOGL*> byName; // byte-wise order: exact, case-sensitive names
};
std::unique_ptr<TextureCache> g_cache;

// What the driver keeps of an RGBA level of that size.
std::size_t RgbaBytes(int32_t width, int32_t height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

int32_t MaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 1;
}

bool HasNonPowerOfTwo() { return IsGLExtensionSupported("GL_ARB_texture_non_power_of_two"); }

class UnpackAlignmentOne {
public:
    UnpackAlignmentOne() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_saved);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~UnpackAlignmentOne() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_saved); }

private:
    GLint m_saved = 4;
};

} // namespace

// ---- Power-of-two helpers ------------------------------------------------------------------

bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

static int HighestBit(uint32_t n) {
    int bit = 0;
    while (n >>= 1) ++bit;
    return bit;
}

uint32_t NextPowerOfTwo(uint32_t n) {
    if (n == 0) return 1;
    const int bit = HighestBit(n);
    return bit == 31 ? 0x80000000u : 1u << (bit + 1);
}

uint32_t PreviousPowerOfTwo(uint32_t n) {
    if (n <= 1) return 1;
    const uint32_t high = 1u << HighestBit(n);
    return high == n ? n >> 1 : high;
}

uint32_t NearestPowerOfTwo(uint32_t n) {
    if (IsPowerOfTwo(n)) return n;
    const uint32_t lower = PreviousPowerOfTwo(n);
    const uint32_t upper = NextPowerOfTwo(n);
    return n - lower < upper - n ? lower : upper;
}

// ---- Cache ---------------------------------------------------------------------------------

void CreateTextureCache() { g_cache = std::make_unique<TextureCache>(); }

void DestroyTextureCache() {
    DiscardPrefetchedImages();
    g_cache.reset();
}

bool IsTextureCached(const Core::String& name) {
    if (!g_cache) return false;
    const auto found = g_cache->byName.find(name);
    return found != g_cache->byName.end() && found->second;
}

std::vector<TextureOGL*> GetCachedTextures() { return g_cache ? g_cache->textures : std::vector<TextureOGL*>(); }

std::size_t GetCachedTextureBytes() {
    std::size_t bytes = 0;
    if (g_cache)
        for (const TextureOGL* texture : g_cache->textures) bytes += texture->GetUploadedBytes();
    return bytes;
}

TexturePtr GetTexture(const Core::String& name, bool mipmapped) {
    if (g_cache) {
        auto found = g_cache->byName.find(name);
        if (found != g_cache->byName.end() && found->second) return TexturePtr(found->second);
    }
    TextureOGL* texture = LUD_NEW TextureOGL(name, mipmapped);
    if (g_cache) g_cache->byName[name] = texture;
    return TexturePtr(texture);
}

// ---- Texture -------------------------------------------------------------------------------

TextureOGL::TextureOGL(const Core::String& name, bool mipmapped) : m_name(name) {
    Load(name, mipmapped);
    if (g_cache) g_cache->textures.push_back(this);
}

TextureOGL::~TextureOGL() {
    if (g_cache) {
        auto& list = g_cache->textures;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        auto found = g_cache->byName.find(m_name);
        if (found != g_cache->byName.end() && found->second == this) g_cache->byName.erase(found);
    }
    DeleteHandle();
}

void TextureOGL::DeleteHandle() {
    if (m_handle != 0) {
        const GLuint handle = m_handle;
        glDeleteTextures(1, &handle);
        m_handle = 0;
    }
    m_uploadedBytes = 0;
}

void TextureOGL::Reload() { Load(m_name, m_mipmapRequested); }

void TextureOGL::ReleaseHandle() { DeleteHandle(); }

void TextureOGL::Load(const Core::String& name, bool mipmapped) {
    m_opaque = false;
    if (!SDL_GL_GetCurrentContext()) {
        // No context (tests of upper layers on the recording renderer): only the size is read, from
        // an image's header when it has one (decoding every sheet is most of a level's start; a
        // damaged body goes unnoticed here); nothing is uploaded, and no GL or GLU call sees a
        // missing context.
        m_mipmapRequested = m_mipmapped = mipmapped;
        m_handle = 0;
        m_format = 0;
        if (!ReadImageFileSize(name, m_width, m_height)) {
            const Surface surface(name);
            m_width = surface.GetWidth();
            m_height = surface.GetHeight();
        }
        return;
    }
    const int32_t maxSize = MaxTextureSize();
    const bool npot = HasNonPowerOfTwo();
    m_mipmapRequested = m_mipmapped = mipmapped;
    DeleteHandle();
    if (LoadImageFile(name, mipmapped, npot, maxSize)) return;
    Upload(SurfacePtr(LUD_NEW Surface(name)), mipmapped);
}

void TextureOGL::Upload(const SurfacePtr& surface, bool mipmapped) {
    m_format = 0;
    m_opaque = AllOpaque(surface->GetPixels(), static_cast<std::size_t>(surface->GetWidth()) * surface->GetHeight());
    m_width = surface->GetWidth();
    m_height = surface->GetHeight();
    DeleteHandle();
    UnpackAlignmentOne alignment;
    GLuint handle = 0;
    glGenTextures(1, &handle);
    m_handle = handle;
    ++m_uploads;
    glBindTexture(GL_TEXTURE_2D, handle);
    const int32_t maxSize = MaxTextureSize();
    const bool npot = HasNonPowerOfTwo();
    if (mipmapped) {
        for (const auto& [w, h] : ComputeLevelSizes(m_width, m_height, true, false, maxSize))
            m_uploadedBytes += RgbaBytes(w, h);
        m_mipmapped = true;
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, surface->GetPixels());
        return;
    }
    m_mipmapped = false;
    const bool powers = IsPowerOfTwo(static_cast<uint32_t>(m_width)) && IsPowerOfTwo(static_cast<uint32_t>(m_height));
    if (maxSize < m_width || maxSize < m_height || (!npot && !powers)) {
        const int32_t tw = std::min<int32_t>(static_cast<int32_t>(NearestPowerOfTwo(static_cast<uint32_t>(m_width))), maxSize);
        const int32_t th = std::min<int32_t>(static_cast<int32_t>(NearestPowerOfTwo(static_cast<uint32_t>(m_height))), maxSize);
        PixelBytes scaled(static_cast<std::size_t>(tw) * th * 4);
        ScaleImageInto(surface->GetPixels(), m_width, m_height, tw, th, scaled.data(), false);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, scaled.data());
        m_uploadedBytes = scaled.size();
    } else {
        m_uploadedBytes = RgbaBytes(m_width, m_height);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, surface->GetPixels());
    }
}

void TextureOGL::UploadLevels(const std::vector<SurfacePtr>& levels) {
    DeleteHandle();
    UnpackAlignmentOne alignment;
    GLuint handle = 0;
    glGenTextures(1, &handle);
    m_handle = handle;
    ++m_uploads;
    glBindTexture(GL_TEXTURE_2D, handle);
    // With a mipmapping minification filter in place while the levels arrive, Mesa stores the chain
    // in one block at once; under the default it keeps the levels apart until the first draw gathers
    // them, three quarters more memory for every picture not yet shown. The default comes back at
    // once: the filters are the texture-unit state's to set when it is applied.
    for (const SurfacePtr& level : levels)
        m_uploadedBytes += RgbaBytes(level->GetWidth(), level->GetHeight());
    const bool chain = levels.size() > 1;
    if (chain) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    for (std::size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA, levels[i]->GetWidth(), levels[i]->GetHeight(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, levels[i]->GetPixels());
    if (chain) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
}

std::vector<std::pair<int32_t, int32_t>> ComputeLevelSizes(int32_t width, int32_t height, bool mipmapped, bool npot,
                                                           int32_t maxSize) {
    int32_t tw = width, th = height;
    if (!npot) {
        tw = static_cast<int32_t>(NearestPowerOfTwo(static_cast<uint32_t>(tw)));
        th = static_cast<int32_t>(NearestPowerOfTwo(static_cast<uint32_t>(th)));
    }
    tw = std::min(tw, maxSize);
    th = std::min(th, maxSize);
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (int level = 0;; ++level) {
        const float scale = std::ldexp(1.0f, level);
        const int32_t lw = std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(tw) / scale)));
        const int32_t lh = std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(th) / scale)));
        sizes.emplace_back(lw, lh);
        if (!mipmapped || (lw == 1 && lh == 1)) break;
    }
    return sizes;
}

bool AllOpaque(const uint8_t* pixels, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i * 4));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alpha), alpha)) != 0xFFFF) return false;
    }
#endif
    for (; i < count; ++i)
        if (pixels[i * 4 + 3] != 255) return false;
    return true;
}

TextureShape GetContextTextureShape(bool mipmapped) {
    return TextureShape{mipmapped, HasNonPowerOfTwo(), MaxTextureSize()};
}

namespace {

// Whether every pixel of the image is the first one, and that one opaque.
bool IsOneOpaqueColour(const DecodedImage& image) {
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (count == 0 || image.pixels[3] != 255) return false;
    const uint8_t* first = image.pixels.data();
    for (std::size_t i = 1; i < count; ++i)
        if (std::memcmp(first, first + i * 4, 4) != 0) return false;
    return true;
}

} // namespace

void PrepareTextureLevels(const DecodedImage& source, const TextureShape& shape, PreparedTexture& out) {
    out.width = source.width;
    out.height = source.height;
    // An opaque picture of one colour (a fade's black) samples as that colour wherever and however
    // it is drawn, at any level and with any filter, as the effects repeat or clamp to the edge: one
    // texel holds it, where the whole chain of a screen-sized page is megabytes at the driver.
    if (IsOneOpaqueColour(source)) {
        SurfacePtr texel(LUD_NEW Surface(1, 1, Surface::Unfilled{}));
        std::memcpy(texel->GetPixels(), source.pixels.data(), 4);
        out.opaque = true;
        out.levels = {texel};
        return;
    }
    // Every level is drawn from the full-size image, not from the level before it, straight into
    // its surface (bottom row first), whose transparent texels are then filled.
    std::vector<SurfacePtr> levels;
    std::vector<ScaleTarget> targets;
    for (const auto& [lw, lh] : ComputeLevelSizes(source.width, source.height, shape.mipmapped, shape.npot, shape.maxSize)) {
        levels.emplace_back(LUD_NEW Surface(lw, lh, Surface::Unfilled{}));
        targets.push_back(ScaleTarget{lw, lh, levels.back()->GetPixels()});
    }
    ScaleImageLevels(source.pixels.data(), source.width, source.height, targets, true);
    for (const SurfacePtr& level : levels) level->FillTransparentTexels();
    // Averages of opaque texels are opaque: the levels are as opaque as the image.
    out.opaque = AllOpaque(source.pixels.data(), static_cast<std::size_t>(source.width) * source.height);
    out.levels = std::move(levels);
}

bool TextureOGL::LoadImageFile(const Core::String& name, bool mipmapped, bool npot, int32_t maxSize) {
    m_width = m_height = m_format = 0;
    m_opaque = false;
    if (!HasImageExtension(name)) return false;
    const TextureShape shape{mipmapped, npot, maxSize};
    PreparedTexture prepared;
    switch (TakePrefetchedImage(name, shape, prepared)) {
    case PrefetchResult::Prepared: break;
    case PrefetchResult::Failed: return false;
    case PrefetchResult::NotPrefetched: {
        std::vector<uint8_t> bytes;
        DecodedImage source;
        if (!ReadFileBytes(name, bytes, kMaxImageFileBytes) || !DecodeImage(bytes.data(), bytes.size(), source))
            return false;
        bytes = std::vector<uint8_t>();
        PrepareTextureLevels(source, shape, prepared);
        break;
    }
    }
    m_width = prepared.width;
    m_height = prepared.height;
    m_opaque = prepared.opaque;
    m_mipmapped = mipmapped;
    UploadLevels(prepared.levels);
    return true;
}

} // namespace Renderer
