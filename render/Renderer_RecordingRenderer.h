// Renderer::RecordingRenderer: an IRenderer that draws nothing and records every call in order,
// for tests of the layers above the renderer that must run without a display. It keeps the same
// current values as the OpenGL renderer (the state-keeping part they share), so Get operations and
// technique save/restore behave as they do on screen.
#pragma once

#include <string>
#include <vector>

#include "render/Renderer_StateKeepingRenderer.h"

namespace Renderer {

class RecordingRenderer : public StateKeepingRenderer {
public:
    // A 640 x 480 screen, no window.
    RecordingRenderer();
    explicit RecordingRenderer(const RenderingParameters& parameters);
    ~RecordingRenderer() override;

    // Makes this the process renderer (GetRenderer) until it dies or another one is installed.
    // The renderer must be held by a handle: GetRenderer hands out counted handles of it.
    void Install() { SetRenderer(this); }

    const std::vector<RecordedCall>& GetCalls() const { return m_calls; }
    std::vector<std::string> GetCallNames() const;
    int CountCalls(const std::string& name) const;
    // The last call of that name, or null.
    const RecordedCall* FindLast(const std::string& name) const;
    void ClearCalls() { m_calls.clear(); }
    // Counts of the draw operations that would have produced pixels.
    using StateKeepingRenderer::GetDrawCount;

    // Projects with the stored matrices and viewport, as the OpenGL renderer does through GLU.
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) override;
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) override;
    // Fills the buffer with zeros (nothing is drawn).
    void ReadPixels(uint8_t* buffer) override;
    void ToggleFullScreen() override;

    // Current client arrays, for tests of mesh binding.
    const float* GetVertexArray() const { return m_vertexArray; }
    const void* GetIndexArray() const { return m_indexArray; }

protected:
    RecordedCall* Record(const char* name, std::initializer_list<double> args) override;

private:
    std::vector<RecordedCall> m_calls;
};

} // namespace Renderer
