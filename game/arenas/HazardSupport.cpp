/*
 * Keeps the state that outlives a match and the small guarded helpers that the hazard updates
 * call. FindClouds fills a caller's pointer slots, which DriftCloud then moves; the sound helpers
 * pass on a channel id in which -1 stands for no channel. The dragonfly legs start from, and are
 * reset to, the same constant table.
 */
#include "game/arenas/HazardSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/common/PlayerTags.h"

namespace GAME {

namespace {

constexpr std::array<DragonflyLegs, 2> kDragonfliesAtStart{{{{2.0f, 2.0f, 2.5f}, -1}, {{1.5f, 2.0f, 1.8f}, -1}}};

}  // namespace

ScreenShake CaveShake;
int CaveShakeChannel = -1;
std::array<DragonflyLegs, 2> Dragonflies = kDragonfliesAtStart;

void ResetHazardGlobals()
{
    CaveShake = {};
    CaveShakeChannel = -1;
    Dragonflies = kDragonfliesAtStart;
}

std::string TextureOf(const ENGINE::Entity* entity)
{
    return entity && entity->GetGraphics() ? entity->GetGraphics()->GetTexName() : std::string();
}

void FindClouds(std::span<ENGINE::Entity*> clouds, std::span<const char* const> tags)
{
    // The shorter span bounds the walk, and a slot that stays null is searched again on the next
    // call.
    for (size_t i = 0; i < clouds.size() && i < tags.size(); ++i)
        if (!clouds[i]) clouds[i] = FindEntityByTag(tags[i]);
}

void DriftCloud(ENGINE::Entity* cloud, float step)
{
    constexpr float kLeftEdge = -13.0f;
    constexpr float kRightEdge = 13.0f;
    const auto at = PositionOf(cloud);
    if (!at) return;
    // The edge is tested before the step, so a cloud may rest just past -13 for one call before it
    // returns at 13.
    PlaceAt(cloud, at->X < kLeftEdge ? kRightEdge : at->X - step, at->Y, at->Z);
}

bool IsPlayerTag(const std::string& tag)
{
    return tag == kPlayerTag || tag == kHatWearerTag || tag == kFakeHatWearerTag;
}

int PlayHazardSound(const std::string& name)
{
    ENGINE::AudioSystem* audio = Audio();
    return audio ? audio->PlaySound(name) : -1;
}

bool IsChannelPlaying(int channel)
{
    const ENGINE::AudioSystem* audio = Audio();
    return channel >= 0 && audio && audio->IsPlaying(channel);
}

void StopIfPlaying(int& channel)
{
    // IsChannelPlaying has already checked the audio system, so the second Audio() is used without
    // a test.
    if (IsChannelPlaying(channel)) Audio()->StopChannel(channel);
    channel = -1;
}

}  // namespace GAME
