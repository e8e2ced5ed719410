#include "platform/sysdir/SystemDirectory.h"
#include "support/modGlobal.h"
#include "validator/MessageKeys.h"
#include "validator/ValidateDataSource.h"
#include "zelvik/CallSettings.h"

namespace zelvik::validator {

namespace {

std::string SystemDirectory() {
  char buffer[256] = {};
  uint32_t length = sysdir::GetSystemDirectoryA(buffer, 255);
  return std::string(buffer, std::min<uint32_t>(length, 255));
}

}  // namespace

bool ValidateDataSource::LoadEtlConfig() {
  // A host may hand the configuration itself, or another file, to its calls.
  const std::string givenText = ThreadSettings::ConfigurationText();
  const std::string givenFile = ThreadSettings::ConfigurationFile();
  ConfigFilePath_ = !givenText.empty()   ? "the configuration text"
                    : !givenFile.empty() ? givenFile
                                         : SystemDirectory() + "/ETLConfig.xml";
  auto config = MakeRef<xml::Document>();
  if (!(givenText.empty() ? config->Load(ConfigFilePath_) : config->LoadXml(givenText))) {
    CreateErrorInfoNode("S", "file", "", "", support::GetResString(keys::ConfigNotLoaded),
                        "cannot load " + ConfigFilePath_ + ": " + config->ParseErrorReason());
    return false;
  }
  xml::Node documentElement = config->DocumentElement();
  try {
    // The nodes keep the configuration document alive.
    FactNodes_ = documentElement.SelectNodes("//fact");
    if (!FactNodes_.empty()) return true;
    CreateErrorInfoNode("S", "file", "", "", support::GetResString(keys::ConfigWithoutFacts),
                        ConfigFilePath_ + " has no fact element");
    return false;
  } catch (const std::exception& failure) {
    CreateErrorInfoNode("S", "file", "", "", support::GetResString(keys::ConfigReadFailed),
                        "reading the facts of " + ConfigFilePath_ + " failed: " + failure.what());
    return false;
  }
}

}  // namespace zelvik::validator
