#pragma once
// "Does the device have any network?" The game only asks whether the answer is NotReachable;
// the two reachable values tell a phone's carrier data from a local network, as phones do.

namespace hw {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrier = 1,
    ReachableViaLocalArea = 2,
};

class INetworkReachability {
  public:
    virtual ~INetworkReachability() = default;
    virtual NetworkReachability GetReachability() const = 0;
};

/// A settable answer, for tests and for forcing offline play.
class FixedNetworkReachability : public INetworkReachability {
  public:
    explicit FixedNetworkReachability(
        NetworkReachability r = NetworkReachability::ReachableViaLocalArea)
        : value_(r) {}
    NetworkReachability GetReachability() const override { return value_; }
    void Set(NetworkReachability r) { value_ = r; }

  private:
    NetworkReachability value_;
};

}  // namespace hw
