// Frames through the window's own pixel surface (shared memory on X11), scaled in our code: the
// fast way on machines whose only accelerated renderer is a software one.
#pragma once

#include <SDL.h>  // Required for: SDL_Surface, SDL_Window

#include <memory>
#include <optional>

#include "platform/display/window/picture_scaler.h"
#include "platform/display/window/presenter.h"
#include "platform/settings/settings.h"

namespace platform {

// Is a window surface of this pixel format drawn into as it is? Ours are 0x00RRGGBB words, which
// the 32-bit RGB and ARGB formats hold alike (the window ignores the alpha byte); any other format
// gets a staging surface and a blit.
bool DrawsIntoDirectly(Uint32 format);

class SurfacePresenter final : public Presenter {
 public:
  SurfacePresenter(SDL_Window* window, ScaleChoice scale) : window_(window), scale_(scale) {}
  ~SurfacePresenter() override;
  SurfacePresenter(const SurfacePresenter&) = delete;
  SurfacePresenter& operator=(const SurfacePresenter&) = delete;

  std::string_view Name() const override { return "surface"; }
  void Show(const Frame& frame) override;
  void Redraw() override;

 private:
  SDL_Surface* Target();  // The window surface, with the scaler fitted to its size; null if none.
  // `part` of the place, in window pixels; `changedOnly`: only what changed since the last draw.
  void Draw(SDL_Surface* target, const ScreenBox& part, bool changedOnly);

  SDL_Window* window_;
  ScaleChoice scale_;
  const Surface* shown_ = nullptr;  // The last frame's screen, which the platform keeps as it is.
  PackedColors colors_{};
  std::optional<PictureScaler> scaler_;
  int width_ = 0, height_ = 0;
  bool whole_ = true;               // The next show draws the whole window, borders included.
  SDL_Surface* staging_ = nullptr;  // Only for window surfaces not in 0x00RRGGBB pixels.
};

}  // namespace platform
