// lobby_server: our lobby server as a program (LobbyServerOptions.h gives its command line).
// It serves until SIGTERM or SIGINT, or until --max-seconds have passed.
#include "platform/lobbykit/server/LobbyMasterServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>

namespace {

// The signal handler writes this and the serving loop reads it. `volatile sig_atomic_t` is what
// the language lets a handler write, so the handler does nothing more than set it.
volatile std::sig_atomic_t g_Stop = 0;

void Stop(int) { g_Stop = 1; }

}  // namespace

int main(int argc, char** argv)
{
    LobbyServerOptions options;
    std::string        error;
    if (!ParseLobbyServerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lobby_server: %s\n%s", error.c_str(), LobbyServerUsage());
        return 2;
    }
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    LobbyMasterServer server(options);
    int         socketError = 0;
    if (!server.Open(socketError)) {
        std::fprintf(stderr, "lobby_server: cannot bind the socket (error %d)\n", socketError);
        return 1;
    }
    // Flushed line by line, because stdout into a pipe is buffered in blocks and a reader would
    // otherwise wait for the text.
    server.SetLog([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    // The address holds its first octet in the top byte: 0x7F000009 prints as 127.0.0.9. The port
    // comes from the server, since the option may be 0 while the socket has a real one.
    std::printf("listening %u.%u.%u.%u:%u\n", options.address >> 24, options.address >> 16 & 255,
                options.address >> 8 & 255, options.address & 255, unsigned(server.Port()));
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.maxSeconds);
    // The stop flag and the deadline are looked at between polls, so the program ends only after
    // the running `Poll` has returned.
    while (!g_Stop && std::chrono::steady_clock::now() < end)
        server.Poll(50);
    return 0;
}
