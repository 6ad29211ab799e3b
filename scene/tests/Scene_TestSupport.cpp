#include "scene/tests/Scene_TestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace SceneTest {

namespace {
Renderer::RenderingParameters WindowParameters()
{
    Renderer::RenderingParameters parameters;
    parameters.width = 1280;
    parameters.height = 720;
    return parameters;
}
} // namespace

SceneFixture::SceneFixture() : renderer(LUD_NEW Renderer::RecordingRenderer(WindowParameters()))
{
    renderer->Install();
    graph = LUD_NEW Engine::SceneGraph(renderer.Get());
    graph->SetViewportCount(1);
    graph->SetCurrentViewport(0);
}

SceneFixture::~SceneFixture()
{
    graph.Reset();
    Renderer::SetRenderer(nullptr);
}

int SceneFixture::FindCall(const std::string& name, int from) const
{
    const auto& calls = renderer->GetCalls();
    for (int i = from; i < static_cast<int>(calls.size()); ++i) {
        if (calls[static_cast<size_t>(i)].name == name) return i;
    }
    return -1;
}

std::vector<Math::Matrix4> SceneFixture::WorldsOfDraws() const
{
    std::vector<Math::Matrix4> worlds;
    Math::Matrix4 world;
    for (const auto& call : renderer->GetCalls()) {
        if (call.name == "SetWorldMatrix") world = call.matrix;
        if (call.name == "DrawRange" || call.name == "Draw") worlds.push_back(world);
    }
    return worlds;
}

FontFixture::FontFixture()
{
    for (int i = 0; i < 96; ++i) {
        Engine::Glyph& g = glyphs[i];
        g.code = static_cast<int16_t>(32 + i);
        g.width = 10;
        g.advance = 12;
        g.height = 14;
        g.leftOffset = 2.0f;
        g.kerning = 0;
        g.topOffset = 3;
    }
}

std::vector<uint8_t> FontFixture::Bytes() const
{
    std::vector<uint16_t> name;
    for (int32_t i = 0; i < faceNameLength && i < 1000; ++i) name.push_back(static_cast<uint16_t>('a' + i % 26));
    return Engine::EncodeFontFile(faceNameLength, name, metrics, glyphs);
}

std::string FontFixture::WriteTo(const std::string& folder, const std::string& name) const
{
    const std::string path = folder + "/" + name;
    const std::vector<uint8_t> bytes = Bytes();
    FILE* file = std::fopen((path + ".fbf").c_str(), "wb");
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

} // namespace SceneTest
