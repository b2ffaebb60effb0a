// timed_run: runs a command and writes what it cost, for scripts/bench-run.sh. GNU time
// prints CPU time in hundredths of a second, too coarse for runs of 50 to 100 ms; the
// kernel's own account (wait4's rusage) is kept to the microsecond.
//
//   timed_run RESULT_FILE COMMAND [ARGUMENT...]
//
// RESULT_FILE gets one line: "WALL_US CPU_US PEAK_RSS_KIB", wall time from starting the
// command to its end, CPU time (user and system, all its threads and the children it waited
// for) and its largest resident set. The exit status is the command's (128 + the signal for
// one a signal ended, 127 when it could not be started).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kUsage = "RESULT_FILE COMMAND [ARGUMENT...]";

long long Microseconds(const timeval& time) {
  return static_cast<long long>(time.tv_sec) * 1000000 + time.tv_usec;
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = argc > 0 ? argv[0] : "timed_run";
  if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::printf("usage: %s %s\n", name, kUsage);
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s %s\n", name, kUsage);
    return 2;
  }
  // Opened first, so that a result file that can't be written stops the run before it starts.
  std::FILE* result = std::fopen(argv[1], "we");  // not passed on to the command
  if (result == nullptr) {
    std::fprintf(stderr, "%s: %s: %s\n", name, argv[1], std::strerror(errno));
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "%s: fork: %s\n", name, std::strerror(errno));
    return 2;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "%s: %s: %s\n", name, argv[2], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  pid_t waited = 0;
  do {
    waited = wait4(child, &status, 0, &usage);
  } while (waited < 0 && errno == EINTR);
  const auto end = std::chrono::steady_clock::now();
  if (waited < 0) {
    std::fprintf(stderr, "%s: wait4: %s\n", name, std::strerror(errno));
    return 2;
  }

  const long long wall_us =
      std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
  const long long cpu_us = Microseconds(usage.ru_utime) + Microseconds(usage.ru_stime);
  const bool written = std::fprintf(result, "%lld %lld %ld\n", wall_us, cpu_us,
                                    static_cast<long>(usage.ru_maxrss)) > 0;
  if (std::fclose(result) != 0 || !written) {
    std::fprintf(stderr, "%s: %s: could not write the result\n", name, argv[1]);
    return 2;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 2;
}
