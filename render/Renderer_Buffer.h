// Renderer::IBuffer: a vertex or index buffer the renderer can bind, unbind and draw indices from.
// The engine creates none itself; ClientIndexBuffer keeps its indices in ordinary memory.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"

namespace Renderer {

class IBuffer : public Core::Object {
public:
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    virtual bool Is32Bit() const = 0;
    // The first index (32- or 16-bit by Is32Bit).
    virtual const void* GetIndexData() const = 0;
};

// Indices held in client memory: binding is a no-op.
class ClientIndexBuffer : public IBuffer {
public:
    explicit ClientIndexBuffer(std::vector<uint32_t> indices) : m_indices32(std::move(indices)), m_32Bit(true) {}
    explicit ClientIndexBuffer(std::vector<uint16_t> indices) : m_indices16(std::move(indices)), m_32Bit(false) {}

    void Bind() override {}
    void Unbind() override {}
    bool Is32Bit() const override { return m_32Bit; }
    const void* GetIndexData() const override {
        return m_32Bit ? static_cast<const void*>(m_indices32.data()) : static_cast<const void*>(m_indices16.data());
    }

private:
    std::vector<uint32_t> m_indices32;
    std::vector<uint16_t> m_indices16;
    bool m_32Bit;
};

} // namespace Renderer
