#include "support/SilentPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zelvik::test {
namespace {

// A socket bound to a free loopback port, and that port.
int BoundSocket(uint16_t& port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (s >= 0) close(s);
    throw std::runtime_error("no loopback port can be bound");
  }
  port = ntohs(address.sin_port);
  return s;
}

}  // namespace

SilentPeer::SilentPeer() : socket_(BoundSocket(port_)) {
  if (listen(socket_, 16) != 0) {
    close(socket_);
    throw std::runtime_error("the silent peer cannot listen");
  }
}

SilentPeer::~SilentPeer() { close(socket_); }

uint16_t UnusedPort() {
  uint16_t port = 0;
  close(BoundSocket(port));
  return port;
}

}  // namespace zelvik::test
