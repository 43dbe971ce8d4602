/*
 * Shows, hides and blends a panel and its label from one strength value, switching the object or
 * its text only where they differ.
 */
#include "game/shell/panel_fade.h"

#include "platform/object.h"
#include "platform/ui.h"

void showFaded(const eng::Ref<eng::Image>& panel, const eng::Ref<eng::Text>& label, float fullAlpha,
               std::string_view text, float alpha) {
    eng::Image* p = panel.get();
    if (p == nullptr) {
        return;
    }
    eng::GameObject& o = p->gameObject();
    if (alpha <= 0) {
        if (o.activeSelf()) {
            o.setActive(false);
        }
        return;
    }
    if (!o.activeSelf()) {
        o.setActive(true);
    }
    // A fullAlpha of 0.8 at strength 0.5 gives the panel 0.4, while the label takes the plain 0.5.
    p->color.a = fullAlpha * alpha;
    if (eng::Text* t = label.get()) {
        if (t->text != text) {
            t->text = text;
        }
        t->color.a = alpha;
    }
}
