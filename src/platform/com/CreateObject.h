#pragma once

#include "zelvik/LateBinding.h"

namespace zelvik::com {

// Public for hosts. The module registered for the CLSID (InprocServer32)
// stays loaded for the life of the process.
using zelvik::CreateObject;
using zelvik::CreateObjectByClsid;

}  // namespace zelvik::com
