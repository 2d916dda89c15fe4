// The animation controllers of the code-made creatures, for their prefabs' animators:
//   "Shark": parameter "isSwim1"; swims with its tail and fins while it is set, glides slowly otherwise.
//   "DockCharacter": the nineteen parameters of a scene character ("WithGun", "ClimbingRope", "Dancing",
//   "Sitting", "PsycoRun", "TalkingOnPhone", "GirlTalking", "TellingSecret", "SittingOnRoad", "Yelling",
//   "Hanging", "Run", "Walk", "Dead", "Idle", "Crouch", "Shoot", "SlowRun", "NormalWalk"), each with a
//   motion of its own ("Yelling" hails the boat with a waving arm); none set idles.
#pragma once

#include <string>
#include <vector>

namespace art {

// Fills the animation library. Runs by itself when the art library loads; calling it again is harmless.
void InstallAnimations();

// The parameters of "DockCharacter", in the order a scene character passes its flags.
const std::vector<std::string>& CharacterParameters();

} // namespace art
