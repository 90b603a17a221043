#pragma once
// ChangeSceneEffect: a full-screen fade to the cover colour and back (unscaled time). Play
// shows the overlay, fades it in over `duration`, runs the callback on the frame after it
// became fully opaque (the fade-out starts in that same frame), fades out over `duration1`
// and hides the overlay again. It sits on the overlay object.
//
// A second Play during a cover runs beside the first: each cover keeps its own opacity, the
// overlay shows the most opaque of them, and it is hidden only when the last one has ended,
// so every cover reaches full opacity and runs its callback exactly once.
//
// Authored: image (the full-screen UI image; its colour apart from opacity is the cover).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class ChangeSceneEffect : public hw::ComponentT<ChangeSceneEffect> {
  public:
    hw::Handle<hw::Image> image;

    void Play(float duration, float duration1, std::function<void()> fullBlindCallback);

    /// Covers under way (tests).
    size_t coverCount() const { return covers_.size(); }

    void OnDisable() override;

  private:
    struct Cover {
        uint32_t id;
        float alpha;
    };

    hw::Sequence cover(float duration, float duration1, std::function<void()> callback);
    void SetCoverAlpha(uint32_t id, float alpha);
    void EndCover(uint32_t id);
    /// Shows the most opaque running cover.
    void ShowOpacity();

    // Not a reference into the list across a frame: another Play may grow it meanwhile.
    std::vector<Cover> covers_;
    uint32_t nextCoverId_ = 0;
};
