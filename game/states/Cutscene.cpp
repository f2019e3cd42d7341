#include "game/states/Cutscene.h"

#include <iterator>
#include <limits>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/input/ControlScheme.h"
#include "engine/scene/ResourceManager.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

namespace {

constexpr const char* kMusic = "Music_Cinematic_Full";
constexpr float kStep = ENGINE::EngineTime::kFixedStep;
constexpr float kFilmLength = 34.0f;

// The skip button's size at a camera scale of 1 and its place from the camera
// (right of centre and towards the upper edge: y grows downwards).
constexpr float kSkipScaleX = 3.0f;
constexpr float kSkipScaleY = 0.7f;
constexpr float kSkipOffsetX = 5.2f;
constexpr float kSkipOffsetY = -3.5f;

enum class Shot { Hold, Move, Cut };

// One window of the camera path, from the previous window's end (exclusive)
// to its own (inclusive). Move flies from keyframe k to k + 1 so that it
// arrives at the end; Cut puts the camera on keyframe k every frame.
struct PathWindow {
    double end;
    Shot shot;
    int keyframe;
};
constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr PathWindow kPath[] = {
    {2.0, Shot::Hold, 0},   {2.5, Shot::Move, 0},   {4.5, Shot::Hold, 0},      {5.0, Shot::Move, 1},
    {7.0, Shot::Hold, 0},   {7.2, Shot::Move, 2},   {7.4, Shot::Move, 3},      {7.6, Shot::Move, 4},
    {7.8, Shot::Move, 5},   {8.0, Shot::Move, 6},   {9.0, Shot::Hold, 0},      {9.5, Shot::Move, 7},
    {10.5, Shot::Hold, 0},  {11.0, Shot::Move, 8},  {12.0, Shot::Hold, 0},     {12.5, Shot::Move, 9},
    {13.5, Shot::Hold, 0},  {14.0, Shot::Move, 10}, {16.0, Shot::Hold, 0},     {16.3, Shot::Move, 11},
    {16.6, Shot::Move, 12}, {17.5, Shot::Move, 13}, {18.5, Shot::Hold, 0},     {19.5, Shot::Move, 14},
    {21.5, Shot::Hold, 0},  {22.5, Shot::Cut, 16},  {23.0, Shot::Hold, 0},     {25.0, Shot::Move, 16},
    {25.5, Shot::Hold, 0},  {27.5, Shot::Move, 17}, {28.0, Shot::Hold, 0},     {29.0, Shot::Move, 18},
    {30.0, Shot::Hold, 0},  {31.0, Shot::Move, 19}, {kForever, Shot::Hold, 0},
};
constexpr int kNoWindow = -1;

struct Keyframe {
    float x;
    float y;
};

struct CutsceneState {
    float timer = 0.0f;
    std::vector<Keyframe> keyframes;
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    float stepX = 0.0f;
    float stepY = 0.0f;
    // The move window whose step is computed; any other move window starts
    // afresh, also one that directly follows another.
    int movingWindow = kNoWindow;
    ENGINE::Entity* skipButton = nullptr;
    float ratioX = 0.0f;
    float ratioY = 0.0f;
};
CutsceneState s_cut;

// The camera is entity 0's transform record.
ENGINE::ECSTransform& Camera() { return Components()->Pool<ENGINE::ECSTransform>()[0]; }

int WindowAt(float t)
{
    for (int w = 0; w < int(std::size(kPath)); ++w)
        if (double(t) <= kPath[w].end) return w;
    return int(std::size(kPath)) - 1;
}

bool HasKeyframe(int k) { return k >= 0 && k < int(s_cut.keyframes.size()); }

void PlaceCamera()
{
    Camera().SetPosX(s_cut.cameraX);
    Camera().SetPosY(s_cut.cameraY);
}

void FlyCamera(int window, int from)
{
    const Keyframe& a = s_cut.keyframes[size_t(from)];
    const Keyframe& b = s_cut.keyframes[size_t(from + 1)];
    if (s_cut.movingWindow != window) {
        const double frames = (kPath[window].end - double(s_cut.timer)) / double(kStep);
        s_cut.stepX = float(double(b.x - a.x) / frames);
        s_cut.stepY = float(double(b.y - a.y) / frames);
        s_cut.cameraX = a.x + s_cut.stepX;
        s_cut.cameraY = a.y + s_cut.stepY;
        s_cut.movingWindow = window;
    } else {
        s_cut.cameraX += s_cut.stepX;
        s_cut.cameraY += s_cut.stepY;
    }
    PlaceCamera();
}

// A scene with fewer keyframes than the path names holds the camera where a
// keyframe is missing.
void FollowPath()
{
    const int window = WindowAt(s_cut.timer);
    const PathWindow& shot = kPath[window];
    if (shot.shot == Shot::Move && HasKeyframe(shot.keyframe + 1)) {
        FlyCamera(window, shot.keyframe);
    } else if (shot.shot == Shot::Cut && HasKeyframe(shot.keyframe)) {
        s_cut.cameraX = s_cut.keyframes[size_t(shot.keyframe)].x;
        s_cut.cameraY = s_cut.keyframes[size_t(shot.keyframe)].y;
        s_cut.movingWindow = kNoWindow;
        PlaceCamera();
    } else {
        s_cut.movingWindow = kNoWindow;
    }
    Camera().SetPosZ(0.0f);
}

// Camera scale / ratio keeps the button's size on screen whatever the camera's
// scale; a camera of scale 0 at creation gives no ratio on that axis, and the
// button keeps its base size there.
float SkipScale(float cameraScale, float ratio, float base) { return ratio != 0.0f ? cameraScale / ratio : base; }

}  // namespace

void CutsceneInit()
{
    s_cut = CutsceneState{};
    for (ENGINE::Entity* keyframe : FindEntitiesByTagPrefix("KF")) {
        const ENGINE::ECSTransform* at = keyframe->GetTransform();
        if (at) s_cut.keyframes.push_back({at->GetPosX(), at->GetPosY()});
    }
    if (HasKeyframe(0)) {
        s_cut.cameraX = s_cut.keyframes[0].x;
        s_cut.cameraY = s_cut.keyframes[0].y;
        Camera().SetPosition(s_cut.cameraX, s_cut.cameraY, 0.0f);
    } else {
        // Without a path the camera stays where the scene put it.
        s_cut.cameraX = Camera().GetPosX();
        s_cut.cameraY = Camera().GetPosY();
    }

    CreateSkipButton();

    if (!Audio()->IsPlaying(CutsceneMusicChannel)) CutsceneMusicChannel = Audio()->PlaySound(kMusic);
}

void CreateSkipButton()
{
    ENGINE::Entity* button = CreateEntityWith({ENGINE::ComponentType::TRANSFORM, ENGINE::ComponentType::GRAPHICS});
    s_cut.skipButton = button;
    if (!button) return;  // no free entity: the film runs without a button
    button->SetName("SkipButton");
    button->SetTag("GT_UI");
    ENGINE::ECSGraphics* graphics = button->GetGraphics();
    graphics->SetTexture("SKIP BUTTON");
    graphics->SetRGB(1.0f, 1.0f, 1.0f);
    graphics->SetLayerType(ENGINE::LayerType::UI);
    graphics->SetZIndex(9);
    button->GetTransform()->SetScale(kSkipScaleX, kSkipScaleY, 0.0f);
    s_cut.ratioX = Camera().GetScaleX() / kSkipScaleX;
    s_cut.ratioY = Camera().GetScaleY() / kSkipScaleY;
}

void CutsceneUpdate()
{
    s_cut.timer += kStep;
    if (s_cut.timer > kFilmLength) RequestState(GS_MAINMENU);  // the frame still runs to its end
    FollowPath();
    CheckSkip();
}

void CheckSkip()
{
    if (ENGINE::Entity* button = s_cut.skipButton) {
        ENGINE::ECSTransform* transform = button->GetTransform();
        transform->SetPosition(s_cut.cameraX + kSkipOffsetX, s_cut.cameraY + kSkipOffsetY, 0.0f);
        transform->SetScaleX(SkipScale(Camera().GetScaleX(), s_cut.ratioX, kSkipScaleX));
        transform->SetScaleY(SkipScale(Camera().GetScaleY(), s_cut.ratioY, kSkipScaleY));
    }
    if (KeyPressed(PlayerKey(kPlayer1, ENGINE::InputAction::Attack)) || KeyPressed(ENGINE::VK::Return) ||
        KeyPressed(ENGINE::VK::Escape))
        RequestState(GS_MAINMENU);
}

void CutsceneFree() { Audio()->StopChannel(CutsceneMusicChannel); }

void CutsceneUnload()
{
    Audio()->UnloadSound(kMusic);
    ENGINE::ResourceManager::GetInstance()->UnloadFolderTextures("Assets\\Arts\\Scenes\\Cutscene");
}

}  // namespace GAME
