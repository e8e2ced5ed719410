#pragma once

#include <cstdint>

namespace zelvik::test {

// A loopback port that accepts connections and never answers: the kernel
// completes each connect, nothing reads or writes.
class SilentPeer {
 public:
  SilentPeer();
  ~SilentPeer();
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;
  uint16_t Port() const { return port_; }

 private:
  uint16_t port_ = 0;  // before socket_, which fills it in
  int socket_ = -1;
};

// A loopback port that nothing listens on (free a moment ago).
uint16_t UnusedPort();

}  // namespace zelvik::test
