#pragma once
// The in-game editor: its docks are drawn only while the game view flag is off.
#include "engine/core/EditorInterface.h"

namespace ENGINE {

class Editor final : public EditorInterface {
public:
    void Init() override;
    void Update() override;
    void Shutdown() override;
    bool TextFieldHasKeyboard() const override;
};

}  // namespace ENGINE
