#pragma once
// Link opener for tests and headless runs: links that pass the http/https gate are recorded,
// nothing is launched.

#include <string>
#include <vector>

#include "engine/device/UrlOpener.h"

namespace hw {

class RecordingUrlOpener : public UrlOpener {
  public:
    const std::vector<std::string>& opened() const { return opened_; }

  protected:
    bool OpenAllowed(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

  private:
    std::vector<std::string> opened_;
};

}  // namespace hw
