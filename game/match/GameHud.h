#pragma once
// The match's own display: above each seat a hat-hold indicator that fills in
// six stages as its hold timer nears the hold time, and after every point that
// does not end the match a round-end display (a bar and one point board per
// seat sliding in from above, and the round winner's banner opening in the
// middle). Every piece is a plain UI entity (transform and sprite, tagged
// "GT_UI") moved and repictured by name; unused pieces are parked outside the
// view. The match controller drives the round-end display through the banner
// text and flag.
#include <array>
#include <string>
#include <vector>

namespace ENGINE {
class Entity;
}

namespace GAME {

class MatchController;
class Player;

inline constexpr int kHudSeats = 4;
inline constexpr int kIndicatorStages = 6;
inline constexpr const char* kHudTag = "GT_UI";

class GameHud {
public:
    explicit GameHud(MatchController& match);
    // Deletes every active "GT_UI" entity. The match may be gone by then.
    ~GameHud();
    GameHud(const GameHud&) = delete;
    GameHud& operator=(const GameHud&) = delete;

    // One frame, after the match controller's.
    void Update();
    // Every indicator back to its first plain picture.
    void ResetIndicators();

    std::array<ENGINE::Entity*, kHudSeats> m_indicators{};
    std::array<std::array<std::string, kIndicatorStages>, kHudSeats> m_plainPictures;
    std::array<std::array<std::string, kIndicatorStages>, kHudSeats> m_hatPictures;
    std::vector<Player*> m_players;
    float m_holdTime;
    int m_playerCount;
    MatchController* m_match;  // not owned
    std::array<ENGINE::Entity*, kHudSeats> m_boards{};
    ENGINE::Entity* m_bar = nullptr;
    ENGINE::Entity* m_banner = nullptr;
    std::string m_bannerText;
    bool m_bannerFlag = false;
    std::array<bool, kHudSeats> m_boardPlaced{};
    bool m_barPlaced = false;
    bool m_bannerPlaced = false;

private:
    void UpdateIndicators();
    void UpdateBoards();
    void UpdateRoundEnd();
};

// One UI piece: transform and sprite only, on the UI layer, tagged "GT_UI".
// Null when every entity is in use.
ENGINE::Entity* CreateIndicatorEntity(const std::string& texture);
// The same, for the round-end display: z-index 9 and scale 1.5.
ENGINE::Entity* CreateHudEntity(const std::string& texture);
// A one-frame picture; nothing when the entity shows it already or has no sprite.
void SetEntitySprite(ENGINE::Entity* entity, const std::string& texture);

// The round-end pictures, loaded by every arena's start and released at its end.
void LoadRoundEndTextures();
void UnloadRoundEndTextures();

}  // namespace GAME
