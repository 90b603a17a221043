#pragma once

/// The switches an OnOffSetting edits (numbered as documents store them; not the same order
/// as SettingToggle::ESetting).
enum class ESetting { SOUND = 0, MUSIC = 1, HAPTIC = 2, NOTIFI = 3 };
