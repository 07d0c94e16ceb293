#include "app/StopSignal.h"

#include <csignal>

#include <signal.h>

namespace hoyo {
namespace {

volatile std::sig_atomic_t gRequested = 0;

void onSignal(int) { gRequested = 1; }

}  // namespace

void StopSignal::install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads and writes of the start go on; the loop checks the flag
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

bool StopSignal::requested() { return gRequested != 0; }

}  // namespace hoyo
