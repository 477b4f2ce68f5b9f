// Frames through SDL's GPU renderer: one streaming texture, scaled by the GPU.
#pragma once

#include <SDL.h>  // Required for: SDL_Renderer, SDL_Texture, SDL_Window

#include <memory>
#include <string>

#include "platform/display/window/picture_scaler.h"
#include "platform/display/window/presenter.h"
#include "platform/settings/settings.h"

namespace platform {

class GpuPresenter final : public Presenter {
 public:
  // Null, with SDL's reason, when the window gets no accelerated renderer.
  static std::unique_ptr<GpuPresenter> Create(SDL_Window* window, ScaleChoice scale, std::string& reason);
  ~GpuPresenter() override;
  GpuPresenter(const GpuPresenter&) = delete;
  GpuPresenter& operator=(const GpuPresenter&) = delete;

  std::string_view Name() const override { return "gpu"; }
  void Show(const Frame& frame) override;
  void Redraw() override;

  bool Software() const;  // Does this renderer draw on the CPU after all?

 private:
  GpuPresenter(SDL_Renderer* renderer, SDL_Texture* frame, ScaleChoice scale)
      : renderer_(renderer), frame_(frame), scale_(scale) {}
  SDL_Texture* Upscaled(int factor);

  SDL_Renderer* renderer_;
  SDL_Texture* frame_;
  ScaleChoice scale_;
  SDL_Texture* upscaled_ = nullptr;
  int upscaledFactor_ = 0;
  PictureScaler copier_{PicturePlacement{0, 0, ScreenWidth, ScreenHeight, 1, false}};  // Into the texture, 1:1.
};

}  // namespace platform
