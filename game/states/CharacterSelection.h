#pragma once
// The character selection: every seated player steers a cursor over the eight
// select buttons (seven birds and Random), picks with Attack and gives the bird
// back with Special. When everybody has picked, a 3-2-1 countdown leads to the
// map selection. An info panel of two pages can be opened over the screen.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/birds/CharacterData.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// The large image of each bird: a prefab's name and the name of the entity it makes.
extern const std::array<std::string, kCharacterCount> CharacterSelectIcons;

// One row per select button, in the order the screen tests them.
struct CharacterSelectRow {
    const char* tag;    // the button entity's tag
    const char* name;   // the tag up to its first underscore
    const char* image;  // the image entity, or null for Random
    const char* info;   // the picture while a cursor is on the button
    const char* head;   // the picture otherwise
    const char* voice;  // played on a pick, or null
};
// One per bird, then Random.
extern const std::array<CharacterSelectRow, kCharacterCount + 1> CharacterSelectRows;

class CharacterSelectionClass {
public:
    struct CursorEntry {
        bool m_confirmed = false;
        ENGINE::Entity* m_cursor = nullptr;  // null when the entity pool was full
    };
    struct SelectButton {
        int m_hovered = 0;
        std::string m_tag;
    };

    CharacterSelectionClass();

    void Init(int playerCount);
    void Update();
    ENGINE::Entity* CreateCursor(int player);
    void MoveCursors();
    void SelectCharacter(CursorEntry& entry, int player);
    std::string ConfirmCharacter(const std::string& tag, int player);
    void ReleaseCharacter(int type);
    void UpdateHover(const CursorEntry& entry);
    void UpdateSelection();
    void ShowCountdown(float seconds);
    static std::string InfoTextureFor(const std::string& tag, bool flag);
    void CheckInfoRequest();
    void UpdateInfoPanel();
    void Free();

    std::vector<CursorEntry> m_cursors;
    std::vector<SelectButton> m_buttons;
    std::vector<std::string> m_randomPool;
    ENGINE::Entity* m_cloud = nullptr;
    ENGINE::Entity* m_cloud2 = nullptr;
    ENGINE::Entity* m_waterFront = nullptr;
    ENGINE::Entity* m_waterFront1 = nullptr;
    ENGINE::Entity* m_waterBack = nullptr;
    ENGINE::Entity* m_waterBack1 = nullptr;
    std::array<ENGINE::Entity*, kCharacterCount> m_characterImages{};
    float m_countdown = 0.0f;
    bool m_infoOpen = false;
    int m_infoPage = 0;

private:
    void FindScenery();
    void ScrollScenery();
    void UpdateCountdown();

    // The Special that closes the info panel is still down in the next frame;
    // until each player lets go of it, it must not also give their bird back.
    std::array<bool, 4> m_specialWaitsForRelease{};
    // A cursor's Attack on the "Button_" piece asks for page 1, as Extra does.
    bool m_infoButtonPressed = false;
};

extern std::shared_ptr<CharacterSelectionClass> CurrentCharacterSelection;

void CharacterSelectionLoad();
void CharacterSelectionInit();
void CharacterSelectionUpdate();
void CharacterSelectionUnload();

}  // namespace GAME
