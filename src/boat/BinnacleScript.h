// The radar on the level's HUD: a marker for every tracked object around the player's boat, the top-down
// mini-map camera that follows the boat, and the compass needles that turn with its heading.
#pragma once

#include "boat/RadarObject.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Image.h"

#include <vector>

class BinnacleScript : public eng::Behaviour {
public:
    // Marker picture for tracked objects that bring none; copied from defaulMarkerImage when a radar starts.
    static inline eng::Ref<eng::Image> fallbackMarkerImage;

    eng::Ref<eng::Transform> player; // the object tagged "Player", found at start
    eng::Ref<eng::Transform> playerCamera; // the object tagged "MainCamera", found at start
    eng::Ref<eng::Camera> miniMapCamera; // orthographic top-down camera of the mini-map; may be empty
    eng::Ref<eng::Image> defaulMarkerImage;
    float radarRadius = 20.0f; // world distance at the rim; also the mini-map's orthographic size
    float markerCull = 1.5f; // in radar radii: farther markers are hidden
    float stickyMarkerPosition = 1.0f; // in radar radii: markers between this and markerCull are pinned here
    bool markerCompassing = true; // heading-up when true, north-up when false
    float northModifier = 0.0f; // degrees of extra turn of radar, mini-map and needles
    std::vector<eng::Ref<eng::GameObject>> compassingObjects; // needles turned with the heading
    std::vector<eng::Ref<eng::GameObject>> reverseCompassingObjects; // needles turned the opposite way

    // Adds a marker for the owner: a copy of radarMarker_image, or of the fallback when that is empty.
    static void RegisterRadarObject(eng::GameObject* radarMarker_owner, eng::Image* radarMarker_image);
    // Removes (and destroys) every marker of the owner.
    static void RemoveRadarObject(eng::GameObject* radarMarker_owner);
    // The registered markers, shared by every radar and kept across scene loads.
    static const std::vector<RadarObject>& RadarMarkers() { return radarMarkers; }

    void Start() override;
    void Update() override;

    // Turns one needle by the heading; the opposite way when reversed.
    void Compassing(eng::GameObject* compassingObject, bool reversed);

private:
    void DrawMarkers();
    void PlaceMiniMapCamera();
    float PlayerHeading() const;

    static inline std::vector<RadarObject> radarMarkers;
    eng::Ref<eng::Transform> radarLayer; // the child named "__RadarLayer"; markers are placed in it
};
