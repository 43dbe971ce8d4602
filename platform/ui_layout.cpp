#include "platform/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/interface.h"
#include "platform/object.h"

namespace eng {

namespace {

constexpr Vec2 kScreenHalf{540, 960}; // the reference screen, about its centre

// The layout at scale 1 of an element, taken the first time it is laid out.
LaidOut& keptLayout(GameObject& o) {
    if (LaidOut* kept = o.getComponent<LaidOut>()) {
        return *kept;
    }
    LaidOut& kept = o.addComponent<LaidOut>();
    if (const Image* i = o.getComponent<Image>()) {
        kept.image = i->rect;
        kept.cornerRadius = i->cornerRadius;
    }
    if (const Button* b = o.getComponent<Button>()) {
        kept.button = b->rect;
    }
    if (const Slider* s = o.getComponent<Slider>()) {
        kept.slider = s->rect;
    }
    if (const Text* t = o.getComponent<Text>()) {
        kept.text = t->rect;
        kept.fontSize = t->fontSize;
    }
    return kept;
}

bool isElement(const GameObject& o) {
    return o.getComponent<Image>() != nullptr || o.getComponent<Button>() != nullptr ||
           o.getComponent<Slider>() != nullptr || o.getComponent<Text>() != nullptr;
}

// Every rect an element has (an image and a button on one object share their place).
template <class F> void forEachRect(GameObject& o, F&& f) {
    if (Image* i = o.getComponent<Image>()) {
        f(i->rect);
    }
    if (Button* b = o.getComponent<Button>()) {
        f(b->rect);
    }
    if (Slider* s = o.getComponent<Slider>()) {
        f(s->rect);
    }
    if (Text* t = o.getComponent<Text>()) {
        f(t->rect);
    }
}

UiRect& placeOf(GameObject& o) {
    return *const_cast<UiRect*>(rectOf(o)); // the element's own rect, found by its kind
}

// The element's own rect in the scene's layout, found by its kind as rectOf finds it.
const UiRect& keptPlace(GameObject& o) {
    const LaidOut& kept = keptLayout(o);
    if (o.getComponent<Image>() != nullptr) {
        return kept.image;
    }
    if (o.getComponent<Button>() != nullptr) {
        return kept.button;
    }
    if (o.getComponent<Slider>() != nullptr) {
        return kept.slider;
    }
    return kept.text;
}

void shift(GameObject& o, Vec2 by) {
    forEachRect(o, [by](UiRect& r) { r.center = r.center + by; });
}

void resize(GameObject& o, Vec2 size) {
    const Vec2 was = placeOf(o).size;
    forEachRect(o, [&](UiRect& r) {
        r.size = {was.x != 0 ? r.size.x * size.x / was.x : size.x,
                  was.y != 0 ? r.size.y * size.y / was.y : size.y};
    });
}

// Where an element of a canvas' own stands at scale `s`: one in the band along an edge of the screen
// keeps to that edge, its distance from it growing with everything between (the level bar and what
// lies under it, the coin counter and the badge beside it); the rest keep their centres.
float anchored(float at, float half, float s) {
    constexpr float kEdgeBand = 450;
    const float fromEdge = half - std::fabs(at);
    if (fromEdge > kEdgeBand || s == 1) {
        return at;
    }
    const float v = half - fromEdge * s;
    return at < 0 ? -v : v;
}
Vec2 anchored(Vec2 centre, float s) {
    return {anchored(centre.x, kScreenHalf.x, s), anchored(centre.y, kScreenHalf.y, s)};
}

// A rect of the screen's whole width or height keeps that span (a shade, a bar across the screen).
Vec2 grown(Vec2 size, float s) {
    return {size.x >= 2 * kScreenHalf.x ? size.x : size.x * s,
            size.y >= 2 * kScreenHalf.y ? size.y : size.y * s};
}

// The first label in an element or under it, depth first.
const Text* firstText(const GameObject& o, int depth = 0) {
    if (const Text* t = o.getComponent<Text>()) {
        return t;
    }
    for (const ObjectRef& c : o.transform().children()) {
        if (const GameObject* child = c.get(); child != nullptr && depth < 64) {
            if (const Text* t = firstText(*child, depth + 1)) {
                return t;
            }
        }
    }
    return nullptr;
}

// About how wide a text is in the game's font (its letters and digits average under 0.68 of the
// font size), whatever face draws it, so every face lays out alike.
float estimatedWidth(const std::string& text, float fontSize) {
    float letters = 0;
    for (const char c : text) {
        const bool continues = (static_cast<unsigned char>(c) & 0xC0) == 0x80; // inside a UTF-8 character
        letters += continues ? 0.0f : 1.0f;
    }
    return letters * 0.68f * fontSize;
}

// About how many lines a text takes in a box `width` wide, broken between words as the drawing breaks
// it (a word longer than the line takes a line of its own).
float linesFor(const std::string& text, float fontSize, float width) {
    const float space = estimatedWidth(" ", fontSize);
    float lines = 1, line = 0;
    for (size_t from = 0; from <= text.size();) {
        const size_t to = std::min(text.find(' ', from), text.size());
        const float word = estimatedWidth(text.substr(from, to - from), fontSize);
        if (line > 0 && line + space + word > width + 0.01f) {
            ++lines;
            line = word;
        } else {
            line += (line > 0 ? space : 0) + word;
        }
        from = to + 1;
    }
    return lines;
}

// How much taller a label's box must be when it is made `width` wide (a line is about 1.2 font
// sizes): as many more lines as its text needs; a label alone on its panel (a hint, a notice, a
// lesson, whose text comes later) gets as many more as it was made narrower.
float heightForLines(const Text& t, float width, float k) {
    const float line = 1.2f * t.fontSize;
    const GameObject* parent = t.gameObject().transform().parent();
    // the lines its box holds inside the rounded edge of the panel it is on
    const Image* panel = parent != nullptr ? parent->getComponent<Image>() : nullptr;
    const float room = t.rect.size.y - (panel != nullptr ? 0.6f * panel->cornerRadius : 0.0f);
    const float lines = std::max(1.0f, std::floor(room / line));
    const bool alone = t.text.empty() && parent != nullptr && parent->transform().children().size() == 1;
    const float needed = alone ? std::ceil(lines / k - 0.01f) : linesFor(t.text, t.fontSize, width);
    return std::max(0.0f, needed - lines) * line;
}

// Whether an element is a label and nothing else (a row's title, a value beside a control).
bool isLabelOnly(const GameObject& o) {
    return o.getComponent<Text>() != nullptr && o.getComponent<Image>() == nullptr &&
           o.getComponent<Button>() == nullptr && o.getComponent<Slider>() == nullptr;
}

// The estimate of a text's width is an average over letters: a label made narrow keeps this share of
// its width for the estimate, so that a text about as wide as the label gets the next line too.
constexpr float kSureOfWidth = 0.9f;

// About how wide the longest word of a text is (a line can break only between words).
float longestWord(const std::string& text, float fontSize) {
    float longest = 0;
    for (size_t from = 0; from <= text.size();) {
        const size_t to = std::min(text.find(' ', from), text.size());
        longest = std::max(longest, estimatedWidth(text.substr(from, to - from), fontSize));
        from = to + 1;
    }
    return longest;
}

// Makes a label `width` wide, with the height for the lines its text then needs.
void setLabelWidth(GameObject& o, float width) {
    const Text& t = *o.getComponent<Text>();
    const Vec2 size = placeOf(o).size;
    resize(o, {width, size.y + heightForLines(t, width * kSureOfWidth, width / size.x)});
}

// The elements laid out in `o`'s place: its children, and the children of those that have no rect
// (which sit at their parent's centre), nested canvases left out.
void elementsIn(const GameObject& o, std::vector<GameObject*>& out, int depth = 0) {
    if (depth > 64) {
        return;
    }
    for (const ObjectRef& c : o.transform().children()) {
        GameObject* child = c.get();
        if (child == nullptr || child->getComponent<Canvas>() != nullptr) {
            continue;
        }
        if (isElement(*child)) {
            out.push_back(child);
        } else {
            elementsIn(*child, out, depth + 1);
        }
    }
}

// Whether an element is one of its canvas' own (under no other element).
bool standsOnCanvas(const GameObject& o) {
    for (const GameObject* p = o.transform().parent(); p != nullptr; p = p->transform().parent()) {
        if (p->getComponent<Canvas>() != nullptr) {
            return true;
        }
        if (isElement(*p)) {
            return false;
        }
    }
    return false;
}

// A panel on a canvas that another element of the canvas lies on (its centre inside it, drawn after
// it): that element moves and grows with it. Shades over the whole screen hold nothing.
GameObject* hostOf(GameObject& o, const std::vector<GameObject*>& onCanvas) {
    const Vec2 c = placeOf(o).center;
    GameObject* host = nullptr;
    float area = 0;
    for (GameObject* p : onCanvas) {
        if (p == &o) {
            break; // only what is drawn before it
        }
        const Image* panel = p->getComponent<Image>();
        const UiRect& r = placeOf(*p);
        if (panel == nullptr || (r.size.x >= 2 * kScreenHalf.x && r.size.y >= 2 * kScreenHalf.y)) {
            continue;
        }
        const Vec2 d = c - r.center;
        if (std::fabs(d.x) <= r.size.x * 0.5f && std::fabs(d.y) <= r.size.y * 0.5f &&
            (host == nullptr || r.size.x * r.size.y < area)) {
            host = p;
            area = r.size.x * r.size.y;
        }
    }
    return host;
}

// One piece of a row or a column: an element, with what moves along with it.
struct Piece {
    GameObject* element;
    std::vector<GameObject*> riders; // elements of the canvas that lie on it
    float low(int axis) const {
        const UiRect& r = placeOf(*element);
        return (axis == 0 ? r.center.x : r.center.y) - (axis == 0 ? r.size.x : r.size.y) * 0.5f;
    }
    float high(int axis) const {
        const UiRect& r = placeOf(*element);
        return (axis == 0 ? r.center.x : r.center.y) + (axis == 0 ? r.size.x : r.size.y) * 0.5f;
    }
    void move(int axis, float by) const {
        const Vec2 d = axis == 0 ? Vec2{by, 0} : Vec2{0, by};
        shift(*element, d);
        for (GameObject* r : riders) {
            shift(*r, d);
        }
    }
};

// Whether two pieces share a place along an axis in the scene's own layout (the level's end panels,
// banners that never show together): they stay together as one band.
bool sharePlace(const Piece& a, const Piece& b, int axis) {
    const UiRect& ra = keptPlace(*a.element);
    const UiRect& rb = keptPlace(*b.element);
    const float d = axis == 0 ? std::fabs(ra.center.x - rb.center.x) : std::fabs(ra.center.y - rb.center.y);
    const float reach = axis == 0 ? (ra.size.x + rb.size.x) * 0.5f : (ra.size.y + rb.size.y) * 0.5f;
    return d < reach - 0.5f;
}

struct Band {
    float low, high;
    std::vector<const Piece*> pieces;
};

// The pieces in order along an axis, those that share a place together.
std::vector<Band> bandsOf(std::vector<const Piece*> pieces, int axis) {
    std::sort(pieces.begin(), pieces.end(),
              [axis](const Piece* a, const Piece* b) { return a->low(axis) < b->low(axis); });
    std::vector<Band> bands;
    for (const Piece* p : pieces) {
        Band* with = nullptr;
        for (Band& band : bands) {
            for (const Piece* q : band.pieces) {
                with = with == nullptr && sharePlace(*p, *q, axis) ? &band : with;
            }
        }
        if (with == nullptr) {
            bands.push_back({p->low(axis), p->high(axis), {p}});
        } else {
            with->low = std::min(with->low, p->low(axis));
            with->high = std::max(with->high, p->high(axis));
            with->pieces.push_back(p);
        }
    }
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.low < b.low; });
    return bands;
}

// Fits pieces along one axis into [from, to] (in the frame their rects are in), in their order: bands
// that have grown into each other are set apart, and when they do not fit, the gaps between them close
// as far as needed; then the whole is moved inside, as near its own middle as it can stay.
void fitAlong(const std::vector<const Piece*>& pieces, int axis, float from, float to) {
    const std::vector<Band> bands = bandsOf(pieces, axis);
    if (bands.empty()) {
        return;
    }
    float extent = 0, gaps = 0;
    for (size_t i = 0; i < bands.size(); ++i) {
        extent += bands[i].high - bands[i].low;
        if (i + 1 < bands.size()) {
            gaps += std::max(0.0f, bands[i + 1].low - bands[i].high);
        }
    }
    const float room = to - from;
    const float keep =
        extent + gaps > room && gaps > 0 ? std::clamp((room - extent) / gaps, 0.0f, 1.0f) : 1.0f;
    const float total = extent + gaps * keep;
    const float middle = (bands.front().low + bands.back().high) * 0.5f;
    float at =
        total > room ? from + (room - total) * 0.5f : std::clamp(middle - total * 0.5f, from, to - total);
    for (size_t i = 0; i < bands.size(); ++i) {
        const float by = at - bands[i].low;
        for (const Piece* p : bands[i].pieces) {
            p->move(axis, by);
        }
        at += bands[i].high - bands[i].low;
        if (i + 1 < bands.size()) {
            at += std::max(0.0f, bands[i + 1].low - bands[i].high) * keep;
        }
    }
}

// Makes an element no bigger than `half` * 2 (one bigger than that stays `margin` inside it); one that
// holds text and is made narrower gets the height for its lines instead, as far as there is room.
void fitSize(GameObject& o, Vec2 half, float margin) {
    Vec2 size = placeOf(o).size;
    if (size.x > 2 * half.x) {
        const float k = 2 * (half.x - margin) / size.x;
        size.x = 2 * (half.x - margin);
        // a panel grows as much as its label; one that holds more grows with what it holds, once that
        // is fitted in it
        std::vector<GameObject*> inside;
        elementsIn(o, inside);
        const Text* t = o.getComponent<Text>() != nullptr || inside.size() == 1 ? firstText(o) : nullptr;
        if (t != nullptr) {
            size.y += heightForLines(*t, t->rect.size.x * k, k);
        }
    }
    size.y = std::min(size.y, 2 * half.y);
    if (!(size == placeOf(o).size)) {
        resize(o, size);
    }
}

// A row too long for its box, even with its gaps closed to a narrow one, makes room from its
// labels, so that it keeps its gaps: first what they have beyond their text, then the widest are
// narrowed to one width, as far as needed, and take the lines their text then needs (a title beside
// its control wraps rather than running off the panel, in any language); a label that goes above the
// row instead is added to `above`. True if any label changed.
bool narrowRow(const std::vector<const Piece*>& row, float room, std::vector<const Piece*>& above) {
    constexpr float kLeastGap = 12; // a row whose gaps can close to this fits as it is
    const std::vector<Band> bands = bandsOf(row, 0);
    float used = 0, least = 0;
    for (size_t i = 0; i < bands.size(); ++i) {
        used += bands[i].high - bands[i].low;
        least += bands[i].high - bands[i].low;
        if (i + 1 < bands.size()) {
            const float gap = std::max(0.0f, bands[i + 1].low - bands[i].high);
            used += gap;
            least += std::min(gap, kLeastGap);
        }
    }
    std::vector<const Piece*> labels;
    for (const Piece* p : row) {
        if (p->riders.empty() && isLabelOnly(*p->element)) {
            labels.push_back(p);
        }
    }
    // a label whose text is wider than it, with a box too low for the lines it then needs or a word
    // clearly too long for it (a title longer than the scene made room for), takes those lines or
    // goes above
    auto crowded = [](const Piece& p) {
        const Text& t = *p.element->getComponent<Text>();
        const float width = (p.high(0) - p.low(0)) * kSureOfWidth;
        return estimatedWidth(t.text, t.fontSize) > width &&
               (longestWord(t.text, t.fontSize) * kSureOfWidth > width / kSureOfWidth ||
                p.high(1) - p.low(1) < linesFor(t.text, t.fontSize, width) * 1.2f * t.fontSize);
    };
    const bool anyCrowded =
        std::any_of(labels.begin(), labels.end(), [&](const Piece* p) { return crowded(*p); });
    if (labels.empty() || (least <= room && !anyCrowded)) {
        return false;
    }
    // the labels give up what keeps the row's own gaps
    const float excess = std::max(0.0f, used - room);
    // first what a label has beyond its text, shared as each has it: that takes no line
    std::vector<float> widths, spare;
    float spareAll = 0;
    for (const Piece* p : labels) {
        const Text& t = *p->element->getComponent<Text>();
        widths.push_back(p->high(0) - p->low(0));
        // one whose text comes later (a value beside its slider, a key) has none to spare; one that
        // keeps its line keeps a little more (a short word of wide letters is wider than the average)
        const float text = t.text.empty()
                               ? widths.back()
                               : estimatedWidth(t.text, t.fontSize) / (kSureOfWidth * kSureOfWidth);
        spare.push_back(std::max(0.0f, widths.back() - text));
        spareAll += spare.back();
    }
    const float share = spareAll > 0 ? std::min(1.0f, excess / spareAll) : 0.0f;
    for (size_t i = 0; i < labels.size(); ++i) {
        widths[i] -= spare[i] * share;
    }
    // then the widest come down to one width, taking lines: the first n narrowed to it give up the
    // rest between them
    std::vector<float> sorted = widths;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const float rest = excess - spareAll * share;
    float sum = 0, width = sorted.front();
    for (size_t n = 1; rest > 0.5f && n <= sorted.size(); ++n) {
        sum += sorted[n - 1];
        width = (sum - rest) / static_cast<float>(n);
        if (n == sorted.size() || width >= sorted[n]) {
            break;
        }
    }
    width = std::max(width, 1.0f);
    // a label beside a control whose longest word would not fit that width goes above the rest of its
    // row instead, as wide as its text (a long title over its control)
    constexpr float kRowGap = 12;
    float top = -1e30f;
    bool besideControl = false;
    for (const Piece* p : row) {
        top = std::max(top, p->high(1));
        besideControl = besideControl || p->element->getComponent<Button>() != nullptr ||
                        p->element->getComponent<Slider>() != nullptr;
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        const Piece& p = *labels[i];
        const Text& t = *p.element->getComponent<Text>();
        const float was = p.high(0) - p.low(0), now = std::min(widths[i], width);
        if (now >= was - 0.5f && !crowded(p)) {
            continue;
        }
        if (besideControl && now * kSureOfWidth < longestWord(t.text, t.fontSize)) {
            setLabelWidth(*p.element,
                          std::min(room, std::max(was, estimatedWidth(t.text, t.fontSize) / kSureOfWidth)));
            p.move(1, top + kRowGap - p.low(1));
            above.push_back(&p);
            top = p.high(1);
        } else {
            setLabelWidth(*p.element, now);
        }
    }
    return true;
}

enum class Wrap : uint8_t { No, Rows };

// The pieces of one row that do not fit it at all, even side by side, moved to a row of their own
// beside it (toward the screen's middle); true if any was.
bool wrapRow(const std::vector<const Piece*>& row, float room) {
    // in the order the scene placed them: the first keep their row
    std::vector<Band> bands = bandsOf(row, 0);
    auto placed = [](const Band& b) {
        float x = 1e30f;
        for (const Piece* p : b.pieces) {
            x = std::min(x, keptPlace(*p->element).center.x);
        }
        return x;
    };
    std::sort(bands.begin(), bands.end(),
              [&](const Band& a, const Band& b) { return placed(a) < placed(b); });
    float used = 0, top = -1e30f, bottom = 1e30f;
    size_t keep = bands.size();
    for (size_t i = 0; i < bands.size(); ++i) {
        used += bands[i].high - bands[i].low;
        if (used > room && i > 0) {
            keep = i;
            break;
        }
        for (const Piece* p : bands[i].pieces) {
            top = std::max(top, p->high(1));
            bottom = std::min(bottom, p->low(1));
        }
    }
    if (keep == bands.size()) {
        return false;
    }
    constexpr float kRowGap = 12;
    const bool upward = (top + bottom) * 0.5f < 0;
    for (size_t i = keep; i < bands.size(); ++i) {
        for (const Piece* p : bands[i].pieces) {
            p->move(1, upward ? top + kRowGap - p->low(1) : bottom - kRowGap - p->high(1));
        }
    }
    return true;
}

// The pieces side by side in rows (those that overlap in height), from the top row down.
std::vector<std::vector<const Piece*>> rowsOf(std::vector<const Piece*> pieces) {
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece* a, const Piece* b) { return a->high(1) > b->high(1); });
    std::vector<std::vector<const Piece*>> rows;
    for (size_t i = 0; i < pieces.size();) {
        size_t j = i + 1;
        float low = pieces[i]->low(1);
        while (j < pieces.size() && pieces[j]->high(1) > low + 0.5f) {
            low = std::min(low, pieces[j]->low(1));
            ++j;
        }
        rows.emplace_back(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                          pieces.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    return rows;
}

void fitInside(GameObject& o, int depth);

// Fits pieces into a box of half size `half` about `centre` (in the pieces' frame): first each one's
// size, then what lies inside each (which may grow it), then the rows (pieces side by side; a row too
// long for the box narrows its labels, and with `Wrap::Rows` one too long at any gap sends its last
// pieces to a row beside it) and the columns.
void fitPieces(std::vector<Piece>& pieces, Vec2 centre, Vec2 half, Wrap wrap, float margin, int depth) {
    for (Piece& p : pieces) {
        fitSize(*p.element, half, margin);
        fitInside(*p.element, depth + 1);
    }
    // what spans the whole box along an axis (a bar, a backdrop) takes no part in that axis' order:
    // it is centred on the box along it
    for (const Piece& p : pieces) {
        for (int axis : {0, 1}) {
            const float span = axis == 0 ? 2 * half.x : 2 * half.y, at = axis == 0 ? centre.x : centre.y;
            if (p.high(axis) - p.low(axis) >= span - 1) {
                p.move(axis, at - (p.low(axis) + p.high(axis)) * 0.5f);
            }
        }
    }
    auto along = [&](int axis, float limit) {
        std::vector<const Piece*> out;
        for (const Piece& p : pieces) {
            if (p.high(axis) - p.low(axis) < limit - 1) {
                out.push_back(&p);
            }
        }
        return out;
    };
    const Vec2 room = {half.x - margin, half.y - margin};
    const std::vector<const Piece*> row = along(0, 2 * half.x);
    int passes = 0; // a row that wraps leaves room; a few passes settle every row
    for (bool wrapped = wrap == Wrap::Rows; wrapped && passes < 8; ++passes) {
        wrapped = false;
        for (const std::vector<const Piece*>& r : rowsOf(row)) {
            if (wrapRow(r, 2 * room.x)) {
                wrapped = true;
                break;
            }
        }
    }
    fitAlong(along(1, 2 * half.y), 1, centre.y - room.y, centre.y + room.y);
    // the rows as they stand apart (taken once: a label that grows taller or moves stays in its row):
    // those too long narrow their labels, and one still too long (buttons side by side) sends its last
    // pieces to a row of their own
    const std::vector<std::vector<const Piece*>> apart = rowsOf(row);
    bool narrowed = false, wrapped = false;
    std::vector<const Piece*> above; // labels that went above their row, and so left it
    for (const std::vector<const Piece*>& r : apart) {
        narrowed = narrowRow(r, 2 * room.x, above) || narrowed;
    }
    for (std::vector<const Piece*> r : apart) {
        std::erase_if(
            r, [&](const Piece* p) { return std::find(above.begin(), above.end(), p) != above.end(); });
        wrapped = wrapRow(r, 2 * room.x) || wrapped;
    }
    if (narrowed || wrapped) {
        fitAlong(along(1, 2 * half.y), 1, centre.y - room.y, centre.y + room.y);
    }
    for (const std::vector<const Piece*>& r : rowsOf(row)) {
        fitAlong(r, 0, centre.x - room.x, centre.x + room.x);
    }
}

// Fits what lies in an element into it, then what lies in each of those, all the way down; an
// element too low for what it holds (a row whose title took a second line) grows to hold it.
void fitInside(GameObject& o, int depth) {
    if (depth > 64) {
        return;
    }
    std::vector<GameObject*> inside;
    elementsIn(o, inside);
    if (inside.empty()) {
        return;
    }
    std::vector<Piece> pieces;
    pieces.reserve(inside.size());
    for (GameObject* e : inside) {
        pieces.push_back({e, {}});
    }
    // what is made to fit a panel keeps off its rounded edge
    const Image* panel = o.getComponent<Image>();
    const float margin = panel != nullptr ? 0.3f * panel->cornerRadius : 0;
    fitPieces(pieces, {0, 0}, placeOf(o).size * 0.5f, Wrap::No, margin, depth);
    float reach = 0;
    for (const Piece& p : pieces) {
        reach = std::max({reach, -p.low(1), p.high(1)});
    }
    // (a caption as tall as its button fits it as it is)
    const Vec2 size = placeOf(o).size;
    if (2 * reach > size.y + 0.5f) {
        resize(o, {size.x, 2 * (reach + margin)});
    }
}

// Whether a canvas is a screen over the play (it has a backdrop over the whole screen) rather than a
// part of the play's own overlay (bars, badges, hints, the end of a level's panels).
bool coversTheScreen(const std::vector<GameObject*>& onCanvas) {
    for (GameObject* e : onCanvas) {
        const Vec2 size = placeOf(*e).size;
        if (size.x >= 2 * kScreenHalf.x && size.y >= 2 * kScreenHalf.y) {
            return true;
        }
    }
    return false;
}

// A canvas' own elements as pieces to fit: what lies on a panel of the canvas rides on it, spread
// from its centre by the scale.
void collectPieces(const std::vector<GameObject*>& onCanvas, float s, std::vector<Piece>& pieces) {
    std::vector<GameObject*> hosts(onCanvas.size(), nullptr);
    for (size_t i = 0; i < onCanvas.size(); ++i) {
        hosts[i] = hostOf(*onCanvas[i], onCanvas);
    }
    for (size_t i = 0; i < onCanvas.size(); ++i) {
        while (hosts[i] != nullptr) {
            const size_t at =
                static_cast<size_t>(std::find(onCanvas.begin(), onCanvas.end(), hosts[i]) - onCanvas.begin());
            if (hosts[at] == nullptr) {
                break;
            }
            hosts[i] = hosts[at]; // what lies on a panel that lies on a bar goes with the bar
        }
        if (GameObject* host = hosts[i]) {
            GameObject& e = *onCanvas[i];
            const Vec2 kept = keptPlace(e).center, hostKept = keptPlace(*host).center;
            shift(e, placeOf(*host).center + (kept - hostKept) * s - placeOf(e).center);
        }
    }
    const size_t first = pieces.size();
    for (size_t i = 0; i < onCanvas.size(); ++i) {
        if (hosts[i] == nullptr) {
            pieces.push_back({onCanvas[i], {}});
        }
    }
    for (size_t i = 0; i < onCanvas.size(); ++i) {
        for (size_t p = first; hosts[i] != nullptr && p < pieces.size(); ++p) {
            if (pieces[p].element == hosts[i]) {
                pieces[p].riders.push_back(onCanvas[i]);
            }
        }
    }
}

// Fits pieces of canvases onto the screen, with what lies inside each, then what rides on each.
void fitOnScreen(std::vector<Piece>& pieces) {
    fitPieces(pieces, {0, 0}, kScreenHalf, Wrap::Rows, 0, 0);
    for (Piece& p : pieces) {
        if (!p.riders.empty()) {
            std::vector<Piece> riders;
            for (GameObject* r : p.riders) {
                riders.push_back({r, {}});
            }
            const Image* panel = p.element->getComponent<Image>();
            fitPieces(riders, placeOf(*p.element).center, placeOf(*p.element).size * 0.5f, Wrap::No,
                      panel != nullptr ? 0.3f * panel->cornerRadius : 0, 0);
        }
    }
}

// Lays out every canvas: each screen on its own; the canvases of the play's overlay all together, as
// one layer, so that a badge of one never sits on a hint of another.
void layOutCanvases(const std::vector<GameObject*>& all, float s) {
    std::vector<Piece> overlay;
    for (GameObject* o : all) {
        if (o->getComponent<Canvas>() == nullptr) {
            continue;
        }
        std::vector<GameObject*> onCanvas;
        elementsIn(*o, onCanvas);
        if (coversTheScreen(onCanvas)) {
            std::vector<Piece> screen;
            collectPieces(onCanvas, s, screen);
            fitOnScreen(screen);
        } else {
            collectPieces(onCanvas, s, overlay);
        }
    }
    fitOnScreen(overlay);
}

} // namespace

void layOutForTextScale(Engine& engine, float s) {
    const std::vector<GameObject*> all = engine.allObjects();
    // every element from its layout at 1: sizes and fonts by the scale, the places inside a panel
    // spread by it, the places on a canvas kept
    for (GameObject* o : all) {
        if (!isElement(*o)) {
            continue;
        }
        const LaidOut& kept = keptLayout(*o);
        const bool inWorld = o->getComponentInParent<Canvas>() == nullptr;
        const bool onCanvas = standsOnCanvas(*o);
        auto scaled = [&](const UiRect& r) {
            return UiRect{onCanvas ? anchored(r.center, s) : r.center * s, grown(r.size, s)};
        };
        if (Text* t = o->getComponent<Text>()) {
            t->fontSize = kept.fontSize * s;
            if (!inWorld) {
                t->rect = scaled(kept.text);
            }
        }
        if (inWorld) {
            continue; // a number on a block or a wagon: only its size
        }
        if (Image* i = o->getComponent<Image>()) {
            i->rect = scaled(kept.image);
            i->cornerRadius = kept.cornerRadius * s;
        }
        if (Button* b = o->getComponent<Button>()) {
            b->rect = scaled(kept.button);
        }
        if (Slider* sl = o->getComponent<Slider>()) {
            sl->rect = scaled(kept.slider);
        }
    }
    if (s != 1) {
        layOutCanvases(all, s); // the scene's own layout is on the screen as it is
    }
}

} // namespace eng
