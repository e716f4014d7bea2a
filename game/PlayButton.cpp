/*
 * Activating the panel is what triggers its load.
 */
#include "game/PlayButton.h"

void PlayButton::onclick() { loading->setActive(true); }
