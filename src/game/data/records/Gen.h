#pragma once

#include <cstdint>
#include <functional>
#include <vector>

/// The game's parameterless change notification: an ordered list of subscribers, invoked in
/// subscription order. Subscribers may add or remove subscriptions while it is being invoked; the
/// change takes effect from the next invocation.
class Gen {
  public:
    using Callback = std::function<void()>;
    using Token = uint64_t;

    Token Add(Callback callback);
    void Remove(Token token);
    void Invoke() const;
    bool HasSubscribers() const { return !subscribers_.empty(); }
    void Clear() { subscribers_.clear(); }

  private:
    struct Subscriber {
        Token token;
        Callback callback;
    };
    std::vector<Subscriber> subscribers_;
    Token nextToken_ = 1;
};
