#pragma once

// Everything a C++ host of libzelvik.so uses; link with `pkg-config --libs
// zelvik` or the CMake target zelvik::zelvik. Failures that the checks do
// not turn into error records arrive as zelvik::Error.
#include "zelvik/CallSettings.h"
#include "zelvik/CheckOutcome.h"
#include "zelvik/Describe.h"
#include "zelvik/Error.h"
#include "zelvik/LateBinding.h"
#include "zelvik/Object.h"
#include "zelvik/ResultDocument.h"
#include "zelvik/Settings.h"
#include "zelvik/SourceDescription.h"
#include "zelvik/ValidateDataSource.h"
#include "zelvik/Variant.h"
#include "zelvik/Version.h"
#include "zelvik/ZelvikDll.h"
