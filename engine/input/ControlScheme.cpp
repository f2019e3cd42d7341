/*
 * Looks an action's key up in SchemeKeys, checking both indexes first so that bad input gives key
 * 0 instead of a read outside the table.
 */
#include "engine/input/ControlScheme.h"

#include "engine/core/EngineLog.h"

namespace ENGINE {

std::uint8_t ActionKey(ControlScheme scheme, InputAction action)
{
    const int row = static_cast<int>(action);
    if (row < 0 || row >= InputActionCount) return 0;
    // Answered before the scheme is checked, so a seat at -1 still gets Return.
    if (action == InputAction::Enter) return VK::Return;
    if (scheme >= 0 && scheme < ControlSchemeCount) return SchemeKeys[size_t(row)][size_t(scheme)];

    const char* message = action == InputAction::Attack ? "CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE"
                          : action == InputAction::Down ? "CONT_SYS::_DOWN_BAD_CONFIG_VALUE"
                                                        : nullptr;
    if (message) {
        ConsoleLog(message);
        StdoutLine(message);
    }
    return 0;
}

}  // namespace ENGINE
