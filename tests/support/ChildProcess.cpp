/*
 * Starts children of a test with their standard streams on pipes, gathers what they write and
 * reports how they ended. Run and Fork both go through Start, which leaves the parent with one
 * pipe end per stream. ReadLine, Read, CollectUntil and Wait take in output through Pump, which
 * appends to end_; consumed_ marks how far the first two have handed it out. Wait comes last, as
 * it closes the child's input. StartingGate holds forked children back until the test lets them
 * go.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <utility>

extern char** environ;

namespace turf::testing {

std::string ChildEnd::Describe() const {
  return signal != 0 ? "signal " + std::to_string(signal) : "exit " + std::to_string(exitCode);
}

namespace {

// The environment a started program gets: this process's, with `overrides` replacing or adding
// variables of the same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
  auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    bool replaced = false;
    // Names are compared up to the '=', so an override "A=2" drops "A=1" but keeps "AB=1".
    for (const std::string& o : overrides) replaced = replaced || nameOf(o) == nameOf(*e);
    if (!replaced) env.emplace_back(*e);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

// The pointers borrow from `texts`, which must outlive them unchanged; that is why Run keeps env
// in a named local.
std::vector<char*> NullTerminated(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& t : texts) pointers.push_back(const_cast<char*>(t.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Clamped at 0, since poll takes a negative timeout as wait forever.
int MillisecondsUntil(ChildProcess::Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ChildProcess::Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

ChildProcess ChildProcess::Run(const std::vector<std::string>& argv, const ChildSetup& setup) {
  // Everything exec needs is made before the fork: a copy of a test program that may have
  // threads should only call what is safe after fork.
  const std::vector<std::string> env = EnvironmentWith(setup.environment);
  std::vector<char*> args = NullTerminated(argv);
  std::vector<char*> envp = NullTerminated(env);
  ChildProcess child;
  child.Start(
      [&] {
        // `argv` must hold at least the program's name. Without a slash the name is looked up in
        // this process's PATH; a PATH in the overrides reaches the program but does not steer the
        // search.
        if (std::strchr(args[0], '/') != nullptr) {
          ::execve(args[0], args.data(), envp.data());
        } else {
          ::execvpe(args[0], args.data(), envp.data());
        }
        // Reached when exec has failed, as it does not return otherwise. Descriptor 2 is already
        // the error pipe, so the test finds the reason in the collected err beside exit code 127.
        const std::string why = std::string("cannot run ") + args[0] + "\n";
        if (::write(2, why.data(), why.size()) < 0) _exit(127);
        _exit(127);
      },
      setup);
  return child;
}

ChildProcess ChildProcess::Fork(const std::function<int()>& body, const ChildSetup& setup) {
  ChildProcess child;
  child.Start(
      [&] {
        // Stays 125 if the body throws, so an escaped exception still ends the child with a
        // failing code.
        int code = 125;
        try {
          code = body();
        } catch (...) {
        }
        // Flushed here as _exit will not, and with no return into the test program.
        std::cout.flush();
        std::fflush(nullptr);
        _exit(code);
      },
      setup);
  return child;
}

void ChildProcess::Start(const std::function<void()>& inChild, const ChildSetup& setup) {
  int in[2], out[2], err[2];
  // Close-on-exec keeps these ends out of programs started later, where a stray write end would
  // hold off end of file. The dup2 copies on 0, 1 and 2 lack the flag and survive exec.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed: " << std::strerror(errno);
    return;
  }
  // What this process has buffered would otherwise be written twice, once by the copy.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // A forked body never execs, so the originals are closed by hand; with its own copy of in[1]
    // open, the child would never see its input end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    ::signal(SIGPIPE, SIG_DFL);  // as a program started from a shell has it
    // With SIGXFSZ ignored, which exec preserves, a write past the limit fails with EFBIG instead
    // of killing the child.
    if (setup.fileSizeLimit) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    inChild();
    _exit(126);  // not reached: both starts end in _exit
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
  if (pid_ < 0) {
    ADD_FAILURE() << "fork failed: " << std::strerror(errno);
    CloseIfOpen(in_);
    CloseIfOpen(out_);
    CloseIfOpen(err_);
  }
  // A child gone before reading its input must not kill the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
}

// The source's pid becomes -1 so that its destructor does not kill the child now owned here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      in_(std::exchange(other.in_, -1)),
      out_(std::exchange(other.out_, -1)),
      err_(std::exchange(other.err_, -1)),
      reaped_(other.reaped_),
      consumed_(other.consumed_),
      end_(std::move(other.end_)) {}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  CloseIfOpen(in_);
  CloseIfOpen(out_);
  CloseIfOpen(err_);
}

bool ChildProcess::Send(std::string_view text) {
  while (!text.empty()) {
    if (in_ < 0) return false;
    // A pipe may take part of the text, so the loop goes on with the rest. If the child has closed
    // its input, write fails and the result is false.
    const ssize_t n = ::write(in_, text.data(), text.size());
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void ChildProcess::CloseInput() {
  CloseIfOpen(in_);
}

// Gives the line without its newline. Buffered text is searched before the clock is checked, so a
// line already there is returned even with a zero timeout. "" stands for an empty line, a timeout
// or the end of output; an unfinished line stays unconsumed for Read.
std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    const std::size_t nl = end_.out.find('\n', consumed_);
    if (nl != std::string::npos) {
      std::string line = end_.out.substr(consumed_, nl - consumed_);
      consumed_ = nl + 1;
      return line;
    }
    if (Clock::now() >= deadline || !Pump(std::min(MillisecondsUntil(deadline), 1000))) return "";
  }
}

// May return fewer than `bytes` on timeout or at the end of output.
std::string ChildProcess::Read(std::size_t bytes, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (end_.out.size() - consumed_ < bytes && Clock::now() < deadline &&
         Pump(std::min(MillisecondsUntil(deadline), 1000))) {
  }
  std::string got = end_.out.substr(consumed_, bytes);
  consumed_ += got.size();
  return got;
}

void ChildProcess::CollectUntil(Clock::time_point deadline) {
  while (Clock::now() < deadline && Pump(MillisecondsUntil(deadline))) {
  }
}

void ChildProcess::Kill(int signal) {
  // Once reaped, the pid may belong to another process.
  if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

ChildEnd ChildProcess::Wait(std::chrono::milliseconds timeout) {
  CloseInput();
  const auto deadline = Clock::now() + timeout;
  // Output is drained before reaping, as a child blocked on a full pipe could not exit. One-second
  // slices let the deadline be checked while the child is silent, so the kill can come about a
  // second late.
  while (Pump(1000)) {
    // timedOut also limits the kill and the failure to one; the loop then runs on to collect what
    // remains in the pipes.
    if (Clock::now() > deadline && !end_.timedOut) {
      Kill(SIGKILL);
      end_.timedOut = true;
      ADD_FAILURE() << "the child " << pid_ << " did not end in time";
    }
  }
  if (pid_ > 0 && !reaped_) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    if (WIFEXITED(status)) end_.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end_.signal = WTERMSIG(status);
  }
  return end_;
}

// False means both streams were already closed on entry. A timeout or an interrupted poll gives
// true, so callers must watch their own deadlines.
bool ChildProcess::Pump(int timeoutMs) {
  if (out_ < 0 && err_ < 0) return false;
  // poll skips negative descriptors, so a closed stream needs no special case.
  pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (::poll(fds, 2, timeoutMs) <= 0) return true;
  char buffer[65536];
  for (int i = 0; i < 2; ++i) {
    int& fd = i == 0 ? out_ : err_;
    // POLLHUP can come without POLLIN at end of file; the read must still happen to get the 0 that
    // closes the stream.
    if (fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      (i == 0 ? end_.out : end_.err).append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      CloseIfOpen(fd);
    }
  }
  return true;
}

StartingGate::StartingGate() {
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed: " << std::strerror(errno);
    return;
  }
  read_ = fds[0];
  write_ = fds[1];
}

StartingGate::~StartingGate() {
  CloseIfOpen(read_);
  CloseIfOpen(write_);
}

// Call this in the forked child, with the gate made before the fork. No byte is ever sent: read
// returns 0 once no process holds the write end, which releases all waiting children together. A
// child that has not yet called this still holds its copy and keeps the others waiting.
bool StartingGate::AwaitOpening() {
  // This copy's write end would keep the gate shut for itself.
  CloseIfOpen(write_);
  char byte = 0;
  return read_ >= 0 && ::read(read_, &byte, 1) == 0;
}

void StartingGate::Open() {
  CloseIfOpen(write_);
}

}  // namespace turf::testing
