// The Waterfall: an open bottom edge and two dragonflies flying fixed legs.
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/Entity.h"
#include "game/arenas/HazardSupport.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;

// What leaves the view comes back at the other side.
constexpr float kBottomOut = 7.5f;
constexpr float kTopIn = -5.5f;
constexpr float kRightOut = 9.5f;
// Equal to kLeftOut on purpose of the strict comparison: a dragonfly placed at exactly -9 is not
// below -9, so it does not wrap straight back.
constexpr float kLeftIn = -9.0f;
constexpr float kLeftOut = -9.0f;
constexpr float kRightIn = 9.0f;
constexpr float kSinkUnderBird = 0.01f;

enum class Facing { Right, Left, Unchanged };

// One leg of a dragonfly's pattern, and the next leg's timer it reloads.
struct Leg {
    float dx;
    float dy;
    Facing facing;
    float nextLeg;
};
struct DragonflyPattern {
    const char* tag;
    float phaseLength;
    const char* buzz;
    Leg legs[3];  // A, B, C
};
// The last number of a leg is the flying time of the leg after it, so the first dragonfly's A row
// holds B's 2 s. A phase is longer than its leg: with 8 s a phase and 2 s a leg, it flies for 2 s
// and hovers for about 6.
constexpr DragonflyPattern kPatterns[2] = {
    {"Dragonfly",
     8.0f,
     "SFX_E_Dragonfly_1",
     {{0.05f, -0.04f, Facing::Right, 2.0f},
      {0.045f, 0.05f, Facing::Unchanged, 2.5f},
      {-0.045f, -0.035f, Facing::Left, 2.0f}}},
    {"Dragonfly2",
     7.0f,
     "SFX_E_Dragonfly_2",
     {{-0.04f, 0.02f, Facing::Left, 1.5f},
      {-0.035f, -0.04f, Facing::Unchanged, 2.0f},
      {0.035f, 0.025f, Facing::Right, 1.8f}}},
};

bool IsDragonflyTag(const std::string& tag) { return tag == kPatterns[0].tag || tag == kPatterns[1].tag; }

// The phases run C, A, B and round again. A new environment starts in C with its phase timer at 0,
// so the first update already moves on to A.
DragonflyPhase Next(DragonflyPhase phase)
{
    switch (phase) {
    case DragonflyPhase::C: return DragonflyPhase::A;
    case DragonflyPhase::A: return DragonflyPhase::B;
    default: return DragonflyPhase::C;
    }
}

}  // namespace

void UpdateDragonflyContacts()
{
    ForEachActiveEntity([](ENGINE::Entity& entity) {
        const std::string& tag = entity.GetTag();
        const bool player = IsPlayerTag(tag);
        const auto at = PositionOf(&entity);
        if (!at) return;
        // Birds and the hat wrap only from bottom to top; the sides and the top edge concern the
        // dragonflies alone.
        if ((player || tag == "GT_Hat") && at->Y >= kBottomOut) PlaceAt(&entity, at->X, kTopIn, at->Z);
        if (IsDragonflyTag(tag)) {
            float x = at->X, y = at->Y;
            if (y > kBottomOut)
                y = kTopIn;
            else if (y < kTopIn)
                y = kBottomOut;
            if (x > kRightOut)
                x = kLeftIn;
            else if (x < kLeftOut)
                x = kRightIn;
            PlaceAt(&entity, x, y, at->Z);
        }
        if (!player) return;
        Contact carrier = FindContact(&entity, kPatterns[0].tag, false);
        // The second dragonfly is looked up only when the first is not touched, so a bird weighs
        // on one at a time. Two birds on the same one sink it by 0.02 in a call.
        if (!carrier.found) carrier = FindContact(&entity, kPatterns[1].tag, false);
        if (const auto under = carrier.found ? PositionOf(carrier.entity) : std::nullopt)
            PlaceAt(carrier.entity, under->X, under->Y + kSinkUnderBird, under->Z);
    });
}

void LevelEnvironment::UpdateDragonflies()
{
    float* phaseTimers[2] = {&m_phaseTimer1, &m_phaseTimer2};
    DragonflyPhase* phases[2] = {&m_phase1, &m_phase2};
    ForEachActiveEntity([&](ENGINE::Entity& entity) {
        for (int d = 0; d < 2; ++d) {
            const DragonflyPattern& pattern = kPatterns[d];
            if (entity.GetTag() != pattern.tag) continue;
            float& phaseTimer = *phaseTimers[d];
            DragonflyPhase& phase = *phases[d];
            phaseTimer -= kStep;
            if (phaseTimer <= 0.0f) {
                phase = Next(phase);
                phaseTimer = pattern.phaseLength;
            }
            // The leg timers live outside the environment while the phase does not, so a new match
            // starts at leg A with whatever time that leg had left.
            DragonflyLegs& own = Dragonflies[static_cast<size_t>(d)];
            const int index = static_cast<int>(phase);
            const Leg& leg = pattern.legs[index];
            float& legTimer = own.legs[static_cast<size_t>(index)];
            // Taken before the subtraction, so the call on which the timer crosses zero can be
            // told from the later hovering calls, when it is already at or below zero.
            const bool wasFlying = legTimer > 0.0f;
            legTimer -= kStep;
            if (legTimer > 0.0f) {
                if (const auto at = PositionOf(&entity)) PlaceAt(&entity, at->X + leg.dx, at->Y + leg.dy, at->Z);
                if (ENGINE::ECSGraphics* graphics = entity.GetGraphics(); graphics && leg.facing != Facing::Unchanged)
                    graphics->SetFlipX(leg.facing == Facing::Left);
                // Refills the next leg while this one flies, since that timer ran out when its leg
                // was last flown. Without the refill the next phase would only hover.
                own.legs[static_cast<size_t>((index + 1) % 3)] = leg.nextLeg;
                // Starts the buzz again whenever its channel has finished, so the sound lasts as
                // long as the leg.
                if (!IsChannelPlaying(own.channel)) own.channel = PlayHazardSound(pattern.buzz);
            } else if (wasFlying) {
                StopIfPlaying(own.channel);  // once, as the leg ends: it hovers in silence
            }
            return;
        }
    });
}

}  // namespace GAME
