// Prints where a program in this program's folder finds its data files. The
// install test copies it beside the installed programs, so it sees the same
// layout they do.

#include <cstdio>

#include "app/AppPaths.h"

int main() {
  std::printf("template=%s\nhelp=%s\n", qPrintable(AppPaths::TemplatePath()),
              qPrintable(AppPaths::HelpFilePath()));
  return 0;
}
