// The radar's pictures drawn by code: its face, bezel, range rings, compass card, the boat's mark in the centre
// and one marker per kind of tracked object; BuildSprites adds them to the UI's own.
#pragma once

#include "art/Sprites.h"

#include <vector>

namespace art {

// The bezel's round window, as a fraction of the bezel's half-width: the radar's rect is this much of the bezel.
inline constexpr float cRadarWindow = 0.78f;

// "radar_face", "radar_bezel", "radar_rings", "radar_compass", "radar_boat", "marker_spot", "marker_shark",
// "marker_obstacle", "marker_end", "marker_default".
std::vector<Sprite> RadarSprites();

} // namespace art
