#include "app/InterruptSignals.h"

#include <signal.h>

namespace hw::app {

namespace {

constexpr int kSignals[2] = {SIGINT, SIGTERM};
volatile sig_atomic_t pendingSignal = 0;
struct sigaction previous[2];

extern "C" void Record(int signal) {
    if (pendingSignal == 0) pendingSignal = signal;
}

}  // namespace

InterruptSignals::InterruptSignals() {
    pendingSignal = 0;
    for (int i = 0; i < 2; ++i) {
        struct sigaction current {};
        if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = &Record;
        sigemptyset(&action.sa_mask);
        // The handler runs once; the next signal of the kind gets the default action.
        action.sa_flags = SA_RESETHAND;
        if (sigaction(kSignals[i], &action, &previous[i]) == 0) installed_[i] = true;
    }
}

InterruptSignals::~InterruptSignals() {
    for (int i = 0; i < 2; ++i)
        if (installed_[i]) sigaction(kSignals[i], &previous[i], nullptr);
}

int InterruptSignals::Pending() {
    return pendingSignal;
}

int InterruptSignals::Resend() {
    const int signal = pendingSignal;
    if (signal == 0) return 0;
    for (int i = 0; i < 2; ++i) {
        if (!installed_[i]) continue;
        sigaction(kSignals[i], &previous[i], nullptr);
        installed_[i] = false;
    }
    // A caller's own handler (a test harness) may take it instead of ending the process.
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
    }
    raise(signal);
    return 128 + signal;
}

}  // namespace hw::app
