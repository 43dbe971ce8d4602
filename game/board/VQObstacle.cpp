/*
 * Empty hooks: the obstacle's switching and placing happen in Obstacle::start instead.
 */
#include "game/board/VQObstacle.h"

void VQObstacle::start() {}
void VQObstacle::update() {}
