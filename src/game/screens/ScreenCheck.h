#pragma once
// The authored references the result screens, the claim dialog and the coin flight need to
// show what they should (a badge, an effect, buttons, a coin template, ...). Missing ones do
// not stop the game (the screens still open, close and pay), so only a check of the authored
// documents reports them.

#include <string>
#include <vector>

namespace hw {
class GameObject;
}

/// Appends "file: object: Type.field: not set" for each unset reference of a screen component
/// in the tree under `root`.
void CheckScreenReferences(const hw::GameObject& root, const std::string& file,
                           std::vector<std::string>& problems);
