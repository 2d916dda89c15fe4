// Boat forces, once per physics step; the anchor's drag and the distance, once per frame.
#include "boat/BoatController.h"

#include "boat/SteeringWheel.h"
#include "boat/WaterSurface.h"
#include "core/GameManager.h"
#include "level/Fishing_Operation.h"
#include "level/InGameUI.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

using eng::Vec3;

// Prepares what the other callbacks rely on: the cached body and audio source, and the start
// position that Update measures from. Either component is added when the object lacks it. The boat
// started last becomes the shared instance.
void BoatController::Start()
{
    instance = this;
    eng::Rigidbody* rb = gameObject()->GetComponent<eng::Rigidbody>();
    if (!rb)
        rb = gameObject()->AddComponent<eng::Rigidbody>();
    rb->SetMass(mass);
    rb->SetDrag(0.1f);
    rb->SetAngularDrag(angularDrag);
    rb->SetCenterOfMass(Vec3(0.0f, cogY, 0.0f));
    rb->interpolate = true;
    body = rb;
    startPos = transform()->localPosition;

    eng::AudioSource* audio = gameObject()->GetComponent<eng::AudioSource>();
    if (!audio)
        audio = gameObject()->AddComponent<eng::AudioSource>();
    audio->clip = engineSound;
    audio->loop = true;
    audio->group = eng::AudioGroup::Music; // the engine's hum is a lasting loop, as music and ambience are
    audio->Play();
    audioSource = audio;
}

// Applies one step's forces in water reported by OnTriggerStay, recording the main ones in
// lastStep. Without water or a body it returns early, leaving the record cleared and no force
// added.
void BoatController::FixedUpdate()
{
    WaterSurface* water = waterSurface.Get();
    eng::Rigidbody* rb = body.Get();
    lastStep = {};
    if (!water || !rb)
        return;

    // With control off, throttle and steering stay zero, while buoyancy and drag go on acting, so
    // the boat still floats and slows down.
    float t = 0.0f, s = 0.0f;
    if (canControl) {
        t = eng::Input::GetAxis("Vertical");
        if (SteeringWheel* wheel = _steerControl.Get())
            s = wheel->GetAngle();
    }

    eng::Transform* tr = transform();
    eng::Collider* waterCollider = water->gameObject()->GetComponent<eng::Collider>();
    float top = waterCollider ? waterCollider->bounds().max().y : water->transform()->position().y;
    Vec3 p = tr->position();
    // Submerged share of the hull, from 0 to 1, taking p as its middle. With size.y = 2, a centre
    // 1 above the surface gives 0, level with it 0.5, and 1 below it 1.
    float k = eng::math::Clamp01((size.y * 0.5f - (p.y - top)) / size.y);

    Vec3 right = tr->right(), up = tr->up(), forward = tr->forward();
    // Moves the point of lift towards the lower side: with the bow up, forward.y is positive and
    // the point shifts aft, raising the stern. A level boat gets no shift.
    Vec3 b = tr->TransformPoint(Vec3(-0.5f * size.x * right.y, 0.0f, -0.5f * size.z * forward.y));

    float T = eng::Time::time();
    // Three sine waves slide the lift point sideways in world space, which rocks the boat although
    // the water top used here is flat.
    float dx = water->waveXMotion1 * std::sin(water->waveFreq1 * T) + water->waveXMotion2 * std::sin(water->waveFreq2 * T)
        + water->waveXMotion3 * std::sin(water->waveFreq3 * T);
    float dz = water->waveYMotion1 * std::sin(water->waveFreq1 * T) + water->waveYMotion2 * std::sin(water->waveFreq2 * T)
        + water->waveYMotion3 * std::sin(water->waveFreq3 * T);

    Vec3 gravity = eng::PhysicsSystem::TryGet() ? eng::PhysicsSystem::TryGet()->gravity() : Vec3(0.0f, -9.81f, 0.0f);
    lastStep.inWater = true;
    lastStep.top = top;
    lastStep.k = k;
    // Opposes gravity in proportion to the submerged share: volume 1000 at k = 0.5 under a pull of
    // 9.81 lifts with 4905.
    lastStep.buoyancy = gravity * (-float(volume) * k);
    lastStep.buoyancyPoint = Vec3(b.x + dx, b.y, b.z + dz);
    rb->AddForceAtPosition(lastStep.buoyancy, lastStep.buoyancyPoint);

    // V is read before this step's forces take effect (forces only act at the step).
    Vec3 v = rb->velocity();

    Vec3 stern = tr->TransformPoint(Vec3(0.0f, -0.5f * size.y, -0.5f * size.z));
    // The motor pushes only while the bottom of the stern is under the surface, so a boat pitched
    // out of the water gets no thrust.
    if (stern.y < top) {
        // Wheel angle scaled by sensitivity as a percentage, then turned from degrees into
        // radians: 45 at sensitivity 50 steers by 22.5 degrees.
        float a = s * float(rudderSensivity) / 100.0f * 0.017453292f;
        Vec3 d = forward * std::cos(a) - right * std::sin(a);
        Vec3 thrust = t * motorForce * d;
        lastStep.motor = true;
        lastStep.thrust = isAnchorDown ? -thrust : thrust;
        rb->AddForceAtPosition(lastStep.thrust, stern);
    }

    Vec3 l = tr->InverseTransformDirection(v);
    // Drag is worked out in the boat's own axes so that each can resist differently, then turned
    // back to world space for the forces.
    Vec3 g(-l.x * drag.x, -l.y * drag.y, -l.z * drag.z);
    Vec3 w = tr->TransformDirection(g);
    // Blends from 1 out of the water to the full factor when submerged: a waterDragFactor of 5 at
    // k = 0.5 gives 3.
    float f = k * float(water->waterDragFactor - 1) + 1.0f;
    lastStep.dragFactor = f;
    float speed = glm::length(v);
    // Below the surface by half the hull's vertical extent: half the height when level, half the
    // length when standing on end.
    Vec3 dragPoint(p.x, top - (0.5f * size.z * std::fabs(forward.y) + 0.5f * size.y * std::fabs(up.y)), p.z);
    rb->AddForceAtPosition(w * speed * f, dragPoint);
    // This part grows linearly with speed and still brakes a slow boat, where the quadratic force
    // above fades out.
    rb->AddForce(w * 500.0f);

    float fs = glm::dot(v, forward);
    // Squared forward speed means no turning torque at rest, and four times as much when the speed
    // doubles.
    lastStep.torque = up * (s * fs * fs * float(rudderSensivity));
    rb->AddTorque(lastStep.torque);

    if (eng::AudioSource* audio = audioSource.Get()) {
        GameManager* gm = GameManager::Instance();
        if (gm && gm->isGameOver) {
            audio->volume = 0.0f;
        } else {
            float m = std::fabs(t);
            audio->volume = std::min(1.0f, m + 0.5f);
            // Pitch trails the throttle: at a step of 0.02 it closes 0.008 of the gap each time.
            // The final pitch runs from 0.3 at idle to 1 at full throttle.
            rpmPitch = eng::math::Lerp(rpmPitch, m, eng::Time::fixedDeltaTime() * 0.4f);
            audio->pitch = rpmPitch * 0.7f + 0.3f;
        }
    }

    // Forgotten after use, so a boat that has left the water gets no forces until OnTriggerStay
    // reports a surface again.
    waterSurface.Reset();
}

// Serves two purposes: it notes the water for FixedUpdate, and it ends the level once the boat
// rests at the end station with enough fish.
void BoatController::OnTriggerStay(eng::Collider* inOther)
{
    if (!inOther)
        return;
    if (WaterSurface* water = inOther->gameObject()->GetComponent<WaterSurface>())
        waterSurface = water;

    if (inOther->gameObject()->name != "EndStation")
        return;
    eng::Rigidbody* rb = body.Get();
    GameManager* gm = GameManager::Instance();
    InGameUI* ui = InGameUI::instance.Get();
    // The scene's own record too: a result button clears the shared flag while this scene runs on to the frame's end.
    if (!rb || !gm || gm->isGameOver || (ui && ui->RunEnded()))
        return;
    Vec3 v = rb->velocity();
    // Compares squared speed, so the boat counts as stopped up to about 0.45 units per second.
    if (glm::dot(v, v) > 0.2f)
        return;
    Fishing_Operation* fishing = Fishing_Operation::instance.Get();
    LevelManager* level = LevelManager::instance.Get();
    if (!fishing || !level || fishing->TotalFishCollection < level->TargetFishCollection)
        return;
    eng::Debug::Log("LevelComplete Here");
    // Set before the UI is told, so the further calls that come while the boat stays in the
    // trigger stop at the check above.
    gm->isGameOver = true;
    if (ui)
        ui->OnLevelComplete();
}

void BoatController::Update()
{
    if (eng::Rigidbody* rb = body.Get()) {
        // The anchor bites gradually: from 0.1, a frame of 0.02 seconds raises the drag to about
        // 0.14, heading for 10. Raising it restores 0.1 at once.
        if (isAnchorDown)
            rb->SetDrag(eng::math::Lerp(rb->GetDrag(), 10.0f, eng::Time::deltaTime() * 0.2f));
        else
            rb->SetDrag(0.1f);
    }
    // Straight-line distance from the start, not the path sailed, so it shrinks when the boat
    // turns back.
    dist = glm::distance(startPos, transform()->localPosition);
}

ENG_REFLECT(BoatController, eng::Behaviour)
{
    r.Field("canControl", &BoatController::canControl)
        .Field("isAnchorDown", &BoatController::isAnchorDown)
        .Field("mass", &BoatController::mass)
        .Field("motorForce", &BoatController::motorForce)
        .Field("rudderSensivity", &BoatController::rudderSensivity)
        .Field("angularDrag", &BoatController::angularDrag)
        .Field("cogY", &BoatController::cogY)
        .Field("volume", &BoatController::volume)
        .Field("size", &BoatController::size)
        .Field("engineSound", &BoatController::engineSound)
        .Field("engineSpume", &BoatController::engineSpume)
        .Field("_steerControl", &BoatController::_steerControl)
        .Field("startPos", &BoatController::startPos)
        .Field("dist", &BoatController::dist);
}

// Null from the end of a step that used the water until the next trigger report.
WaterSurface* BoatController::RecordedWater() const { return waterSurface.Get(); }
