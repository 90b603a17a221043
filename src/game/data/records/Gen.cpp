#include "game/data/records/Gen.h"

#include <algorithm>

Gen::Token Gen::Add(Callback callback) {
    Token token = nextToken_++;
    subscribers_.push_back(Subscriber{token, std::move(callback)});
    return token;
}

void Gen::Remove(Token token) {
    std::erase_if(subscribers_, [token](const Subscriber& s) { return s.token == token; });
}

void Gen::Invoke() const {
    // A copy, because a subscriber may unsubscribe itself (or others) from inside its callback.
    std::vector<Subscriber> snapshot = subscribers_;
    for (const Subscriber& subscriber : snapshot) {
        if (subscriber.callback) subscriber.callback();
    }
}
