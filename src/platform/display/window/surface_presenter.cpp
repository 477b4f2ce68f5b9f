// The window surface path: only the window pixels that show changed screen pixels are scaled and
// written, and only the changed box is sent.
#include "platform/display/window/surface_presenter.h"

namespace platform {
// Puts each frame into the SDL window surface, by way of a staging surface when the window's pixel
// format is not one the scaler writes. Show and Redraw both begin with Target, which replaces the
// scaler and sets whole_ when the window size has changed, then scale through Draw and send the
// result to the window. whole_ decides whether Show may update only changed pixels or must hand
// over to Redraw.
bool DrawsIntoDirectly(Uint32 format) {
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

SurfacePresenter::~SurfacePresenter() {
  if (staging_) SDL_FreeSurface(staging_);
}

SDL_Surface* SurfacePresenter::Target() {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return nullptr;
  // A new scaler has no record of what the window holds, so whole_ forces a full redraw, and the
  // staging surface is remade to match the new size.
  if (!scaler_ || target->w != width_ || target->h != height_) {
    width_ = target->w;
    height_ = target->h;
    scaler_.emplace(PlacePicture(width_, height_, scale_));
    whole_ = true;
    if (staging_) SDL_FreeSurface(staging_);
    staging_ = DrawsIntoDirectly(target->format->format) ? nullptr : SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
  }
  return target;
}

void SurfacePresenter::Draw(SDL_Surface* target, const ScreenBox& part, bool changedOnly) {
  SDL_Surface* canvas = staging_ ? staging_ : target;
  if (SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) != 0) return;
  const std::ptrdiff_t pitch = canvas->pitch / static_cast<int>(sizeof(std::uint32_t));
  auto* pixels = static_cast<std::uint32_t*>(canvas->pixels);
  const PicturePlacement& placement = scaler_->Placement();
  // The scaler counts from the corner of the place, the canvas from the corner of the window: with
  // the place at x = 240, a part starting at 340 begins at column 100 of the place.
  const ScreenBox inPlace = {part.left - placement.x, part.top - placement.y, part.width, part.height};
  std::uint32_t* first = pixels + part.top * pitch + part.left;
  if (changedOnly) scaler_->Update(*shown_, colors_, inPlace, first, pitch);
  else scaler_->Draw(*shown_, colors_, inPlace, first, pitch);
  if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
  if (staging_) {
    SDL_Rect rect{part.left, part.top, part.width, part.height};
    SDL_BlitSurface(staging_, &rect, target, &rect);
  }
}

void SurfacePresenter::Show(const Frame& frame) {
  shown_ = &frame.screen;
  // colors_ outlives the frame, so a changed palette is packed even when Target then gives no
  // surface to draw on.
  if (frame.paletteChanged) colors_ = PackColors(frame.palette);
  const ScreenBox box = frame.Redrawn();
  SDL_Surface* target = Target();
  if (!target) {
    whole_ = true;  // Nothing shown: the next frame that can be must be whole.
    return;
  }
  if (whole_) {
    Redraw();
    return;
  }
  const ScreenBox inPlace = scaler_->PlaceOf(box);
  if (inPlace.Empty()) return;
  const PicturePlacement& placement = scaler_->Placement();
  const ScreenBox part = {inPlace.left + placement.x, inPlace.top + placement.y, inPlace.width, inPlace.height};
  Draw(target, part, true);
  const SDL_Rect rect{part.left, part.top, part.width, part.height};
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void SurfacePresenter::Redraw() {
  SDL_Surface* target = Target();
  if (!target) return;
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (staging_) SDL_FillRect(staging_, nullptr, 0);
  const PicturePlacement& placement = scaler_->Placement();
  if (shown_ && placement.width > 0 && placement.height > 0) Draw(target, {placement.x, placement.y, placement.width, placement.height}, false);
  SDL_UpdateWindowSurface(window_);
  whole_ = false;
}

}  // namespace platform
