// SDL, loaded when the real window first needs it rather than linked: libSDL2 brings some
// forty libraries with it, and loading them all before main delays every start.
#ifndef VINTO_PLATFORM_SDL_SDL_LIBRARY_H
#define VINTO_PLATFORM_SDL_SDL_LIBRARY_H

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

// Every SDL function the backend calls (SDL_zero calls SDL_memset).
#define VINTO_SDL_FUNCTIONS(F)                                                                            \
    F(SDL_CloseAudioDevice) F(SDL_CreateRGBSurfaceWithFormat) F(SDL_CreateWindow) F(SDL_CreateWindowFrom) F(SDL_DestroyWindow)    \
    F(SDL_EventState) F(SDL_FreeSurface) F(SDL_GetClipboardText) F(SDL_GetCurrentVideoDriver)             \
    F(SDL_GetDisplayBounds) F(SDL_GetDisplayDPI) F(SDL_GetDisplayUsableBounds) F(SDL_GetError) F(SDL_GetKeyboardFocus) \
    F(SDL_GetMouseState) F(SDL_GetNumVideoDisplays) F(SDL_GetQueuedAudioSize) F(SDL_GetWindowFlags)       \
    F(SDL_GetWindowID) F(SDL_GetWindowSurface) F(SDL_GetWindowWMInfo) F(SDL_HideWindow) F(SDL_Init)       \
    F(SDL_InitSubSystem) F(SDL_IntersectRect) F(SDL_LockSurface) F(SDL_MapRGB) F(SDL_MinimizeWindow)      \
    F(SDL_OpenAudioDevice) F(SDL_PauseAudioDevice) F(SDL_PeepEvents) F(SDL_PumpEvents) F(SDL_PushEvent)   \
    F(SDL_QueueAudio) F(SDL_Quit) F(SDL_QuitSubSystem) F(SDL_RaiseWindow) F(SDL_RegisterEvents)           \
    F(SDL_ResetHint) F(SDL_RestoreWindow) F(SDL_SetClipboardText) F(SDL_SetHint)                          \
    F(SDL_SetWindowAlwaysOnTop) F(SDL_SetWindowHitTest) F(SDL_SetWindowIcon) F(SDL_SetWindowInputFocus)   \
    F(SDL_SetWindowModalFor) F(SDL_SetWindowPosition) F(SDL_SetWindowResizable) F(SDL_SetWindowSize) F(SDL_SetWindowTitle)          \
    F(SDL_ShowWindow) F(SDL_UnlockSurface) F(SDL_UpdateWindowSurfaceRects) F(SDL_WaitEvent)               \
    F(SDL_WaitEventTimeout) F(SDL_free) F(SDL_memset)

namespace sdl {

// The loaded functions, under SDL's own names. Code inside namespace sdl that calls
// SDL_Init(...) finds sdl::library::SDL_Init before the global declaration from <SDL.h>, so
// the calls read as plain SDL. A call that gets past this table (from outside namespace sdl,
// or to a function missing here) fails to link, since nothing links libSDL2 itself.
namespace library {
#define VINTO_SDL_DECLARE(name) extern decltype(&::name) name;
VINTO_SDL_FUNCTIONS(VINTO_SDL_DECLARE)
#undef VINTO_SDL_DECLARE
}  // namespace library
using namespace library;

// Loads libSDL2 and every function above, once; later calls answer at once. False, with a
// one-line reason in `error`, when the library or one of its functions is missing; nothing
// in SDL may be called then.
bool LoadSdl(std::string* error);

// Whether LoadSdl has succeeded.
bool SdlLoaded();

}  // namespace sdl

#endif
