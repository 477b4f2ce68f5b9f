// Preloaded into the measured process: counts SDL's presents, on either path, into a shared
// file, and stamps the first. The process itself is the unmodified program.
#include "bench/window/present_counter.h"

#include <SDL.h>  // Required for: SDL_RenderPresent(), SDL_UpdateWindowSurface(), SDL_UpdateWindowSurfaceRects()
#include <dlfcn.h>  // Required for: dlsym(), RTLD_NEXT
#include <fcntl.h>  // Required for: open(), O_RDWR
#include <sys/mman.h>  // Required for: mmap()
#include <time.h>  // Required for: clock_gettime(), timespec, CLOCK_MONOTONIC
#include <unistd.h>  // Required for: close()

#include <cstdlib>

namespace {

bench::PresentCounts* counts = nullptr;

// Maps the shared file as the library loads, before the program's main, and takes the variable
// out of the environment: the program checks every DROMB_* name it finds and would refuse one it
// does not know.
__attribute__((constructor)) void MapCounts() {
  const char* path = std::getenv(bench::PresentCounterVariable);
  if (!path) return;
  const int file = open(path, O_RDWR);
  unsetenv(bench::PresentCounterVariable);
  if (file < 0) return;
  void* shared = mmap(nullptr, sizeof(bench::PresentCounts), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  close(file);
  if (shared != MAP_FAILED) counts = static_cast<bench::PresentCounts*>(shared);
}

void Count() {
  if (!counts) return;
  if (counts->presents.fetch_add(1) == 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    counts->firstPresentNanos = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
  }
}

template <typename Function>
Function Next(const char* name) {
  // RTLD_NEXT searches the libraries after this one; an ordinary lookup could find the wrapper
  // below and recurse without end.
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  // Forwarding comes before counting, so the first stamp includes the time spent inside the
  // present.
  next(renderer);
  Count();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const int result = next(window);
  Count();
  return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static const auto next = Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  const int result = next(window, rects, count);
  Count();
  return result;
}

}
