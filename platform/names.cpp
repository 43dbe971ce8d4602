#include "platform/names.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace eng::names {

namespace {
// Every name ever made, by number. Keys are made while scenes are built and while painters are
// registered, perhaps before main(), so the table is made on first use.
struct Table {
    std::mutex mutex;
    std::deque<std::string> names{""}; // a deque: a name's place never moves
    std::unordered_map<std::string_view, uint32_t> ids;
};
Table& table() {
    static Table t;
    return t;
}
} // namespace

uint32_t intern(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(name);
    if (it == t.ids.end()) {
        const std::string& kept = t.names.emplace_back(name);
        it = t.ids.emplace(kept, static_cast<uint32_t>(t.names.size() - 1)).first;
    }
    return it->second;
}

const std::string& of(uint32_t id) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.names[id];
}

} // namespace eng::names
