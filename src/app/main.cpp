/*
 * Parses the command line and hands the options to App, whose Run result becomes the exit status.
 * A usage error or a help request returns before App is constructed, so neither starts the
 * application.
 */
#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/OptionsParser.h"

int main(int argc, char** argv) {
  using orvane::app::OptionsParser;
  const std::string program = argc > 0 && argv[0] ? argv[0] : "orvane";
  OptionsParser::Result parsed = OptionsParser::Parse(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "orvane: %s\nTry 'orvane --help' for the options.\n", parsed.error.c_str());
    return OptionsParser::ExitUsageError;
  }
  if (parsed.helpRequested) {
    std::fputs(OptionsParser::Usage("orvane").c_str(), stdout);
    return 0;
  }
  orvane::app::App app(std::move(parsed.options), program);
  return app.Run();
}
