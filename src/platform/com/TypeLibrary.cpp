#include "platform/com/TypeLibrary.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace zelvik::com {
namespace {

const char* KindName(InvokeKind kind) {
  switch (kind) {
    case InvokeKind::Method:
      return "method";
    case InvokeKind::PropertyGet:
      return "propget";
    case InvokeKind::PropertyPut:
      return "propput";
    case InvokeKind::PropertyPutRef:
      return "propputref";
  }
  return "method";
}

template <class T>
bool ReadAt(std::ifstream& in, uint64_t offset, T& value) {
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

}  // namespace

std::string DescribeTypeLibrary(const TypeLibraryEntry& library,
                                std::span<const ClassEntry> classes) {
  std::ostringstream text;
  text << "library " << library.name << ' ' << library.libid << ' ' << library.version << '\n';
  for (const auto& entry : classes) {
    text << "class " << entry.className << ' ' << entry.clsid << ' ' << entry.progId << '\n';
    text << "interface _" << entry.className << '\n';
    for (const auto& member : entry.members()) {
      text << "member " << member.id << ' ' << KindName(member.kind) << ' ' << member.name << ' '
           << member.argumentCount << '\n';
    }
  }
  return text.str();
}

std::optional<std::string> ReadEmbeddedTypeLibrary(const std::filesystem::path& module) {
  std::ifstream in(module, std::ios::binary);
  Elf64_Ehdr header{};
  if (!ReadAt(in, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_shstrndx >= header.e_shnum) {
    return std::nullopt;
  }
  auto sectionAt = [&](uint16_t index, Elf64_Shdr& section) {
    return ReadAt(in, header.e_shoff + uint64_t{index} * sizeof(Elf64_Shdr), section);
  };
  Elf64_Shdr names{};
  if (!sectionAt(header.e_shstrndx, names)) return std::nullopt;
  const std::string wanted = kTypeLibrarySection;
  for (uint16_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section{};
    if (!sectionAt(i, section) || section.sh_name >= names.sh_size) return std::nullopt;
    std::string name(wanted.size() + 1, '\0');
    in.seekg(static_cast<std::streamoff>(names.sh_offset + section.sh_name));
    in.read(name.data(), static_cast<std::streamsize>(name.size()));
    if (!in || name.compare(0, wanted.size(), wanted) != 0 || name.back() != '\0') continue;
    std::string content(section.sh_size, '\0');
    in.seekg(static_cast<std::streamoff>(section.sh_offset));
    if (!in.read(content.data(), static_cast<std::streamsize>(content.size()))) {
      return std::nullopt;
    }
    // The section ends with a zero so that it reads as one C string too.
    if (!content.empty() && content.back() == '\0') content.pop_back();
    return content;
  }
  return std::nullopt;
}

}  // namespace zelvik::com
