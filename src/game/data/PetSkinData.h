#pragma once
// One pet skin: per walker colour, the skin to select in the shared pet skeleton and the
// attachment overrides for the walker and for its house.

#include <string>
#include <vector>

#include "game/data/PetAttachment.h"

class PetSkinData {
  public:
    std::vector<std::string> skinNames;
    std::vector<PetAttachment> attachments;
    std::vector<PetAttachment> homeAttachments;
};
