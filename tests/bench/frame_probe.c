/* Preloaded into a program under measurement (LD_PRELOAD), it counts the
 * frames the program presents and the process CPU they cost, without the
 * program's help, so the game and the bare SDL program are read alike.
 *
 *   TS_PROBE_OUT   file the figures are written to
 *   TS_PROBE_FROM  seconds after the first frame the window opens (default 0)
 *   TS_PROBE_TO    seconds after the first frame it closes (default 1)
 *   TS_PROBE_T0    CLOCK_MONOTONIC nanoseconds at the launch; first_frame_ms
 *                  counts from it (else from when the probe was loaded)
 *
 * The figures are written at the first frame past the window, or at exit:
 *   first_frame_ms=F frames=N span_s=S cpu_ms=C
 * A program that presents nothing in the window still writes them at exit. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;

static double Now(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static double gLoaded, gFirst = -1, gFrom, gTo = 1, gCpuFrom = -1, gCpuLast, gLastIn;
static long gFrames;
static int gWritten;

__attribute__((constructor)) static void ProbeStart(void) {
  gLoaded = Now(CLOCK_MONOTONIC);
  const char* from = getenv("TS_PROBE_FROM");
  const char* to = getenv("TS_PROBE_TO");
  if (from) gFrom = atof(from);
  if (to) gTo = atof(to);
  const char* t0 = getenv("TS_PROBE_T0");
  if (t0) gLoaded = (double)strtoll(t0, NULL, 10) / 1e9;
}

/* Written at the first frame too, for a program that ends without running
 * destructors. */
static void Write(int final) {
  const char* out = getenv("TS_PROBE_OUT");
  if (gWritten || !out) return;
  gWritten = final;
  FILE* f = fopen(out, "w");
  if (!f) return;
  fprintf(f, "first_frame_ms=%.3f frames=%ld span_s=%.4f cpu_ms=%.3f\n",
          gFirst < 0 ? -1.0 : (gFirst - gLoaded) * 1000, gFrames, gFrames > 0 ? gLastIn - gFrom : 0.0,
          gCpuFrom < 0 ? 0.0 : (gCpuLast - gCpuFrom) * 1000);
  fclose(f);
}

__attribute__((destructor)) static void ProbeEnd(void) { Write(1); }

static void Frame(void) {
  const double now = Now(CLOCK_MONOTONIC);
  const int first = gFirst < 0;
  if (first) gFirst = now;
  const double t = now - gFirst;
  if (t >= gFrom && t < gTo) {
    /* CPU is counted from the end of the first frame in the window, so N
     * frames in it cost what the N-1 after the first took. */
    const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
    if (gCpuFrom < 0) gCpuFrom = cpu;
    gCpuLast = cpu;
    gLastIn = t;
    ++gFrames;
  }
  if (t >= gTo)
    Write(1);
  else if (first)
    Write(0);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  Frame();
}

/* Off-screen (headless) frames end in a flush instead of a present, and so do
 * the frames an OpenGL window shows in part, without a swap. */
int SDL_RenderFlush(SDL_Renderer* renderer) {
  static int (*real)(SDL_Renderer*);
  if (!real) real = (int (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderFlush");
  const int rc = real(renderer);
  Frame();
  return rc;
}
