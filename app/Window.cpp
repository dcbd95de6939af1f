/*
 * Brings up SDL video, a window and a GL context in that order, and takes them down in reverse. A
 * failed step leaves its text in error_ and keeps what was already made for the destructor to
 * release. The GL query further down needs the context that open() created.
 */
#include "app/Window.h"

#include <algorithm>
#include <string>

#include <epoxy/gl.h>

namespace app {

// The context goes before the window it was created on, and video goes last. Each check lets a
// partly opened window be destroyed too.
Window::~Window() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// The attributes apply to the next context created, so they are set before the call. On failure
// context_ stays null and a second try can follow on the same window.
bool Window::tryContext(int profile, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    context_ = SDL_GL_CreateContext(window_);
    return context_ != nullptr;
}

bool Window::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ =
            std::string("no display to open a window on (") + SDL_GetError() +
            "); under a headless machine run it with SDL_VIDEODRIVER=offscreen or under xvfb-run";
        return false;
    }
    videoStarted_ = true;
    // Buffer sizes are set before the window is created, because SDL picks the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(width, kMinimumSide), std::max(height, kMinimumSide),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error_ = std::string("the window cannot be created: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinimumSide, kMinimumSide);
    if (!tryContext(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3)) {
        gles_ = tryContext(SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
        if (!gles_) {
            error_ = std::string("this display offers neither OpenGL 3.3 nor OpenGL ES 3.0: ") +
                     SDL_GetError();
            return false;
        }
    }
    return true;
}

bool Window::softwareRasterizer() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when no context is current, and that counts as not software.
    if (renderer == nullptr) {
        return false;
    }
    const std::string name(renderer);
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
        if (name.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace app
