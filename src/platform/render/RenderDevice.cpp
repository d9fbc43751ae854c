/*
 * Turns a sorted list of triangles into pixels through SDL, either in a window or in an image that
 * no one sees. A device comes from one of two factories, and after that a frame runs BeginFrame,
 * Draw, then Present, with any ReadPixels or SavePng between Draw and Present so that it reads the
 * frame just drawn. The flag drawingToTarget, set by BeginFrame, tells the later steps whether the
 * pixels are in the target texture or in the renderer's own output. Sprites are uploaded the first
 * time they are drawn and kept by id and version, and a periodic sweep frees those whose sprite is
 * gone.
 */
#include "platform/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "platform/os/AtomicFile.h"
#include "platform/render/DrawList.h"
#include "platform/render/ScreenshotLimits.h"
#include "platform/render/Sprite.h"

namespace rf {

// Draw hands DrawVertex arrays to SDL through a reinterpret_cast, so size and field offsets must
// agree. Adding or reordering a field on one side stops the build here instead of garbling the
// geometry.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

// SDL reads these when a renderer or texture is created, so both factories call this first. It
// also puts the driver hint back to opengl after an earlier OpenWindow fell back to software.
static void SetCommonHints() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a driver turns SDL's command batching off unless asked for; we want it on.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

// Untextured items are drawn with this texture, so they go through the same geometry call as
// pictures and keep their vertex colour: white times a colour is that colour. The pitch of 16 is 4
// pixels of 4 bytes.
static SDL_Texture* MakeWhite(SDL_Renderer* r) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
    if (!t) return nullptr;
    uint32_t px[16];
    std::memset(px, 0xff, sizeof px);
    SDL_UpdateTexture(t, nullptr, px, 16);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

static std::string NameOf(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    return info.name ? info.name : "unknown";
}

// Returns null on failure, with the reason in whyNot if the caller passed one. Each failing path
// undoes what was opened before it, including the video subsystem reference.
std::unique_ptr<RenderDevice> RenderDevice::OpenWindow(const WindowSettings& s, std::string* whyNot) {
    auto fail = [&](std::string why) -> std::unique_ptr<RenderDevice> {
        if (whyNot) *whyNot = std::move(why);
        return nullptr;
    };
    SetCommonHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // These drivers initialise without error but show nothing, so a window opened on them would
    // count as success while nobody could see it.
    if (driver == "offscreen" || driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display (video driver '" + driver + "')");
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* w = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                     s.height, flags);
    if (!w) {
        // The error text is copied before the cleanup calls, which may replace SDL's last error.
        std::string why = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    Uint32 rflags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, rflags);
    if (!r) {
        log::Warning("no OpenGL renderer for the window ({}); using the software renderer", SDL_GetError());
        // The hint still names opengl at this point, so it has to change before the second attempt
        // can pick the software driver.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) {
        std::string why = std::string("cannot create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->window = w;
    d->renderer = r;
    d->ownsVideo = true;
    d->rendererName = NameOf(r);
    d->white = MakeWhite(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    if (s.fullscreen) d->SetFullscreen(true);
    return d;
}

// Tries a hidden OpenGL window first and falls back to a software renderer drawing into a plain
// surface. From then on, a non-null softwareSurface is what marks the second mode throughout the
// class.
std::unique_ptr<RenderDevice> RenderDevice::OpenOffscreen(int width, int height) {
    SetCommonHints();
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    std::string why;
    // The offscreen video driver gives an EGL OpenGL context without a display (Mesa's llvmpipe here).
    // Override any driver named in the environment (tests run with the dummy driver).
    // Each device holds one reference on the video subsystem, so devices can close in any order.
    bool first = !SDL_WasInit(SDL_INIT_VIDEO);
    // The driver is chosen when video starts, so the hint matters only if this call starts it. It
    // is reset right after, leaving a later OpenWindow free to choose a real display.
    if (first) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        d->ownsVideo = true;
    else
        why = SDL_GetError();
    if (first) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        d->window = SDL_CreateWindow("Ragfight (offscreen)", 0, 0, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (d->window) {
            d->renderer =
                SDL_CreateRenderer(d->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!d->renderer) {
                why = SDL_GetError();
                SDL_DestroyWindow(d->window);
                d->window = nullptr;
            }
        } else {
            why = SDL_GetError();
        }
    }
    if (!d->renderer) {
        log::Warning("no offscreen OpenGL context ({}); drawing with the software renderer", why);
        d->softwareSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        d->renderer = SDL_CreateSoftwareRenderer(d->softwareSurface);
    }
    d->rendererName = NameOf(d->renderer);
    d->white = MakeWhite(d->renderer);
    SDL_SetRenderDrawBlendMode(d->renderer, SDL_BLENDMODE_BLEND);
    // The hidden window is only there to own the context; frames go to a target texture.
    d->offscreen = true;
    if (!d->softwareSurface) d->EnsureTarget(width, height);
    d->targetW = width;
    d->targetH = height;
    return d;
}

// Order matters: textures belong to the renderer, and the renderer draws into the surface or
// window, so each goes before what it depends on. The video reference is given back last.
RenderDevice::~RenderDevice() {
    for (auto& [id, u] : textures)
        if (u.texture) SDL_DestroyTexture(u.texture);
    if (white) SDL_DestroyTexture(white);
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (softwareSurface) SDL_FreeSurface(softwareSurface);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// For a window this is the drawable size in pixels, which on a high-DPI display can exceed the
// window size: 1280 units at a scale of 2 give 2560.
int RenderDevice::Width() const {
    if (!IsWindowOutput()) return targetW;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int RenderDevice::Height() const {
    if (!IsWindowOutput()) return targetH;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

// A software renderer is tied to its surface, so a new size means a new surface and a new
// renderer. Destroying the old renderer also destroys its textures, the white one included;
// sprites are uploaded again when next drawn. The OpenGL mode only swaps its target texture. Sizes
// of zero or less are ignored.
void RenderDevice::ResizeOffscreen(int width, int height) {
    if (IsWindowOutput() || width <= 0 || height <= 0) return;
    if (softwareSurface) {
        if (width == targetW && height == targetH) return;
        SDL_DestroyRenderer(renderer);
        for (auto& [id, u] : textures) u.texture = nullptr;  // died with the renderer
        textures.clear();
        SDL_FreeSurface(softwareSurface);
        softwareSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(softwareSurface);
        white = MakeWhite(renderer);
    } else {
        EnsureTarget(width, height);
    }
    targetW = width;
    targetH = height;
}

// Keeps the present target when the size is unchanged, so calling it every frame is cheap. If
// creation fails, target stays null and the next call tries again.
void RenderDevice::EnsureTarget(int w, int h) {
    if (target && targetTexW == w && targetTexH == h) return;
    if (target) SDL_DestroyTexture(target);
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) log::Error("cannot create a {}x{} render target: {}", w, h, SDL_GetError());
    targetTexW = w;
    targetTexH = h;
}

// In a window, toTarget sends the frame to a texture of the same pixel size, which Present later
// copies across. Without a window the argument is ignored: OpenGL uses the target and software
// draws straight to its surface.
void RenderDevice::BeginFrame(Color clear, bool toTarget) {
    if (IsWindowOutput()) {
        drawingToTarget = toTarget;
        if (toTarget) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            EnsureTarget(w, h);
        }
    } else {
        drawingToTarget = !softwareSurface;
    }
    SDL_SetRenderTarget(renderer, drawingToTarget ? target : nullptr);
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5, then 128. Clamping first keeps
    // values outside 0..1 from overflowing the byte.
    auto ch = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    SDL_SetRenderDrawColor(renderer, ch(clear.r), ch(clear.g), ch(clear.b), 255);
    SDL_RenderClear(renderer);
    // Sweeping every 120 frames, about two seconds at 60 a second, spares each frame a walk over
    // all textures.
    if (++framesSinceSweep >= 120) ReleaseStaleTextures();
}

// Returns the texture for a sprite, uploading only when it is new or its version has changed. A
// null or empty sprite, or a failed upload, gives the white texture, so the caller has something
// to draw with.
SDL_Texture* RenderDevice::TextureFor(const Sprite* sprite) {
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return white;
    Uploaded& u = textures[sprite->Id()];
    if (u.texture && u.version == sprite->Version()) return u.texture;
    int w = 0, h = 0;
    if (u.texture) SDL_QueryTexture(u.texture, nullptr, nullptr, &w, &h);
    // A texture's size is fixed at creation, so only a changed size needs a new one; otherwise the
    // new pixels go into the existing texture.
    if (u.texture && (w != sprite->Width() || h != sprite->Height())) {
        SDL_DestroyTexture(u.texture);
        u.texture = nullptr;
    }
    if (!u.texture) {
        u.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      sprite->Width(), sprite->Height());
        if (!u.texture) {
            log::Error("cannot upload picture '{}': {}", sprite->Name(), SDL_GetError());
            textures.erase(sprite->Id());
            return white;
        }
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(u.texture, nullptr, sprite->Pixels().data(), sprite->Width() * 4);
    u.version = sprite->Version();
    // A weak reference lets the sweep notice that the sprite has died without keeping it alive. A
    // sprite not held by a shared_ptr counts as expired, so its texture goes at the next sweep and
    // is uploaded again on the next draw.
    u.owner = sprite->weak_from_this();
    return u.texture;
}

void RenderDevice::ReleaseStaleTextures() {
    framesSinceSweep = 0;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws items in the order the list holds them, so the list must be sorted beforehand, and its
// sprites must still be alive because items carry raw pointers.
void RenderDevice::Draw(const DrawList& list) {
    const auto& items = list.Items();
    const auto& verts = list.Vertices();
    const auto& idx = list.Indices();
    float h = static_cast<float>(drawingToTarget ? targetTexH : Height());
    if (softwareSurface) h = static_cast<float>(targetH);
    size_t i = 0;
    std::vector<DrawVertex>& out = batchVertices;
    while (i < items.size()) {
        const Sprite* tex = items[i].texture;
        SDL_Texture* t = TextureFor(tex);
        out.clear();
        batchIndices.clear();
        // Opaque pictures (and plain colours) at full alpha skip blending: a software rasteriser then
        // writes without reading the target, which is most of a full-screen background's cost.
        bool opaque = !tex || tex->Opaque();
        // One call for the run of items that share this texture.
        for (; i < items.size() && TextureFor(items[i].texture) == t; ++i) {
            const DrawList::Item& it = items[i];
            if (it.texture && !it.texture->Opaque()) opaque = false;
            // Indices count from their item's first vertex, so each is shifted by the vertices
            // already in the batch. After one quad of 4 vertices, the next item's 0, 1, 2 become
            // 4, 5, 6.
            int base = static_cast<int>(out.size());
            for (uint32_t v = 0; v < it.vertexCount; ++v) {
                const DrawVertex& src = verts[it.firstVertex + v];
                DrawVertex dst = src;
                // The list measures y up from the bottom while SDL measures down from the top.
                // With a height of 720, y = 700 becomes 20.
                dst.y = h - src.y;
                if (src.a != 255) opaque = false;
                out.push_back(dst);
            }
            for (uint32_t k = 0; k < it.indexCount; ++k)
                batchIndices.push_back(base + idx[it.firstIndex + k]);
        }
        if (batchIndices.empty()) continue;
        // Set for every batch because the mode stays with the texture, and the same one may be
        // solid in one batch and faded in the next.
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, t, reinterpret_cast<const SDL_Vertex*>(out.data()),
                           static_cast<int>(out.size()), batchIndices.data(),
                           static_cast<int>(batchIndices.size()));
    }
}

// Fills rgba with tightly packed rows of 4 bytes a pixel, so 1920x1080 takes 8,294,400 bytes. It
// reads whatever is the current render target, and the size is chosen to match.
bool RenderDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = drawingToTarget ? targetTexW : (softwareSurface ? targetW : Width());
    height = drawingToTarget ? targetTexH : (softwareSurface ? targetH : Height());
    // A window can be larger than the command line lets a headless shot be; its copies must still fit.
    if (width > screenshot::kMaxSide || height > screenshot::kMaxSide) {
        log::Error("cannot read the frame back: it is {}x{}, past the largest picture ({} a side)", width, height,
                   screenshot::kMaxSide);
        return false;
    }
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        log::Error("cannot read the frame back: {}", SDL_GetError());
        return false;
    }
    return true;
}

// Reading back even one pixel makes the queued drawing complete before the call returns; the pixel
// itself is thrown away.
void RenderDevice::Finish() {
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
}

namespace {

/// An SDL stream that appends to a byte vector, so a picture is encoded in memory before any file is touched.
SDL_RWops* MemoryWriter(std::vector<uint8_t>& out) {
    // The stream stores only a pointer to the vector, which must therefore outlive it.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size());
    };
    // Seeking to an absolute position is refused, while the other modes just report the end, which
    // is enough for asking the current position.
    rw->seek = [](SDL_RWops* c, Sint64, int whence) -> Sint64 {
        auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        return whence == RW_SEEK_SET ? -1 : static_cast<Sint64>(v->size());  // append only
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t n) -> size_t {
        auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        const auto* b = static_cast<const uint8_t*>(data);
        v->insert(v->end(), b, b + size * n);
        // SDL expects the number of objects written, not bytes.
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

// Reads back, encodes in memory, then writes the file, so a failure in the first two steps leaves
// an existing file at the path untouched.
bool RenderDevice::SavePng(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        log::Error("cannot write screenshot '{}': the frame could not be read back", path);
        return false;
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // a screenshot is opaque
    // The surface borrows px rather than copying it, so px must live until the surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    std::vector<uint8_t> png;
    SDL_RWops* rw = s ? MemoryWriter(png) : nullptr;
    // The final 1 makes the encoder close the stream, which frees it, so it is not closed again
    // here.
    bool encoded = rw && IMG_SavePNG_RW(s, rw, 1) == 0 && !png.empty();
    if (s) SDL_FreeSurface(s);
    if (!encoded) {
        log::Error("cannot write screenshot '{}': {}", path, IMG_GetError());
        return false;
    }
    std::string why;
    if (!atomicfile::Write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), why)) {
        log::Error("cannot write screenshot '{}': {}", path, why);
        return false;
    }
    return true;
}

// Without a window there is nothing to show, so the batched commands are only pushed out. A window
// frame drawn to the target is first copied to the window, and the flag is cleared, so later reads
// refer to the window's own output.
void RenderDevice::Present() {
    if (!IsWindowOutput()) {
        SDL_RenderFlush(renderer);
        return;
    }
    if (drawingToTarget) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, target, nullptr, nullptr);
        drawingToTarget = false;
    }
    SDL_RenderPresent(renderer);
}

void RenderDevice::SetFullscreen(bool on) {
    if (!IsWindowOutput() || on == IsFullscreen()) return;
    if (on) {
        // The windowed position and size are saved before the window is stretched over the
        // display, since that overwrites them and leaving full screen needs them.
        SDL_GetWindowPosition(window, &windowedX, &windowedY);
        SDL_GetWindowSize(window, &windowedW, &windowedH);
        // Without a window manager the full-screen request is never carried out while the library takes
        // the window for desktop-sized, so it would draw a full-screen frame into the small window. Cover
        // the display ourselves first; a window manager then only has to take the borders away.
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log::Warning("full screen refused ({}); the window covers the display instead", SDL_GetError());
    } else {
        SDL_SetWindowFullscreen(window, 0);
        if (windowedW > 0 && windowedH > 0) {
            SDL_SetWindowSize(window, windowedW, windowedH);
            SDL_SetWindowPosition(window, windowedX, windowedY);
        }
    }
}

void RenderDevice::ToggleFullscreen() {
    SetFullscreen(!IsFullscreen());
}

bool RenderDevice::IsFullscreen() const {
    return IsWindowOutput() && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace rf
