#pragma once
// SIGINT and SIGTERM turned into a request the frame loop can honour: while an InterruptSignals
// lives, the first such signal is only recorded (the handler does nothing else, so it is safe at
// any moment), the run checks Pending() between frames and winds down, cleans up after itself,
// and then Resend() ends the process by that same signal, as if it had not been caught. A
// second signal is not caught: it ends the process at once, so an impatient Ctrl-C still works.
// A signal the process was started with ignored (nohup, a background job) stays ignored.

namespace hw::app {

class InterruptSignals {
  public:
    InterruptSignals();
    ~InterruptSignals();
    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    /// The signal received since construction, or 0.
    static int Pending();
    /// When a signal is pending: the handlers are put back and the signal raised again. Only
    /// returns when the signal did not end the process; the exit status to use then.
    int Resend();

  private:
    bool installed_[2] = {false, false};
};

}  // namespace hw::app
