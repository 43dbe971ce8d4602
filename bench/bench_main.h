#pragma once
// The benchmark programs' main: Google Benchmark's, with the processor the run had (its model, from
// /proc/cpuinfo, and the cores it was allowed on) in the context printed before the figures, since a
// figure says little without it.

#include <benchmark/benchmark.h>

#include <sched.h>

#include <fstream>
#include <string>

namespace bench {

inline std::string cpuModel() {
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    return "unknown";
}

// The cores the run may use, as "3" or "0-14" or "1,5": taskset's pinning shows here.
inline std::string allowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        return "unknown";
    }
    std::string out;
    for (size_t c = 0; c < CPU_SETSIZE; ++c) {
        if (!CPU_ISSET(c, &set)) {
            continue;
        }
        size_t last = c;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) {
            ++last;
        }
        out += (out.empty() ? "" : ",") + std::to_string(c) + (last > c ? "-" + std::to_string(last) : "");
        c = last;
    }
    return out;
}

inline int runBenchmarks(int argc, char** argv) {
    benchmark::AddCustomContext("cpu", cpuModel());
    benchmark::AddCustomContext("cores", allowedCores());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
