/*
 * Supplies one character document and a function that parses it, so that the skeleton tests work
 * from the same numbers. Both are inline, which lets several test sources include the header
 * without duplicate definitions.
 */
#pragma once
// A small character used across the skeleton tests:
//   root -> body (y = 1) -> arm (x = 0.5)
// slots in draw order: body, arm, m (mouth); skins "default" and "blue_01".

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/SkeletonData.h"

namespace hw::test {

// Tests depend on these gaps and values. The arm's last key in "run" is at 0.5 s, so it holds 90
// degrees for the second half. "idle" gives no duration and takes 1 s from its last key, while
// "hit" has a duration and no keys. "blue_01" lacks the arm and the mouth, which forces the
// fallback to "default".
inline const char* kCharacterJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 1},
    {"name": "arm", "parent": "body", "x": 0.5, "length": 0.4}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "color": "ff000080", "attachment": "arm"},
    {"name": "m", "bone": "body", "attachment": "mouth"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"region": "base/body", "width": 1, "height": 2}},
      "arm": {"arm": {"region": "base/arm", "x": 0.2, "width": 0.4, "height": 0.1}},
      "m": {"mouth": {"region": "base/mouth", "y": 0.5, "width": 0.2, "height": 0.1},
            "smile": {"region": "base/smile", "y": 0.5, "width": 0.2, "height": 0.1}}
    },
    "blue_01": {
      "body": {"body": {"region": "blue/body", "width": 1, "height": 2}},
      "m": {"grin": {"region": "blue/grin", "width": 0.2, "height": 0.1}}
    }
  },
  "animations": {
    "run": {
      "duration": 1,
      "bones": {
        "body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 2, "y": 0}]},
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}
      }
    },
    "idle": {
      "bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1},
                                   {"time": 0.5, "x": 2, "y": 1, "curve": "stepped"},
                                   {"time": 1, "x": 3, "y": 1}]}},
      "slots": {
        "m": {"attachment": [{"time": 0, "name": "mouth"}, {"time": 0.5, "name": "smile"}]},
        "arm": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]}
      }
    },
    "hit": {"duration": 0.25}
  }
})";

// Each call parses afresh, so no test sees another's changes to the data. A parse error is
// reported as a test failure.
inline std::shared_ptr<SkeletonData> LoadCharacter() {
    std::string error;
    auto data = SkeletonData::Parse(kCharacterJson, "character.json", &error);
    EXPECT_TRUE(data) << error;
    return data;
}

}  // namespace hw::test
