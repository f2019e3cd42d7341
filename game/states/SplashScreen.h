#pragma once
// The first state of a run: four logo cards of three seconds each on the
// scene's "Splash" entity, each cut short by F, Enter or Escape; then the
// cutscene. Its Load also brings in what the cutscene needs.

namespace GAME {

void SplashScreenLoad();
void SplashScreenInit();
void SplashScreenUpdate();

}  // namespace GAME
