#pragma once
// Foreground/background notifications. On the desktop the window's keyboard focus stands for
// the app being in front; on a phone the system's enter-background/foreground events do. The
// app raises them between frames (never inside one), so listeners may create or destroy
// objects freely. Listeners run in subscription order.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hw {

class AppFocus {
  public:
    using Listener = std::function<void(bool foreground)>;
    using Id = uint32_t;

    static Id Subscribe(Listener listener);
    /// Unknown ids are ignored; safe to call from inside a listener.
    static void Unsubscribe(Id id);
    /// Whether the app is in front (true until told otherwise).
    static bool IsForeground() { return foreground_; }

    /// Records the change and tells every listener; repeating the current state does nothing.
    static void Notify(bool foreground);
    /// Drops every listener and returns to the foreground (tests, app shutdown).
    static void Reset();

  private:
    static inline std::vector<std::pair<Id, Listener>> listeners_;
    static inline Id nextId_ = 1;
    static inline bool foreground_ = true;
};

}  // namespace hw
