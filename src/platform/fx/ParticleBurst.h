// A short burst of small pieces (sparks, smoke, confetti) thrown out from the object when it starts (or a
// delay after). Each piece is a child object drawing a library mesh in its own colour, flying under gravity
// and drag, growing or shrinking and changing colour with age. When every piece has expired, and no other burst below the
// object still plays, the burst destroys its object. Runs on game time (frozen under pause); needs no GPU.
// This folder is bg_fx: short visual effects built from engine objects, so they need no GPU to run.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class ParticleBurst : public Behaviour {
public:
    static constexpr int cMaxCount = 512; // more is a data mistake: reported and cut to this

    int count = 24; // pieces thrown at start
    float delay = 0.0f; // game seconds from the start to the throw
    float speed = 4.0f; // units per second at birth
    float speedSpread = 0.5f; // each piece's speed varies by up to this fraction, either way
    float spread = 60.0f; // half-angle in degrees of the cone around the object's up axis; 180: every way
    float radius = 0.1f; // pieces start anywhere within this distance of the object
    float lifetime = 1.2f; // seconds a piece lives
    float lifetimeSpread = 0.3f; // fraction, either way
    float gravity = 9.81f; // downward pull in units per second squared; negative floats up (smoke)
    float drag = 0.0f; // fraction of its speed a piece loses per second
    float size = 0.15f; // edge of a piece at birth
    float endSize = 0.15f; // edge when it expires
    Vec3 shape{1.0f}; // proportions of a piece (flat for confetti)
    float spin = 0.0f; // top tumbling rate in degrees per second
    std::vector<Vec4> colors{{1, 1, 1, 1}}; // pieces take them in turn
    bool colorOverLife = false; // fade each piece's colour to endColor as it ages
    Vec4 endColor{0, 0, 0, 0};
    bool unlit = false; // glows (fire, sparks) rather than taking the light
    bool transparent = false; // drawn blended, so the alpha of the colours counts
    std::string mesh = "box"; // library mesh of a piece

    void Start() override;
    void Update() override;
    // The dump shows "burst": {"emitted": ..., "pieces": the pieces still flying}.
    void DumpState(nlohmann::json& ioOut) const override;

    // Pieces still flying; 0 before the start and after the end.
    int AliveCount() const;
    bool Emitted() const { return mEmitted; }

private:
    struct Piece {
        Ref<GameObject> object;
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        Vec3 spinAxis{0, 1, 0};
        float spinRate = 0.0f;
        float age = 0.0f;
        float life = 1.0f;
        Vec4 color{1.0f};
    };

    void Emit();
    void Advance(Piece& ioPiece, float inDt) const;
    bool OthersBelowPlaying() const;

    std::vector<Piece> mPieces;
    std::mt19937 mRandom;
    bool mEmitted = false;
    float mWaited = 0.0f;
};

} // namespace eng
