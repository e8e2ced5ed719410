#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "zelvik/Api.h"

namespace zelvik {

// What the library may be told from outside. Each value comes from the
// calling thread's ThreadSettings when one gives it (zelvik/CallSettings.h),
// else from the process's override, else from its environment variable (read
// when asked), else from its default; an empty text counts as not given.
enum class Setting {
  RegistryDirectory,    // ZELVIK_REGISTRY_DIR; /var/lib/zelvik/registry
  SystemDirectory,      // ZELVIK_SYSTEM_DIR; /etc/zelvik
  MessagesDirectory,    // ZELVIK_MESSAGES_DIR; empty: the catalogue installed with the maker
  ReaderProgram,        // ZELVIK_MDB_HELPER; empty: the reader beside the library
  ReaderTimeLimit,      // ZELVIK_MDB_TIME_LIMIT, seconds per request, of processor time
                        // and of waiting for the answer; empty: by file size
  SqlServerOdbcDriver,  // ZELVIK_SQLSERVER_ODBC_DRIVER; FreeTDS
  WindowBackend,        // ZELVIK_GUI, "fltk" or "headless"; empty: the best one available
  // ZELVIK_LANGUAGE; zh-CN. The language of the message texts, whatever
  // language identifier a check is given; read at each text.
  MessageLanguage,
  // ZELVIK_STATEMENT_TIME_LIMIT, seconds that one statement on an SQLite
  // file or a workbook may run; empty: the larger of the command time-out
  // and 5 s and 1 s per MB of the file.
  StatementTimeLimit,
  // ZELVIK_STATEMENT_MEMORY_LIMIT, MB of memory that SQLite may take for one
  // statement on an SQLite file or a workbook; empty: 1024.
  StatementMemoryLimit,
};
inline constexpr size_t kSettingCount = 10;

// One step of a check, as a progress listener hears of it. The check names
// each table or sheet it comes to (item, index of count); a reader says how
// far it has got (done of total, naming in item what it reads).
struct Progress {
  std::string text;   // the progress window's text for this step, or empty
  std::string item;   // the table or sheet being checked, or what is read
  int32_t index = 0;  // which table or sheet, from 1; 0 when the step names none
  int32_t count = 0;  // of how many
  int64_t done = 0;   // how far a read has got, in units of total
  int64_t total = 0;  // 0 when the size of the read is unknown
};
using ProgressCallback = std::function<void(const Progress&)>;

// The settings of the process: one object that the library, the maker's
// module and the host share, whichever of them was loaded first (it lives
// in libzelvik-runtime.so). Safe to use from several threads; a check reads
// each setting when it needs it, so a change applies from the next use on.
class ZELVIK_API Settings {
 public:
  static Settings& Process();

  std::string Get(Setting setting) const;
  // For the command-line host and tests; nullopt goes back to the environment.
  void Override(Setting setting, std::optional<std::string> value);
  std::optional<std::string> OverrideOf(Setting setting) const;
  static const char* EnvironmentVariable(Setting setting);

  // The listener hears every step on the thread that runs the check, whether
  // or not a window shows it. What it throws is dropped: listening never
  // changes a check.
  void SetProgressCallback(ProgressCallback callback);
  ProgressCallback GetProgressCallback() const;
  // Whether anyone hears the calling thread's steps: the process's listener,
  // or a ThreadSettings with a listener or a stop token.
  bool HasProgressCallback() const;
  // Hands a step to the calling thread's layers, then to the process's
  // listener. Throws CheckStopped when a layer's stop was requested or its
  // listener threw.
  void ReportProgress(const Progress& progress) const;

 private:
  Settings() = default;

  mutable std::mutex mutex_;
  std::array<std::optional<std::string>, kSettingCount> overrides_;
  ProgressCallback progress_;
};

}  // namespace zelvik
