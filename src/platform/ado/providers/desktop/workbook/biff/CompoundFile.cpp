#include "platform/ado/providers/desktop/workbook/biff/CompoundFile.h"

#include <strings.h>

#include <array>
#include <fstream>
#include <memory>

#include "platform/ado/providers/desktop/workbook/biff/BiffError.h"
#include "platform/ado/providers/desktop/workbook/biff/GsfLibrary.h"
#include "platform/ado/providers/desktop/workbook/biff/RecordIds.h"

namespace zelvik::ado::excel::biff {

namespace {

struct GObjectUnref {
  void operator()(void* object) const {
    if (object != nullptr) Gsf().objectUnref(object);
  }
};
using InputPtr = std::unique_ptr<GsfInput, GObjectUnref>;
using InfilePtr = std::unique_ptr<GsfInfile, GObjectUnref>;

std::string TakeMessage(GError* error, const char* fallback) {
  std::string message = error != nullptr && error->message != nullptr ? error->message : fallback;
  if (error != nullptr) Gsf().errorFree(error);
  return message;
}

// BIFF2-4 files are bare record streams without a compound file around them.
bool StartsWithOldBof(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[2] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  uint16_t id = static_cast<uint16_t>(header[0] | header[1] << 8);
  return id == record::Biff2Bof || id == record::Biff3Bof || id == record::Biff4Bof;
}

// Stream names compare without regard to case in a compound file.
InputPtr FindChild(GsfInfile* root, const char* name) {
  const GsfLibrary& gsf = Gsf();
  int count = gsf.infileNumChildren(root);
  for (int i = 0; i < count; ++i) {
    const char* childName = gsf.infileNameByIndex(root, i);
    if (childName != nullptr && strcasecmp(childName, name) == 0) {
      return InputPtr(gsf.infileChildByIndex(root, i));
    }
  }
  return nullptr;
}

// libgsf warns on standard error about damage it works around; inside the
// host's process that is noise, and what matters reaches us as errors.
class QuietCompoundFileWarnings {
 public:
  QuietCompoundFileWarnings() {
    for (size_t i = 0; i < kDomains.size(); ++i) {
      handlers_[i] = Gsf().logSetHandler(
          kDomains[i], static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
          [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    }
  }
  ~QuietCompoundFileWarnings() {
    for (size_t i = 0; i < kDomains.size(); ++i) Gsf().logRemoveHandler(kDomains[i], handlers_[i]);
  }
  QuietCompoundFileWarnings(const QuietCompoundFileWarnings&) = delete;
  QuietCompoundFileWarnings& operator=(const QuietCompoundFileWarnings&) = delete;

 private:
  static constexpr std::array<const char*, 2> kDomains = {"libgsf", "libgsf:msole"};
  std::array<guint, 2> handlers_{};
};

}  // namespace

std::vector<uint8_t> ReadWorkbookStream(const std::string& path) {
  const GsfLibrary& gsf = Gsf();
  QuietCompoundFileWarnings quiet;
  GError* error = nullptr;
  InputPtr input(gsf.inputStdioNew(path.c_str(), &error));
  if (!input) ThrowUnreadable("cannot open the file: " + TakeMessage(error, "unknown error"));

  InfilePtr root(gsf.infileMsoleNew(input.get(), &error));
  if (!root) {
    if (error != nullptr) gsf.errorFree(error);
    if (StartsWithOldBof(path)) {
      ThrowUnreadable("this workbook format (BIFF2/3/4) is not supported");
    }
    ThrowUnreadable("the file is not a workbook (no OLE2 compound document)");
  }

  InputPtr stream = FindChild(root.get(), "Workbook");
  if (!stream) stream = FindChild(root.get(), "Book");
  if (!stream) {
    if (FindChild(root.get(), "EncryptionInfo") && FindChild(root.get(), "EncryptedPackage")) {
      ThrowUnreadable("the workbook is encrypted");
    }
    ThrowUnreadable("the file is not a workbook (its compound document holds no workbook stream)");
  }

  gsf_off_t size = gsf.inputSize(stream.get());
  if (size < 0) ThrowDamaged("the workbook stream has no size");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && gsf.inputRead(stream.get(), bytes.size(), bytes.data()) == nullptr) {
    ThrowDamaged("the workbook stream cannot be read to its end");
  }
  return bytes;
}

}  // namespace zelvik::ado::excel::biff
