#pragma once

#include <string_view>

#include "zelvik/Object.h"

namespace zelvik::com {

// Creates an object of a registered class, as the platform's create-by-name
// facility does: the ProgID's CLSID, the shared module registered for that
// CLSID (InprocServer32), its DllGetClassObject, the factory's
// CreateInstance. Modules stay loaded for the life of the process. Fails
// with errc::ClassNotRegistered when any registration is missing, or with the
// module's or factory's own error.
Ref<Object> CreateObject(std::string_view progId);
Ref<Object> CreateObjectByClsid(std::string_view clsid);

}  // namespace zelvik::com
