// A listening socket on a free port of 127.0.0.1, as another program would
// hold one: for the tests of what the server does when its port is taken.

#ifndef QUORVEL_SERVER_TESTING_LOOPBACK_SOCKET_H_
#define QUORVEL_SERVER_TESTING_LOOPBACK_SOCKET_H_

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace quorvel::testing {

// The socket, listening; with `shared` it allows SO_REUSEPORT, as a program
// of this user that shares ports would. The caller closes it.
inline int ListeningOnLoopback(bool shared) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  if (shared) setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(fd, 4);
  return fd;
}

}  // namespace quorvel::testing

#endif  // QUORVEL_SERVER_TESTING_LOOPBACK_SOCKET_H_
