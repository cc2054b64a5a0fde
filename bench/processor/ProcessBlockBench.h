#pragma once

// The processor's block routine as a host runs it, per layout, flavour and
// signal level.
void registerProcessBlockBenchmarks();
