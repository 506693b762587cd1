/*
 * Passes the arguments after the program name to LevelTool, whose result becomes the exit status.
 */
#include <string>
#include <vector>

#include "LevelTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return orvane::levels::LevelTool().Run(argv[0], args);
}
