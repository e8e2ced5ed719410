#include "platform/file/TrustedPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <system_error>

namespace zelvik::file {
namespace {

namespace fs = std::filesystem;

// Linux's own bound on the links that one lookup follows.
constexpr int kMostLinks = 40;

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

std::optional<std::string> WhyLoose(const fs::path& path, const struct stat& info) {
  const bool folder = S_ISDIR(info.st_mode);
  const std::string what = (folder ? "the folder " : "the file ") + path.string();
  if (info.st_uid != 0 && info.st_uid != geteuid()) {
    return what + " belongs to user " + std::to_string(info.st_uid) +
           ", neither root nor this process's user";
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !(folder && (info.st_mode & S_ISVTX) != 0)) {
    return what + " may be written by " +
           ((info.st_mode & S_IWOTH) != 0 ? "every user" : "its group") + " (mode " +
           Octal(info.st_mode) + ")";
  }
  return std::nullopt;
}

std::string SystemReason(const fs::path& path) {
  return "cannot examine " + path.string() + ": " + std::strerror(errno);
}

// The names of a path, in order.
void PutNamesFirst(std::deque<std::string>& pending, const fs::path& path) {
  std::deque<std::string> names;
  for (const fs::path& name : path.relative_path()) names.push_back(name.string());
  pending.insert(pending.begin(), names.begin(), names.end());
}

}  // namespace

std::optional<std::string> WhyUntrusted(const fs::path& file) {
  std::error_code error;
  const fs::path absolute = file.is_absolute() ? file : fs::absolute(file, error);
  if (error) return "cannot tell where " + file.string() + " is: " + error.message();
  std::deque<std::string> pending;
  PutNamesFirst(pending, absolute);
  struct stat info {};
  fs::path current = "/";
  if (stat("/", &info) != 0) return SystemReason(current);
  if (auto why = WhyLoose(current, info)) return why;
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.front());
    pending.pop_front();
    if (name.empty() || name == ".") continue;
    // The folder above was examined on the way here.
    if (name == "..") {
      current = current.parent_path();
      continue;
    }
    const fs::path next = current / name;
    if (lstat(next.c_str(), &info) != 0) return SystemReason(next);
    if (S_ISLNK(info.st_mode)) {
      // A link's own mode means nothing; the folder it lies in was examined,
      // and what it names is examined next.
      if (++links > kMostLinks) return "too many symbolic links on the way to " + file.string();
      const fs::path target = fs::read_symlink(next, error);
      if (error) return "cannot read the link " + next.string() + ": " + error.message();
      if (target.is_absolute()) current = "/";
      PutNamesFirst(pending, target);
      continue;
    }
    if (auto why = WhyLoose(next, info)) return why;
    current = next;
  }
  return std::nullopt;
}

}  // namespace zelvik::file
