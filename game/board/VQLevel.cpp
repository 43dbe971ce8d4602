/*
 * Both hooks have empty bodies, so starting and updating change no state.
 */
#include "game/board/VQLevel.h"

void VQLevel::start() {}
void VQLevel::update() {}
