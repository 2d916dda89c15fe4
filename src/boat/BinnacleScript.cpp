// Radar placement: markers around the radar layer by bearing and distance, pinned to the rim in a band
// beyond it and hidden past the cull distance; the mini-map camera above the boat; the needles.
#include "boat/BinnacleScript.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
// World y of the mini-map camera, used as it is and not added to the boat's own y, so the camera
// keeps its height while the boat bobs.
constexpr float cMiniMapHeight = 10.0f;
} // namespace

// Being static, this works without a radar at hand, but the fallback is read at the moment of the
// call: an object without its own picture gets a marker only if some radar's Start has already set
// one. Registering an owner twice gives two entries, and RemoveRadarObject takes out both.
void BinnacleScript::RegisterRadarObject(eng::GameObject* radarMarker_owner, eng::Image* radarMarker_image)
{
    eng::Image* source = radarMarker_image != nullptr ? radarMarker_image : fallbackMarkerImage.Get();
    // Nothing to copy (no picture of its own and no default): the object gets no marker, as the radar's start said.
    if (source == nullptr || radarMarker_owner == nullptr)
        return;
    // The source stays untouched as a template. The copy is not placed here; DrawMarkers parents
    // and positions it on the next update.
    eng::GameObject* copy = eng::Instantiate(*source->gameObject());
    RadarObject entry;
    entry.owner = radarMarker_owner;
    entry.icon = copy->GetComponent<eng::Image>();
    radarMarkers.push_back(entry);
}

void BinnacleScript::RemoveRadarObject(eng::GameObject* radarMarker_owner)
{
    std::vector<RadarObject> kept;
    kept.reserve(radarMarkers.size());
    for (const RadarObject& entry : radarMarkers) {
        if (entry.owner.Get() == radarMarker_owner) {
            if (eng::Image* icon = entry.icon.Get())
                eng::Destroy(icon->gameObject());
        } else
            kept.push_back(entry);
    }
    radarMarkers = std::move(kept);
}

void BinnacleScript::Start()
{
    eng::GameObject* cameraObject = eng::GameObject::FindWithTag("MainCamera");
    eng::GameObject* playerObject = eng::GameObject::FindWithTag("Player");
    playerCamera = cameraObject != nullptr ? cameraObject->transform() : nullptr;
    player = playerObject != nullptr ? playerObject->transform() : nullptr;

    // The fallback is shared, so a radar without a default picture keeps the one an earlier radar
    // set. A new one affects later registrations, not markers already copied.
    if (defaulMarkerImage)
        fallbackMarkerImage = defaulMarkerImage;
    else
        eng::Debug::LogError("RADAR: No default marker image assigned! Assign a picture or a ready-made UI element to "
                             "defaulMarkerImage; tracked objects without a marker of their own will not be displayed.");

    if (!player)
        eng::Debug::LogError("RADAR: You must assign a player!");
    if (!playerCamera)
        eng::Debug::LogError("RADAR: You must assign a playerCamera!");

    radarLayer = transform()->Find("__RadarLayer");
    // Without the layer there is nowhere to put markers; the mini-map and the needles still work.
    if (!radarLayer)
        eng::Debug::LogError("RADAR: \"" + gameObject()->Path() + "\" has no child named \"__RadarLayer\"; no markers are shown");
}

void BinnacleScript::Update()
{
    // With no player there is nothing to measure from.
    if (!player)
        return;
    DrawMarkers();
    PlaceMiniMapCamera();
    for (const eng::Ref<eng::GameObject>& needle : compassingObjects)
        Compassing(needle.Get(), false);
    for (const eng::Ref<eng::GameObject>& needle : reverseCompassingObjects)
        Compassing(needle.Get(), true);
}

float BinnacleScript::PlayerHeading() const { return player ? player->eulerAngles().y : 0.0f; }

// Works in two passes: dead entries go first, so the placing loop can use each owner and icon
// without null checks.
void BinnacleScript::DrawMarkers()
{
    eng::Transform* layer = radarLayer.Get();
    if (layer == nullptr)
        return;
    // Entries whose owner or marker is gone (destroyed without going through removal) are dropped here.
    std::erase_if(radarMarkers, [](const RadarObject& inEntry) {
        if (inEntry.owner && inEntry.icon)
            return false;
        // The owner may be gone while its marker still lives; without this the picture would stay
        // on the radar with no entry left to move or remove it.
        if (eng::Image* icon = inEntry.icon.Get())
            eng::Destroy(icon->gameObject());
        return true;
    });
    const eng::RectTransform* rect = gameObject()->GetComponent<eng::RectTransform>();
    // Without a RectTransform the size is zero and markers in range all land on the layer's
    // centre.
    const eng::Vec2 size = rect != nullptr ? rect->sizeDelta : eng::Vec2(0.0f);
    const eng::Vec3 p = player->position();
    const float heading = PlayerHeading();
    // Linear in the number of markers.
    for (const RadarObject& entry : radarMarkers) {
        eng::Transform* marker = entry.icon->transform();
        const eng::Vec3 o = entry.owner->transform()->position();
        // Height is left out, so an object far above or below the boat counts by its horizontal
        // distance alone.
        const float dist = std::hypot(o.x - p.x, o.z - p.z);
        // With x before z, the bearing is 0 along +z and 90 along +x, the same sense as the
        // heading.
        const float bearing = std::atan2(o.x - p.x, o.z - p.z) * eng::cRad2Deg;
        // The turn of 270 fits the signs used at placement. At heading 0, an object along +x has
        // bearing 90, so a is -180, its cosine is -1 and the marker goes right. One along +z gives
        // -270, whose sine is 1, so it goes up.
        float a = bearing - 270.0f;
        a = markerCompassing ? a - heading + northModifier : a + northModifier;

        // Distance in radar radii. With radius 20, pin 1 and cull 1.5, an object 15 away gives
        // 0.75 and is drawn there, 25 gives 1.25 and is pinned at 1, and 35 gives 1.75 and is
        // hidden. A zero radius puts markers at the centre instead of dividing by zero.
        const float d = radarRadius != 0.0f ? dist / radarRadius : 0.0f;
        float r = d;
        if (d > stickyMarkerPosition && d < markerCull) {
            // Undoes the zero scale of a marker that was hidden and has come back into the band.
            marker->localScale = eng::Vec3(1.0f);
            r = stickyMarkerPosition;
        } else if (d > stickyMarkerPosition && d > markerCull) {
            marker->localScale = eng::Vec3(0.0f);
            continue;
        }

        marker->SetParent(layer, true);
        const eng::Vec3 l = layer->position();
        const float rad = a * eng::cDeg2Rad;
        // Half the size makes r = 1 reach the edge: with a width of 200, r = 0.75 and a = -180,
        // the marker sits 75 right of the layer's centre.
        marker->SetPosition(eng::Vec3(l.x - r * std::cos(rad) * size.x / 2.0f, l.y + r * std::sin(rad) * size.y / 2.0f, l.z));
    }
}

void BinnacleScript::PlaceMiniMapCamera()
{
    eng::Camera* camera = miniMapCamera.Get();
    if (camera == nullptr)
        return;
    eng::Transform* t = camera->transform();
    // Parent first, then world position and rotation, so the final pose is set outright and the
    // boat's pitch and roll do not tilt the map on this update.
    t->SetParent(player.Get(), true);
    const eng::Vec3 p = player->position();
    t->SetPosition(eng::Vec3(p.x, cMiniMapHeight, p.z));
    camera->orthographicSize = radarRadius;
    // Subtracting northModifier here matches adding it to the marker angles: both turn the picture
    // the same way, so markers stay over the map.
    const float yaw = markerCompassing ? PlayerHeading() - northModifier : -northModifier;
    t->SetEulerAngles(eng::Vec3(90.0f, yaw, 0.0f));
}

// Sets the rotation outright, so nothing builds up over frames and the needle's authored angle is
// replaced. Flipping the axis negates the turn: heading 90 with northModifier 0 gives 90 about +z,
// or -90 when reversed.
void BinnacleScript::Compassing(eng::GameObject* compassingObject, bool reversed)
{
    if (compassingObject == nullptr || !player)
        return;
    const eng::Vec3 axis = reversed ? eng::Vec3(0.0f, 0.0f, -1.0f) : eng::Vec3(0.0f, 0.0f, 1.0f);
    compassingObject->transform()->SetRotation(eng::math::AngleAxis(PlayerHeading() - northModifier, axis));
}

// The player and playerCamera fields are listed, yet Start overwrites them with what the tags
// find, even when that is nothing.
ENG_REFLECT(BinnacleScript, eng::Behaviour)
{
    r.Field("player", &BinnacleScript::player)
        .Field("playerCamera", &BinnacleScript::playerCamera)
        .Field("miniMapCamera", &BinnacleScript::miniMapCamera)
        .Field("defaulMarkerImage", &BinnacleScript::defaulMarkerImage)
        .Field("radarRadius", &BinnacleScript::radarRadius)
        .Field("markerCull", &BinnacleScript::markerCull)
        .Field("stickyMarkerPosition", &BinnacleScript::stickyMarkerPosition)
        .Field("markerCompassing", &BinnacleScript::markerCompassing)
        .Field("northModifier", &BinnacleScript::northModifier)
        .Field("compassingObjects", &BinnacleScript::compassingObjects)
        .Field("reverseCompassingObjects", &BinnacleScript::reverseCompassingObjects);
}
