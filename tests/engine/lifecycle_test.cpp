#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/recording.h"

namespace {

struct Probe : eng::ComponentOf<Probe> {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void awake() override { log->push_back(tag + ".wake"); }
    void onEnable() override { log->push_back(tag + ".enable"); }
    void start() override { log->push_back(tag + ".start"); }
};

TEST(Lifecycle, WakeThenStartInCreationOrder) {
    eng::Trace trace;
    eng::RecordingServices rec(trace);
    eng::Engine engine(rec.services(), eng::Prefs(), eng::Resources());
    std::vector<std::string> log;
    engine.registerScene("S", [&](eng::Engine& e) {
        auto& a = e.CreateObject("a").addComponent<Probe>();
        a.log = &log;
        a.tag = "a";
        auto& b = e.CreateObject("b").addComponent<Probe>();
        b.log = &log;
        b.tag = "b";
    });
    engine.LoadScene("S");
    engine.frame(1.0 / 60);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.wake", "a.enable", "b.wake", "b.enable", "a.start", "b.start"}));
}

} // namespace
