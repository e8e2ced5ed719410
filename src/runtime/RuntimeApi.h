#pragma once

// Marks what libzelvik-runtime.so lends to the modules that load it; the
// build hides everything else.
#define ZELVIK_RUNTIME_API __attribute__((visibility("default")))
