#pragma once
// Attachment overrides of one pet look: (slot name, attachment name) pairs applied in order.

#include <string>
#include <vector>

#include "game/toolkit/Pair.h"

class PetAttachment {
  public:
    std::vector<Pair<std::string, std::string>> attachments;
};
