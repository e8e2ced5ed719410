#pragma once

#include <string_view>

#include "zelvik/Object.h"

// Identifiers of the maker's message-text and message-box components, shared
// by the components and by the code that calls them.
namespace zelvik::maker {

inline constexpr std::string_view kWrapperProgId =
    "Harlune.Morv.Framework.Resource.ResourceServiceWrapper";
inline constexpr std::string_view kWrapperClsid = "{7A40F221-FB52-4D1F-9D55-9857C9779221}";
inline constexpr std::string_view kContextProviderProgId =
    "Harlune.Morv.Framework.Resource.ContextProvider";
inline constexpr std::string_view kContextProviderClsid = "{A205E283-3B7C-4699-B6AD-47C9708B632E}";
inline constexpr std::string_view kLanguageContextProgId =
    "Harlune.Morv.Framework.Resource.LanguageContext";
inline constexpr std::string_view kLanguageContextClsid = "{4D8855DD-41E2-42D4-BB53-FF5A44746531}";
inline constexpr std::string_view kResourceTextProgId =
    "Harlune.Morv.Framework.Resource.ResourceText";
inline constexpr std::string_view kResourceTextClsid = "{76C7939E-A22C-4209-AC96-106B2978D0F7}";
inline constexpr std::string_view kMessageBoxProgId = "Harlune.Morv.Framework.MessageBox";
inline constexpr std::string_view kMessageBoxClsid = "{A27BEC62-66A5-44E4-BF9A-5AAB20AE057B}";

// Dispatch ids are the members' slots in their interfaces.
namespace wrapper {
inline constexpr DispId Init = 1;
}
namespace context_provider {
inline constexpr DispId Initialize = 1;
inline constexpr DispId ApplicationName = 2;
inline constexpr DispId Reset = 3;
inline constexpr DispId LanguageContext = 4;
}  // namespace context_provider
namespace language_context {
inline constexpr DispId SetLanguage = 1;
inline constexpr DispId Language = 2;
}  // namespace language_context
namespace resource_text {
inline constexpr DispId Language = 1;
inline constexpr DispId Contains = 2;
inline constexpr DispId GetString = 3;
}  // namespace resource_text
namespace message_box {
inline constexpr DispId LastResult = 1;
inline constexpr DispId Show = 2;
}  // namespace message_box

}  // namespace zelvik::maker
