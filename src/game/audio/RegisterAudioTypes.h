#pragma once

namespace hw {
class TypeRegistry;
}

/// The authored fields of the sound manager, the settings controls and the click sound of
/// buttons, and the methods their UI events may name (UiMethods).
void RegisterAudioTypes(hw::TypeRegistry& registry);
