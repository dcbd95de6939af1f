#pragma once

#include <string>

#include <SDL.h>

namespace app {

/// The SDL window and its GL context: OpenGL 3.3 core, or OpenGL ES 3.0 where that is all
/// there is. Resizable and high-DPI aware.
class Window {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    /// The window refuses to shrink below this on either side (points): a phone's 640 × 360
    /// held either way still fits, and the interface's smallest texts stay readable.
    static constexpr int kMinimumSide = 360;

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Opens the window (a side under kMinimumSide gets it); on failure returns false and
    /// `error()` says why in plain words.
    [[nodiscard]] bool open(const std::string& title, int width, int height);
    const std::string& error() const { return error_; }
    /// The context is OpenGL ES (the shaders take the ES version line).
    bool gles() const { return gles_; }
    /// The context draws on the CPU (Mesa's llvmpipe or softpipe, SwiftShader): a device for
    /// the low picture quality.
    bool softwareRasterizer() const;
    void size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
    void drawableSize(int& width, int& height) const {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
    void swap() { SDL_GL_SwapWindow(window_); }
    /// Waits for the display's refresh on swap, where the driver offers it.
    void setVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

  private:
    bool tryContext(int profile, int major, int minor);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
    bool gles_ = false;
    bool videoStarted_ = false;
};

}  // namespace app
