// The tags a bird's entity carries, one at a time: plain, wearing the hat,
// wearing a fake hat. The rules, the hats, the controller, the birds and the
// hazards all tell a bird by them.
#pragma once

namespace GAME {

inline constexpr const char* kPlayerTag = "GT_Player";
inline constexpr const char* kHatWearerTag = "GT_Player_Hat";
inline constexpr const char* kFakeHatWearerTag = "GT_Player_FakeHat";

}  // namespace GAME
