#include "backends/sdl/x11_display.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <iostream>
#include <optional>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#endif

namespace hoofbeat {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// SDL loads Xlib itself; the game takes its functions from the copy SDL
// loaded rather than linking a second way to the display.
template <class Function>
Function* xlib(const char* name) {
    static void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return library == nullptr ? nullptr : reinterpret_cast<Function*>(dlsym(library, name));
}

bool watching = false;  // the handlers below are Xlib's
Window watchedWindow = 0;
bool windowDestroyed = false;
bool probing = false;  // errors are expected: a window that may be gone is looked at
XErrorHandler earlierErrorHandler = nullptr;

constexpr const char lostMessage[] = "hoofbeat: the connection to the display was lost; the game ends\n";

int onLostConnection(Display*) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, lostMessage, sizeof lostMessage - 1);
    _exit(1);
}

// SDL draws its dialog in a process of its own, forked from this one with
// these handlers; it tells this one how it ended through the pipe, then
// ends, which SDL takes for a dialog that gave no answer.
int dialogEnds[2] = {-1, -1};

void endDialog(DialogEnd end) {
    const char byte = static_cast<char>(end);
    [[maybe_unused]] const ssize_t written = write(dialogEnds[1], &byte, 1);
    _exit(1);
}

int onDialogError(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) endDialog(DialogEnd::Destroyed);
    return 0;
}

int onDialogLost(Display*) {
    endDialog(DialogEnd::DisplayLost);
    return 0;
}

int onError(Display* display, XErrorEvent* error) {
    if (probing) return 0;
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (gone && watchedWindow != 0 && error->resourceid == watchedWindow) {
        windowDestroyed = true;
        return 0;
    }
    return earlierErrorHandler != nullptr ? earlierErrorHandler(display, error) : 0;
}

// Every X event comes as a system event; only a DestroyNotify of the window
// matters, and none of them is queued.
int SDLCALL noteDestroyed(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 1;
    if (event->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event->syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == watchedWindow) windowDestroyed = true;
    }
    return 0;
}

bool x11Window(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

// The window that the property names on `on`, if it has one.
std::optional<Window> windowProperty(Display* display, Window on, Atom property) {
    auto* getProperty = xlib<decltype(XGetWindowProperty)>("XGetWindowProperty");
    auto* free = xlib<decltype(XFree)>("XFree");
    if (getProperty == nullptr || free == nullptr) return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<Window> named;
    if (getProperty(display, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(data);
    if (data != nullptr) free(data);
    return named;
}

}  // namespace

void watchX11Connection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    auto* setIOErrorHandler = xlib<decltype(XSetIOErrorHandler)>("XSetIOErrorHandler");
    auto* setErrorHandler = xlib<decltype(XSetErrorHandler)>("XSetErrorHandler");
    if (setIOErrorHandler == nullptr || setErrorHandler == nullptr) return;
    setIOErrorHandler(&onLostConnection);
    earlierErrorHandler = setErrorHandler(&onError);
    watching = true;
}

void watchX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!watching || !x11Window(window, info)) return;
    watchedWindow = info.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_SetEventFilter(&noteDestroyed, nullptr);
}

bool x11WindowDestroyed() { return windowDestroyed; }

// SDL has not loaded Xlib before its dialog; loaded here, it is the very copy SDL then uses.
void* dialogXlib() {
    static void* const library = dlopen("libX11.so.6", RTLD_LAZY);
    return library;
}

XErrorHandler errorHandlerBeforeDialog = nullptr;
XIOErrorHandler lostHandlerBeforeDialog = nullptr;

void watchX11Dialog() {
    void* const library = dialogXlib();
    if (library == nullptr || pipe(dialogEnds) != 0) return;
    fcntl(dialogEnds[0], F_SETFL, fcntl(dialogEnds[0], F_GETFL) | O_NONBLOCK);
    errorHandlerBeforeDialog =
        reinterpret_cast<decltype(XSetErrorHandler)*>(dlsym(library, "XSetErrorHandler"))(&onDialogError);
    lostHandlerBeforeDialog =
        reinterpret_cast<decltype(XSetIOErrorHandler)*>(dlsym(library, "XSetIOErrorHandler"))(&onDialogLost);
}

DialogEnd endX11DialogWatch() {
    if (dialogEnds[0] < 0) return DialogEnd::NotShown;
    void* const library = dialogXlib();
    reinterpret_cast<decltype(XSetErrorHandler)*>(dlsym(library, "XSetErrorHandler"))(errorHandlerBeforeDialog);
    reinterpret_cast<decltype(XSetIOErrorHandler)*>(dlsym(library, "XSetIOErrorHandler"))(lostHandlerBeforeDialog);
    char byte = static_cast<char>(DialogEnd::NotShown);
    if (read(dialogEnds[0], &byte, 1) != 1) byte = static_cast<char>(DialogEnd::NotShown);
    for (int& end : dialogEnds) {
        close(end);
        end = -1;
    }
    return static_cast<DialogEnd>(byte);
}

void endOnLostDisplay() {
    std::cerr << lostMessage << std::flush;
    std::_Exit(1);
}

bool x11WithoutWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!watching || !x11Window(window, info)) return false;
    auto* internAtom = xlib<decltype(XInternAtom)>("XInternAtom");
    auto* sync = xlib<decltype(XSync)>("XSync");
    if (internAtom == nullptr || sync == nullptr) return false;
    Display* display = info.info.x11.display;
    // A window manager names a window of its own on the root window, and
    // that window names itself; a name left by one that has gone names none.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    const std::optional<Window> manager = windowProperty(display, DefaultRootWindow(display), check);
    if (!manager) return true;
    probing = true;
    const std::optional<Window> itself = windowProperty(display, *manager, check);
    sync(display, False);
    probing = false;
    return itself != manager;
}

#else

void watchX11Connection() {}
void watchX11Window(SDL_Window*) {}
void watchX11Dialog() {}
DialogEnd endX11DialogWatch() { return DialogEnd::NotShown; }
void endOnLostDisplay() { std::_Exit(1); }
bool x11WindowDestroyed() { return false; }
bool x11WithoutWindowManager(SDL_Window*) { return false; }

#endif

void endWithoutWindow(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
}

}  // namespace hoofbeat
