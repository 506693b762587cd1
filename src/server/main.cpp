/*
 * Passes the program name and the remaining arguments to RunServer, whose result becomes the exit
 * code.
 */
#include <string>
#include <vector>

#include "server/ServerApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return orvane::server::RunServer(argv[0], args);
}
