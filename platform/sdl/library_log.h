#pragma once
// The libraries' own messages in the game's log. SDL logs through a function the game can set; ALSA,
// which SDL's sound opens by itself, writes its own lines to standard error (eight of them on a
// machine without a sound card). While a LibraryLog lives, both go to the game's log as debug lines,
// so standard error shows only the game's own lines; the game still says in one line of its own when
// it plays silent.

#include "platform/services.h"

namespace eng::sdl {

class LibraryLog {
public:
    explicit LibraryLog(LogSink& log);
    ~LibraryLog();
    LibraryLog(const LibraryLog&) = delete;
    LibraryLog& operator=(const LibraryLog&) = delete;

private:
    void* alsa_ = nullptr; // ALSA's library, held while its messages come here
};

} // namespace eng::sdl
