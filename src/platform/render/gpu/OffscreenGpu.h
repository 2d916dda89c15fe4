// A window with no display and its renderer, for pictures, tools, tests and benchmarks.
#pragma once
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/Window.h"

#include <memory>
#include <string>

namespace eng {

struct OffscreenGpu {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer; // declared after the window: goes first
    std::string error; // why there is none

    // SDL's offscreen driver at this size, no vsync; both null with error set when there is no GL context.
    static OffscreenGpu Open(int inWidth, int inHeight)
    {
        OffscreenGpu gpu;
        WindowDesc desc;
        desc.width = inWidth;
        desc.height = inHeight;
        desc.offscreen = true;
        desc.vsync = false;
        desc.resizable = false;
        gpu.window = Window::Create(desc, &gpu.error);
        if (gpu.window)
            gpu.renderer = Renderer::Create(*gpu.window, &gpu.error);
        if (!gpu.renderer)
            gpu.window.reset();
        return gpu;
    }

    OffscreenGpu() = default;
    OffscreenGpu(OffscreenGpu&&) = default;
    // The renderer goes before its window, also when one is replaced by another.
    OffscreenGpu& operator=(OffscreenGpu&& ioOther)
    {
        Close();
        window = std::move(ioOther.window);
        renderer = std::move(ioOther.renderer);
        error = std::move(ioOther.error);
        return *this;
    }
    ~OffscreenGpu() { Close(); }

    void Close()
    {
        renderer.reset();
        window.reset();
    }

    explicit operator bool() const { return renderer != nullptr; }
};

} // namespace eng
