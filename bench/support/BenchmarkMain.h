#pragma once

// Each benchmark program defines this: it registers the benchmarks that are
// made at run time (those declared with BENCHMARK register themselves). The
// shared runner calls it once the temporary home and the framework stand.
void registerBenchmarks();
