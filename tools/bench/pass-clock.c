/* Loaded into quillmere with LD_PRELOAD by tools/bench/measure-flood: notes
 * the CLOCK_MONOTONIC time of every buffer swap, one per frame pass, and at
 * exit writes them, in seconds, one a line, to the file named by
 * QUILLMERE_PASS_TIMES. The swap goes on unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { maxPasses = 1 << 20 };

static struct timespec passTimes[maxPasses];
static long passes = 0;

void glfwSwapBuffers(void* window) {
    static void (*realSwap)(void*) = NULL;
    if (!realSwap) {
        *(void**)&realSwap = dlsym(RTLD_NEXT, "glfwSwapBuffers");
    }
    if (passes < maxPasses) {
        clock_gettime(CLOCK_MONOTONIC, &passTimes[passes++]);
    }
    realSwap(window);
}

__attribute__((destructor)) static void writePassTimes(void) {
    const char* path = getenv("QUILLMERE_PASS_TIMES");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out) {
        return;
    }
    for (long pass = 0; pass < passes; ++pass) {
        fprintf(out, "%lld.%09ld\n", (long long)passTimes[pass].tv_sec, passTimes[pass].tv_nsec);
    }
    fclose(out);
}
