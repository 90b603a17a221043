#pragma once
// Authoring checks of the pet-mode screens and the slot machine: missing references, and a
// slot machine whose skin sets do not fit its ring or name sets the catalogue does not know
// (the catalogue of the scene's controller, when the document has one).

#include <string>
#include <vector>

namespace hw {
class GameObject;
}

/// Appends "file: object: Type.field: problem" for the components on `go` itself.
void CheckPetAndSlotScreens(const hw::GameObject& go, const std::string& file,
                            std::vector<std::string>& problems);
