// The GPU path: the changed box goes into the texture, the GPU scales the texture to the window.
#include "platform/display/window/gpu_presenter.h"

#include "platform/display/window/render_path.h"

namespace platform {
namespace {

// Show expands the changed box from palette indices into a texture of the screen's own size, and
// Redraw scales that whole texture to the window. Because the texture keeps the last frame, Redraw
// also serves a resize without new pixels. Sharp scaling takes a detour through a second texture,
// which Upscaled keeps until the factor changes.
constexpr unsigned GlRendererName = 0x1F01;  // GL_RENDERER

// The GL implementation's own name for itself, read from the renderer's current context.
std::string_view GlRenderer(std::string_view rendererName) {
  // Renderers on other APIs have no GL context to question, so they yield an empty name.
  if (!rendererName.starts_with("opengl")) return {};
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(GlRendererName) : nullptr;
  return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

}  // namespace

std::unique_ptr<GpuPresenter> GpuPresenter::Create(SDL_Window* window, ScaleChoice scale, std::string& reason) {
  // OpenGL on every system, as Linux's SDL takes by itself: its GL renderer names a software
  // rasteriser when there is one, and Windows' Direct3D renderers under Wine repaint the window
  // after every present, which asks for the next present at once. The user's own
  // SDL_RENDER_DRIVER still wins.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengl", SDL_HINT_DEFAULT);
  // In step with the display's refresh, so that a frame is never torn; the pacer already presents
  // at most once a refresh, so the wait is short.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    reason = std::string("renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                                         ScreenHeight);
  if (!frame) {
    reason = std::string("texture: ") + SDL_GetError();
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
  return std::unique_ptr<GpuPresenter>(new GpuPresenter(renderer, frame, scale));
}

GpuPresenter::~GpuPresenter() {
  // Textures go first: destroying the renderer frees its textures too, and their pointers would
  // then dangle.
  if (upscaled_) SDL_DestroyTexture(upscaled_);
  SDL_DestroyTexture(frame_);
  SDL_DestroyRenderer(renderer_);
}

bool GpuPresenter::Software() const {
  SDL_RendererInfo info{};
  // A renderer that cannot be queried counts as hardware.
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return false;
  const std::string_view name = info.name ? info.name : "";
  return (info.flags & SDL_RENDERER_SOFTWARE) != 0 || IsSoftwareRasterizer(name, GlRenderer(name));
}

void GpuPresenter::Show(const Frame& frame) {
  const ScreenBox box = frame.Redrawn();
  if (box.Empty()) return;
  const SDL_Rect rect{box.left, box.top, box.width, box.height};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_, &rect, &pixels, &pitch) != 0) return;
  copier_.Draw(frame.screen, PackColors(frame.palette), box, static_cast<std::uint32_t*>(pixels),
               pitch / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(frame_);
  Redraw();
}

SDL_Texture* GpuPresenter::Upscaled(int factor) {
  if (upscaled_ && upscaledFactor_ == factor) return upscaled_;
  if (upscaled_) SDL_DestroyTexture(upscaled_);
  upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, ScreenWidth * factor,
                                ScreenHeight * factor);
  upscaledFactor_ = upscaled_ ? factor : 0;
  // Linear filtering applies to the second step, from this texture to the window; the step into it
  // reads frame_, which is nearest-neighbour.
  if (upscaled_) SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
  return upscaled_;
}

void GpuPresenter::Redraw() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PicturePlacement placement = PlacePicture(width, height, scale_);
  const SDL_Rect place{placement.x, placement.y, placement.width, placement.height};

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The back buffer's content is undefined after a present, so each redraw starts from black and
  // draws the whole picture, however small the change was.
  SDL_RenderClear(renderer_);
  SDL_Texture* source = frame_;
  if (placement.smooth) {
    SDL_Texture* upscaled = placement.upscale > 1 ? Upscaled(placement.upscale) : nullptr;
    // A 1000x750 window gives a factor of 2: the frame is doubled to 1600x1200 with hard edges,
    // then shrunk smoothly to 1000x750. If that texture cannot be made or targeted, the frame is
    // smoothed directly instead.
    if (upscaled && SDL_SetRenderTarget(renderer_, upscaled) == 0) {
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
      // Drawing must return to the window before the final copy, which would otherwise land in the
      // intermediate texture.
      SDL_SetRenderTarget(renderer_, nullptr);
      source = upscaled;
    } else {
      SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);  // Only smaller than 1x: smooth it down.
    }
  }
  SDL_RenderCopy(renderer_, source, nullptr, &place);
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  SDL_RenderPresent(renderer_);
}

}  // namespace platform
