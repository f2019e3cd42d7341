/*
 * Runs one frame of bird picking in a fixed order: info panel requests, cursor movement, picks and
 * give-backs, button pictures, scenery, then the countdown. CharacterSelectRows ties each button's
 * tag to its bird, pictures and voice. Whether a bird is free is kept in three places that must
 * agree: the confirmed flag of a cursor entry, the pool of names Random draws from, and the colour
 * of the button. SelectCharacter and ConfirmCharacter change them on a pick, ReleaseCharacter on a
 * give-back, and the chosen bird itself goes into GameSettings. Load makes the object and Init
 * gives it cursors and images before the first Update.
 */
#include "game/states/CharacterSelection.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ResourceManager.h"
#include "game/birds/CharacterData.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/common/Random.h"
#include "game/match/GameSettings.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

// The order here only decides the slots of m_characterImages; picks and give-backs find an image
// by its name, "CS_" plus the bird's name.
const std::array<std::string, kCharacterCount> CharacterSelectIcons = {
    "CS_Kiwi", "CS_Dodo", "CS_Kakapo", "CS_Takahe", "CS_Cassowary", "CS_Hoiho", "CS_Teal"};

// The order matters: a cursor that touches two buttons gets the one whose row comes first. A name
// must equal its tag up to the underscore, because ConfirmCharacter cuts the name out of the tag
// and RowOfName then looks it up here.
const std::array<CharacterSelectRow, kCharacterCount + 1> CharacterSelectRows = {{
    {"Dodo_Select", "Dodo", "CS_Dodo", "DODO_INFO", "DODO_HEAD", "SFX_V_Dodo_Special"},
    {"Kiwi_Select", "Kiwi", "CS_Kiwi", "KIWI_INFO", "KIWI_HEAD", "SFX_V_Kiwi_Special"},
    {"Takahe_Select", "Takahe", "CS_Takahe", "TKH_INFO", "TKH_HEAD", "SFX_V_Takahe_Victory"},
    {"Kakapo_Select", "Kakapo", "CS_Kakapo", "KKP_INFO", "KKP_HEAD", "SFX_V_Kakapo_Special"},
    {"Teal_Select", "Teal", "CS_Teal", "TEAL_INFO", "TEAL_HEAD", "SFX_V_Teal_Attack"},
    {"Cassowary_Select", "Cassowary", "CS_Cassowary", "CASSO_INFO", "CASSO_HEAD", "SFX_V_Casso_Special"},
    {"Hoiho_Select", "Hoiho", "CS_Hoiho", "HOIHO_INFO", "HOIHO_HEAD", "SFX_V_Hoiho_Special"},
    {"Random_Select", "Random", nullptr, "RANDOM_INFO", "RANDOM_HEAD", nullptr},
}};

std::shared_ptr<CharacterSelectionClass> CurrentCharacterSelection;

namespace {

using ENGINE::Entity;
using ENGINE::InputAction;

// Load and Unload walk this same list, so a folder added here is also released.
constexpr const char* kFolders[] = {"Assets\\Arts\\Scenes\\CharacterSelection", "Assets\\Arts\\Scenes\\Loading"};
constexpr const char* kRandomTag = "Random_Select";
constexpr const char* kInfoButtonTag = "Button_";
// The colour is also the mark of a taken button: SelectCharacter accepts a button only while its
// red is exactly 1.0. A red of 1.0 here would let two players pick the same bird.
constexpr float kTaken[3] = {0.4f, 0.4f, 0.4f};
constexpr int kMaxPlayers = 4;
// Where an image waits while nobody has its bird, out of view.
constexpr float kImageAway = -15.0f;
// The countdown before anybody has picked: half a second of nothing first.
constexpr float kCountdownIdle = -0.5f;
constexpr float kStep = ENGINE::EngineTime::kFixedStep;

const CharacterSelectRow* RowOfTag(const std::string& tag)
{
    for (const CharacterSelectRow& row : CharacterSelectRows)
        if (tag == row.tag) return &row;
    return nullptr;
}

const CharacterSelectRow* RowOfName(const std::string& name)
{
    for (const CharacterSelectRow& row : CharacterSelectRows)
        if (name == row.name) return &row;
    return nullptr;
}

// Players count from 1, so player 2 gives "Player2_Spawn". The cursor starts at this entity, and
// the large image of the picked bird is later put in the same place.
std::string SpawnTag(int player) { return "Player" + std::to_string(player) + "_Spawn"; }

// Held: down in this frame and the one before, in the player's own scheme
// (player numbers from 1).
bool Held(int player, InputAction action)
{
    return ENGINE::InputSystem::GetInstance()->IsKeyPressed(player - 1, action);
}
bool Pressed(int player, InputAction action) { return KeyPressed(PlayerKey(player - 1, action)); }
bool AnyPlayerPressed(InputAction action)
{
    // Pressed stands to the left of the "or", so the keys of all four players are read even after
    // one of them has matched.
    bool any = false;
    for (int player = 1; player <= kMaxPlayers; ++player) any = Pressed(player, action) || any;
    return any;
}

void SetColour(Entity* entity, const float (&rgb)[3])
{
    if (ENGINE::ECSGraphics* graphics = entity ? entity->GetGraphics() : nullptr)
        graphics->SetRGB(rgb[0], rgb[1], rgb[2]);
}

// Hovering asks for the same picture in frame after frame; the texture is set only when the name
// differs.
void ShowPicture(Entity* entity, const std::string& texture)
{
    ENGINE::ECSGraphics* graphics = entity ? entity->GetGraphics() : nullptr;
    if (graphics && graphics->GetTexName() != texture) graphics->SetTexture(texture);
}

void MoveTo(Entity* entity, float x, float y)
{
    if (ENGINE::ECSTransform* transform = entity ? entity->GetTransform() : nullptr) transform->SetPosition(x, y, 0.0f);
}

void PlayVoice(const char* voice)
{
    if (voice) PlayMenuSound(voice, true);
}

// Skips inactive entities, so the hidden cursor of a player who has picked keeps its colour.
// Buttons greyed by a pick turn white again.
void WhitenEverything()
{
    for (Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities())
        if (entity.IsActive()) SetColour(&entity, kMenuWhite);
}

}  // namespace

CharacterSelectionClass::CharacterSelectionClass()
{
    for (const CharacterSelectRow& row : CharacterSelectRows) m_buttons.push_back({0, row.tag});
    // Holds the birds nobody has, and starts with all seven. Random itself must stay out, or a
    // draw could return it as a bird.
    m_randomPool = {"Kiwi", "Dodo", "Takahe", "Kakapo", "Cassowary", "Hoiho", "Teal"};
}

void CharacterSelectionClass::Init(int playerCount)
{
    for (int player = 1; player <= playerCount; ++player) m_cursors.push_back({false, CreateCursor(player)});
    for (std::size_t i = 0; i < CharacterSelectIcons.size(); ++i) {
        Entity* image = CreatePrefabEntity(CharacterSelectIcons[i]);
        // The image waits out of view until ConfirmCharacter moves it to a player's spawn. MoveTo
        // and SetColour both accept a null entity, so a null image would simply stay null in the
        // array.
        MoveTo(image, kImageAway, kImageAway);
        SetColour(image, kMenuWhite);
        m_characterImages[i] = image;
    }
}

// Makes the cursor of one player, numbered from 1, and places it on that player's spawn. The
// scenery is bound here as well, ahead of the null test, so it still scrolls when no cursor could
// be made. The caller stores a null result, and the methods that use the cursor allow for it.
ENGINE::Entity* CharacterSelectionClass::CreateCursor(int player)
{
    using ENGINE::ComponentType;
    Entity* cursor = CreateEntityWith(
        {ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::COLLIDER, ComponentType::RIGID_BODY});
    // Looked up once: a scene without one of them scrolls the others.
    FindScenery();
    if (!cursor) return nullptr;

    cursor->GetTransform()->SetScale(1.0f, 1.0f, 0.0f);
    cursor->GetGraphics()->SetLayerType(ENGINE::LayerType::UI);
    ENGINE::ECSRigidBody* body = cursor->GetRigidBody();
    body->SetDynamic(true);
    body->SetFriction(0.3f, 0.3f, 0.0f);
    ENGINE::ECSCollider* collider = cursor->GetCollider();
    collider->SetPenetratable(true);
    collider->SetWidth(0.2f);
    collider->SetHeight(1.0f);
    // The box repeats the width and height set just above; the three lines have to change
    // together.
    collider->SetShape(std::make_unique<ENGINE::Collider_AABB>(collider->GetGlobalPosition(), 0.0f, 0.2f, 1.0f));

    if (player >= 1 && player <= kMaxPlayers) {
        const std::string n = std::to_string(player);
        // The "GT" at the front is the prefix Free deletes by.
        cursor->SetTag("GT_P" + n + "Cursor");
        cursor->GetGraphics()->SetTexture("Player" + n + "_Cursor");
    }
    // Without a spawn entity the cursor stays where it was created; a spawn without a transform
    // puts it at a default Vector2D.
    if (Entity* spawn = FindEntityByTag(SpawnTag(player))) {
        const ENGINE::Vector2D at = spawn->GetTransform() ? spawn->GetTransform()->GetPosition() : ENGINE::Vector2D{};
        cursor->GetTransform()->SetPosition(at.X, at.Y, at.Z);
    }
    return cursor;
}

// Fills the six scenery pointers in one pass over the active entities. A piece is taken only if it
// has a transform, which ScrollScenery relies on when it reads positions unchecked. If two
// entities share a tag, the later one is kept.
void CharacterSelectionClass::FindScenery()
{
    const struct {
        const char* tag;
        Entity** slot;
    } scenery[] = {{"BG_Cloud", &m_cloud},           {"BG_Cloud2", &m_cloud2},     {"Water_Front", &m_waterFront},
                   {"Water_Front1", &m_waterFront1}, {"Water_Back", &m_waterBack}, {"Water_Back1", &m_waterBack1}};
    for (Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities()) {
        if (!entity.IsActive()) continue;
        for (const auto& piece : scenery)
            if (entity.GetTag() == piece.tag && entity.GetTransform()) *piece.slot = &entity;
    }
}

void CharacterSelectionClass::Update()
{
    CheckInfoRequest();
    // With the panel open the cursors still move, but nothing can be picked or given back, and the
    // scenery and the countdown stand still until it closes.
    if (m_infoOpen) {
        MoveCursors();
        UpdateInfoPanel();
        return;
    }
    MoveCursors();
    // Hover marks are set here for each cursor and cleared afterwards in UpdateSelection. The
    // other way round, a button left by one cursor and entered by another in the same frame would
    // first lose its picture.
    for (std::size_t i = 0; i < m_cursors.size(); ++i) {
        SelectCharacter(m_cursors[i], int(i) + 1);
        UpdateHover(m_cursors[i]);
    }
    UpdateSelection();
    ScrollScenery();
    UpdateCountdown();
}

// Moves by a fixed distance per call, not by elapsed time. The second cloud, for example, needs
// about 3000 updates from 10 down to -10 at 0.0066664 each. A piece that was not found is skipped.
void CharacterSelectionClass::ScrollScenery()
{
    const auto x = [](Entity* e) { return e->GetTransform()->GetPosX(); };
    const auto setX = [](Entity* e, float v) { e->GetTransform()->SetPosX(v); };
    // Each piece wraps round when it has left the view and drifts otherwise.
    if (m_cloud) setX(m_cloud, x(m_cloud) < -15.0f ? 15.0f : x(m_cloud) - 0.0049998f);
    if (m_cloud2) setX(m_cloud2, x(m_cloud2) < -10.0f ? 10.0f : x(m_cloud2) - 0.0066664f);

    // The two halves of a water strip leapfrog: the one that has left the view
    // on the right goes back to the left; that frame neither drifts.
    const auto scrollPair = [&](Entity* a, Entity* b, float limit, float restart, float step) {
        if (a && x(a) > limit)
            setX(a, restart);
        else if (b && x(b) > limit)
            setX(b, restart);
        else {
            if (a) setX(a, x(a) + step);
            if (b) setX(b, x(b) + step);
        }
    };
    scrollPair(m_waterFront, m_waterFront1, 23.2f, -30.0f, 0.0049998f);
    scrollPair(m_waterBack, m_waterBack1, 22.0f, -26.0f, 0.0016666f);
}

// Counts from -0.5 up to 3 in fixed steps, so the change of state comes about three and a half
// seconds after the last pick. One bird given back on the way resets it to -0.5. With no cursors
// at all the test for everybody is true, and the count would run.
void CharacterSelectionClass::UpdateCountdown()
{
    const bool everybodyPicked =
        std::all_of(m_cursors.begin(), m_cursors.end(), [](const CursorEntry& e) { return e.m_confirmed; });
    if (!everybodyPicked) {
        // A bird given back after the loading picture appeared: the screen
        // goes on, so the picture goes.
        if (m_countdown >= 3.0f) DeleteEntitiesByTag("LoadingScreen");
        m_countdown = kCountdownIdle;
        ShowCountdown(m_countdown);
    } else if (m_countdown < 3.0f) {
        // The step that passes 3 makes ShowCountdown bring up the loading picture; the state is
        // requested only in the update after that.
        m_countdown += kStep;
        ShowCountdown(m_countdown);
    } else {
        WhitenEverything();
        m_countdown = 0.0f;
        RequestState(GS_MAPSELECTION);
    }
}

// Sets a speed of 5 on each axis whose key is held and never sets it back to zero; slowing down is
// left to the body, which got its friction in CreateCursor. Up wins over Down and Left over Right.
// A player who has picked is skipped.
void CharacterSelectionClass::MoveCursors()
{
    for (std::size_t i = 0; i < m_cursors.size() && i < kMaxPlayers; ++i) {
        const CursorEntry& entry = m_cursors[i];
        ENGINE::ECSRigidBody* body = entry.m_cursor ? entry.m_cursor->GetRigidBody() : nullptr;
        if (entry.m_confirmed || !body) continue;
        const int player = int(i) + 1;
        // Up the screen is -y.
        if (Held(player, InputAction::Up))
            body->SetVelY(-5.0f);
        else if (Held(player, InputAction::Down))
            body->SetVelY(5.0f);
        if (Held(player, InputAction::Left))
            body->SetVelX(-5.0f);
        else if (Held(player, InputAction::Right))
            body->SetVelX(5.0f);
    }
}

// Handles one player's pick or give-back for this frame. Both keys are read as held, not as newly
// pressed, so a player who keeps Attack down while moving picks the first free button reached.
// Attack wins over Special when both are down, and once a bird is confirmed Attack does nothing.
void CharacterSelectionClass::SelectCharacter(CursorEntry& entry, int player)
{
    // Player 1 reads the key table itself, so a bad scheme is reported for Attack.
    const bool attack =
        player == 1 ? KeyHeld(PlayerKey(kPlayer1, InputAction::Attack)) : Held(player, InputAction::Attack);
    const bool special =
        player == 1 ? KeyHeld(PlayerKey(kPlayer1, InputAction::Special)) : Held(player, InputAction::Special);
    // The remainder keeps the index inside the four flags: player 1 uses slot 0, player 4 slot 3.
    bool& waitsForRelease = m_specialWaitsForRelease[std::size_t(player - 1) % kMaxPlayers];
    if (!special) waitsForRelease = false;

    if (!attack) {
        if (special && entry.m_confirmed && !waitsForRelease) {
            // The flag is cleared along with the release, so a Special that stays down cannot put
            // the same name into the pool twice.
            entry.m_confirmed = false;
            if (entry.m_cursor) entry.m_cursor->SetActive(true);
            ReleaseCharacter(GameSettings::GetInstance()->GetCharacter(player));
        }
        return;
    }
    if (entry.m_confirmed) return;

    const CharacterSelectRow* row = nullptr;
    Entity* button = nullptr;
    // Only the first button touched counts, even if it is taken: a cursor over a taken Dodo and a
    // free Kiwi picks nothing, as Dodo's row comes first.
    for (const SelectButton& candidate : m_buttons) {
        const Contact contact = FindContact(entry.m_cursor, candidate.m_tag, false);
        if (contact.found) {
            row = RowOfTag(candidate.m_tag);
            button = contact.entity;
            break;
        }
    }
    if (!row || !button) return;
    ENGINE::ECSGraphics* graphics = button->GetGraphics();
    if (!graphics || graphics->GetRGB().X != 1.0f) return;  // taken
    const bool random = std::string(row->tag) == kRandomTag;
    if (random && m_randomPool.empty()) return;  // nothing left to draw

    PlayVoice(row->voice);
    if (entry.m_cursor) entry.m_cursor->SetActive(false);
    entry.m_confirmed = true;
    const std::string name = ConfirmCharacter(row->tag, player);

    // The Random button keeps its white, so the next player can use it too; the button of the
    // drawn bird is greyed in its place.
    if (random) {
        const CharacterSelectRow* drawn = RowOfName(name);
        Entity* drawnButton = drawn ? FindEntityByTag(drawn->tag) : nullptr;
        if (drawn && drawnButton) {
            PlayVoice(drawn->voice);
            SetColour(drawnButton, kTaken);
            // The hover mark is not set here, so UpdateSelection leaves this picture alone. It
            // stays until the bird is given back or another cursor has passed over the button.
            ShowPicture(drawnButton, drawn->info);
        }
    } else {
        SetColour(button, kTaken);
    }
}

// Turns a button's tag into a bird, takes that bird out of the pool, shows its image at the
// player's spawn and stores the choice. "Dodo_Select" gives "Dodo". For Random the name is drawn
// by remainder: with the full pool, a Rand() of 9 gives index 2, "Takahe". The name is returned
// because the caller cannot know what was drawn.
std::string CharacterSelectionClass::ConfirmCharacter(const std::string& tag, int player)
{
    SeedRandomFromClock();
    std::string name = tag.substr(0, tag.find('_'));
    if (name == "Random" && !m_randomPool.empty()) name = m_randomPool[std::size_t(Rand()) % m_randomPool.size()];
    // Direct picks leave the pool as well, so Random cannot draw a bird somebody already holds.
    const auto free = std::find(m_randomPool.begin(), m_randomPool.end(), name);
    if (free != m_randomPool.end()) m_randomPool.erase(free);

    Entity* image = FindEntityByName("CS_" + name);
    Entity* spawn = FindEntityByTag(SpawnTag(player));
    if (image && spawn && spawn->GetTransform() && image->GetTransform()) {
        const ENGINE::Vector2D at = spawn->GetTransform()->GetPosition();
        image->GetTransform()->SetPosition(at.X, at.Y, at.Z);
    }
    SetColour(image, kMenuWhite);
    GameSettings::GetInstance()->SetCharacter(player, name);
    return name;
}

// Undoes a pick: the name returns to the pool, the image moves out of view, and the button gets
// its white and its head picture back. Call it once per confirmed pick, since the name is appended
// without a check for duplicates. A type without a name changes nothing.
void CharacterSelectionClass::ReleaseCharacter(int type)
{
    const std::string name = CharacterName(type);
    if (name.empty()) return;
    m_randomPool.push_back(name);
    for (Entity* image : FindEntitiesByName("CS_" + name)) MoveTo(image, kImageAway, kImageAway);
    const CharacterSelectRow* row = RowOfName(name);
    for (Entity* button : FindEntitiesByTag(name + "_Select")) {
        SetColour(button, kMenuWhite);
        if (row) ShowPicture(button, row->head);
    }
}

// Shows the info picture on the first button the cursor touches, taken or not, and marks it for
// UpdateSelection.
void CharacterSelectionClass::UpdateHover(const CursorEntry& entry)
{
    for (SelectButton& button : m_buttons) {
        const Contact contact = FindContact(entry.m_cursor, button.m_tag, false);
        if (!contact.found) continue;
        ShowPicture(contact.entity, InfoTextureFor(button.m_tag, true));
        button.m_hovered = 1;
        return;
    }
}

void CharacterSelectionClass::UpdateSelection()
{
    for (SelectButton& button : m_buttons) {
        if (button.m_hovered != 1) continue;
        // All cursors are asked, so with two of them on one button the info picture stays until
        // both have left.
        const bool touched = std::any_of(m_cursors.begin(), m_cursors.end(), [&](const CursorEntry& e) {
            return FindContact(e.m_cursor, button.m_tag, false).found;
        });
        if (touched) continue;
        button.m_hovered = 0;
        ShowPicture(FindEntityByTag(button.m_tag), InfoTextureFor(button.m_tag, false));
    }
}

// Puts the picture for the current second in the centre and moves the other timer pictures away.
// 0.4 shows GameStartWarn_3, 1.5 shows GameStartWarn_2 and 2.5 shows GameStartWarn_1. A negative
// value shows none, and a value above 3 brings the loading screen.
void CharacterSelectionClass::ShowCountdown(float seconds)
{
    const char* shown = nullptr;
    float awayY = 30.0f;
    if (seconds > 2.0f && seconds <= 3.0f) {
        shown = "GameStartWarn_1";
        awayY = 40.0f;
    } else if (seconds > 1.0f && seconds <= 2.0f) {
        shown = "GameStartWarn_2";
    } else if (seconds > 0.0f && seconds <= 1.0f) {
        shown = "GameStartWarn_3";
    } else if (!(seconds < 0.0f)) {
        ShowLoadingScreen();
        return;
    }
    for (Entity* picture : FindEntitiesByTag("CS_Timer")) {
        if (shown && picture->GetName() == shown)
            MoveTo(picture, 0.0f, 0.0f);
        else
            MoveTo(picture, 0.0f, awayY);
    }
}

std::string CharacterSelectionClass::InfoTextureFor(const std::string& tag, bool flag)
{
    const CharacterSelectRow* row = RowOfTag(tag);
    if (!row) return "None";
    return flag ? row->info : row->head;
}

void CharacterSelectionClass::CheckInfoRequest()
{
    if (AnyPlayerPressed(InputAction::Extra)) m_infoOpen = true;
    // Cleared each frame, so UpdateInfoPanel, which runs later in the same Update, sees only a
    // press made in this frame.
    m_infoButtonPressed = false;
    for (std::size_t i = 0; i < m_cursors.size(); ++i) {
        if (!FindContact(m_cursors[i].m_cursor, kInfoButtonTag, false).found) continue;
        // Read first, so a bad scheme is reported whoever else pressed.
        if (KeyPressed(PlayerKey(int(i), InputAction::Attack))) m_infoButtonPressed = true;
    }
    if (m_infoButtonPressed) m_infoOpen = true;
}

// Page 0 means closed, 1 is CharInfo and 2 is CharPow. The press that opened the panel is seen
// again here in the same frame and turns page 0 into 1. Extra on an open page only makes a sound;
// Special closes the panel. A frame that ends on page 0 closes it.
void CharacterSelectionClass::UpdateInfoPanel()
{
    if (AnyPlayerPressed(InputAction::Right)) {
        PlayMenuSound("SFX_O_Tock");
        if (m_infoPage == 1) m_infoPage = 2;
    } else if (AnyPlayerPressed(InputAction::Left)) {
        PlayMenuSound("SFX_O_Tock");
        if (m_infoPage == 2) m_infoPage = 1;
    } else if (AnyPlayerPressed(InputAction::Extra) || m_infoButtonPressed) {
        PlayMenuSound("SFX_O_Click");
        if (m_infoPage == 0) m_infoPage = 1;
    } else if (AnyPlayerPressed(InputAction::Special)) {
        PlayMenuSound("SFX_O_Click");
        if (m_infoPage != 0) {
            m_infoPage = 0;
            // Set for all four players, whoever closed the panel. Those not holding Special lose
            // the flag at their next SelectCharacter.
            m_specialWaitsForRelease.fill(true);
        }
    }

    const char* shown = m_infoPage == 1 ? "CharInfo" : m_infoPage == 2 ? "CharPow" : nullptr;
    for (Entity* page : FindEntitiesByTag("BG_CharInfo")) {
        const std::string name = page->GetName();
        if (shown)
            MoveTo(page, 0.0f, name == shown ? 0.0f : -20.0f);
        else if (name == "CharInfo" || name == "CharPow")
            MoveTo(page, 0.0f, -20.0f);
    }
    // Pages have already been moved out of view above, so from the next frame Update handles picks
    // again.
    if (!shown) {
        m_infoOpen = false;
        m_infoPage = 0;
    }
}

void CharacterSelectionClass::Free()
{
    WhitenEverything();
    for (Entity* entity : FindEntitiesByTagPrefix("GT")) ENGINE::EntityManager::GetInstance()->DeleteEntity(entity);
    for (const CursorEntry& entry : m_cursors)
        if (entry.m_cursor) ENGINE::EntityManager::GetInstance()->DeleteEntity(entry.m_cursor);
}

void CharacterSelectionLoad()
{
    // A new object drops the picks, the pool and the countdown of an earlier visit.
    CurrentCharacterSelection = std::make_shared<CharacterSelectionClass>();
    for (const char* folder : kFolders) ENGINE::ResourceManager::GetInstance()->LoadFolderTextures(folder);
}

void CharacterSelectionInit()
{
    ENGINE::AudioSystem* audio = Audio();
    // Music still playing on the shared menu channel carries on; starting it again would lay a
    // second copy over it.
    if (!audio->IsPlaying(MenuMusicChannel)) MenuMusicChannel = audio->PlaySound("Music_MainMenu_short");
    UseMenuPadMapping();
    const int count = GameSettings::GetInstance()->m_playerCount;
    ENGINE::ConsoleLog(std::to_string(count));
    // A restart runs Init again without Load: the screen goes on afresh.
    if (!CurrentCharacterSelection) CurrentCharacterSelection = std::make_shared<CharacterSelectionClass>();
    CurrentCharacterSelection->Init(count);
}

void CharacterSelectionUpdate()
{
    if (CurrentCharacterSelection) CurrentCharacterSelection->Update();
}

void CharacterSelectionUnload()
{
    if (CurrentCharacterSelection) CurrentCharacterSelection->Free();
    for (const char* folder : kFolders) ENGINE::ResourceManager::GetInstance()->UnloadFolderTextures(folder);
}

}  // namespace GAME
