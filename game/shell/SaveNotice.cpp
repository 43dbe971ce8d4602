/*
 * Polls the preferences every frame but acts only when their unsaved state and the panel's differ,
 * so the text is set once per appearance, with the folder's name.
 */
#include "game/shell/SaveNotice.h"

#include "platform/engine.h"
#include "platform/ui.h"

void SaveNotice::update() {
    eng::Image* p = panel.get();
    if (p == nullptr) {
        return;
    }
    const eng::Prefs& prefs = engine().prefs();
    const bool show = prefs.unsaved();
    if (p->gameObject().activeSelf() == show) {
        return; // nothing to change: most frames
    }
    p->gameObject().setActive(show);
    if (eng::Text* t = label.get(); t != nullptr && show) {
        t->show(eng::tr("Progress cannot be saved in {0}").words(prefs.folder().string()));
    }
}
