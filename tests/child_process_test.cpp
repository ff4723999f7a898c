// The tests' child-process harness: what a child is given (arguments, environment, input, a
// file size limit) reaches it, everything it writes comes back, and how it ended is told apart.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace turf::testing {
namespace {

// Exercises ChildProcess, which either starts a program from an argument list (Run) or runs a
// function in a copy of the test process (Fork). While the child lives, a test can send it input,
// read its output or signal it; Wait then returns a ChildEnd with both whole outputs and either an
// exit code or a signal. Each StartedCase is one row for the first test: what the child is given
// and what must come back. The programs used are ordinary Unix commands, so the shell and its
// tools must be on the path.
struct StartedCase {
  const char* label;
  std::vector<std::string> argv;
  ChildSetup setup;
  std::string input;
  std::string out, err;
  int exitCode;
};

TEST(ChildProcessTest, AStartedProgramGetsItsArgumentsEnvironmentAndInput) {
  // After a -c script the shell takes the next word as $0 and the one after it as $1, so "sh" only
  // fills the first place and "first" is what the script prints.
  const StartedCase cases[] = {
      {"arguments, input, both outputs and the exit code",
       {"sh", "-c", "read line; echo \"$1:$line\"; echo to-err >&2; exit 3", "sh", "first"},
       {},
       "typed\n",
       "first:typed\n",
       "to-err\n",
       3},
      {"an added variable, the program named by its path",
       {"/bin/sh", "-c", "echo \"$TURF_CHILD_FRUIT\""},
       {.environment = {"TURF_CHILD_FRUIT=pear"}, .fileSizeLimit = {}},
       "",
       "pear\n",
       "",
       0},
      // More than a pipe holds on both outputs: a harness reading one at a time would hang.
      {"a megabyte on each output",
       {"sh", "-c", "head -c 1048576 /dev/zero; head -c 1048576 /dev/zero >&2"},
       {},
       "",
       std::string(1048576, '\0'),
       std::string(1048576, '\0'),
       0},
      {"a program that does not exist", {"turf-no-such-program"}, {}, "", "", "", 127},
  };
  for (const StartedCase& c : cases) {
    SCOPED_TRACE(c.label);
    ChildProcess child = ChildProcess::Run(c.argv, c.setup);
    // Sending is skipped for rows without input, so its result counts only where a child is there
    // to read it.
    EXPECT_TRUE(c.input.empty() || child.Send(c.input));
    const ChildEnd end = child.Wait();
    EXPECT_TRUE(end.ExitedWith(c.exitCode)) << end.Describe() << "\n" << end.err;
    EXPECT_EQ(end.out, c.out);
    // 127 is the usual code for a command that was not found. For that row only the code and the
    // empty standard output are compared.
    if (c.exitCode != 127) {
      EXPECT_EQ(end.err, c.err);
    }
  }
}

// A variable given twice would reach a program that reads the first (as getenv does) with this
// process's value: each is passed once.
TEST(ChildProcessTest, AReplacedVariableIsPassedOnceWithTheGivenValue) {
  // env prints one variable per line, so a HOME passed twice would show up as two lines.
  const ChildEnd end =
      ChildProcess::Run({"env"}, {.environment = {"HOME=/nowhere"}, .fileSizeLimit = {}}).Wait();
  ASSERT_TRUE(end.ExitedWith(0)) << end.Describe();
  std::vector<std::string> homes;
  std::istringstream lines(end.out);
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match only at the start of the line, so a name that
    // merely ends in HOME is not collected.
    if (line.rfind("HOME=", 0) == 0) homes.push_back(line);
  }
  EXPECT_EQ(homes, std::vector<std::string>{"HOME=/nowhere"});
}

// The child stops at its read until "go" arrives, so the first line must be handed over while the
// child is still running.
TEST(ChildProcessTest, LinesAndBytesAreReadAsTheChildWritesThem) {
  ChildProcess child = ChildProcess::Run({"sh", "-c", "echo one; read x; printf 'two\\nAB'"});
  EXPECT_EQ(child.ReadLine(), "one");
  child.Send("go\n");
  EXPECT_EQ(child.ReadLine(), "two");
  EXPECT_EQ(child.Read(5), "AB") << "fewer bytes at the output's end";
  // At the end of the output ReadLine returns an empty string instead of waiting.
  EXPECT_EQ(child.ReadLine(), "");
  const ChildEnd end = child.Wait();
  EXPECT_EQ(end.out, "one\ntwo\nAB") << "what was read stays in the whole output";
}

TEST(ChildProcessTest, AKilledChildIsToldApartFromOneThatExited) {
  // Sleeps far longer than the test runs, so only the signal can end it.
  ChildProcess sleeper = ChildProcess::Run({"sleep", "600"});
  sleeper.Kill(SIGTERM);
  const ChildEnd killed = sleeper.Wait();
  EXPECT_EQ(killed.signal, SIGTERM);
  EXPECT_EQ(killed.exitCode, -1);
  EXPECT_FALSE(killed.ExitedWith(0));
  EXPECT_EQ(killed.Describe(), "signal 15");

  // SIGKILL, which no sanitizer's handler turns into an exit.
  ChildProcess selfKilled = ChildProcess::Fork([] { return ::raise(SIGKILL) == 0 ? 0 : 1; });
  EXPECT_EQ(selfKilled.Wait().Describe(), "signal 9");
}

// The body runs in a copy of this process, so nothing it changes in memory comes back; only the
// pipes and the returned number do.
TEST(ChildProcessTest, AForkedBodyWritesToThePipesAndItsResultIsTheExitCode) {
  ChildProcess child = ChildProcess::Fork([] {
    std::string line;
    // Reading byte by byte stops at the newline, so the body does not depend on the input being
    // closed.
    char c = 0;
    while (::read(0, &c, 1) == 1 && c != '\n') line += c;
    std::printf("got %s", line.c_str());  // buffered: flushed before the copy ends
    std::fprintf(stderr, "note");
    return 7;
  });
  child.Send("word\n");
  const ChildEnd end = child.Wait();
  EXPECT_EQ(end.Describe(), "exit 7");
  EXPECT_EQ(end.out, "got word");
  EXPECT_EQ(end.err, "note");
}

// The limit equals one block: the first 4096 bytes fit exactly and the second block crosses it. By
// default the system kills a process for that with SIGXFSZ; here the write has to fail with EFBIG
// instead.
TEST(ChildProcessTest, AFileSizeLimitMakesWritesPastItFailInsteadOfKilling) {
  const std::string file = ::testing::TempDir() + "turf-child-limit-" + std::to_string(::getpid());
  ChildProcess child = ChildProcess::Fork(
      [&] {
        FILE* f = std::fopen(file.c_str(), "wb");
        // The codes tell the failures apart: 10 if the file could not be opened, 11 if the writes
        // went differently than expected.
        if (f == nullptr) return 10;
        const std::string block(4096, 'x');
        // Each block is flushed at once, because stdio could otherwise hold the bytes back and
        // report the failure later.
        const bool first =
            std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0;
        const bool second =
            std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0;
        // Saved before fclose, which may change errno.
        const int why = errno;
        std::fclose(f);
        return first && !second && why == EFBIG ? 0 : 11;
      },
      {.environment = {}, .fileSizeLimit = 4096});
  const ChildEnd end = child.Wait();
  std::remove(file.c_str());
  EXPECT_TRUE(end.ExitedWith(0)) << end.Describe();
}

TEST(ChildProcessTest, ChildrenAtAStartingGateAllWaitForItToOpen) {
  StartingGate gate;
  std::vector<ChildProcess> children;
  for (int i = 0; i < 3; ++i) {
    children.push_back(ChildProcess::Fork([&] {
      // Code 2 means that waiting at the gate failed, 3 that the write did.
      if (!gate.AwaitOpening()) return 2;
      return ::write(1, "S", 1) == 1 ? 0 : 3;
    }));
  }
  // Every child gets 200 ms to show that it started too early; a read that times out returns an
  // empty string.
  for (ChildProcess& child : children) {
    EXPECT_EQ(child.Read(1, std::chrono::milliseconds(200)), "") << "started before the gate";
  }
  gate.Open();
  for (ChildProcess& child : children) {
    EXPECT_EQ(child.Read(1), "S");
    EXPECT_TRUE(child.Wait().ExitedWith(0));
  }
}

}  // namespace
}  // namespace turf::testing
