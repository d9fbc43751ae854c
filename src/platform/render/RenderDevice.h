#pragma once
// The graphics library behind the renderer: SDL's accelerated OpenGL renderer in a window, or in an
// offscreen OpenGL context (SDL's EGL "offscreen" video driver) for headless runs, tests and benchmarks;
// SDL's software renderer only when no OpenGL context can be had.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "platform/render/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace rf {

class Sprite;

struct WindowSettings {
    std::string title = "Ragfight";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class RenderDevice {
  public:
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// A resizable window with the OpenGL renderer; null (with the reason in `whyNot`) when there is no
    /// display or no usable renderer.
    static std::unique_ptr<RenderDevice> OpenWindow(const WindowSettings& settings,
                                                    std::string* whyNot = nullptr);
    /// An offscreen target of the given size; never null.
    static std::unique_ptr<RenderDevice> OpenOffscreen(int width, int height);

    bool HasWindow() const { return window != nullptr; }
    SDL_Window* Window() const { return window; }
    /// Renderer name as the library reports it ("opengl", "software").
    const std::string& RendererName() const { return rendererName; }
    bool IsSoftware() const { return rendererName == "software"; }

    /// Size of the current output in pixels (the window's drawable, or the offscreen target).
    int Width() const;
    int Height() const;
    /// Offscreen devices only: a new target size.
    void ResizeOffscreen(int width, int height);

    /// Starts a frame. In a window, `toTarget` renders into an offscreen texture of the window's size
    /// instead (for screenshots); Present copies it to the window.
    void BeginFrame(Color clear, bool toTarget = false);
    void Draw(const DrawList& list);
    /// Pixels of the frame drawn so far, RGBA8, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Waits until everything drawn so far is done (a one-pixel read-back); for timing.
    void Finish();
    /// Writes the frame drawn so far as a PNG file.
    bool SavePng(const std::string& path);
    /// Shows the frame in the window (vsync-paced when available); nothing offscreen.
    void Present();
    /// Full screen at the desktop's size, with or without a window manager; off restores the window.
    void SetFullscreen(bool on);
    void ToggleFullscreen();
    bool IsFullscreen() const;

  private:
    RenderDevice() = default;
    int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;
    SDL_Texture* TextureFor(const Sprite* sprite);
    void EnsureTarget(int w, int h);
    void ReleaseStaleTextures();
    /// True when frames end up in a visible window (not the hidden offscreen one).
    bool IsWindowOutput() const { return window && !offscreen; }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* softwareSurface = nullptr;  // the software fallback draws here
    SDL_Texture* target = nullptr;           // offscreen target, or the window's screenshot target
    int targetTexW = 0, targetTexH = 0;      // size of `target`
    int targetW = 0, targetH = 0;            // offscreen output size
    bool offscreen = false;
    bool drawingToTarget = false;
    bool ownsVideo = false;
    std::string rendererName;
    SDL_Texture* white = nullptr;  // untextured triangles sample this

    struct Uploaded {
        std::weak_ptr<const Sprite> owner;
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
    };
    std::unordered_map<uint64_t, Uploaded> textures;
    std::vector<DrawVertex> batchVertices;  // flipped copy of one batch
    std::vector<int> batchIndices;
    int framesSinceSweep = 0;
};

}  // namespace rf
