/* The least an SDL2 program can do for a level screen: open a window, decode
 * two level pictures, draw them side by side and present. The game's start-up,
 * frame cost and memory are read against this program's, run the same way.
 *
 *   ts_bare_sdl [--window WxH] [--software] [--dummy] [--quit-after-first-frame]
 *               [--run-for SECONDS] [--report] LEFT RIGHT
 *
 * --dummy picks SDL's dummy video and audio drivers (as SDL_VIDEODRIVER=dummy
 * would); --report prints one line of figures on exit: time to the first
 * frame, from the first picture's open to the first frame presented (the
 * two decodes and their draw), frames presented, process CPU per frame and
 * peak RSS. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Seconds(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

/* VmHWM: the process's peak resident set, in kB. */
static long PeakRssKb(void) {
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  if (!f) return -1;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  fclose(f);
  return kb;
}

static int Usage(const char* why) {
  fprintf(stderr,
          "ts_bare_sdl: %s\nusage: ts_bare_sdl [--window WxH] [--software] [--dummy] "
          "[--quit-after-first-frame] [--run-for SECONDS] [--report] LEFT RIGHT\n",
          why);
  return 2;
}

int main(int argc, char** argv) {
  const double wallStart = Seconds(CLOCK_MONOTONIC);
  int width = 960, height = 640, software = 0, quitAfterFirst = 0, report = 0;
  double runFor = 0;
  const char* pictures[2] = {NULL, NULL};
  int npictures = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (strcmp(a, "--window") == 0 && i + 1 < argc) {
      if (sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return Usage("--window needs WIDTHxHEIGHT");
    } else if (strcmp(a, "--software") == 0) {
      software = 1;
    } else if (strcmp(a, "--dummy") == 0) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    } else if (strcmp(a, "--quit-after-first-frame") == 0) {
      quitAfterFirst = 1;
    } else if (strcmp(a, "--run-for") == 0 && i + 1 < argc) {
      runFor = atof(argv[++i]);
    } else if (strcmp(a, "--report") == 0) {
      report = 1;
    } else if (a[0] == '-') {
      return Usage("unknown option");
    } else if (npictures < 2) {
      pictures[npictures++] = a;
    } else {
      return Usage("two pictures, no more");
    }
  }
  if (npictures != 2) return Usage("needs two pictures");

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "ts_bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = NULL;
  if (window && !software)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    fprintf(stderr, "ts_bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* textures[2] = {NULL, NULL};
  const double decodeStart = Seconds(CLOCK_MONOTONIC);
  for (int i = 0; i < 2; ++i) {
    SDL_Surface* s = IMG_Load(pictures[i]);
    if (!s) {
      fprintf(stderr, "ts_bare_sdl: %s: %s\n", pictures[i], IMG_GetError());
      return 1;
    }
    textures[i] = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (!textures[i]) {
      fprintf(stderr, "ts_bare_sdl: %s\n", SDL_GetError());
      return 1;
    }
  }

  double firstFrame = -1, cpuAtFirst = 0, decodeToFrame = 0;
  long frames = 0;
  for (int running = 1; running;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = 0;
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    /* Side by side, a margin around and between, like a level screen. */
    const int margin = width / 40, w = (width - 3 * margin) / 2, h = height - 2 * margin;
    for (int i = 0; i < 2; ++i) {
      SDL_Rect dst = {margin + i * (w + margin), margin, w, h};
      SDL_RenderCopy(renderer, textures[i], NULL, &dst);
    }
    SDL_RenderPresent(renderer);
    ++frames;
    const double now = Seconds(CLOCK_MONOTONIC) - wallStart;
    if (firstFrame < 0) {
      firstFrame = now;
      decodeToFrame = now + wallStart - decodeStart;
      cpuAtFirst = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    }
    if (quitAfterFirst || now >= runFor) running = 0;
  }
  if (report) {
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuAtFirst;
    printf("first_frame_ms=%.3f decode_to_frame_ms=%.3f frames=%ld cpu_ms_per_frame=%.4f peak_rss_kb=%ld\n",
           firstFrame * 1000.0, decodeToFrame * 1000.0, frames,
           frames > 1 ? cpu * 1000.0 / (double)(frames - 1) : 0.0, PeakRssKb());
    fflush(stdout);
  }
  for (int i = 0; i < 2; ++i) SDL_DestroyTexture(textures[i]);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
