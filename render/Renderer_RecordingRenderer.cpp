/*
 * Appends calls to m_calls by name with their numeric arguments, and the query methods search that
 * list by exact name. ReadPixels and ToggleFullScreen record themselves, while Project and
 * Unproject only compute from the current matrices and viewport and leave no entry.
 */
#include "render/Renderer_RecordingRenderer.h"

#include <cstring>

namespace Renderer {

namespace {
RenderingParameters DefaultParameters() {
    RenderingParameters parameters;
    parameters.width = 640;
    parameters.height = 480;
    return parameters;
}
} // namespace

RecordingRenderer::RecordingRenderer() : RecordingRenderer(DefaultParameters()) {}

RecordingRenderer::RecordingRenderer(const RenderingParameters& parameters) : StateKeepingRenderer(parameters) {}

RecordingRenderer::~RecordingRenderer() { LeaveProcessSlot(); }

std::vector<std::string> RecordingRenderer::GetCallNames() const {
    std::vector<std::string> names;
    names.reserve(m_calls.size());
    for (const RecordedCall& call : m_calls) names.push_back(call.name);
    return names;
}

int RecordingRenderer::CountCalls(const std::string& name) const {
    int count = 0;
    for (const RecordedCall& call : m_calls) count += call.name == name ? 1 : 0;
    return count;
}

// Searches from the newest entry back; null when no call has that name. The pointer refers to the
// entry inside m_calls, not to a copy.
const RecordedCall* RecordingRenderer::FindLast(const std::string& name) const {
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

RecordedCall* RecordingRenderer::Record(const char* name, std::initializer_list<double> args) {
    m_calls.emplace_back();
    m_calls.back().name = name;
    m_calls.back().args.assign(args.begin(), args.end());
    return &m_calls.back();
}

// Color serves as a four-component vector here, with a as w. With a viewport of 640 x 480 at (0,
// 0), a point that lands at (0, 0, 0) after the division by w gives (320, 240, 0.5).
bool RecordingRenderer::Project(Math::Vector3D& out, const Math::Vector3D& in) {
    const Math::Matrix4 combined = m_projection * (m_view * m_world);
    const Math::Color clip = combined * Math::Color(in.x, in.y, in.z, 1.0f);
    // The division below needs a nonzero w; on false, out is left unchanged.
    if (clip.a == 0.0f) return false;
    const float nx = clip.r / clip.a, ny = clip.g / clip.a, nz = clip.b / clip.a;
    out = Math::Vector3D(m_viewport.x + m_viewport.width * (nx + 1.0f) * 0.5f,
                         m_viewport.y + m_viewport.height * (ny + 1.0f) * 0.5f, (nz + 1.0f) * 0.5f);
    return true;
}

bool RecordingRenderer::Unproject(Math::Vector3D& out, const Math::Vector3D& in) {
    const Math::Matrix4 combined = m_projection * (m_view * m_world);
    // A singular matrix has no inverse, and an empty viewport would make the mapping below divide
    // by zero.
    if (combined.Determinant() == 0.0f || m_viewport.width == 0 || m_viewport.height == 0) return false;
    Math::Matrix4 inverse = combined;
    inverse.Invert();
    // Reverses Project's viewport step: (320, 240, 0.5) in that same viewport becomes (0, 0, 0).
    const Math::Color ndc((in.x - m_viewport.x) * 2.0f / m_viewport.width - 1.0f,
                          (in.y - m_viewport.y) * 2.0f / m_viewport.height - 1.0f, in.z * 2.0f - 1.0f, 1.0f);
    const Math::Color object = inverse * ndc;
    if (object.a == 0.0f) return false;
    out = Math::Vector3D(object.r / object.a, object.g / object.a, object.b / object.a);
    return true;
}

// Fills the buffer with zeros, three bytes a pixel: at 640 x 480 the caller must supply 921600
// bytes. A null buffer is still recorded.
void RecordingRenderer::ReadPixels(uint8_t* buffer) {
    Record("ReadPixels", {});
    if (buffer && m_parameters.width > 0 && m_parameters.height > 0)
        std::memset(buffer, 0, static_cast<std::size_t>(m_parameters.width) * m_parameters.height * 3);
}

// Flips the flag first, so the recorded argument is the new mode: 1 for full screen.
void RecordingRenderer::ToggleFullScreen() {
    m_parameters.fullScreen = !m_parameters.fullScreen;
    Record("ToggleFullScreen", {m_parameters.fullScreen ? 1.0 : 0.0});
}

} // namespace Renderer
