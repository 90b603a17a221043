#pragma once
// SdkEvent: the event an SDK raises and game components subscribe to. Subscribers are called in
// the order they subscribed. A subscriber may unsubscribe itself or others while the event is
// being raised (a screen that closes on an ad event): removed subscribers are not called again,
// ones added during a raise are called from the next raise on. Main thread only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hw::platform {

using SubscriptionId = uint32_t;

template <typename... Args>
class SdkEvent {
  public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++lastId_;
        subscribers_.push_back({id, std::move(handler)});
        return id;
    }
    void Unsubscribe(SubscriptionId id) {
        for (auto& s : subscribers_)
            if (s.id == id) s.handler = nullptr;
    }
    void Raise(Args... args) {
        const size_t n = subscribers_.size();
        for (size_t i = 0; i < n && i < subscribers_.size(); ++i) {
            // Copy: the handler may unsubscribe (and so clear) itself while it runs.
            Handler h = subscribers_[i].handler;
            if (h) h(args...);
        }
        std::erase_if(subscribers_, [](const Entry& e) { return !e.handler; });
    }
    size_t subscriberCount() const {
        size_t n = 0;
        for (const auto& s : subscribers_) n += s.handler ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };
    std::vector<Entry> subscribers_;
    SubscriptionId lastId_ = 0;
};

}  // namespace hw::platform
