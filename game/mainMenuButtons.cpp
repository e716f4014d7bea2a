/*
 * Activates the same panel from either button; loadingPar must be set.
 */
#include "game/mainMenuButtons.h"

void mainMenuButtons::LoadButton() { loadingPar->setActive(true); }

void mainMenuButtons::NewGameButton() { loadingPar->setActive(true); }
