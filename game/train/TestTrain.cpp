/*
 * Both hooks are empty, so neither starting nor a frame changes anything.
 */
#include "game/train/TestTrain.h"

void TestTrain::start() {}
void TestTrain::update() {}
