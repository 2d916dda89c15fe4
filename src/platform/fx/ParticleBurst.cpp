// Emission, flight and clean-up of a particle burst.
#include "platform/fx/ParticleBurst.h"

#include "platform/base/Report.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Throws the pieces and flies them until they expire. Start, or Update once the delay has passed,
// calls Emit, which fills mPieces and creates a child object for each piece. From then on Update
// moves each piece through Advance, destroys those whose age has reached their life, and finally
// destroys the burst's own object. The simulated state lives in Piece in world space and is
// written to the child's transform each frame. Tunable numbers pass through Finite, so a NaN or
// infinity from data cannot spread into positions and sizes.
float Finite(float inValue, float inFallback) { return std::isfinite(inValue) ? inValue : inFallback; }

// Bursts draw from a stream of their own, so a crash's sparks never shift the game's own draws. It is seeded
// from the run's seed, the frame and the burst's name and place: the same run gives the same sparks.
uint32_t BurstSeed(const std::string& inName, const Vec3& inPosition)
{
    uint64_t h = 1469598103934665603ull; // FNV-1a
    const auto mix = [&h](const void* inData, size_t inSize) {
        for (size_t i = 0; i < inSize; ++i)
            h = (h ^ static_cast<const unsigned char*>(inData)[i]) * 1099511628211ull;
    };
    // With no engine the seed rests on the name and position alone.
    if (Engine* e = Engine::TryGet()) {
        const uint64_t seed = e->Settings().seed, frame = e->FrameCount();
        mix(&seed, sizeof seed);
        mix(&frame, sizeof frame);
    }
    mix(inName.data(), inName.size());
    mix(&inPosition, sizeof inPosition);
    // Folds the upper half into the lower, so all 64 bits influence the 32-bit seed.
    return uint32_t(h ^ (h >> 32));
}

} // namespace

void ParticleBurst::Start()
{
    // Written as a negated comparison so that a NaN delay counts as no delay.
    if (!mEmitted && !(delay > 0.0f))
        Emit();
}

void ParticleBurst::Emit()
{
    mEmitted = true;
    mRandom.seed(BurstSeed(gameObject()->name, transform()->position()));
    // A count of zero or less throws nothing; the next Update then finds no pieces and may end the
    // burst at once.
    int n = count;
    if (n > cMaxCount) {
        base::ReportOnce("fx count " + gameObject()->name,
            "ParticleBurst on '" + gameObject()->name + "': " + std::to_string(n) + " pieces asked for; it throws "
                + std::to_string(cMaxCount));
        n = cMaxCount;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A factor around 1: a fraction of 0.5 gives 0.5 to 1.5, so speed 4 becomes 2 to 6. It draws a
    // number even for a fraction of 0, so changing a spread does not shift the draws after it.
    const auto spreadOf = [&](float inFraction) { return 1.0f + Finite(inFraction, 0.0f) * (2.0f * unit(mRandom) - 1.0f); };
    // Each in [-0.5, 0.5], drawn in a fixed order (the order of a call's arguments is not).
    const auto centred3 = [&] {
        Vec3 v;
        for (int k = 0; k < 3; ++k)
            v[k] = unit(mRandom) - 0.5f;
        return v;
    };
    const Vec3 origin = transform()->position();
    const Quat facing = transform()->rotation();
    // Drawing the cosine evenly between this value and 1 spreads directions evenly over the cap of
    // the sphere; drawing the angle evenly would crowd them at the axis. A spread of 60 gives 0.5
    // to 1, and 180 gives -1 to 1.
    const float cosSpread = std::cos(std::clamp(Finite(spread, 0.0f), 0.0f, 180.0f) * cDeg2Rad);

    MaterialDesc look;
    look.name = "Particle";
    look.unlit = unlit;
    look.transparent = transparent;
    for (int i = 0; i < n; ++i) {
        Piece p;
        // A direction uniform over the cone around the object's up axis.
        const float cosA = 1.0f - unit(mRandom) * (1.0f - cosSpread);
        // Rounding can push the difference just below zero, where the root would be NaN.
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        const float around = 2.0f * cPi * unit(mRandom);
        const Vec3 dir = facing * Vec3(sinA * std::cos(around), cosA, sinA * std::sin(around));
        const Vec3 offset = centred3() * 2.0f * Finite(radius, 0.0f);
        p.position = origin + offset;
        // The floor at 0 keeps a spread fraction above 1 from throwing a piece backwards.
        p.velocity = dir * std::max(0.0f, Finite(speed, 0.0f) * spreadOf(speedSpread));
        p.life = std::max(0.0f, Finite(lifetime, 0.0f) * spreadOf(lifetimeSpread));
        const Vec3 axis = centred3();
        // An axis this short has no dependable direction to normalize, so the up axis stands in.
        p.spinAxis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : Vec3(0, 1, 0);
        // Between half and all of the set rate, so pieces do not tumble in step.
        p.spinRate = Finite(spin, 0.0f) * (0.5f + 0.5f * unit(mRandom));
        // With three colours, piece 4 takes colors[1]. An empty list means white.
        p.color = colors.empty() ? Vec4(1.0f) : colors[size_t(i) % colors.size()];

        GameObject* o = GameObject::Create("Piece", transform());
        o->transform()->SetPosition(p.position);
        o->transform()->SetRotation(math::AngleAxis(360.0f * unit(mRandom), p.spinAxis));
        // A local scale, so the burst object's own scale also applies to its pieces, unlike the
        // position and rotation set in world space above.
        o->transform()->localScale = shape * Finite(size, 0.0f);
        o->AddComponent<MeshFilter>()->SetMeshName(mesh);
        auto* r = o->AddComponent<MeshRenderer>();
        look.color = p.color;
        r->sharedMaterials = {look};
        p.object = o;
        mPieces.push_back(p);
    }
}

// Updates velocity before position, so this frame's gravity and drag already count in the move.
void ParticleBurst::Advance(Piece& ioPiece, float inDt) const
{
    ioPiece.age += inDt;
    ioPiece.velocity.y -= Finite(gravity, 0.0f) * inDt;
    // With drag 0.5 and a step of 0.1 the speed is multiplied by 0.95. The floor at 0 lets a long
    // frame stop a piece but not reverse it.
    ioPiece.velocity *= std::max(0.0f, 1.0f - Finite(drag, 0.0f) * inDt);
    ioPiece.position += ioPiece.velocity * inDt;
    GameObject* o = ioPiece.object.Get();
    if (!o)
        return;
    // Share of life used up, capped at 1 because the last step usually overshoots. A life of 0
    // counts as fully aged, which also avoids dividing by zero.
    const float t = ioPiece.life > 0.0f ? std::min(1.0f, ioPiece.age / ioPiece.life) : 1.0f;
    Transform* tr = o->transform();
    tr->SetPosition(ioPiece.position);
    if (ioPiece.spinRate != 0.0f)
        tr->SetRotation(math::AngleAxis(ioPiece.spinRate * inDt, ioPiece.spinAxis) * tr->rotation());
    tr->localScale = shape * glm::mix(Finite(size, 0.0f), Finite(endSize, 0.0f), t);
    // Blends from the birth colour kept in the piece, not from the colour now shown, so the fade
    // does not compound from frame to frame.
    if (colorOverLife)
        if (auto* r = o->GetComponent<MeshRenderer>(); r && !r->sharedMaterials.empty())
            r->sharedMaterials[0].color = glm::mix(ioPiece.color, endColor, t);
}

int ParticleBurst::AliveCount() const
{
    return int(std::count_if(mPieces.begin(), mPieces.end(), [](const Piece& p) { return bool(p.object); }));
}

// Searches the object and its descendants with an explicit stack. The object itself is included,
// so a second burst on the same object is waited for too.
bool ParticleBurst::OthersBelowPlaying() const
{
    // Bursts that are switched off never end, so only those that play are waited for.
    bool playing = false;
    std::vector<const GameObject*> stack{gameObject()};
    while (!stack.empty() && !playing) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->Components())
            if (auto* b = dynamic_cast<const ParticleBurst*>(c.get()); b && b != this && b->IsActiveAndEnabled())
                playing = true;
        for (const auto& child : o->Children())
            stack.push_back(child.get());
    }
    return playing;
}

void ParticleBurst::Update()
{
    const float dt = float(Time::deltaTime());
    if (!mEmitted) {
        mWaited += dt;
        if (mWaited < delay)
            return;
        // Falls through to the loop below, so pieces thrown after a delay already fly one step in
        // this frame.
        Emit();
    }
    for (Piece& p : mPieces) {
        if (!p.object)
            continue;
        Advance(p, dt);
        if (p.age >= p.life)
            Destroy(p.object.Get());
    }
    // Drops pieces destroyed just above as well as those whose object something else removed.
    std::erase_if(mPieces, [](const Piece& p) { return !p.object || p.object->IsDestroyPending(); });
    // Reached only after the throw, so a burst still waiting does not mistake its empty list for
    // the end. Destroying the object takes its children along, hence the wait for other bursts
    // below.
    if (mPieces.empty() && !gameObject()->IsDestroyPending() && !OthersBelowPlaying())
        Destroy(gameObject());
}

void ParticleBurst::DumpState(nlohmann::json& ioOut) const { ioOut["burst"] = {{"emitted", mEmitted}, {"pieces", AliveCount()}}; }

ENG_REFLECT(ParticleBurst, eng::Behaviour)
{
    r.Field("count", &ParticleBurst::count)
        .Field("delay", &ParticleBurst::delay)
        .Field("speed", &ParticleBurst::speed)
        .Field("speedSpread", &ParticleBurst::speedSpread)
        .Field("spread", &ParticleBurst::spread)
        .Field("radius", &ParticleBurst::radius)
        .Field("lifetime", &ParticleBurst::lifetime)
        .Field("lifetimeSpread", &ParticleBurst::lifetimeSpread)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("drag", &ParticleBurst::drag)
        .Field("size", &ParticleBurst::size)
        .Field("endSize", &ParticleBurst::endSize)
        .Field("shape", &ParticleBurst::shape)
        .Field("spin", &ParticleBurst::spin)
        .Field("colors", &ParticleBurst::colors)
        .Field("colorOverLife", &ParticleBurst::colorOverLife)
        .Field("endColor", &ParticleBurst::endColor)
        .Field("unlit", &ParticleBurst::unlit)
        .Field("transparent", &ParticleBurst::transparent)
        .Field("mesh", &ParticleBurst::mesh);
}

} // namespace eng
