// Deferred raster work queued during a frame and run at the next SwapBuffers under a pixel-exact
// orthographic projection: Renderer::RasterCommand and the surface blit Renderer::DrawSurfaceCommand.
#pragma once

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "render/Renderer_IRenderer.h"
#include "render/Renderer_Surface.h"

namespace Renderer {

class RasterCommand : public Core::Object {
public:
    // viewport is the renderer's stored viewport, which the blit clips against.
    virtual void Execute(IRenderer& renderer, const ViewportRect& viewport) = 0;
};

// The visible part of a blit: the window rectangle drawn and the surface rectangle it shows.
struct SurfaceBlit {
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t sourceX = 0, sourceY = 0;
};

// Clips a blit of surface (sourceX, sourceY, width, height) placed at (x, y) to the surface and
// to [0, viewportWidth) x [0, viewportHeight); false when nothing is left to draw.
bool ClipSurfaceBlit(int32_t surfaceWidth, int32_t surfaceHeight, int32_t viewportWidth, int32_t viewportHeight,
                     int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                     SurfaceBlit& out);

class DrawSurfaceCommand : public RasterCommand {
public:
    DrawSurfaceCommand(const SurfacePtr& surface, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,
                       int32_t width, int32_t height, bool flipX, bool flipY)
        : m_surface(surface), m_x(x), m_y(y), m_sourceX(sourceX), m_sourceY(sourceY), m_width(width),
          m_height(height), m_flipX(flipX), m_flipY(flipY) {}

    void Execute(IRenderer& renderer, const ViewportRect& viewport) override;

private:
    SurfacePtr m_surface;
    int32_t m_x, m_y, m_sourceX, m_sourceY, m_width, m_height;
    bool m_flipX, m_flipY;
};

} // namespace Renderer
