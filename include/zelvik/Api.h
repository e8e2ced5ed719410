#pragma once

// Marks what libzelvik.so offers its hosts; the build hides everything else.
#define ZELVIK_API __attribute__((visibility("default")))
