/* Preloaded into the game by bench/window-costs.sh: writes the wall time of
   the first picture the game puts on its window to $HOOFBEAT_FIRST_FRAME. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = NULL;
    static int done = 0;
    if (real == NULL) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    if (!done) {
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
}
