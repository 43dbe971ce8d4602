// Which component plays which of the scene's clips: each takes its own from the one bundle.

#include "game/board/VQBlock.h"
#include "game/flow/GameManager.h"
#include "game/framework/VQResource.h"
#include "game/scene/scene_parts.h"
#include "game/shell/VQAudioManager.h"
#include "game/train/VQTrain.h"

namespace scene::parts {

// The coins' payout chime and the level's end.
void handClips(const Sounds& s, VQAudioManager& bank) {
    bank.clearRowAudioClips = s.clearRow;
    bank.winClip = s.win;
    bank.loseClip = s.lose;
}

void handClips(const Sounds& s, Plinthar::GameManager& gm) {
    gm.soundWin = s.win;
    gm.soundLose = s.lose;
    gm.soundPickup = s.pickup;
    gm.soundGrow = s.grow;
    gm.soundMerge = s.merge;
    gm.soundRotate = s.rotate;
    gm.soundCrash = s.crash;
    gm.soundPop = s.pop;
    gm.soundCoinPickup = s.coin;
}

void handClips(const Sounds& s, Plinthar::VQTrain& train) {
    train.soundSpawn = s.spawn;
    train.soundRotate = s.rotate;
    train.soundPickup = s.pickup;
    train.soundGrow = s.grow;
    train.soundMerge = s.merge;
    train.soundShift = s.shift;
    train.soundCrash = s.crash;
}

void handClips(const Sounds& s, Plinthar::VQBlock& block) {
    block.soundSpawn = s.blockSpawn;
}

// A tick for every coin that reaches the counter.
void handClips(const Sounds& s, Plinthar::VQResource& coins) {
    coins.soundCollect = s.collect;
}

} // namespace scene::parts
