#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <optional>
#include <thread>

#include <CLI/CLI.hpp>

#include "AdServer.h"

namespace {

struct Flags {
    int port = -1;
    std::string scenario;
    std::string host = "127.0.0.1";
    std::string pages = HOYO_ADSERVER_PAGES;
};

std::optional<int> parseFlags(int argc, char** argv, Flags& flags) {
    CLI::App cli{"Hoyo's local ad server and web host", "hoyo-adserver"};
    cli.add_option("--port", flags.port, "Port to listen on; 0 picks a free one")->required()->check(CLI::Range(0, 65535));
    cli.add_option("--scenario", flags.scenario, "Scenario file (JSON) with the replies to serve")->required();
    cli.add_option("--host", flags.host, "Address to listen on")->capture_default_str();
    cli.add_option("--pages", flags.pages, "Folder of the pages served as the web host")->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "hoyo-adserver: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    return std::nullopt;
}

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// Turns SIGINT and SIGTERM into a clean stop. main blocks the signals in every thread and
// this one takes them with sigwait, so the stop runs as ordinary code, not in a handler.
class StopOnSignal {
public:
    explicit StopOnSignal(hoyo::AdServer& server) : server_(server), thread_([this] { wait(); }) {}
    ~StopOnSignal() {
        pthread_kill(thread_.native_handle(), SIGTERM);  // wakes the waiting thread if no signal came
        thread_.join();
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    void wait() {
        sigset_t set = stopSignals();
        int signal = 0;
        sigwait(&set, &signal);
        server_.stop();
    }

    hoyo::AdServer& server_;
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    Flags flags;
    if (auto code = parseFlags(argc, argv, flags)) return *code;
    std::optional<hoyo::Scenario> scenario;
    try {
        scenario = hoyo::Scenario::load(flags.scenario);
    } catch (const hoyo::ScenarioError& e) {
        std::cerr << "hoyo-adserver: bad scenario " << flags.scenario << ": " << e.what() << '\n';
        return 2;
    }
    std::optional<hoyo::PageFolder> pages;
    try {
        pages.emplace(flags.pages);
    } catch (const std::exception& e) {
        std::cerr << "hoyo-adserver: " << e.what() << " (see --pages)\n";
        return 2;
    }
    // Blocked before the server starts its worker threads, which inherit the mask. On Linux
    // a blocked signal stays pending even when a shell started us with it ignored.
    sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    hoyo::AdServer server(std::move(*scenario), std::move(*pages), std::cout);
    int port = server.bind(flags.host, flags.port);
    if (port < 0) {
        std::cerr << "hoyo-adserver: cannot listen on " << flags.host << " port " << flags.port
                  << ": the port is in use or the address is not available\n";
        return 1;
    }
    std::cout << "listening on " << server.address() << std::endl;
    bool served = false;
    {
        StopOnSignal stopper(server);
        served = server.run();
    }
    std::cout << "stopped" << std::endl;
    return served ? 0 : 1;
}
