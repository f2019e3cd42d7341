#include "game/states/SplashScreen.h"

#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/input/ControlScheme.h"
#include "engine/scene/ResourceManager.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityQueries.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

namespace {

constexpr const char* kReverb = "SFX_Mallowfen_Reverb";
// The card that shows the studio logo plays its sound this loud.
constexpr float kStudioCardDb = 30.0f;

enum class CardSound { None, StartReverb, RaiseReverb };

// One card: shown while the timer is above the previous card's end and up to
// its own; a key press jumps the timer to its end.
struct Card {
    double end;
    const char* texture;
    float scaleX, scaleY;
    CardSound sound;
};
constexpr Card kCards[] = {
    {3.0, "Ostralogo_2", 8.0f, 2.3344f, CardSound::None},
    {6.0, "FMOD", 4.55f, 1.2f, CardSound::StartReverb},
    {9.0, "Mallowfen_Logo", 5.0f, 5.0f, CardSound::RaiseReverb},
    {12.0, "VorIve", 18.0f, 10.0f, CardSound::None},
};
constexpr double kSplashEnd = 12.0;

double s_timer = 0.0;
// The reverb is started once, on the first frame of its card, and its channel
// kept so the next card raises that sound and no other.
int s_reverbChannel = kNoChannel;
bool s_reverbStarted = false;

const Card& CardAt(double timer)
{
    for (const Card& card : kCards)
        if (timer <= card.end) return card;
    return kCards[std::size(kCards) - 1];
}

void PlayCardSound(CardSound sound)
{
    switch (sound) {
    case CardSound::None: break;
    case CardSound::StartReverb:
        if (!s_reverbStarted) {
            s_reverbChannel = Audio()->PlaySound(kReverb);
            s_reverbStarted = true;
        }
        break;
    case CardSound::RaiseReverb:
        // Once the short sound has ended its channel is gone: nothing to raise.
        if (Audio()->IsPlaying(s_reverbChannel)) Audio()->SetChannelVolume(s_reverbChannel, kStudioCardDb);
        break;
    }
}

bool CardKeyPressed() { return KeyPressed('F') || KeyPressed(ENGINE::VK::Return) || KeyPressed(ENGINE::VK::Escape); }

}  // namespace

void SplashScreenLoad()
{
    ENGINE::ResourceManager* resources = ENGINE::ResourceManager::GetInstance();
    resources->LoadFolderTextures("Assets\\Arts\\Scenes\\Cutscene");
    Audio()->LoadSound("Music_Cinematic_Full", false);
    Audio()->LoadSound(kReverb, false);
    resources->LoadFolderTextures("Assets\\Arts\\Scenes\\SplashScreen");
}

void SplashScreenInit()
{
    s_timer = 0.0;
    s_reverbChannel = kNoChannel;
    s_reverbStarted = false;
}

void SplashScreenUpdate()
{
    s_timer += ENGINE::EngineTime::kFixedStep;  // the float step, summed in double

    for (ENGINE::Entity* splash : FindEntitiesByTag("Splash")) {
        if (!GameViewShown()) continue;
        const Card& card = CardAt(s_timer);
        if (ENGINE::ECSGraphics* graphics = splash->GetGraphics()) graphics->SetTexture(card.texture);
        if (ENGINE::ECSTransform* transform = splash->GetTransform())
            transform->SetScale(card.scaleX, card.scaleY, 0.0f);
        PlayCardSound(card.sound);
        if (CardKeyPressed()) s_timer = card.end;
    }

    if (s_timer >= kSplashEnd) RequestState(GS_CUTSCENE);
}

}  // namespace GAME
