#pragma once

namespace hw {
class TypeRegistry;
}

/// The authored fields of the sound manager and the settings controls, and the methods their
/// UI events may name (UiMethods).
void RegisterAudioTypes(hw::TypeRegistry& registry);
