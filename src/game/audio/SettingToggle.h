#pragma once
// A UI toggle that edits one of the sound manager's switches, with an optional "On"/"Off"
// label. Authored: eSetting, statusText; the toggle's onValueChanged is bound to
// `_valueChanged` in the screen document (beside other handlers, such as a click sound).
// When created it shows the stored state without raising onValueChanged.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hw {
class Text;
class Toggle;
}  // namespace hw

class SettingToggle : public hw::ComponentT<SettingToggle> {
  public:
    /// Numbered differently from the standalone ESetting of OnOffSetting; stored in documents.
    enum class ESetting { music = 0, sfx = 1, vibration = 2 };

    ESetting eSetting = ESetting::music;
    hw::Handle<hw::Text> statusText;
    hw::Handle<hw::Toggle> toggle;

    /// Stores the toggle's state in the chosen switch and updates the label.
    void _valueChanged();

    void Awake() override;

  private:
    void UpdateLabel(bool on);
};
