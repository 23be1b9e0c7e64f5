#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "StoreTool.h"

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) then fails the write with EFBIG, which the
  // store reports as a full disk, instead of killing the process mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  StoreTool tool(std::cout, std::cerr);
  const int status = tool.Run(std::vector<std::string>(argv + 1, argv + argc));
  std::cout.flush();
  return status;
}
