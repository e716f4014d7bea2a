/*
 * Clears the parent once in start; the true argument keeps the world placement.
 */
#include "game/Unparent.h"

void Unparent::start() { transform().setParent(nullptr, true); }
