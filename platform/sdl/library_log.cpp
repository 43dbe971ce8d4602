#include "platform/sdl/library_log.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace eng::sdl {

namespace {

LogSink* libraryLog = nullptr; // the log of the one LibraryLog that lives
SDL_LogOutputFunction sdlDefault = nullptr;
void* sdlDefaultData = nullptr;

void sdlMessage(void*, int, SDL_LogPriority priority, const char* message) {
    if (libraryLog != nullptr) {
        // SDL's errors are the game's warnings at most: the game says itself what it cannot do
        const LogLevel level = priority >= SDL_LOG_PRIORITY_WARN ? LogLevel::Warning : LogLevel::Debug;
        libraryLog->log(level, std::string("SDL: ") + message);
    }
}

// ALSA's error handler: snd_lib_error_handler_t, set through snd_lib_error_set_handler.
__attribute__((format(printf, 5, 6))) void alsaMessage(const char*, int, const char*, int, const char* format,
                                                       ...) {
    if (libraryLog == nullptr) {
        return;
    }
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    libraryLog->log(LogLevel::Debug, std::string("ALSA: ") + text);
}

using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaHandler = int (*)(AlsaHandler);

SetAlsaHandler alsaSetter(void* library) {
    // a function pointer from dlsym: the one cast POSIX defines for it
    void* symbol = library != nullptr ? dlsym(library, "snd_lib_error_set_handler") : nullptr;
    return reinterpret_cast<SetAlsaHandler>(symbol);
}

} // namespace

LibraryLog::LibraryLog(LogSink& log) {
    libraryLog = &log;
    SDL_LogGetOutputFunction(&sdlDefault, &sdlDefaultData);
    SDL_LogSetOutputFunction(sdlMessage, nullptr);
    // SDL opens ALSA by name as its sound starts; the same library, opened first here, takes the
    // handler. Without ALSA on the machine there is nothing to quieten.
    alsa_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (SetAlsaHandler set = alsaSetter(alsa_)) {
        set(alsaMessage);
    }
}

LibraryLog::~LibraryLog() {
    if (SetAlsaHandler set = alsaSetter(alsa_)) {
        set(nullptr); // ALSA's own handler again
    }
    if (alsa_ != nullptr) {
        dlclose(alsa_);
    }
    SDL_LogSetOutputFunction(sdlDefault, sdlDefaultData);
    libraryLog = nullptr;
}

} // namespace eng::sdl
