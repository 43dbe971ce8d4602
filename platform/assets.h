#pragma once
// Shared assets that components point at: sound clips and materials. Assets are immutable once made
// and shared between objects (a renderer's material is shared, not copied).

#include <memory>
#include <string>

#include "platform/math.h"

namespace eng {

struct AudioClip {
    std::string name; // what the cue is, e.g. "crash"
};
using ClipRef = std::shared_ptr<const AudioClip>;
inline ClipRef makeClip(std::string name) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name)});
}

enum class Finish { Matte, Glossy, Metallic };

struct Material {
    std::string name;
    Color color;
    Finish finish = Finish::Matte;
};
using MaterialRef = std::shared_ptr<const Material>;

} // namespace eng
