#pragma once
// The credits: five pages on the scene's "Credit" entity, turned with F,
// Enter or Escape; the fifth press goes back to the main menu.

namespace GAME {

void CreditLoad();
void CreditInit();
void CreditUpdate();
void CreditUnload();

}  // namespace GAME
