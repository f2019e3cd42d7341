#pragma once
// What the arenas' hazards share: sprite sheets given as table rows, entity
// walks by tag, the guarded sound calls, and the values that outlive a match
// (the Cave's shake, the Waterfall's dragonfly legs and buzz channels).
#include <array>
#include <functional>
#include <span>
#include <string>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// The texture the entity shows; empty without graphics.
std::string TextureOf(const ENGINE::Entity* entity);

// The clouds not yet known become the first active entities with their tags.
void FindClouds(std::span<ENGINE::Entity*> clouds, std::span<const char* const> tags);
// Leftwards by the step, and round again at x 13 once past -13.
void DriftCloud(ENGINE::Entity* cloud, float step);

// A seat's bird under any of its tags: plain, carrying the hat, or a fake one.
bool IsPlayerTag(const std::string& tag);

// Sound calls that do nothing without an audio system.
int PlayHazardSound(const std::string& name);
bool IsChannelPlaying(int channel);
// Stops the channel when it still plays, so a hazard never asks for a channel
// the sound layer has already let go; the id becomes -1.
void StopIfPlaying(int& channel);

// The Cave's camera shake and its loop: one for the whole program, as the
// view they move is.
struct ScreenShake {
    float timer = 0.5f;
    bool prepared = false;
    std::array<ENGINE::Vector2D, 5> steps{};  // per frame, for t in [0.4, 0.5), [0.3, 0.4) ... [0, 0.1)
};
extern ScreenShake CaveShake;
extern int CaveShakeChannel;

// A dragonfly's three leg timers (A, B, C) and its buzz; they carry over
// from one Waterfall match to the next.
struct DragonflyLegs {
    std::array<float, 3> legs;
    int channel = -1;
};
extern std::array<DragonflyLegs, 2> Dragonflies;

// Every value above back to its program-start value.
void ResetHazardGlobals();

}  // namespace GAME
