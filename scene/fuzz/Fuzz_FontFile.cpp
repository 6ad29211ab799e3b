// Feeds arbitrary bytes to the ".fbf" font-metrics reader; a font it takes measures and lays out the
// bytes that follow the metrics as text, with every character code.
#include <cstddef>
#include <cstdint>

#include "core/Core_File.h"
#include "core/Core_String.h"
#include "render/Renderer_ITexture.h"
#include "scene/Engine_BitmapFont.h"
#include "scene/Engine_Text.h"

namespace {

// A square font image of the given width that needs no graphics context.
class SquareTexture : public Renderer::ITexture {
public:
    explicit SquareTexture(int32_t width) : m_width(width) {}
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_width; }
    int32_t GetFormat() const override { return 0; }
    int32_t GetType() const override { return 1; }
    uint32_t GetHandle() const override { return 0; }
    void Reload() override {}
    void ReleaseHandle() override {}
    bool IsMipmapped() const override { return false; }
    const Core::String& GetFileName() const override { return m_name; }

private:
    int32_t m_width;
    Core::String m_name{"fuzz.png"};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    Core::MemoryFile file(data, static_cast<int32_t>(size));
    Engine::BitmapFont::Metrics metrics;
    if (!Engine::BitmapFont::ReadMetrics(file, metrics)) return 0;
    // What follows the metrics is the text; its first byte picks the image width.
    const size_t used = size - static_cast<size_t>(file.Remaining());
    const int32_t width = used < size ? 1 << (data[used] % 13) : 256;
    Engine::BitmapFontPtr font(
        LUD_NEW Engine::BitmapFont("fuzz", Renderer::TexturePtr(LUD_NEW SquareTexture(width)), metrics));
    const Core::String text(reinterpret_cast<const char*>(data + used), size - used);
    float measuredWidth = 0.0f, measuredHeight = 0.0f;
    font->MeasureString(text, measuredWidth, measuredHeight);
    Core::SmartPointer<Engine::Text> node(LUD_NEW Engine::Text(text, false));
    node->SetFont(font);
    float minX, minY, maxX, maxY;
    node->Layout(minX, minY, maxX, maxY);
    return 0;
}
