/*
 * Each enable schedules a delayed call that either hides the object or destroys it.
 */
#include "game/toolkit/AutoDestroy.h"

#include "engine/core/Engine.h"

void AutoDestroy::OnEnable() {
    Invoke(&AutoDestroy::destroy, duration);
}

void AutoDestroy::destroy() {
    if (disable)
        gameObject().SetActive(false);
    else
        engine().Destroy(gameObject());
}
