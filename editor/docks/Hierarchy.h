#pragma once
// The "HIERARCHY" dock: the gizmo's mode, new entities, and the list of active
// entities where the editor's selection is made. A click sets SelectedEntityId
// (what the inspector and the gizmo work on) and the multi-selection (what is
// highlighted and what the Delete key deletes); its context menu renames,
// deletes and saves an entity as a prefab, and a prefab dropped on a line loads
// into that entity.
#include <string>
#include <vector>

#include "editor/Dock.h"

namespace ENGINE {

class Entity;

class Hierarchy final : public Dock {
public:
    void Draw() override;
    // The "GameObjects" tree: one line per active entity.
    void DrawObjectList();

    // The highlighted entity ids, in the order they were selected; emptied
    // whenever another scene is loaded, whose entities nobody chose.
    const std::vector<int>& Selection() const { return m_selection; }

private:
    void ClickLine(int id, bool ctrl);
    void DeleteSelection();
    void DrawContextMenu(Entity& entity);

    // Growable, so a long name is edited whole; filled when the menu opens.
    std::string m_renameBuffer;
    std::string m_prefabName;
    std::vector<int> m_selection;
    int m_sceneLoads = -1;  // the scene manager's count the selection belongs to
};

}  // namespace ENGINE
