#pragma once

namespace hw {
class TypeRegistry;
}

/// The authored fields of the presentation toolkit's components (appear and close animations,
/// effects, joystick), the easing and rotation-mode names, and the methods UI events may name.
void RegisterToolkitTypes(hw::TypeRegistry& registry);
