#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "zelvik/Api.h"
#include "zelvik/Object.h"
#include "zelvik/Variant.h"

namespace zelvik {

// Creates an object of a registered class, as a host language's
// create-by-name does: the ProgID's CLSID, the module registered for it
// (`zelvik register` writes "Zelvik.ZelvikDll" and
// "Zelvik.ValidateDataSource"), its class factory. Fails with
// errc::ClassNotRegistered when a registration is missing, or with the
// module's own error.
ZELVIK_API Ref<Object> CreateObject(std::string_view progId);
ZELVIK_API Ref<Object> CreateObjectByClsid(std::string_view clsid);

// Calls by member name, without regard to letter case; unknown names fail
// with errc::UnknownName. Arguments are in call order and by reference: the
// callee may write them. Calls by dispatch identifier go through
// Object::GetIdOfName and Object::Invoke.
ZELVIK_API Variant InvokeByName(Object& object, std::string_view name, InvokeKind kind,
                                std::span<Variant> args);
ZELVIK_API Variant CallByName(Object& object, std::string_view name,
                              std::vector<Variant> args = {});
ZELVIK_API Variant GetProperty(Object& object, std::string_view name);
ZELVIK_API void PutProperty(Object& object, std::string_view name, Variant value);
// Sets a property that holds an object (a document, for example).
ZELVIK_API void PutPropertyRef(Object& object, std::string_view name, Variant value);

}  // namespace zelvik
