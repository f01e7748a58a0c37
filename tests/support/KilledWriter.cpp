// KilledWriter — runs a writer in a child process and kills it at a random moment.
#include "support/KilledWriter.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

namespace ll::test {

// Forks a child that shares one atomic counter with the parent, waits for its ready byte on a
// pipe, then kills it after a random delay. The counter's mapping is made before the forks, so it
// outlives each killed child.
static_assert(std::atomic<int32_t>::is_always_lock_free, "shared between processes through plain memory");

KilledWriter::KilledWriter(uint32_t seed) : random_(seed) {
  void* shared = ::mmap(nullptr, sizeof(std::atomic<int32_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) throw std::runtime_error("cannot map memory shared with the writers");
  begun_ = new (shared) std::atomic<int32_t>(0);
}

KilledWriter::~KilledWriter() {
  ::munmap(begun_, sizeof(std::atomic<int32_t>));
}

KilledWriter::Kill KilledWriter::killOne(const std::function<void(int)>& writer,
                                         const std::function<void()>& settle) {
  Kill kill;
  int ready[2];
  if (::pipe(ready) != 0) return kill;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return kill;
  }
  if (child == 0) {
    ::close(ready[0]);
    writer(ready[1]);
    ::_exit(3);  // a writer that stops on its own is a broken fixture
  }
  ::close(ready[1]);
  char byte = 0;
  // Gets one byte once the child is ready, or end of file if it died first; that end comes only
  // because the parent closed its own write end above.
  kill.started = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (kill.started && settle) settle();
  // Drawn in the parent, so the same seed gives the same run of delays.
  std::this_thread::sleep_for(std::chrono::microseconds(delayMicros_(random_)));
  ::kill(child, SIGKILL);
  ::waitpid(child, &kill.status, 0);
  return kill;
}

void KilledWriter::signalReady(int readyFd) {
  const char ready = 1;
  if (::write(readyFd, &ready, 1) != 1) ::_exit(2);
}

}  // namespace ll::test
