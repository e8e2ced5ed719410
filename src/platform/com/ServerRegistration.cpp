#include "platform/com/ServerRegistration.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "platform/registry/Registry.h"
#include "zelvik/Error.h"

namespace zelvik::com {
namespace {

using registry::HKEY_CLASSES_ROOT;

std::string ClassKey(const ClassEntry& entry) { return "CLSID\\" + std::string(entry.clsid); }
std::string TypeLibraryKey(const TypeLibraryEntry& library) {
  return "TypeLib\\" + std::string(library.libid);
}

}  // namespace

void RegisterServer(std::span<const ClassEntry> classes,
                    const std::optional<TypeLibraryEntry>& typeLibrary,
                    const std::string& modulePath) {
  for (const auto& entry : classes) {
    std::string progId(entry.progId);
    registry::SetValue(HKEY_CLASSES_ROOT, progId, "", entry.className);
    registry::SetValue(HKEY_CLASSES_ROOT, progId + "\\CLSID", "", entry.clsid);
    std::string classKey = ClassKey(entry);
    registry::SetValue(HKEY_CLASSES_ROOT, classKey, "", entry.className);
    registry::SetValue(HKEY_CLASSES_ROOT, classKey + "\\ProgID", "", entry.progId);
    registry::SetValue(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", "", modulePath);
    registry::SetValue(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", "ThreadingModel",
                       "Apartment");
    if (typeLibrary) {
      registry::SetValue(HKEY_CLASSES_ROOT, classKey + "\\TypeLib", "", typeLibrary->libid);
    }
  }
  if (typeLibrary) {
    std::string versionKey =
        TypeLibraryKey(*typeLibrary) + "\\" + std::string(typeLibrary->version);
    registry::SetValue(HKEY_CLASSES_ROOT, versionKey, "", typeLibrary->name);
    registry::SetValue(HKEY_CLASSES_ROOT, versionKey + "\\FLAGS", "", "0");
    registry::SetValue(HKEY_CLASSES_ROOT, versionKey + "\\HELPDIR", "",
                       std::filesystem::path(modulePath).parent_path().string());
    registry::SetValue(HKEY_CLASSES_ROOT, versionKey + "\\0\\linux64", "", modulePath);
  }
}

void UnregisterServer(std::span<const ClassEntry> classes,
                      const std::optional<TypeLibraryEntry>& typeLibrary) {
  for (const auto& entry : classes) {
    registry::DeleteKeyTree(HKEY_CLASSES_ROOT, std::string(entry.progId));
    registry::DeleteKeyTree(HKEY_CLASSES_ROOT, ClassKey(entry));
  }
  if (typeLibrary) registry::DeleteKeyTree(HKEY_CLASSES_ROOT, TypeLibraryKey(*typeLibrary));
  // Containers that only our keys kept alive go too.
  registry::DeleteEmptyKeys(HKEY_CLASSES_ROOT, "CLSID");
  registry::DeleteEmptyKeys(HKEY_CLASSES_ROOT, "TypeLib");
}

std::string ModulePathOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    throw Error(errc::Fail, "cannot tell which module holds this code", "ServerRegistration");
  }
  // Kept as loaded, symbolic links and all, so that the versioned name stays out.
  return std::filesystem::absolute(info.dli_fname).lexically_normal().string();
}

int32_t RunRegistrationStep(const std::function<void()>& step) noexcept {
  try {
    step();
    return 0;
  } catch (const Error& error) {
    std::fprintf(stderr, "%s: %s\n", error.Source().c_str(), error.what());
    return error.Number();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return errc::Fail;
  } catch (...) {
    return errc::Fail;
  }
}

}  // namespace zelvik::com
