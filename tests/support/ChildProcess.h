#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace turf::testing {

// How a child ended, with everything it wrote.
struct ChildEnd {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  bool timedOut = false;  // killed by Wait because it would not end in time
  std::string out, err;

  bool ExitedWith(int code) const { return signal == 0 && exitCode == code; }
  // "exit 3" or "signal 9".
  std::string Describe() const;
};

// What a child gets besides its arguments.
struct ChildSetup {
  // "NAME=value" entries, over this process's environment.
  std::vector<std::string> environment;
  // RLIMIT_FSIZE for the child, with SIGXFSZ ignored, so writes past it fail as on a full disk.
  std::optional<rlim_t> fileSizeLimit;
};

// A child process with its standard input, output and error on pipes: a program started with
// arguments, or a copy of this test program running a function. Output is read while the test
// waits for it, so a child never blocks on a full pipe. Destroying a child that was not waited
// for kills it.
//
// A forked copy holds copies of every descriptor this process had open, the input pipes of
// children started before it included: a body should not wait for its input to end while a
// sibling lives, but read a byte the test sends.
class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // Runs argv[0] (looked up on PATH when it has no slash) with the rest as its arguments.
  static ChildProcess Run(const std::vector<std::string>& argv, const ChildSetup& setup = {});
  // Runs `body` in a copy of this process; what it returns is the child's exit status. A body
  // that must skip destructors (to leave a file as a kill would) calls _exit itself.
  static ChildProcess Fork(const std::function<int()>& body, const ChildSetup& setup = {});

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }

  // Writes to its input; false when it no longer reads.
  bool Send(std::string_view text);
  void CloseInput();

  // The next line of its output without the newline; "" at the output's end or after `timeout`.
  std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // The next `bytes` bytes of its output; fewer at the output's end or after `timeout`.
  std::string Read(std::size_t bytes, std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Gathers its output until `deadline` or until both outputs end, whichever is first.
  void CollectUntil(Clock::time_point deadline);
  // All it has written so far, read or not.
  const std::string& out() const { return end_.out; }
  const std::string& err() const { return end_.err; }

  void Kill(int signal);
  // Closes its input, reads both outputs to their end and reaps it; after `timeout` it is killed
  // (and the test fails).
  ChildEnd Wait(std::chrono::milliseconds timeout = std::chrono::seconds(120));

 private:
  ChildProcess() = default;
  void Start(const std::function<void()>& inChild, const ChildSetup& setup);
  // Reads what arrives within `timeoutMs`; false once both outputs have ended.
  bool Pump(int timeoutMs);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  bool reaped_ = false;
  std::size_t consumed_ = 0;  // of end_.out, by ReadLine and Read
  ChildEnd end_;
};

// Lets several forked children start at one instant: each waits in AwaitOpening until the test
// calls Open.
class StartingGate {
 public:
  StartingGate();
  ~StartingGate();
  StartingGate(const StartingGate&) = delete;
  StartingGate& operator=(const StartingGate&) = delete;

  // In a child: false if the gate was broken rather than opened.
  bool AwaitOpening();
  // In the test, once every child is started.
  void Open();

 private:
  int read_ = -1, write_ = -1;
};

}  // namespace turf::testing
