#pragma once
// A message the player must see although no window is open yet (start-up refused): the system's
// own message box, with one OK button. Blocks until it is closed. Where no box can be shown (no
// display) it does nothing; the caller has logged the message anyway.

#include <string>

namespace hw {

void ShowErrorDialog(const std::string& title, const std::string& message);

}  // namespace hw
