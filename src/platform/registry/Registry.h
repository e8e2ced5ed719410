#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A registry kept in a directory tree: a key is a directory, a value a file
// named by the value's name ("@" for the default value) holding its text.
// Key names match without regard to letter case, component by component;
// where several directories match a name, each of them is tried.
// The root is the RegistryDirectory setting, read at every call. Safe to use
// from several threads.
namespace zelvik::registry {

struct KeyHandle;
using HKEY = KeyHandle*;
using LSTATUS = int32_t;

// The predefined keys; each is the top directory of its name.
inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t{0x80000000});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t{0x80000002});
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(uintptr_t{0x80000003});

inline constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr uint32_t KEY_READ = 0x20019;
inline constexpr uint32_t REG_SZ = 1;

inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;

// Opens a key below an open or predefined key for reading. A key that exists
// but that this process may not read and enter gives ERROR_ACCESS_DENIED.
LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, uint32_t options, uint32_t samDesired,
                      HKEY* result);
LSTATUS RegCloseKey(HKEY key);
// Reads a value as REG_SZ with its terminating zero. With data null, or a
// buffer too small (ERROR_MORE_DATA), *dataSize receives the size needed.
LSTATUS RegQueryValueExA(HKEY key, const char* valueName, uint32_t* reserved, uint32_t* type,
                         uint8_t* data, uint32_t* dataSize);

// Handles opened and not yet closed, for tests.
int OpenHandleCount();

std::filesystem::path RootDirectory();

// The write side that registration needs. Paths are relative to a predefined
// key; a path component that is empty, "." or "..", or holds "/", is refused
// (errc::InvalidArgument) so that nothing is written outside the root.
// Existing keys are reused whatever their letter case. Keys are made 0755
// and values 0644, whatever the umask.
void CreateKey(HKEY root, std::string_view path);
// An empty value name is the default value.
void SetValue(HKEY root, std::string_view path, std::string_view valueName, std::string_view text);
std::optional<std::string> GetValue(HKEY root, std::string_view path,
                                    std::string_view valueName = {});
bool KeyExists(HKEY root, std::string_view path);
// The file that holds a value: in the first spelling of the key that holds
// it; nothing when none does.
std::optional<std::filesystem::path> ValueFilePath(HKEY root, std::string_view path,
                                                   std::string_view valueName = {});
// Removes a key, in every spelling, with everything below it; a missing key
// is no failure.
void DeleteKeyTree(HKEY root, std::string_view path);
// Removes a key's default value or named value if present.
void DeleteValue(HKEY root, std::string_view path, std::string_view valueName);
// Removes the key if it is empty, then each parent that became empty, up to
// and including the predefined key's directory.
void DeleteEmptyKeys(HKEY root, std::string_view path);

}  // namespace zelvik::registry
