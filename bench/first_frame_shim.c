/* Preloaded into the game by bench/window-costs.sh: writes the wall time of
   the first picture the game puts on its window to $HOOFBEAT_FIRST_FRAME,
   whether it draws through an SDL renderer or on the window's surface. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void noteFirstPicture(void) {
    static int done = 0;
    if (done) return;
    done = 1;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* name = getenv("HOOFBEAT_FIRST_FRAME");
    FILE* out = name != NULL ? fopen(name, "w") : NULL;
    if (out != NULL) {
        fprintf(out, "%lld%09ld\n", (long long)now.tv_sec, now.tv_nsec);
        fclose(out);
    }
}

void SDL_RenderPresent(void* renderer) {
    void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    noteFirstPicture();
}

int SDL_UpdateWindowSurface(void* window) {
    int (*real)(void*) = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = real(window);
    noteFirstPicture();
    return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    int (*real)(void*, const void*, int) = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    noteFirstPicture();
    return result;
}
